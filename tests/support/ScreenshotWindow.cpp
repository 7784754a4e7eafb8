#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include <QDir>

ScreenshotWindow::ScreenshotWindow(TestInstance& app) : _app(app) {
    _window.resize(1920, 1080);
    app.tree()->root()->setSize({1920, 1080});
    app.tree()->root()->setParentItem(_window.contentItem());
}

ScreenshotWindow::~ScreenshotWindow() { _app.tree()->root()->setParentItem(nullptr); }

QImage ScreenshotWindow::grab(const QString& name) {
    const QImage img = _window.grabWindow();
    const QString dir = QStringLiteral(VELMO_TEST_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return img;
}
