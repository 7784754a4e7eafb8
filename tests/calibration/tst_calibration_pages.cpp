#include "TestInstance.h"
#include "app/globals/Calibration.h"
#include "app/globals/Settings.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/pages/CalibrationPage.h"
#include "app/ui/pages/CalibrationTestPage.h"
#include "engine/InputEvent.h"
#include "app/ui/components/HitMark.h"
#include "engine/SceneRegistry.h"
#include <QtTest>

// Stands for whatever page start-up left, so each test gets a fresh page.
static const bool registered = [] {
    SceneRegistry::add("tests/Blank", [] { return static_cast<QQuickItem*>(new Node); });
    return true;
}();

static constexpr const char* CALIBRATION = "app/ui/pages/Calibration";
static constexpr const char* CALIBRATION_TEST = "app/ui/pages/CalibrationTest";

using Points = QList<QPointF>;

class TestCalibrationPages : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstance> t;

    Main* main() const { return t->main(); }
    Calibration* service() const { return t->main()->Calibration; }

    // Lets start-up settle, then opens `path`.
    template <typename Page>
    Page* open(const char* path, const QVariantMap& settings = {}, const std::function<void()>& before = {}) {
        t = std::make_unique<TestInstance>();
        t->run(4.0);   // the splash and whatever follows it are over
        auto blank = main()->change_scene("tests/Blank", false);
        t->run_until([&] { return blank.is_done(); });
        if (!settings.isEmpty()) main()->Settings->set_values(settings);
        if (before) before();
        auto task = main()->change_scene(QLatin1String(path), false);
        t->run_until([&] { return task.is_done(); });
        return qobject_cast<Page*>(main()->_current_scene.data());
    }

    void press(const QPointF& p, int index = 0) {
        InputEvent ev;
        ev.type = InputEvent::ScreenTouch;
        ev.index = index;
        ev.position = p;
        ev.pressed = true;
        t->tree()->dispatch_input(ev);
    }

    HitMark* mark(CalibrationPage* page) const { return page->current_mark; }

    // Presses the target and holds still until its mark is done.
    void measure_target(CalibrationPage* page, const QPointF& touch) {
        QVERIFY(page->model()->waiting_for_press());
        QPointer<HitMark> m = mark(page);
        press(touch);
        QVERIFY(t->run_until([&] { return !m; }, 6.0));
    }

    bool went_home() const { return main()->get_current_scene_path() != QLatin1String(CALIBRATION); }

    QQuickItem* item(Node* page, const char* path) const { return page->get_node_or_null(QLatin1String(path)); }

