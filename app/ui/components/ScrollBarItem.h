#pragma once
// A thin bar drawn over a Scroll_Container's content to show the offset.
#include <QColor>
#include <QQuickItem>

class ScrollBarItem : public QQuickItem {
    Q_OBJECT
public:
    explicit ScrollBarItem(QQuickItem* parent);
    static constexpr double THICKNESS = 6.0;
    static constexpr double MIN_LENGTH = 40.0;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
};
