#pragma once
// The rank cell of a ranked row. With use_rank_color the first three places
// take the orange shades (Theme::rank_color); otherwise the cell keeps its
// layout's colours.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class ScoreFinalRowLabel : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rank READ rank WRITE set_rank NOTIFY rank_changed)
    Q_PROPERTY(bool use_rank_color READ use_rank_color WRITE set_use_rank_color NOTIFY use_rank_color_changed)
    Q_PROPERTY(QString row_text READ row_text WRITE set_row_text NOTIFY row_text_changed)
public:
    explicit ScoreFinalRowLabel(QQuickItem* parent = nullptr);

    int rank() const { return _rank; }
    void set_rank(int v);
    bool use_rank_color() const { return _use_rank_color; }
    void set_use_rank_color(bool v);
    QString row_text() const { return _row_text; }
    void set_row_text(const QString& v);

signals:
    void rank_changed();
    void use_rank_color_changed();
    void row_text_changed();

private:
    int _rank = 0;
    bool _use_rank_color = false;
    QString _row_text;
};