private slots:
    void cleanup() { t.reset(); }

    void grid_size_from_settings_data() {
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::newRow("missing") << QVariantMap{} << 2 << 2;
        QTest::newRow("3 x 4") << QVariantMap{{"calibrationGridRows", 3}, {"calibrationGridColumns", 4}} << 3 << 4;
        QTest::newRow("clamped") << QVariantMap{{"calibrationGridRows", 1}, {"calibrationGridColumns", 12}} << 2 << 10;
        QTest::newRow("reals cut") << QVariantMap{{"calibrationGridRows", 3.9}, {"calibrationGridColumns", 0.0}} << 3 << 2;
    }
    void grid_size_from_settings() {
        QFETCH(QVariantMap, settings);
        QFETCH(int, rows);
        QFETCH(int, cols);
        auto* page = open<CalibrationPage>(CALIBRATION, settings);
        QVERIFY(page);
        QCOMPARE(page->model()->rows(), rows);
        QCOMPARE(page->model()->cols(), cols);
        QCOMPARE(page->model()->screen_points().size(), rows * cols);
    }

    void first_target_waits_frozen() {
        auto* page = open<CalibrationPage>(CALIBRATION);
        HitMark* m = mark(page);
        QVERIFY(m);
        t->run(1.0);
        QCOMPARE(m->position(), QPointF(150, 150));
        QCOMPARE(m->scale(), 0.65);
        QVERIFY(!m->auto_play);
        QCOMPARE(m->freeze_frame(), 0);
        QCOMPARE(m->hit_text(), QStringLiteral("Point Complete"));
        QCOMPARE(m->wipe_start_frame, 177);
        QVERIFY(m->is_in_group("calibration_hit_marks"));
        QCOMPARE(m->animation(), QStringLiteral("calibration"));
        QVERIFY(!m->is_playing());
        QCOMPARE(m->frame(), 0);
        QVERIFY(item(page, "Background/Buttons")->isVisible());
        QVERIFY(item(page, "Background/Buttons/Skip")->isVisible());
        QVERIFY(!item(page, "Background/Buttons/Close")->isVisible());
    }

    void sampling_clock() {
        auto* page = open<CalibrationPage>(CALIBRATION);
        press({200, 210});
        QVERIFY(page->model()->sampling().active);
        t->frames(1);
        QVERIFY(mark(page)->is_playing());
        QCOMPARE(mark(page)->animation(), QStringLiteral("calibration"));
        // The first press hides the controls.
        QVERIFY(!item(page, "Background/Buttons")->isVisible());
        QVERIFY(!item(page, "Background/Title")->isVisible());
        QVERIFY(!item(page, "Background/Description")->isVisible());
        t->run(0.9);
        QVERIFY(page->model()->sampling().samples.isEmpty());   // warming up
        t->run(1.1);
        QVERIFY2(page->model()->sampling().samples.size() >= 19 && page->model()->sampling().samples.size() <= 21,
                 qPrintable(QString::number(page->model()->sampling().samples.size())));
        // Only presses of the same touch move the pointer; a long frame takes several samples.
        press({900, 900}, 3);
        press({204, 214}, 0);
        const qsizetype before = page->model()->sampling().samples.size();
        t->tree()->advance(0.2);
        QVERIFY(page->model()->sampling().samples.size() - before >= 3);
        QCOMPARE(page->model()->sampling().samples.last(), QPointF(204, 214));
        QVERIFY(!page->model()->sampling().samples.contains(QPointF(900, 900)));
        // From the mark's frame 177 sampling stops and keeps what it has.
        QVERIFY(t->run_until([&] { return mark(page)->frame() >= 170; }));
        QVERIFY(!page->model()->sampling().frozen);
        QVERIFY(t->run_until([&] { return mark(page)->frame() >= 177; }));
        QVERIFY(page->model()->sampling().frozen);
        const qsizetype kept = page->model()->sampling().samples.size();
        t->run(0.3);
        QCOMPARE(page->model()->sampling().samples.size(), kept);
    }

    void a_press_on_the_buttons_is_not_a_shot() {
        auto* page = open<CalibrationPage>(CALIBRATION);
        QQuickItem* skip = item(page, "Background/Buttons/Skip");
        press(skip->mapToItem(t->tree()->root(), QPointF(skip->width() / 2, skip->height() / 2)));
        QVERIFY(!page->model()->sampling().active);
        QVERIFY(page->model()->waiting_for_press());
    }

    void full_grid_run_stores_row_major() {
        auto* page = open<CalibrationPage>(CALIBRATION, {{"calibrationGridRows", 3}, {"calibrationGridColumns", 4}});
        QCOMPARE(page->model()->total_targets(), 12);
        // Column by column: the fifth target is column 1, row 1.
        QCOMPARE(page->_get_position_for_index(4), QPointF(150 + 1620.0 / 3, 540));
        QCOMPARE(page->_get_position_for_index(2), QPointF(150, 930));
        Points touches;
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(mark(page)->position(), page->_get_position_for_index(i));
            const QPointF touch = page->_get_position_for_index(i) * 0.9 + QPointF(30, 20);
            touches.append(touch);
            measure_target(page, touch);
            if (i < 11) {
                QVERIFY(!page->current_mark);
                t->run(1.9);
                QVERIFY(!page->current_mark);   // still pausing
                t->run(0.2);
            }
        }
        QVERIFY(t->run_until([&] { return went_home(); }));
        const CalibrationGrid& g = service()->data;
        QVERIFY(g.is_grid_mode());
        QCOMPARE(g.grid_rows, 3);
        QCOMPARE(g.grid_cols, 4);
        QCOMPARE(g.grid_touch[5], touches[4]);
        QCOMPARE(g.grid_screen[5], QPointF(150 + 1620.0 / 3, 540));
        QCOMPARE(g.grid_touch[4], touches[1]);   // row 1, column 0
        const QPointF back = service()->get_calibrated_position(QPointF(800, 500) * 0.9 + QPointF(30, 20));
        QVERIFY(QLineF(back, QPointF(800, 500)).length() < 1e-6);
    }

    void corner_run_gives_an_affine_fit() {
        auto* page = open<CalibrationPage>(CALIBRATION);
        for (int i = 0; i < 4; ++i) {
            measure_target(page, page->_get_position_for_index(i) + QPointF(-12, 7));
            if (i < 3) t->run(2.1);
        }
        QVERIFY(t->run_until([&] { return went_home(); }));
        QVERIFY(!service()->data.is_grid_mode());
        QVERIFY(service()->has_calibration());
        const QPointF p = service()->get_calibrated_position({488, 607});
        QVERIFY(QLineF(p, QPointF(500, 600)).length() < 1e-6);
    }

    void failed_fit_measures_again() {
        auto* page = open<CalibrationPage>(CALIBRATION);
        for (int i = 0; i < 4; ++i) {
            if (i == 3) QTest::ignoreMessage(QtCriticalMsg, "Matrix invert: matrix is singular.");
            measure_target(page, QPointF(500, 400));
            if (i < 3) t->run(2.1);
        }
        t->run(0.5);
        QVERIFY(!went_home());
        QVERIFY(!service()->has_calibration());
        QCOMPARE(page->model()->target_index(), 0);
        QVERIFY(page->model()->waiting_for_press() && mark(page));
        QVERIFY(item(page, "Background/Buttons")->isVisible());
        bool alerted = false;
        for (QQuickItem* line : main()->alert_list()->childItems())
            alerted |= line->property("alert_text").toString() == QLatin1String(CalibrationPage::FIT_FAILED_TEXT);
        QVERIFY(alerted);
    }

    void start_over_during_the_pause() {
        auto* page = open<CalibrationPage>(CALIBRATION);
        measure_target(page, {160, 160});
        t->run(1.0);
        QVERIFY(!page->current_mark);
        page->_on_start_over_button_up();
        QCOMPARE(page->model()->target_index(), 0);
        QVERIFY(page->model()->waiting_for_press());
        QPointer<HitMark> first = mark(page);
        QVERIFY(first);
        QCOMPARE(first->position(), QPointF(150, 150));
        QVERIFY(item(page, "Background/Buttons")->isVisible());
        t->run(1.5);   // past the old pause: nothing else is shown
        QCOMPARE(page->current_mark.data(), first.data());
        QCOMPARE(t->tree()->get_nodes_in_group("calibration_hit_marks").size(), 1);
        QCOMPARE(page->model()->target_index(), 0);
    }

    void start_over_while_sampling() {
        auto* page = open<CalibrationPage>(CALIBRATION);
        press({150, 150});
        t->run(1.5);
        QPointer<HitMark> old = mark(page);
        page->_on_start_over_button_up();
        t->frames(1);
        QVERIFY(!old);
        QVERIFY(!page->model()->sampling().active);
        QVERIFY(page->model()->waiting_for_press() && mark(page));
    }

    // Through the page's spawner, or a dialog of this peer's own where the layout has none.
    void skip_then_cancel_data() {
        QTest::addColumn<bool>("spawner");
        QTest::newRow("shared dialog") << true;
        QTest::newRow("local dialog") << false;
    }
    void skip_then_cancel() {
        QFETCH(bool, spawner);
        auto* page = open<CalibrationPage>(CALIBRATION);
        if (!spawner) delete page->get_node_or_null("ConfirmSpawner");
        page->_on_skip_button_up();
        t->frames(1);
        QVERIFY(!item(page, "Background/Buttons")->isVisible());
        QVERIFY(!item(page, "Background/Title")->isVisible());
        Confirm* dialog = page->findChild<Confirm*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->confirm_text(), QLatin1String(CalibrationPage::SKIP_TEXT));
        // The open question takes presses, not the target.
        press({150, 150});
        QVERIFY(!page->model()->sampling().active);
        dialog->_on_cancel_button_up();
        t->frames(2);
        QVERIFY(item(page, "Background/Buttons")->isVisible());
        QVERIFY(item(page, "Background/Description")->isVisible());
        QVERIFY(page->model()->waiting_for_press() && mark(page));
        QVERIFY(!service()->calibrated);
        QVERIFY(!went_home());
    }

    void skip_confirmed_installs_the_identity_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("grid");
        QTest::newRow("2 x 2: affine") << 2 << false;
        QTest::newRow("3 x 3: grid") << 3 << true;
    }
    void skip_confirmed_installs_the_identity() {
        QFETCH(int, rows);
        QFETCH(bool, grid);
        auto* page = open<CalibrationPage>(CALIBRATION, {{"calibrationGridRows", rows}, {"calibrationGridColumns", rows}});
        page->_on_skip_button_up();
        t->frames(1);
        Confirm* dialog = page->findChild<Confirm*>();
        QVERIFY(dialog);
        dialog->_on_ok_button_up();
        QVERIFY(t->run_until([&] { return went_home(); }));
        QVERIFY(service()->calibrated && service()->has_calibration());
        QCOMPARE(service()->data.is_grid_mode(), grid);
        for (const QPointF& p : {QPointF(150, 150), QPointF(777, 432), QPointF(1770, 930)}) {
            const QPointF got = service()->get_calibrated_position(p);
            QVERIFY(QLineF(got, p).length() < 1e-6);
        }
    }

    void close_offered_once_calibrated() {
        auto* page = open<CalibrationPage>(CALIBRATION, {}, [&] { service()->_set_calibration({{1}, {0}, {0}}, {{0}, {1}, {0}}); });
        QVERIFY(page);
        QVERIFY(!item(page, "Background/Buttons/Skip")->isVisible());
        QVERIFY(item(page, "Background/Buttons/Close")->isVisible());
        page->_on_close_button_up();
        QVERIFY(t->run_until([&] { return went_home(); }));
    }

    void test_page_mark_text_data() {
        QTest::addColumn<QPointF>("touch");
        QTest::addColumn<QString>("text");
        QTest::newRow("halves up") << QPointF(100.5, 200.4) << "101, 200";
        QTest::newRow("halves away from zero") << QPointF(-2.5, 7.5) << "-3, 8";
    }
    void test_page_mark_text() {
        QFETCH(QPointF, touch);
        QFETCH(QString, text);
        auto* page = open<CalibrationTestPage>(CALIBRATION_TEST);
        QVERIFY(page);
        press(touch);
        HitMark* m = page->current_mark;
        QVERIFY(m);
        t->frames(2);
        QCOMPARE(m->hit_text(), text);
        QCOMPARE(m->position(), touch);
        QCOMPARE(m->z(), 1000.0);
        QCOMPARE(m->animation(), QStringLiteral("default"));
        QVERIFY(m->is_playing());
    }

    void test_page_maps_through_the_calibration() {
        auto* page = open<CalibrationTestPage>(CALIBRATION_TEST);
        service()->_set_calibration({{1}, {0}, {10}}, {{0}, {2}, {-5}});
        press({100, 100});
        QPointer<HitMark> first = page->current_mark;
        QCOMPARE(first->position(), QPointF(110, 195));
        QCOMPARE(page->current_mark->hit_text(), QStringLiteral("110, 195"));
        press({200, 100});
        t->frames(1);
        QVERIFY(!first);   // one mark at a time
        QCOMPARE(page->current_mark->position(), QPointF(210, 195));
        page->_on_close_button_up();
        QVERIFY(t->run_until([&] { return main()->get_current_scene_path() != QLatin1String(CALIBRATION_TEST); }));
    }
};

QTEST_MAIN(TestCalibrationPages)
#include "tst_calibration_pages.moc"
