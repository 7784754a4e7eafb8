// The calibration pages on a simulator and a connected remote, over loopback.
#include "TwoInstances.h"
#include "app/globals/Calibration.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/HitMark.h"
#include "app/ui/pages/CalibrationPage.h"
#include "app/ui/pages/CalibrationTestPage.h"
#include "engine/InputEvent.h"
#include "engine/SceneRegistry.h"
#include <QtTest>
#include <tuple>

static const bool registered = [] {
    SceneRegistry::add("tests/Blank", [] { return static_cast<QQuickItem*>(new Node); });
    return true;
}();

static constexpr const char* CALIBRATION = "app/ui/pages/Calibration";
static constexpr const char* CALIBRATION_TEST = "app/ui/pages/CalibrationTest";

class TestCalibrationRemote : public QObject {
    Q_OBJECT
    std::unique_ptr<TwoInstances> two;

    Main* sim() const { return two->sim().main(); }
    Main* remote() const { return two->remote().main(); }

    // The live page of that type under the root node (a remote's pages come
    // from the simulator's spawner).
    template <typename Page> static Page* page_of(Main* m, const char* path) {
        for (QQuickItem* c : m->childItems())
            if (auto* p = qobject_cast<Page*>(c); p && p->scene_file_path() == QLatin1String(path) && !p->is_queued_for_deletion())
                return p;
        return nullptr;
    }

    // Both connected, the simulator past its start-up and on a blank page,
    // then `path` on both.
    template <typename Page> std::pair<QPointer<Page>, QPointer<Page>> open(const char* path) {
        two = std::make_unique<TwoInstances>();
        two->run(4.0);
        if (!two->connect_remote()) return {};
        auto blank = sim()->change_scene(QStringLiteral("tests/Blank"), false);
        two->run_until([&] { return blank.is_done() && !page_of<Page>(remote(), path); }, 8.0);
        auto task = sim()->change_scene(QLatin1String(path), false);
        two->run_until([&] { return task.is_done() && page_of<Page>(remote(), path); }, 8.0);
        return {page_of<Page>(sim(), path), page_of<Page>(remote(), path)};
    }

    static void press(TestInstance& t, const QPointF& p) {
        InputEvent ev;
        ev.position = p;
        ev.pressed = true;
        t.tree()->dispatch_input(ev);
    }

    static bool visible(Node* page, const char* path) {
        QQuickItem* item = page->get_node_or_null(QLatin1String(path));
        return item && item->isVisible();
    }

private slots:
    void cleanup() { two.reset(); }

    void calibration_run_with_the_remote_following() {
        // Not a structured binding: clang 14 cannot capture one in a lambda.
        QPointer<CalibrationPage> on_sim, on_remote;
        std::tie(on_sim, on_remote) = open<CalibrationPage>(CALIBRATION);
        QVERIFY(on_sim && on_remote);
        // The remote shows texts and buttons, never a target.
        QVERIFY(!on_remote->current_mark && !on_remote->model()->waiting_for_press());
        QVERIFY(visible(on_remote, "Background/Buttons") && visible(on_remote, "Background/Title"));
        QVERIFY(visible(on_remote, "Background/Buttons/Skip"));
        QVERIFY(on_sim->current_mark && on_sim->model()->waiting_for_press());
        // A touch on the remote's screen does nothing.
        press(two->remote(), {150, 150});
        two->run(0.2);
        QVERIFY(on_sim->model()->waiting_for_press());

        for (int i = 0; i < 4; ++i) {
            QPointer<HitMark> m = on_sim->current_mark;
            QVERIFY(m);
            press(two->sim(), on_sim->_get_position_for_index(i) * 1.02 - QPointF(15, 5));
            QVERIFY(two->run_until([&] { return !m; }, 6.0));
            // The simulator hid its controls at the first press; the remote keeps them.
            QVERIFY(!visible(on_sim, "Background/Buttons"));
            QVERIFY(visible(on_remote, "Background/Buttons"));
            if (i < 3) QVERIFY(two->run_until([&] { return on_sim->model()->waiting_for_press(); }, 3.0));
        }
        QVERIFY(two->run_until([&] { return !page_of<CalibrationPage>(sim(), CALIBRATION); }, 3.0));
        QVERIFY(two->run_until([&] { return !on_remote; }, 6.0));
        Calibration* c = sim()->Calibration;
        QVERIFY(c->has_calibration());
        const QPointF p = c->get_calibrated_position(QPointF(600, 300) * 1.02 - QPointF(15, 5));
        QVERIFY(QLineF(p, QPointF(600, 300)).length() < 1e-6);
        // The remote hears that a calibration exists, and maps nothing itself.
        QVERIFY(two->run_until([&] { return remote()->Calibration->calibrated; }));
        QVERIFY(!remote()->Calibration->has_calibration());

        // Opened again, both offer Close instead of Skip.
        auto task = sim()->change_scene(QLatin1String(CALIBRATION), false);
        QVERIFY(two->run_until([&] { return task.is_done() && page_of<CalibrationPage>(remote(), CALIBRATION); }, 8.0));
        for (Main* m : {sim(), remote()}) {
            auto* page = page_of<CalibrationPage>(m, CALIBRATION);
            QVERIFY(page);
            QVERIFY(!visible(page, "Background/Buttons/Skip"));
            QVERIFY(visible(page, "Background/Buttons/Close"));
        }
        // Close on the remote acts on the simulator.
        page_of<CalibrationPage>(remote(), CALIBRATION)->_on_close_button_up();
        QVERIFY(two->run_until([&] { return !page_of<CalibrationPage>(sim(), CALIBRATION); }, 3.0));
    }

