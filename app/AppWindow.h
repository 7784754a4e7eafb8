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
    // Below this the pages' text and buttons are too small to use.
    static constexpr int MIN_WIDTH = 960;
    static constexpr int MIN_HEIGHT = 540;
    static constexpr const char* SIMULATOR_TITLE = "Velmo Archery Simulator";
    static constexpr const char* REMOTE_TITLE = "Velmo Archery Remote";
    explicit AppWindow(SceneTree* tree);
    ~AppWindow() override;
    // Creates the root scene "Main", shows the window (the simulator drives
    // the range display: full screen) and starts the frame loop.
    bool start(bool show = true);
    QPointF to_design(const QPointF& window_pos) const;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fit();
    SceneTree* _tree;
};
