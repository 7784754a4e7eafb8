// Pictures of the calibration page with a target, waiting and sampled, and
// of the calibration test page with its marks.
#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include "app/ui/components/HitMark.h"
#include "app/ui/pages/CalibrationPage.h"
#include "app/ui/pages/CalibrationTestPage.h"
#include "engine/InputEvent.h"
#include "engine/SceneRegistry.h"
#include <QtTest>

static const bool registered = [] {
    SceneRegistry::add("tests/Blank", [] { return static_cast<QQuickItem*>(new Node); });
    return true;
}();

class CalibrationShots : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> app;
    std::unique_ptr<ScreenshotWindow> shots;

    template <typename Page> Page* open(const char* path) {
        app->run(4.0);
        auto blank = app->main()->change_scene("tests/Blank", false);
        app->run_until([&] { return blank.is_done(); });
        auto task = app->main()->change_scene(QLatin1String(path), false);
        app->run_until([&] { return task.is_done(); });
        return qobject_cast<Page*>(app->main()->_current_scene.data());
    }
    void grab(const QString& name) { shots->grab(QStringLiteral("calibration_") + name); }
    void press(const QPointF& p) {
        InputEvent ev;
        ev.position = p;
        ev.pressed = true;
        app->tree()->dispatch_input(ev);
    }

private slots:
    void init() {
        app = std::make_unique<TestInstance>();
        shots = std::make_unique<ScreenshotWindow>(*app);
    }
    void cleanup() {
        shots.reset();
        app.reset();
    }

    void calibration_page_with_a_target() {
        auto* page = open<CalibrationPage>("app/ui/pages/Calibration");
        QVERIFY(page && page->current_mark);
        app->run(0.2);
        grab("target_waiting");
        // Pressed and held: the controls go, the text shows from frame 177.
        press({150, 150});
        QVERIFY(app->run_until([&] { return page->current_mark->frame() >= 190; }));
        app->run(0.3);
        grab("target_sampled");
    }

    void test_page_with_marks() {
        auto* page = open<CalibrationTestPage>("app/ui/pages/CalibrationTest");
        QVERIFY(page);
        press({1700, 700});   // near the right edge: the text goes left
        app->run(0.6);
        grab("test_mark_right_edge");
        press({640.4, 480.6});
        app->run(0.6);
        grab("test_mark");
    }
};

QTEST_MAIN(CalibrationShots)
#include "shots_calibration.moc"
