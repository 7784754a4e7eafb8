// A match on a simulator with a remote over loopback: the remote's runner
// mirrors the match data, the child pages arrive through the runner's
// spawner, and the Loading page's pause holds on every peer.
#include "MatchFixture.h"
#include "app/controllers/MatchRunner.h"
#include "app/globals/Modules.h"
#include "app/globals/Settings.h"
#include "app/globals/Shooters.h"
#include "app/ui/pages/LoadingPage.h"
#include "app/ui/pages/ScoreFinalPage.h"
#include "app/ui/pages/ScoreMidRoundPage.h"
#include "engine/Timer.h"
#include <QtTest>

static QStringList dealt_files(const MatchRunner* r) {
    QStringList out;
    for (const QVariant& s : r->shooters) {
        QStringList files;
        for (const QVariant& e : s.toMap().value("scenes").toList()) files.append(e.toMap().value("file").toString());
        out.append(files.join(","));
    }
    return out;
}

class TestMatchMirror : public QObject {
    Q_OBJECT
    std::unique_ptr<TwoInstances> two;

    Main* sim() const { return two->sim().main(); }
    Main* remote() const { return two->remote().main(); }
    MatchRunner* sim_runner() const { return live_child<MatchRunner>(sim()); }
    MatchRunner* remote_runner() const { return live_child<MatchRunner>(remote()); }

    // The module on the registries that have it, and its scene files in each user folder.
    void module_on(Main* m, TestInstance& t, int scenes) {
        m->Modules->register_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scene_files(t.user_dir(), scenes)}});
    }

    void start_match(const QVariantList& shooters, int arrows_per_round, int scenes) {
        module_on(sim(), two->sim(), scenes);
        sim()->Modules->set_selected_module_key("m");
        sim()->Shooters->match_shooters = shooters;
        sim()->Shooters->arrows_per_round = arrows_per_round;
        for (const char* key : {"shotLoadingTime", "midRoundScoreTime", "postRoundScoreTime"})
            sim()->Settings->set_value(QLatin1String(key), 0.1, false);
        engine::detach(sim()->change_scene(QLatin1String(ScenePaths::MATCH_RUNNER), false));
        MatchRunner* r = sim_runner();
        QVERIFY(r);
        r->video_player_scene = "tests/match/FakePlayer";
    }

    // Runs the simulator's turns, shooting `best` in each, until `until` holds.
    bool play_until(const std::function<bool()>& until, int best = 10, double seconds = 60.0) {
        return two->run_until([&] {
            if (FakePlayer* p = live_child<FakePlayer>(sim_runner()); p && !p->reported) p->shoot(best, 12);
            return until();
        },
                              seconds);
    }

