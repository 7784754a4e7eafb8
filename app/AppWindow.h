#pragma once
// The window of an instance: shows the tree's root at the 1920x1080 design
// size scaled to fit, and turns touches, mouse and keys into input events.
#include <QQuickWindow>

class SceneTree;

class AppWindow : public QQuickWindow {
    Q_OBJECT
public:
    static constexpr int DESIGN_WIDTH = 1920;
    static constexpr int DESIGN_HEIGHT = 1080;
    explicit AppWindow(SceneTree* tree);
    ~AppWindow() override;
    // Creates the root scene "Main", shows the window and starts the frame loop.
    bool start(bool show = true);
    QPointF to_design(const QPointF& window_pos) const;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fit();
    SceneTree* _tree;
};
