// Renders the calibration page with a target and the calibration test page
// with a mark, saves them under <build>/screenshots/ for a person to look at,
// and checks what a picture can show.
#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include "app/ui/components/HitMark.h"
#include "app/ui/pages/CalibrationPage.h"
#include "app/ui/pages/CalibrationTestPage.h"
#include "engine/InputEvent.h"
#include "engine/SceneRegistry.h"
#include <QDir>
#include <QQuickWindow>
#include <QtTest>

static const bool registered = [] {
    SceneRegistry::add("tests/Blank", [] { return static_cast<QQuickItem*>(new Node); });
    return true;
}();

class TestCalibrationScreenshots : public QObject {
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
    QImage grab(const QString& name) { return shots->grab(QStringLiteral("calibration_") + name); }
    void press(const QPointF& p) {
        InputEvent ev;
        ev.position = p;
        ev.pressed = true;
        app->tree()->dispatch_input(ev);
    }
    // Whether the picture differs from the page's background near p.
    static bool drawn_near(const QImage& img, const QPoint& p) {
        const QColor background(0x10, 0x13, 0x17);
        for (int dy = -20; dy <= 20; dy += 4)
            for (int dx = -20; dx <= 20; dx += 4)
                if (img.pixelColor(p + QPoint(dx, dy)) != background) return true;
        return false;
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
        const QImage waiting = grab("target_waiting");
        QVERIFY(drawn_near(waiting, QPoint(150, 150)));
        QVERIFY(!drawn_near(waiting, QPoint(1770, 930)));   // one target at a time
        // Pressed and held: the controls go, the text shows from frame 177.
        press({150, 150});
        QVERIFY(app->run_until([&] { return page->current_mark->frame() >= 190; }));
        app->run(0.3);
        grab("target_sampled");
        QVERIFY(!page->get_node_or_null("Background/Buttons")->isVisible());
        QVERIFY(page->current_mark->text_on_right());
    }

    void test_page_with_marks() {
        auto* page = open<CalibrationTestPage>("app/ui/pages/CalibrationTest");
        QVERIFY(page);
        press({1700, 700});   // near the right edge: the text goes left
        app->run(0.6);
        QVERIFY(page->current_mark && !page->current_mark->text_on_right());
        grab("test_mark_right_edge");
        press({640.4, 480.6});
        app->run(0.6);
        QCOMPARE(page->current_mark->hit_text(), QStringLiteral("640, 481"));
        const QImage img = grab("test_mark");
        QVERIFY(drawn_near(img, QPoint(640, 480)));
        QVERIFY(!drawn_near(img, QPoint(1700, 700)));   // the earlier mark is gone
    }
};

QTEST_MAIN(TestCalibrationScreenshots)
#include "tst_calibration_screenshots.moc"
