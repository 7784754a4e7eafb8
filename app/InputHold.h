#pragma once
// Takes every press and touch over the whole window while shown, so taps
// during a page change's cover reach no control. It lies beside the scene
// tree's root, not in it: the scene players look for controls under the
// root, and a touch that reaches them (an arrow) still counts.
#include <QQuickItem>

class InputHold : public QQuickItem {
    Q_OBJECT
public:
    explicit InputHold(QQuickItem* window_content);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void touchEvent(QTouchEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};
