#pragma once
// A 1920x1080 window showing a test instance's tree, for screenshots that a
// person looks at (saved under <build>/screenshots/) and pixel checks.
#include <QImage>
#include <QQuickWindow>

class TestInstance;

class ScreenshotWindow {
public:
    explicit ScreenshotWindow(TestInstance& app);
    ~ScreenshotWindow();
    QQuickWindow* window() { return &_window; }
    // Renders the window and saves it as <name>.png.
    QImage grab(const QString& name);
private:
    TestInstance& _app;
    QQuickWindow _window;
};
