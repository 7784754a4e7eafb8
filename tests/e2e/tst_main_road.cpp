// The whole program as a user meets it, driven only through its window:
// a new user calibrates with the mouse, picks the demo module on the home
// page, sets up a match of two shooters, shoots every arrow, sees the score
// pages and the final ranking, and the match lands in the statistics file.
// Then the same with a remote attached over loopback, which takes some of
// the shots. The photo demo module is played: it runs on the driven scene
// clock with no film to decode.
#include "FloodPeer.h"
#include "MainRoad.h"
#include "TwoInstances.h"
#include "app/globals/Calibration.h"
#include "app/globals/Settings.h"
#include "app/ui/components/IconButton.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/pages/HomePage.h"
#include "app/ui/pages/MatchSetupPage.h"
#include "app/ui/pages/PhotoPlayerPage.h"
#include "app/ui/pages/ScoreFinalPage.h"
#include <QJsonDocument>
#include <QtTest>

// A fixed match start: 2025-12-31 00:00 UTC.
static constexpr double MATCH_TIME = 1767139200.0;
static const char* MODULE_KEY = "demo_still_targets";

// Short waits between the pages, as a user may set them.
static const QVariantMap QUICK_PAGES{{"postShotTime", 0.1}, {"shotLoadingTime", 0.1}, {"midRoundScoreTime", 0.1}, {"postRoundScoreTime", 0.1}};

static QVariantList read_array(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).toVariant().toList();
}

class TestMainRoad : public QObject {
    Q_OBJECT

    // Shows an instance in a window at the design size.
    static std::unique_ptr<AppWindow> show(TestInstance& t) {
        auto w = std::make_unique<AppWindow>(t.tree());
        w->resize(1920, 1080);
        w->show();
        t.tree()->set_unix_time_source([] { return MATCH_TIME; });
        return w;
    }

    // Home: the demo card, then Start, on the given peer's window.
    static bool pick_module_and_start(MainRoad& road) {
        if (!road.run_until([&] { return road.live<HomePage>() != nullptr; })) return false;
        road.run(0.5);
        auto* card = qobject_cast<HomeModuleThumbnail*>(road.find(MODULE_KEY));
        if (!card || !road.tap(card)) return false;
        if (!road.run_until([&] { return card->selected(); }, 2.0)) return false;
        return road.tap(road.find("Start"));
    }

    // Match setup: two new shooters.
    static bool add_two_shooters(MainRoad& road) {
        if (!road.run_until([&] { return road.live<MatchSetupPage>() != nullptr; })) return false;
        road.run(0.5);
        for (int n = 1; n <= 2; ++n) {
            if (!road.tap(road.find("AddShooter"))) return false;
            if (!road.run_until([&] { return road.find("AddNew") != nullptr; }, 2.0)) return false;
            road.run(0.3);
            if (!road.tap(road.find("AddNew"))) return false;
            if (!road.run_until([&] { return road.live<MatchSetupPage>()->model()->shooter_count() == n; }, 2.0)) return false;
            road.run(0.3);
        }
        return true;
    }

    // Shoots every arrow: "Shooter 2" always inside a zone, "Shooter 1" out
    // and in by turns. `shooter_for(shot)` is the window that takes the shot.
    static bool shoot_match(MainRoad& sim, const std::function<MainRoad&(int)>& shooter_for, QHash<QString, int>& points,
                            int& shots, int& remote_shots) {
        QHash<QString, int> turns;
        for (int guard = 0; guard < 200; ++guard) {
            PhotoPlayerPage* player = nullptr;
            const bool turn = sim.run_until([&] {
                player = sim.live<PhotoPlayerPage>();
                return sim.live<ScoreFinalPage>() || (player && player->is_scene_running() && !player->is_shot_taken());
            },
                                            30.0);
            if (!turn) return false;
            if (sim.live<ScoreFinalPage>()) return true;
            MainRoad& road = shooter_for(shots);
            PhotoPlayerPage* seen = road.live<PhotoPlayerPage>();
            if (!road.run_until([&] { return (seen = road.live<PhotoPlayerPage>()) && seen->is_scene_running(); })) return false;
            const QString name = player->shooter_name();
            const bool inside = name == QLatin1String("Shooter 2") || turns[name]++ % 2 == 1;
            const QPointF at = inside ? MainRoad::inside_zone(seen) : MainRoad::outside_zones(seen);
            const auto expected = player->_score_shot(player->mapFromItem(player->tree()->root(), at));
            if (inside && expected.best <= 0) return false;
            QPointer<PhotoPlayerPage> p(player);
            road.tap_at(at);
            if (!sim.run_until([&] { return !p || p->is_shot_taken(); }, 3.0)) return false;
            points[name] += expected.best;
            ++shots;
            if (&road != &sim) ++remote_shots;
        }
        return false;
    }

