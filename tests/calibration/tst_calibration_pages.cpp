#include "TestInstance.h"
#include "app/globals/Calibration.h"
#include "app/globals/Settings.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/pages/CalibrationPage.h"
#include "app/ui/pages/CalibrationTestPage.h"
#include "engine/InputEvent.h"
#include "engine/SceneRegistry.h"
#include <QtTest>

// A mark that does only what the test tells it: its frame and its finish.
class FakeMark : public Node {
    Q_OBJECT
    Q_PROPERTY(QString hit_text MEMBER hit_text)
    Q_PROPERTY(bool auto_play MEMBER auto_play)
    Q_PROPERTY(int freeze_frame MEMBER freeze_frame)
    Q_PROPERTY(QString freeze_animation MEMBER freeze_animation)
    Q_PROPERTY(int wipe_start_frame MEMBER wipe_start_frame)
    Q_PROPERTY(int frame MEMBER frame NOTIFY frame_changed)
public:
    QString hit_text;
    bool auto_play = true;
    int freeze_frame = -1;
    QString freeze_animation;
    int wipe_start_frame = 0;
    int frame = 0;
    QStringList played;
    Q_INVOKABLE void play_hit(const QString& name = QStringLiteral("default")) {
        played.append(name);
        frame = 0;
    }
    void set_frame(int f) {
        frame = f;
        emit frame_changed();
    }
signals:
    void frame_changed();
    void hit_finished();
};
VELMO_SCENE("tests/FakeMark", FakeMark);

static SceneTree* g_tree = nullptr;

// The pages from their layouts, with their marks made from FakeMark.
template <typename Page>
static QQuickItem* page_with_fake_marks(const char* path) {
    auto* p = qobject_cast<Page*>(g_tree->instantiate(QLatin1String(path)));
    if (p) p->mark_scene_path = QStringLiteral("tests/FakeMark");
    return p;
}
static const bool registered = [] {
    SceneRegistry::add("tests/Calibration", [] { return page_with_fake_marks<CalibrationPage>("app/ui/pages/Calibration"); });
    SceneRegistry::add("tests/CalibrationTest", [] { return page_with_fake_marks<CalibrationTestPage>("app/ui/pages/CalibrationTest"); });
    return true;
}();

using Points = QList<QPointF>;

