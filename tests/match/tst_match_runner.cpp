// The match runner on its own: the hand-over members of Shooters are set
// directly, a stand-in player reports each shot on command, and the score
// pages run their countdowns on the driven scene clock.
#include "MatchFixture.h"
#include "app/controllers/MatchRunner.h"
#include "app/globals/Files.h"
#include "app/globals/Modules.h"
#include "app/globals/Settings.h"
#include "app/globals/Shooters.h"
#include "app/ui/pages/LoadingPage.h"
#include "app/ui/pages/ScoreFinalPage.h"
#include "app/ui/pages/ScoreMidRoundPage.h"
#include "engine/SceneRegistry.h"
#include "engine/Timer.h"
#include "engine/multiplayer/MultiplayerSpawner.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QtTest>

// The page a match returns to, where the build has none yet.
class FakeHome : public Node {
    Q_OBJECT
};

class TestMatchRunner : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstance> app;
    QStringList pages;           // scene paths spawned by the runner, in order
    double now = 1700000000.0;   // the injected Unix time

    Main* main() const { return app->main(); }
    MatchRunner* runner() const { return qobject_cast<MatchRunner*>(main()->_current_scene.data()); }

    template <typename T> T* child() const { return live_child<T>(runner()); }
    FakePlayer* player() const { return child<FakePlayer>(); }

    QVariantList write_scenes(int n, const QVariantMap& extra = {}) { return write_scene_files(app->user_dir(), n, extra); }

    void select_module(const QString& key, const QVariantMap& record) {
        main()->Modules->register_module(key, record);
        main()->Modules->set_selected_module_key(key);
        main()->Modules->set_selected_module_data(main()->Modules->modules().value(key));
    }

    void hand_over(const QVariantList& shooters, int arrows_per_round, int max_arrows = 0, int shooting_time = 0) {
        Shooters* s = main()->Shooters;
        s->match_shooters = shooters;
        s->arrows_per_round = arrows_per_round;
        s->max_arrows = max_arrows;
        s->shooting_time = shooting_time;
    }

    void start_match() {
        engine::detach(main()->change_scene(QLatin1String(ScenePaths::MATCH_RUNNER), false));
        MatchRunner* r = runner();
        QVERIFY(r);
        r->video_player_scene = "tests/match/FakePlayer";
        r->photo_player_scene = "tests/match/FakePhotoPlayer";
        connect(r->spawner(), &MultiplayerSpawner::spawned, this, [this](QQuickItem* page) {
            pages.append(qobject_cast<Node*>(page)->scene_file_path());
        });
    }

    // Shoots every turn with `best` of 12 until the final page or Home.
    QString play_through(int best = 10) {
        for (int frame = 0; frame < 60 * 600; ++frame) {
            if (!runner() || child<ScoreFinalPage>()) break;
            if (FakePlayer* p = player(); p && !p->reported) p->shoot(best, 12);
            app->frames(1);
        }
        return letters();
    }

    QString letters() const {
        QString out;
        for (const QString& p : pages) {
            if (p == QLatin1String(ScenePaths::LOADING)) out += 'L';
            else if (p.startsWith("tests/match/Fake")) out += 'P';
            else if (p == QLatin1String(ScenePaths::SCORE_MID_ROUND)) out += 'M';
            else if (p == QLatin1String(ScenePaths::SCORE_POST_ROUND)) out += 'R';
            else if (p == QLatin1String(ScenePaths::SCORE_FINAL)) out += 'F';
        }
        return out;
    }

    // What is on disk once the statistics writer has finished and its outcomes are in.
    QVariantList stats_records() const {
        main()->Files->finish_stats_writes();
        QCoreApplication::sendPostedEvents();
        QVariantList all;
        for (const QString& f : QDir(app->user_dir() + "/stats").entryList({"stats_*.json"}))
            all += main()->Files->read_json_array(app->user_dir() + "/stats/" + f);
        return all;
    }

    QVariantList scores_of(int shooter) const { return runner()->shooters[shooter].toMap().value("scores").toList(); }

