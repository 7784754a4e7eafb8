#pragma once
// The program's window (the 1920x1080 design scaled to fit) showing a test
// instance's tree at a screen size, for the pictures tools/screenshots.sh
// writes. The size and the folder come from the environment the tool sets:
// VELMO_SCREENSHOT_SIZE ("1920x1080", the default) and VELMO_SCREENSHOT_DIR
// (default <build>/screenshots). The window is shown on whatever platform runs
// (offscreen, or Xvfb's display), so it lays out at its size as on a screen.
#include "TestInstance.h"
#include "app/AppWindow.h"
#include <QImage>
#include <QSize>
#include <memory>

class ScreenshotWindow {
public:
    explicit ScreenshotWindow(TestInstance& app);
    ~ScreenshotWindow();
    QQuickWindow* window() { return &_window; }
    // Renders the window and saves it as <dir>/<name>_<width>x<height>.png.
    QImage grab(const QString& name);
    // Whether item lies wholly inside the design area, with a size.
    bool inside(const QQuickItem* item) const;

    static QSize size();
    static QString dir();
    static void save(const QImage& img, const QString& name);
    // Shows window at the screenshot size and waits until it is on screen.
    static void show(QWindow* window);

private:
    TestInstance& _app;
    AppWindow _window;
};

// What a picture program shows its pages in: a fresh simulator for each shot,
// past its splash (which is freed), in a screenshot window. A picture
// program's class derives from it after QObject and opens it in init(),
// closes it in cleanup().
struct ScreenshotStage {
    std::unique_ptr<TestInstance> app;
    std::unique_ptr<ScreenshotWindow> shots;
    void open_stage();
    void close_stage();   // the window before the instance it shows
};
