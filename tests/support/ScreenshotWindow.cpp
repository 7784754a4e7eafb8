#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include <QDir>
#include <QtTest>

QSize ScreenshotWindow::size() {
    const QStringList wh = qEnvironmentVariable("VELMO_SCREENSHOT_SIZE").split(QLatin1Char('x'));
    bool w_ok = false, h_ok = false;
    const int w = wh.value(0).toInt(&w_ok), h = wh.value(1).toInt(&h_ok);
    return w_ok && h_ok && w > 0 && h > 0 ? QSize(w, h) : QSize(1920, 1080);
}

QString ScreenshotWindow::dir() {
    const QString d = qEnvironmentVariable("VELMO_SCREENSHOT_DIR");
    return d.isEmpty() ? QStringLiteral(VELMO_TEST_BUILD_DIR "/screenshots") : d;
}

void ScreenshotWindow::save(const QImage& img, const QString& name) {
    QDir().mkpath(dir());
    const QSize s = size();
    const QString file = dir() + QStringLiteral("/%1_%2x%3.png").arg(name).arg(s.width()).arg(s.height());
    QVERIFY2(!img.isNull() && img.save(file), qPrintable(file));
}

void ScreenshotWindow::show(QWindow* window) {
    window->resize(size());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

ScreenshotWindow::ScreenshotWindow(TestInstance& app) : _app(app), _window(app.tree()) {
    show(&_window);
}

ScreenshotWindow::~ScreenshotWindow() = default;

QImage ScreenshotWindow::grab(const QString& name) {
    const QImage img = _window.grabWindow();
    save(img, name);
    return img;
}

bool ScreenshotWindow::inside(const QQuickItem* item) const {
    if (!item) return false;
    QQuickItem* root = _app.tree()->root();
    const QRectF r = item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height()));
    return r.width() > 0 && QRectF(0, 0, AppWindow::DESIGN_WIDTH, AppWindow::DESIGN_HEIGHT).contains(r);
}

void ScreenshotStage::open_stage() {
    app = std::make_unique<TestInstance>();
    if (auto* splash = app->main()->get<Node>(QStringLiteral("Splash"))) splash->queue_free();
    app->frames(1);
    shots = std::make_unique<ScreenshotWindow>(*app);
}

void ScreenshotStage::close_stage() {
    shots.reset();
    app.reset();
}