private slots:
    void initTestCase() {
        if (!QFile::exists(":/velmo/app/ui/pages/Home.qml") && !SceneRegistry::find("app/ui/pages/Home"))
            SceneRegistry::add("app/ui/pages/Home", [] { return static_cast<QQuickItem*>(new FakeHome); });
    }

    void init() {
        app = start_match_instance();
        app->tree()->set_unix_time_source([this] { return now; });
        for (const char* key : {"shotLoadingTime", "midRoundScoreTime", "postRoundScoreTime"})
            main()->Settings->set_value(QLatin1String(key), 0.1, false);
        pages.clear();
        app->frames(1);
    }

    void cleanup() { app.reset(); }

    // Pages per turn: L loading, P player, M score after the shot; R after the round, F final.
    void page_sequence_data() {
        QTest::addColumn<int>("shooter_count");
        QTest::addColumn<int>("scene_count");
        QTest::addColumn<int>("arrows_per_round");
        QTest::addColumn<int>("max_arrows");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two shooters, 5 scenes, 2 per round")
            << 2 << 5 << 2 << 0 << "LPMLPMLPMLPMR"
                                   "LPMLPMLPMLPMR"
                                   "LPMLPMF";
        QTest::newRow("one shooter, one round of 5") << 1 << 5 << 5 << 0 << "LPMLPMLPMLPMLPMF";
        QTest::newRow("cap below the scenes") << 1 << 6 << 2 << 3 << "LPMLPMRLPMF";
        QTest::newRow("cap above the scenes") << 1 << 2 << 5 << 9 << "LPMLPMF";
        QTest::newRow("no arrows per round counts as one") << 1 << 2 << 0 << 0 << "LPMRLPMF";
    }
    void page_sequence() {
        QFETCH(int, shooter_count);
        QFETCH(int, scene_count);
        QFETCH(int, arrows_per_round);
        QFETCH(int, max_arrows);
        QFETCH(QString, expected);
        QVariantList shooters;
        for (int i = 0; i < shooter_count; ++i) shooters.append(shooter(QStringLiteral("S%1").arg(i)));
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"fileName", "m.pck"}, {"scenes", write_scenes(scene_count)}});
        hand_over(shooters, arrows_per_round, max_arrows);
        start_match();
        QCOMPARE(play_through(), expected);
        QCOMPARE(runner()->round_count, std::max(1, int(expected.count('R')) + 1));
    }

    void dealing_and_hand_over() {
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(6)}});
        hand_over({shooter("Ann"), shooter("Bob"), shooter("Cy")}, 2, 4);
        main()->Shooters->quick_shoot = false;
        start_match();
        app->frames(1);
        MatchRunner* r = runner();
        QCOMPARE(r->total_shots, 4);
        QCOMPARE(r->round_count, 2);
        QCOMPARE(r->scenes.size(), 6);   // every scene is read, also those not dealt
        QVERIFY(main()->Shooters->match_shooters.isEmpty());
        QStringList names;
        QList<QStringList> dealt;
        for (const QVariant& v : r->shooters) {
            names.append(v.toMap().value("name").toString());
            QStringList files;
            for (const QVariant& e : v.toMap().value("scenes").toList()) files.append(e.toMap().value("file").toString());
            dealt.append(files);
        }
        QCOMPARE(names, (QStringList{"Ann", "Bob", "Cy"}));   // no quick shoot: playing order kept
        for (QStringList d : dealt) {
            QCOMPARE(d.size(), 4);
            std::sort(d.begin(), d.end());
            QStringList first = dealt.first();
            std::sort(first.begin(), first.end());
            QCOMPARE(d, first);
        }
        QVERIFY(QRegularExpression("^1700000000-\\d+$").match(r->match_id).hasMatch());
        QCOMPARE(r->match_started_at, qint64(1700000000));
    }

    void quick_shoot_shuffles_and_clears_the_flag() {
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(1)}});
        QVariantList many;
        for (int i = 0; i < 12; ++i) many.append(shooter(QStringLiteral("S%1").arg(i)));
        main()->Shooters->quick_shoot_setup_with_list(many);
        start_match();
        app->frames(1);
        QVERIFY(!main()->Shooters->quick_shoot);
        QStringList order;
        for (const QVariant& v : runner()->shooters) order.append(v.toMap().value("name").toString());
        QCOMPARE(order.size(), 12);
        QVERIFY(order != (QStringList{"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10", "S11"}));
    }

    void loading_and_player_get_the_turn_data() {
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(2)}});
        hand_over({shooter("Ann")}, 2);
        start_match();
        QVERIFY(app->run_until([&] { return child<LoadingPage>() != nullptr; }));
        LoadingPage* loading = child<LoadingPage>();
        const QString file = runner()->shooters[0].toMap().value("scenes").toList()[0].toMap().value("file").toString();
        QCOMPARE(loading->shooter_name(), QStringLiteral("Ann"));
        QCOMPARE(loading->credit().value("text").toString(), QStringLiteral("Credit %1").arg(file.mid(8, 1)));
        QVERIFY(app->run_until([&] { return player() != nullptr; }));
        FakePlayer* p = player();
        QCOMPARE(p->scene_file, file);
        QCOMPARE(p->shooter_name, QStringLiteral("Ann"));
        QCOMPARE(p->shooter_vitals, 1);
        QCOMPARE(p->shooter_zoom, 2);
        QCOMPARE(p->score, 0);
        QCOMPARE(p->current_shot, 0);
        QCOMPARE(p->total_shots, 2);
        QVERIFY(p->pause_on_best);
        QVERIFY(!child<LoadingPage>());
    }

    void score_scene_data() {
        QTest::addColumn<int>("best");
        QTest::addColumn<int>("possible");
        QTest::addColumn<double>("time");
        QTest::addColumn<QVariant>("pos");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("hit") << 10 << 12 << 2.25 << QVariant(QPointF(3, 4))
                             << QByteArray("{\"coordinates\":{\"x\":3,\"y\":4},\"edit_used\":false,\"highest_possible\":12,\"module_id\":\"m.pck\",\"module_type\":\"video\",\"redo_used\":false,\"scene_path\":\"scenes/s0.json\",\"score\":10,\"shot_time\":2.25}");
        QTest::newRow("no zone active") << 12 << 0 << 1.0 << QVariant(QPointF(3, 4))
                                        << QByteArray("{\"coordinates\":{\"x\":3,\"y\":4},\"edit_used\":false,\"highest_possible\":0,\"module_id\":\"m.pck\",\"module_type\":\"video\",\"redo_used\":false,\"scene_path\":\"scenes/s0.json\",\"score\":-3,\"shot_time\":1}");
        QTest::newRow("no shot") << 0 << 12 << -1.0 << QVariant()
                                 << QByteArray("{\"coordinates\":null,\"edit_used\":false,\"highest_possible\":12,\"module_id\":\"m.pck\",\"module_type\":\"video\",\"redo_used\":false,\"scene_path\":\"scenes/s0.json\",\"score\":0,\"shot_time\":-1}");
    }
    void score_scene() {
        QFETCH(int, best);
        QFETCH(int, possible);
        QFETCH(double, time);
        QFETCH(QVariant, pos);
        QFETCH(QByteArray, json);
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"fileName", "m.pck"}, {"scenes", write_scenes(1)}});
        hand_over({shooter("Ann")}, 1);
        start_match();
        QVERIFY(app->run_until([&] { return player() != nullptr; }));
        player()->shoot(best, possible, time, pos);
        QCOMPARE(QJsonDocument::fromVariant(scores_of(0).value(0)).toJson(QJsonDocument::Compact), json);
        QVERIFY(child<ScoreMidRoundPage>());
        app->frames(1);
        QVERIFY(!player());   // the score page took its place
    }

    void redo_and_edit_flags() {
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(3)}});
        hand_over({shooter("Ann")}, 3);
        start_match();
        // Edited, then redone in the player: the replay carries both flags.
        QVERIFY(app->run_until([&] { return player() != nullptr; }));
        emit player()->edit_pressed();
        emit player()->redo_scene();
        QVERIFY(scores_of(0).isEmpty());
        QVERIFY(app->run_until([&] { return player() != nullptr; }));
        player()->shoot(5, 12);
        QVariantMap first = scores_of(0).value(0).toMap();
        QVERIFY(first.value("redo_used").toBool());
        QVERIFY(first.value("edit_used").toBool());
        // Redo on the score page: the record is taken back and shot again.
        child<ScoreMidRoundPage>()->model()->redo();
        QCOMPARE(scores_of(0).size(), 0);
        QVERIFY(app->run_until([&] { return player() != nullptr && !player()->reported; }));
        player()->shoot(7, 12);
        QCOMPARE(scores_of(0).size(), 1);
        first = scores_of(0).value(0).toMap();
        QCOMPARE(first.value("score").toInt(), 7);
        QVERIFY(first.value("redo_used").toBool());
        QVERIFY(!first.value("edit_used").toBool());
        QCOMPARE(runner()->progress.current_scene, 0);
        QCOMPARE(letters(), QStringLiteral("LPLPMLPM"));
    }

    void time_limit_counts_after_the_last_shooter() {
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(4)}});
        hand_over({shooter("Ann"), shooter("Bob"), shooter("Cy")}, 4, 0, 1);
        start_match();
        QVERIFY(app->run_until([&] { return player() != nullptr; }));
        now += 61;   // the limit passes while the first shooter shoots
        QCOMPARE(play_through(), QStringLiteral("LPMLPMLPMF"));
    }

    void time_limit_at_the_end_of_a_round_ends_the_match() {
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(4)}});
        hand_over({shooter("Ann")}, 2, 0, 1);
        start_match();
        QVERIFY(app->run_until([&] { return player() != nullptr; }));
        player()->shoot(10, 12);
        QVERIFY(app->run_until([&] { return player() != nullptr && !player()->reported; }));
        now += 60;
        QCOMPARE(play_through(), QStringLiteral("LPMLPMF"));
    }

    void quit_twice_writes_one_record() {
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(3)}});
        hand_over({shooter("Ann"), shooter("Bob")}, 3);
        start_match();
        QVERIFY(app->run_until([&] { return player() != nullptr; }));
        player()->shoot(12, 12);
        QVERIFY(app->run_until([&] { return player() != nullptr && !player()->reported; }));
        emit player()->quit_pressed();
        emit player()->quit_pressed();
        const QVariantList records = stats_records();
        QCOMPARE(records.size(), 1);
        const QVariantMap rec = records.first().toMap();
        QVERIFY(!rec.value("completed").toBool());
        const QVariantList entries = rec.value("shooters").toList();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].toMap().value("shots").toList().size(), 1);
        QCOMPARE(entries[1].toMap().value("shots").toList().size(), 0);   // quit before Bob's first turn
        QVERIFY(app->run_until([&] { return main()->get_current_scene_path() == QLatin1String(ScenePaths::HOME); }));
    }

    void a_match_over_midnight_is_filed_in_its_start_month() {
        now = QDateTime(QDate(2024, 1, 31), QTime(23, 59), Qt::UTC).toSecsSinceEpoch();
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(2)}});
        hand_over({shooter("Ann")}, 2);
        start_match();
        QVERIFY(app->run_until([&] { return player() != nullptr; }));
        now += 120;   // 00:01 on the first of February
        emit player()->quit_pressed();
        const QVariantMap rec = stats_records().value(0).toMap();
        const QStringList files = QDir(app->user_dir() + "/stats").entryList({"stats_*.json"});
        QCOMPARE(files, QStringList{"stats_2024-01.json"});
        QCOMPARE(rec.value("started_at").toLongLong(), qint64(now) - 120);
        QCOMPARE(rec.value("ended_at").toDouble(), now);
        QVERIFY(QDateTime::fromSecsSinceEpoch(qint64(now), Qt::UTC).date() == QDate(2024, 2, 1));
    }

    void quit_from_the_loading_page_leaves_no_record() {
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(2)}});
        hand_over({shooter("Ann")}, 2);
        start_match();
        QVERIFY(app->run_until([&] { return player() != nullptr; }));
        player()->shoot(10, 12);
        QVERIFY(app->run_until([&] { return child<LoadingPage>() != nullptr; }));
        child<LoadingPage>()->_on_quit_pressed();
        QVERIFY(app->run_until([&] { return main()->get_current_scene_path() == QLatin1String(ScenePaths::HOME); }));
        QVERIFY(stats_records().isEmpty());
    }

    void final_page_continue_and_redo() {
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(2)}});
        hand_over({shooter("Ann"), shooter("Bob")}, 2);
        start_match();
        QCOMPARE(play_through(12), QStringLiteral("LPMLPMLPMLPMF"));
        QVariantList records = stats_records();
        QCOMPARE(records.size(), 1);
        QVERIFY(records[0].toMap().value("completed").toBool());
        QCOMPARE(child<ScoreFinalPage>()->model()->module_name(), QStringLiteral("Meadow"));
        const QString first_id = runner()->match_id;

        now += 5;
        pages.clear();
        child<ScoreFinalPage>()->model()->redo();
        QCOMPARE(stats_records().size(), 1);   // already written when the page opened
        QVERIFY(runner()->match_id != first_id);
        QCOMPARE(runner()->match_started_at, qint64(now));
        QVERIFY(scores_of(0).isEmpty() && scores_of(1).isEmpty());
        QCOMPARE(runner()->shooters[0].toMap().value("name").toString(), QStringLiteral("Ann"));
        QCOMPARE(play_through(5), QStringLiteral("LPMLPMLPMLPMF"));
        records = stats_records();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[1].toMap().value("match_id").toString(), runner()->match_id);

        ScoreFinalPage* last = child<ScoreFinalPage>();
        last->model()->continue_match();
        last->model()->continue_match();   // a second peer's Continue in the same frame
        QCOMPARE(stats_records().size(), 2);
        QVERIFY(app->run_until([&] { return main()->get_current_scene_path() == QLatin1String(ScenePaths::HOME); }));
    }

    void collection_scenes_play_in_their_own_players() {
        main()->Modules->register_module("photomod", {{"name", "Stills"}, {"type", "photo"}});
        main()->Modules->register_module("videomod", {{"name", "Films"}, {"type", "video"}});
        QVariantList entries = write_scenes(1, {{"module", "res://modules/photomod"}});
        QDir().mkpath(app->user_dir() + "/scenes");
        QFile f(app->user_dir() + "/scenes/v.json");
        f.open(QIODevice::WriteOnly);
        f.write("{\"module\":\"res://modules/videomod\"}");
        f.close();
        entries.append(QVariantMap{{"file", "scenes/v.json"}});
        select_module("Collection_x", {{"name", "Mine"}, {"type", "collection"}, {"scenes", entries}});
        hand_over({shooter("Ann")}, 2);
        start_match();
        play_through();
        QStringList players;
        for (const QString& p : pages)
            if (p.startsWith("tests/")) players.append(p);
        QCOMPARE(players.size(), 2);
        for (const QVariant& v : scores_of(0)) {
            const QVariantMap shot = v.toMap();
            QCOMPARE(shot.value("module_id").toString(), QStringLiteral("collection"));
            const bool photo = shot.value("scene_path").toString() == QLatin1String("scenes/s0.json");
            QCOMPARE(shot.value("module_type").toString(), photo ? QStringLiteral("photo") : QStringLiteral("video"));
            QCOMPARE(players.at(scores_of(0).indexOf(v)), photo ? QStringLiteral("tests/match/FakePhotoPlayer") : QStringLiteral("tests/match/FakePlayer"));
        }
        const QVariantMap rec = stats_records().value(0).toMap();
        QCOMPARE(rec.value("module_id").toString(), QStringLiteral("collection"));
        QCOMPARE(rec.value("module_type").toString(), QStringLiteral("collection"));
    }

    // The player that follows the Loading page is made a slice a frame
    // while it shows, so the frame its scene opens in only takes it.
    void the_next_player_is_made_while_loading_shows_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("player");
        QTest::newRow("video") << "video" << QString::fromLatin1(ScenePaths::VIDEO_PLAYER);
        QTest::newRow("photo") << "photo" << QString::fromLatin1(ScenePaths::PHOTO_PLAYER);
    }
    void the_next_player_is_made_while_loading_shows() {
        QFETCH(QString, type);
        QFETCH(QString, player);
        select_module("m", {{"name", "Meadow"}, {"type", type}, {"scenes", write_scenes(1)}});
        hand_over({shooter("Ann")}, 1);
        start_match();
        runner()->video_player_scene = QLatin1String(ScenePaths::VIDEO_PLAYER);
        runner()->photo_player_scene = QLatin1String(ScenePaths::PHOTO_PLAYER);
        QVERIFY(app->run_until([&] { return child<LoadingPage>() != nullptr; }));
        QVERIFY(app->tree()->is_prepared(player));
    }

    void nothing_to_play_goes_home_data() {
        QTest::addColumn<bool>("with_shooters");
        QTest::addColumn<int>("scene_count");
        QTest::addColumn<QString>("alert");
        QTest::newRow("no shooters") << false << 2 << QString::fromLatin1(MatchRunner::NO_SHOOTERS_TEXT);
        QTest::newRow("no scenes") << true << 0 << QString::fromLatin1(MatchRunner::NO_SCENES_TEXT);
    }
    void nothing_to_play_goes_home() {
        QFETCH(bool, with_shooters);
        QFETCH(int, scene_count);
        QFETCH(QString, alert);
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(scene_count)}});
        hand_over(with_shooters ? QVariantList{shooter("Ann")} : QVariantList{}, 2);
        main()->Shooters->shooters.clear();
        start_match();
        QVERIFY(app->run_until([&] { return main()->get_current_scene_path() == QLatin1String(ScenePaths::HOME); }));
        QVERIFY(pages.isEmpty());
        QStringList alerts;
        for (QQuickItem* line : main()->alert_list()->childItems()) alerts.append(line->property("alert_text").toString());
        QVERIFY2(alerts.contains(alert), qPrintable(alerts.join(", ")));
    }

    void a_failed_record_is_written_by_a_later_quit() {
        select_module("m", {{"name", "Meadow"}, {"type", "video"}, {"scenes", write_scenes(2)}});
        hand_over({shooter("Ann")}, 2);
        start_match();
        QVERIFY(app->run_until([&] { return player() != nullptr; }));
        player()->shoot(9, 12);
        QVERIFY(app->run_until([&] { return player() != nullptr && !player()->reported; }));
        // A file where the folder should be: the write fails.
        QDir(app->user_dir() + "/stats").removeRecursively();
        QFile blocker(app->user_dir() + "/stats");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Could not (open|write) JSON file"));
        emit player()->quit_pressed();
        QVERIFY(stats_records().isEmpty());
        QVERIFY(!runner()->_match_saved);
        QStringList alerts;
        for (QQuickItem* line : main()->alert_list()->childItems()) alerts.append(line->property("alert_text").toString());
        QVERIFY(alerts.contains(QString::fromLatin1(MatchRunner::STATS_NOT_SAVED_TEXT)));
        QFile::remove(app->user_dir() + "/stats");
        emit player()->quit_pressed();   // the second peer's confirmation
        const QVariantList records = stats_records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].toMap().value("shooters").toList()[0].toMap().value("shots").toList().size(), 1);
    }
};

QTEST_MAIN(TestMatchRunner)
#include "tst_match_runner.moc"
#include "moc_MatchFixture.cpp"