private slots:
    void cleanup() { two.reset(); }

    void a_whole_match_mirrored() {
        two = std::make_unique<TwoInstances>();
        two->run(4.0);
        QVERIFY(two->connect_remote());
        module_on(remote(), two->remote(), 3);
        start_match({shooter("Ann"), shooter("Bob")}, 2, 3);
        QVERIFY(two->run_until([&] { return remote_runner() && remote_runner()->_match_initialized; }));
        MatchRunner* mirror = remote_runner();
        QCOMPARE(mirror->match_id, sim_runner()->match_id);
        QCOMPARE(mirror->match_started_at, sim_runner()->match_started_at);
        QCOMPARE(dealt_files(mirror), dealt_files(sim_runner()));
        QCOMPARE(mirror->total_shots, 3);
        QCOMPARE(mirror->round_count, 2);
        QCOMPARE(mirror->module_data.value("name").toString(), QStringLiteral("Meadow"));
        QCOMPARE(mirror->scenes.size(), 3);

        // Every page of the turn shows on the remote, which decides nothing.
        QVERIFY(two->run_until([&] { return live_child<LoadingPage>(mirror) != nullptr; }));
        QCOMPARE(live_child<LoadingPage>(mirror)->shooter_name(), QStringLiteral("Ann"));
        // The remote's bar follows the simulator's countdown.
        QVERIFY(two->run_until([&] { auto* l = live_child<LoadingPage>(mirror); return l && l->progress_value() > 10; }, 0.2));
        QVERIFY(two->run_until([&] { return live_child<FakePlayer>(mirror) != nullptr; }));
        QCOMPARE(live_child<FakePlayer>(mirror)->scene_file, live_child<FakePlayer>(sim_runner())->scene_file);
        live_child<FakePlayer>(sim_runner())->shoot(12, 12);
        QVERIFY(two->run_until([&] { return live_child<ScoreMidRoundPage>(mirror) != nullptr; }));
        const QVariantList shown = live_child<ScoreMidRoundPage>(mirror)->model()->shooters();
        QVERIFY(two->run_until([&] { auto* m = live_child<ScoreMidRoundPage>(mirror); return m && m->model()->remaining_seconds() == 1; }, 0.1));
        QCOMPARE(shown[0].toMap().value("scores").toList().value(0).toMap().value("score").toInt(), 12);

        // Continue on the remote moves the simulator's match on.
        live_child<ScoreMidRoundPage>(mirror)->_on_continue_button_up();
        QVERIFY(two->run_until([&] { return sim_runner()->progress.current_shooter == 1; }));
        QVERIFY(play_until([&] { return live_child<ScoreFinalPage>(mirror) != nullptr; }));
        QCOMPARE(live_child<ScoreFinalPage>(mirror)->model()->module_name(), QStringLiteral("Meadow"));
        // The mirror keeps the data of the moment it was sent.
        for (const QVariant& s : mirror->shooters) QVERIFY(s.toMap().value("scores").toList().isEmpty());
    }

    void a_remote_joining_mid_match() {
        two = std::make_unique<TwoInstances>();
        two->run(4.0);
        start_match({shooter("Ann"), shooter("Bob")}, 2, 4);
        QVERIFY(play_until([&] { return sim_runner()->progress.current_scene == 1 && live_child<LoadingPage>(sim_runner()); }));
        // Paused before the remote comes: the remote's copy learns it.
        LoadingPage* loading = live_child<LoadingPage>(sim_runner());
        loading->_on_player_buttons_pause_pressed();
        QVERIFY(loading->is_paused());
        QVERIFY(two->connect_remote());
        module_on(remote(), two->remote(), 4);
        QVERIFY(two->run_until([&] { return remote_runner() && remote_runner()->_match_initialized; }));
        MatchRunner* mirror = remote_runner();
        QCOMPARE(mirror->shooters[0].toMap().value("scores").toList().size(), 1);
        QCOMPARE(mirror->shooters[1].toMap().value("scores").toList().size(), 1);
        QCOMPARE(dealt_files(mirror), dealt_files(sim_runner()));
        QVERIFY(two->run_until([&] { return live_child<LoadingPage>(mirror) && live_child<LoadingPage>(mirror)->is_paused(); }));

        // A tap on the remote resumes both; a second one pauses both again.
        live_child<LoadingPage>(mirror)->_on_player_buttons_pause_pressed();
        QVERIFY(two->run_until([&] { return !loading->is_paused(); }));
        live_child<LoadingPage>(mirror)->_on_player_buttons_pause_pressed();
        QVERIFY(two->run_until([&] { return loading->is_paused(); }));
        const double left = loading->timer()->time_left();
        two->run(1.0);
        QCOMPARE(loading->timer()->time_left(), left);
        QVERIFY(live_child<LoadingPage>(mirror)->is_paused());
    }

    void a_remote_without_the_module_gives_up() {
        two = std::make_unique<TwoInstances>();
        two->run(4.0);
        QVERIFY(two->connect_remote());
        start_match({shooter("Ann")}, 1, 2);
        QVERIFY(two->run_until([&] { return remote_runner() && remote_runner()->_match_data_attempts == MatchRunner::MATCH_DATA_MAX_ATTEMPTS; }));
        two->run(1.0);
        QVERIFY(!remote_runner()->_match_initialized);
        QCOMPARE(remote_runner()->_match_data_attempts, MatchRunner::MATCH_DATA_MAX_ATTEMPTS);
        // The pages still arrive: by now the player of the first turn.
        QVERIFY(two->run_until([&] { return live_child<FakePlayer>(remote_runner()) != nullptr; }));
    }

    void a_module_registered_late_is_adopted() {
        two = std::make_unique<TwoInstances>();
        two->run(4.0);
        QVERIFY(two->connect_remote());
        start_match({shooter("Ann")}, 1, 2);
        QVERIFY(two->run_until([&] { return remote_runner() && remote_runner()->_match_data_attempts >= 10; }));
        module_on(remote(), two->remote(), 2);
        QVERIFY(two->run_until([&] { return remote_runner()->_match_initialized; }, 1.0));
        QCOMPARE(remote_runner()->_match_data_attempts, 0);
        QCOMPARE(remote_runner()->match_id, sim_runner()->match_id);
    }

    void payloads_are_checked() {
        two = std::make_unique<TwoInstances>();
        two->run(4.0);
        QVERIFY(two->connect_remote());
        module_on(remote(), two->remote(), 2);
        start_match({shooter("Ann")}, 1, 2);
        QVERIFY(two->run_until([&] { return remote_runner() && remote_runner()->_match_initialized; }));
        MatchRunner* mirror = remote_runner();
        const QString id = mirror->match_id;
        // A second payload, and one that is not from the simulator, change nothing.
        sim_runner()->rpc_id(two->remote_id(), "_rpc_apply_match_data",
                             {QString("m"), QVariantList{shooter("Zed")}, 1, 0, 0, QString("other"), qint64(5)});
        mirror->_rpc_apply_match_data("m", {shooter("Zed")}, 1, 0, 0, "local", 5);
        two->run(0.5);
        QCOMPARE(mirror->match_id, id);
        QCOMPARE(mirror->shooters[0].toMap().value("name").toString(), QStringLiteral("Ann"));
        // The simulator answers no request from itself.
        sim_runner()->_rpc_request_match_data();
        QVERIFY(sim_runner()->_pending_match_peers.isEmpty());
    }
};

QTEST_MAIN(TestMatchMirror)
#include "tst_match_mirror.moc"
#include "moc_MatchFixture.cpp"