    // The final ranking, the Done of the final page, and the month's file.
    static void check_result(MainRoad& sim, const QHash<QString, int>& points, int shots) {
        ScoreFinalPage* final_page = sim.live<ScoreFinalPage>();
        QVERIFY(final_page);
        // The ranking as the page shows it, top first.
        QList<QQuickItem*> rows;
        QVERIFY(sim.run_until([&] {
            QQuickItem* list = final_page->get_node_or_null("Leaderboard/List");
            rows = list ? list->childItems() : QList<QQuickItem*>();
            return rows.size() == 2;
        },
                              3.0));
        // Shooter 2 hit every arrow and Shooter 1 missed some, so Shooter 2 leads.
        QVERIFY(points.value("Shooter 2") > points.value("Shooter 1"));
        QCOMPARE(rows[0]->property("shooter").toString(), QString("Shooter 2"));
        QCOMPARE(rows[0]->property("rank").toInt(), 1);
        QCOMPARE(rows[0]->property("total").toInt(), points.value("Shooter 2"));
        QCOMPARE(rows[1]->property("shooter").toString(), QString("Shooter 1"));
        QCOMPARE(rows[1]->property("rank").toInt(), 2);
        QCOMPARE(rows[1]->property("total").toInt(), points.value("Shooter 1"));

        const QString stats = sim.instance.user_dir() + "/stats/stats_2025-12.json";
        // Written on a worker, which a loaded machine may be slow to finish;
        // the final page waits for a tap, so frames may go on.
        QVERIFY(sim.run_until([&] { return !read_array(stats).isEmpty(); }, 30.0));
        const QVariantList records = read_array(stats);
        QCOMPARE(records.size(), 1);
        const QVariantMap match = records.first().toMap();
        QCOMPARE(match.value("completed").toBool(), true);
        QCOMPARE(match.value("started_at").toLongLong(), qint64(MATCH_TIME));
        QCOMPARE(match.value("module_name").toString(), QString("Still Targets (Demo)"));
        QCOMPARE(match.value("module_type").toString(), QString("photo"));
        const QVariantList entries = match.value("shooters").toList();
        QCOMPARE(entries.size(), 2);
        int recorded = 0;
        for (const QVariant& e : entries) {
            const QVariantMap entry = e.toMap();
            int sum = 0;
            for (const QVariant& shot : entry.value("shots").toList()) {
                sum += shot.toMap().value("score").toInt();
                QVERIFY(shot.toMap().value("shot_time").toDouble() >= 0.0);
                ++recorded;
            }
            QCOMPARE(sum, points.value(entry.value("shooter_name").toString()));
        }
        QCOMPARE(recorded, shots);

        QVERIFY(sim.tap(sim.find("ContinueButton")));
        QVERIFY(sim.run_until([&] { return sim.live<HomePage>() != nullptr; }));
    }

private slots:
    void one_instance() {
        QTemporaryDir root;
        const QString user = root.path() + "/VelmoArcherySimulator";
        TwoInstances::write_test_settings(user, TestInstance::free_tcp_port(), TestInstance::free_tcp_port(), TestInstance::free_udp_port());
        TestInstance app(false, false, root.path());
        auto window = show(app);
        app.start();
        app.main()->Settings->set_values(QUICK_PAGES);
        MainRoad road(app, *window, [&] { app.run(1.0 / 60.0); });

        QVERIFY(road.calibrate());
        QVERIFY(app.main()->Calibration->has_calibration());
        QVERIFY(pick_module_and_start(road));
        QVERIFY(add_two_shooters(road));
        QVERIFY(road.tap(road.find("DoneButton")));
        QHash<QString, int> points;
        int shots = 0, remote_shots = 0;
        QVERIFY(shoot_match(
            road, [&](int) -> MainRoad& { return road; }, points, shots, remote_shots));
        QVERIFY(shots >= 2);
        check_result(road, points, shots);
    }

    // Calibrates, then a remote picks the module and plays a match with the
    // simulator; `join_seconds` of scene time for the remote to connect.
    void play_with_a_remote(TwoInstances& two, double join_seconds = 5.0) {
        auto sim_window = show(two.sim());
        auto remote_window = show(two.remote());
        two.sim().main()->Settings->set_values(QUICK_PAGES);
        QVERIFY(two.connect_remote(0, join_seconds));
        MainRoad sim(two.sim(), *sim_window, [&] { two.step(); });
        MainRoad remote(two.remote(), *remote_window, [&] { two.step(); });

        QVERIFY(sim.calibrate());
        QVERIFY(two.sim().main()->Calibration->has_calibration());
        QVERIFY(remote.run_until([&] { return remote.live<HomePage>() != nullptr; }));
        // The remote picks the module and starts; both peers follow.
        QVERIFY(pick_module_and_start(remote));
        QVERIFY(sim.run_until([&] { return sim.live<MatchSetupPage>() != nullptr; }));
        QVERIFY(add_two_shooters(remote));
        QVERIFY(sim.run_until([&] { return sim.live<MatchSetupPage>()->model()->shooter_count() == 2; }));
        QVERIFY(sim.tap(sim.find("DoneButton")));
        QHash<QString, int> points;
        int shots = 0, remote_shots = 0;
        QVERIFY(shoot_match(
            sim, [&](int shot) -> MainRoad& { return shot % 2 ? remote : sim; }, points, shots, remote_shots));
        QVERIFY(remote_shots >= 1);
        check_result(sim, points, shots);
        QVERIFY(remote.run_until([&] { return remote.live<HomePage>() != nullptr; }));
    }

    void with_a_remote() {
        TwoInstances two;
        play_with_a_remote(two);
    }

    // A device holding a thousand connections that never finish their
    // handshake keeps neither the remote out nor the match from being played.
    void with_a_remote_while_a_thousand_idle_connections_are_held() {
        TwoInstances two;
        FloodPeer flood(FloodPeer::IdleConnections, two.server_port(), 1000);
        QVERIFY(flood.ready());
        // Its connection may wait behind the flood's in the kernel's queue for a retry or two.
        play_with_a_remote(two, 60.0);
    }
};

QTEST_MAIN(TestMainRoad)
#include "tst_main_road.moc"