class TestCalibrationPages : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstance> t;

    Main* main() const { return t->main(); }
    Calibration* service() const { return t->main()->Calibration; }

    // Lets start-up settle, then opens `path`.
    template <typename Page>
    Page* open(const char* path, const QVariantMap& settings = {}, const std::function<void()>& before = {}) {
        t = std::make_unique<TestInstance>(false, false);
        g_tree = t->tree();
        t->start();
        t->run(4.0);   // the splash and whatever follows it are over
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

    FakeMark* mark(CalibrationPage* page) const { return qobject_cast<FakeMark*>(page->current_mark.data()); }

    // Presses the target, holds still through the animation, finishes it.
    void measure_target(CalibrationPage* page, const QPointF& touch) {
        QVERIFY(page->waiting_for_press);
        press(touch);
        t->run(1.5);
        emit mark(page)->hit_finished();
        t->frames(1);
    }

    bool went_home() const { return main()->get_current_scene_path() != QLatin1String("tests/Calibration"); }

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
        auto* page = open<CalibrationPage>("tests/Calibration", settings);
        QVERIFY(page);
        QCOMPARE(page->rows, rows);
        QCOMPARE(page->cols, cols);
        QCOMPARE(page->screen_points.size(), rows * cols);
    }

    void first_target_waits_frozen() {
        auto* page = open<CalibrationPage>("tests/Calibration");
        FakeMark* m = mark(page);
        QVERIFY(m);
        QCOMPARE(m->position(), QPointF(150, 150));
        QCOMPARE(m->scale(), 0.65);
        QVERIFY(!m->auto_play);
        QCOMPARE(m->freeze_frame, 0);
        QCOMPARE(m->hit_text, QStringLiteral("Point Complete"));
        QCOMPARE(m->wipe_start_frame, 177);
        QVERIFY(m->is_in_group("calibration_hit_marks"));
        QVERIFY(m->played.isEmpty());
        QVERIFY(item(page, "Background/Buttons")->isVisible());
        QVERIFY(item(page, "Background/Buttons/Skip")->isVisible());
        QVERIFY(!item(page, "Background/Buttons/Close")->isVisible());
    }

    void sampling_clock() {
        auto* page = open<CalibrationPage>("tests/Calibration");
        press({200, 210});
        QVERIFY(page->sampling.active);
        QCOMPARE(mark(page)->played, QStringList{"calibration"});
        // The first press hides the controls.
        QVERIFY(!item(page, "Background/Buttons")->isVisible());
        QVERIFY(!item(page, "Background/Title")->isVisible());
        QVERIFY(!item(page, "Background/Description")->isVisible());
        t->run(0.9);
        QVERIFY(page->sampling.samples.isEmpty());   // warming up
        t->run(1.1);
        QVERIFY2(page->sampling.samples.size() >= 19 && page->sampling.samples.size() <= 21,
                 qPrintable(QString::number(page->sampling.samples.size())));
        // Only presses of the same touch move the pointer; a long frame takes several samples.
        press({900, 900}, 3);
        press({204, 214}, 0);
        const qsizetype before = page->sampling.samples.size();
        t->tree()->advance(0.2);
        QVERIFY(page->sampling.samples.size() - before >= 3);
        QCOMPARE(page->sampling.samples.last(), QPointF(204, 214));
        QVERIFY(!page->sampling.samples.contains(QPointF(900, 900)));
        // At the mark's frame 177 sampling stops and keeps what it has.
        mark(page)->set_frame(176);
        t->run(0.2);
        mark(page)->set_frame(177);
        const qsizetype kept = page->sampling.samples.size();
        t->run(0.5);
        QCOMPARE(page->sampling.samples.size(), kept);
    }

    void a_press_on_the_buttons_is_not_a_shot() {
        auto* page = open<CalibrationPage>("tests/Calibration");
        QQuickItem* skip = item(page, "Background/Buttons/Skip");
        press(skip->mapToItem(t->tree()->root(), QPointF(skip->width() / 2, skip->height() / 2)));
        QVERIFY(!page->sampling.active);
        QVERIFY(page->waiting_for_press);
    }

    void full_grid_run_stores_row_major() {
        auto* page = open<CalibrationPage>("tests/Calibration", {{"calibrationGridRows", 3}, {"calibrationGridColumns", 4}});
        QCOMPARE(page->total_targets(), 12);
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
        auto* page = open<CalibrationPage>("tests/Calibration");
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
        auto* page = open<CalibrationPage>("tests/Calibration");
        for (int i = 0; i < 4; ++i) {
            if (i == 3) QTest::ignoreMessage(QtCriticalMsg, "Matrix invert: matrix is singular.");
            measure_target(page, QPointF(500, 400));
            if (i < 3) t->run(2.1);
        }
        t->run(0.5);
        QVERIFY(!went_home());
        QVERIFY(!service()->has_calibration());
        QCOMPARE(page->target_index, 0);
        QVERIFY(page->waiting_for_press && mark(page));
        QVERIFY(item(page, "Background/Buttons")->isVisible());
        bool alerted = false;
        for (QQuickItem* line : main()->alert_list()->childItems())
            alerted |= line->property("alert_text").toString() == QLatin1String(CalibrationPage::FIT_FAILED_TEXT);
        QVERIFY(alerted);
    }

    void start_over_during_the_pause() {
        auto* page = open<CalibrationPage>("tests/Calibration");
        measure_target(page, {160, 160});
        t->run(1.0);
        QVERIFY(!page->current_mark);
        page->_on_start_over_button_up();
        QCOMPARE(page->target_index, 0);
        QVERIFY(page->waiting_for_press);
        QPointer<FakeMark> first = mark(page);
        QVERIFY(first);
        QCOMPARE(first->position(), QPointF(150, 150));
        QVERIFY(item(page, "Background/Buttons")->isVisible());
        t->run(1.5);   // past the old pause: nothing else is shown
        QCOMPARE(page->current_mark.data(), first.data());
        QCOMPARE(t->tree()->get_nodes_in_group("calibration_hit_marks").size(), 1);
        QCOMPARE(page->target_index, 0);
    }

    void start_over_while_sampling() {
        auto* page = open<CalibrationPage>("tests/Calibration");
        press({150, 150});
        t->run(1.5);
        QPointer<FakeMark> old = mark(page);
        page->_on_start_over_button_up();
        t->frames(1);
        QVERIFY(!old);
        QVERIFY(!page->sampling.active);
        QVERIFY(page->waiting_for_press && mark(page));
    }

    void skip_then_cancel() {
        auto* page = open<CalibrationPage>("tests/Calibration");
        page->_on_skip_button_up();
        t->frames(1);
        QVERIFY(!item(page, "Background/Buttons")->isVisible());
        QVERIFY(!item(page, "Background/Title")->isVisible());
        Confirm* dialog = page->findChild<Confirm*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->confirm_text(), QLatin1String(CalibrationPage::SKIP_TEXT));
        // The open question takes presses, not the target.
        press({150, 150});
        QVERIFY(!page->sampling.active);
        dialog->_on_cancel_button_up();
        t->frames(2);
        QVERIFY(item(page, "Background/Buttons")->isVisible());
        QVERIFY(item(page, "Background/Description")->isVisible());
        QVERIFY(page->waiting_for_press && mark(page));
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
        auto* page = open<CalibrationPage>("tests/Calibration", {{"calibrationGridRows", rows}, {"calibrationGridColumns", rows}});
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
        auto* page = open<CalibrationPage>("tests/Calibration", {}, [&] { service()->_set_calibration({{1}, {0}, {0}}, {{0}, {1}, {0}}); });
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
        auto* page = open<CalibrationTestPage>("tests/CalibrationTest");
        QVERIFY(page);
        press(touch);
        auto* m = qobject_cast<FakeMark*>(page->current_mark.data());
        QVERIFY(m);
        QCOMPARE(m->hit_text, text);
        QCOMPARE(m->position(), touch);
        QCOMPARE(m->z(), 1000.0);
        QCOMPARE(m->played, QStringList{"default"});
    }

    void test_page_maps_through_the_calibration() {
        auto* page = open<CalibrationTestPage>("tests/CalibrationTest");
        service()->_set_calibration({{1}, {0}, {10}}, {{0}, {2}, {-5}});
        press({100, 100});
        QPointer<QQuickItem> first = page->current_mark;
        QCOMPARE(first->position(), QPointF(110, 195));
        QCOMPARE(first->property("hit_text").toString(), QStringLiteral("110, 195"));
        press({200, 100});
        t->frames(1);
        QVERIFY(!first);   // one mark at a time
        QCOMPARE(page->current_mark->position(), QPointF(210, 195));
        page->_on_close_button_up();
        QVERIFY(t->run_until([&] { return main()->get_current_scene_path() != QLatin1String("tests/CalibrationTest"); }));
    }
};

QTEST_MAIN(TestCalibrationPages)
#include "tst_calibration_pages.moc"