    void skip_from_the_remote() {
        QPointer<CalibrationPage> on_sim, on_remote;
        std::tie(on_sim, on_remote) = open<CalibrationPage>(CALIBRATION);
        QVERIFY(on_sim && on_remote);
        on_remote->_on_skip_button_up();
        Confirm* sim_dialog = nullptr;
        Confirm* remote_dialog = nullptr;
        QVERIFY(two->run_until([&] {
            sim_dialog = on_sim->findChild<Confirm*>();
            remote_dialog = on_remote->findChild<Confirm*>();
            return sim_dialog && remote_dialog;
        }));
        QCOMPARE(remote_dialog->confirm_text(), QLatin1String(CalibrationPage::SKIP_TEXT));
        QVERIFY(!visible(on_sim, "Background/Buttons") && !visible(on_remote, "Background/Buttons"));
        // Cancel on the remote: both show their controls again.
        remote_dialog->_on_cancel_button_up();
        QVERIFY(two->run_until([&] { return visible(on_sim, "Background/Buttons") && visible(on_remote, "Background/Buttons"); }));
        QVERIFY(!sim()->Calibration->calibrated);

        // Start over from the remote restarts the simulator's page.
        press(two->sim(), {150, 150});
        two->run(0.5);
        QVERIFY(on_sim->model()->sampling().active);
        on_remote->_on_start_over_button_up();
        QVERIFY(two->run_until([&] { return on_sim->model()->waiting_for_press() && !on_sim->model()->sampling().active; }));

        // Skip again, confirmed on the remote: the identity on the simulator.
        on_remote->_on_skip_button_up();
        QVERIFY(two->run_until([&] { return (remote_dialog = on_remote->findChild<Confirm*>()) != nullptr; }));
        remote_dialog->_on_ok_button_up();
        QVERIFY(two->run_until([&] { return !page_of<CalibrationPage>(sim(), CALIBRATION); }, 3.0));
        Calibration* c = sim()->Calibration;
        QVERIFY(c->calibrated && c->has_calibration());
        QVERIFY(QLineF(c->get_calibrated_position({321, 654}), QPointF(321, 654)).length() < 1e-6);
    }

    void test_page_marks_on_both() {
        QPointer<CalibrationTestPage> on_sim, on_remote;
        std::tie(on_sim, on_remote) = open<CalibrationTestPage>(CALIBRATION_TEST);
        QVERIFY(on_sim && on_remote);
        sim()->Calibration->_set_calibration({{1}, {0}, {10}}, {{0}, {1}, {20}});
        // A touch on the simulator shows, on both, at its calibrated position.
        press(two->sim(), {100, 100});
        QVERIFY(two->run_until([&] { return on_sim->current_mark && on_remote->current_mark; }));
        for (CalibrationTestPage* page : {on_sim.data(), on_remote.data()}) {
            QCOMPARE(page->current_mark->position(), QPointF(110, 120));
            QCOMPARE(page->current_mark->hit_text(), QStringLiteral("110, 120"));
        }
        // One on the remote's screen shows, on both, at its raw position.
        QPointer<HitMark> old = on_sim->current_mark;
        press(two->remote(), {300.5, 400.4});
        QVERIFY(two->run_until([&] { return !old && on_sim->current_mark && on_sim->current_mark->position() == QPointF(300.5, 400.4); }));
        QVERIFY(two->run_until([&] { return on_remote->current_mark && on_remote->current_mark->hit_text() == QLatin1String("301, 400"); }));
        // Close on the remote closes the simulator's page.
        on_remote->_on_close_button_up();
        QVERIFY(two->run_until([&] { return !page_of<CalibrationTestPage>(sim(), CALIBRATION_TEST); }, 3.0));
    }
};

QTEST_MAIN(TestCalibrationRemote)
#include "tst_calibration_remote.moc"
