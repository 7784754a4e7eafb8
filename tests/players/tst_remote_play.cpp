// The scene players mirrored between a simulator and a remote over loopback
// WebSocket: a remote's shot previewed, decided by the simulator and shown
// alike on both; requests the simulator drops (and the remote withdrawing
// its preview); pause, the late page's paused state, edit, redo and quit
// from the remote.
#include "PlayerFixture.h"
#include "TwoInstances.h"
#include "app/globals/Settings.h"
#include "app/ui/components/BottomBar.h"
#include "app/ui/components/PolygonOverlay.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QtTest>

using namespace players_test;

// Drives two program instances joined by connect_remote, a simulator and a remote, with a page of
// the same scene on each. A case gets its pages through open, or through connect_and_clear and add
// when one page has to start later than the other. It then taps or calls a handler on one side and
// lets time pass until the other side has followed. Checks placed before any run see what a side
// did on its own; checks after it see what the exchange led to. Both instances hang on one member,
// which cleanup drops after each case.
static const QRectF ZONE(100, 100, 300, 300);   // centre (250, 250)

// What open hands to a case. Without a connection all three members stay null, so a case checks
// sim before it uses the rest.
template <typename Page>
struct Pair {
    Page* sim = nullptr;
    Page* remote = nullptr;
    // Records the simulator's end reports; the cases read argument 0 as the score, 2 as the shot
    // time and 3 as the position. Held by pointer because a QSignalSpy cannot be copied and needs
    // its page to exist first.
    std::unique_ptr<QSignalSpy> sim_ended;
};

class TestRemotePlay : public QObject {
    Q_OBJECT

    std::unique_ptr<TwoInstances> two;

    // Has to run before anything else touches `two`, which is null until here. It returns false
    // when the remote cannot connect, and then no page may be added. The pages the instances
    // opened by themselves are cleared on both sides, with time to settle before and after.
    bool connect_and_clear() {
        two = std::make_unique<TwoInstances>();
        if (!two->connect_remote()) return false;
        two->run(0.5);
        clear_page(two->sim());
        clear_page(two->remote());
        two->run(0.2);
        return true;
    }
    // Puts one page on one instance. `more` runs last, after the scene is set, so it can still
    // change the page.
    template <typename Page>
    Page* add(TestInstance& t, const QVariantMap& scene, const std::function<void(Page*)>& more = {}) {
        return make_page<Page>(t, [&](Page* p) {
            // The wait is set on the instance the page belongs to, so both sides need their own
            // call. The cases count on these 3 s: an end report is expected once a little more
            // than that has passed since the shot.
            t.main()->Settings->set_value(QStringLiteral("postShotTime"), 3.0);
            p->set_scene(scene);
            if (more) more(p);
        });
    }
    // The simulator's page first, as the match runner's spawn reaches the remote after it.
    template <typename Page>
    Pair<Page> open(const QVariantMap& scene) {
        Pair<Page> p;
        if (!connect_and_clear()) return p;
        p.sim = add<Page>(two->sim(), scene);
        p.remote = add<Page>(two->remote(), scene);
        // Attached before any further time runs, so a report from the first moments would be
        // counted too. The 0.2 s below are part of the scene's time: a case that then runs 1.0 s
        // taps at about 1.2 s.
        p.sim_ended = std::make_unique<QSignalSpy>(p.sim, &ScenePlayerPage::end_scene);
        two->run(0.2);
        return p;
    }
    // With t in seconds the zone spans x from 100 + 100 t to 400 + 100 t, so where a tap lands
    // depends on the play time it is judged at. Score index 2 is worth 10 points.
    static QVariantMap moving_scene() {
        // 10 points, sliding 100 px a second to the right from (100, 100)-(400, 400).
        return video_scene({video_square(0, 2, ZONE, active_from_start(), QPointF(1000, 0), 10.0)});
    }
    // No time passes between press and release. The release matters: a press without one keeps the
    // touch latch closed, and a later tap could be swallowed.
    void tap(TestInstance& t, const QPointF& p) {
        t.tree()->dispatch_input(touch(p, true));
        t.tree()->dispatch_input(touch(p, false));
    }
    // Looks at the page's direct children. A mark already queued for deletion is still a child for
    // a while, so it is skipped; otherwise a replaced preview would count as a second mark.
    static QList<Node*> marks(ScenePlayerPage* page) {
        QList<Node*> out;
        for (QQuickItem* c : page->childItems())
            if (auto* n = qobject_cast<Node*>(c); n && n->is_in_group(QLatin1String(ScenePlayerPage::SHOT_MARKS_GROUP)) && !n->is_queued_for_deletion()) out.append(n);
        return out;
    }
    // 0 means the panel has slid in fully, a negative x that it is still out to the left. The name
    // must be that of a child of the bar.
    static double panel_x(ScenePlayerPage* page, const char* panel) {
        return page->get_node_or_null(QStringLiteral("BottomBar/%1").arg(QLatin1String(panel)))->x();
    }

private slots:
    // Qt Test calls this after every case and every data row, so no connection or page carries
    // over into the next one.
    void cleanup() { two.reset(); }

    // Calls between the peers are made on a page, so both trees must hold it under the same path.
    // The remote's id has to differ from 1, the id requests to the simulator are sent to.
    void pages_at_one_path() {
        auto p = open<VideoPlayerPage>(moving_scene());
        QVERIFY(p.sim && p.remote);
        QCOMPARE(p.remote->get_path(), p.sim->get_path());
        QVERIFY(two->remote_id() > 1);
    }

    // The remote saw the zone where it stood 3 s ago; the simulator scores it there.
    void remote_shot_is_previewed_then_decided() {
        auto p = open<VideoPlayerPage>(moving_scene());
        QVERIFY(p.sim);
        two->run(5.0);
        fake_video(p.remote)->seek(2.0);
        // One step lets the remote's timeline and zones take the sought position before the tap is
        // judged against them.
        two->step();
        // At 2 s the zone spans x 300..600; at 5 s 600..900.
        tap(two->remote(), {450, 250});
        // Nothing has run since the tap, so this is the remote's own preview and the simulator
        // cannot have answered yet.
        QVERIFY(p.remote->is_preview_standing());
        QCOMPARE(marks(p.remote).size(), 1);
        QCOMPARE(marks(p.remote)[0]->scene_file_path(), QStringLiteral("app/ui/components/HitMark"));
        QVERIFY(p.remote->video_source()->is_halted());
        QCOMPARE(p.remote->desat(), ScenePlayerPage::SHOT_PAUSE_DESAT);
        // The preview halts the film and drains the colour, but the overlay waits for the
        // decision; it is checked as visible further down.
        QVERIFY(!p.remote->get_node_or_null(QStringLiteral("Overlay"))->isVisible());
        p.remote->_rpc_edit();   // a preview is no shot to edit
        QVERIFY(p.remote->is_preview_standing() && !p.remote->is_editing());
        QVERIFY(!p.sim->is_shot_taken());
        // Both halves are needed: the simulator has to take the shot, and its decision has to come
        // back and replace the preview.
        QVERIFY(two->run_until([&] { return p.sim->is_shot_taken() && !p.remote->is_preview_standing(); }));
        two->run(0.1);
        for (ScenePlayerPage* page : {static_cast<ScenePlayerPage*>(p.sim), static_cast<ScenePlayerPage*>(p.remote)}) {
            // One mark on the remote shows that the decided mark replaced the preview's instead of
            // joining it.
            QCOMPARE(marks(page).size(), 1);
            QCOMPARE(marks(page)[0]->position(), QPointF(450, 250));
            QCOMPARE(marks(page)[0]->property("hit_text").toString(), QStringLiteral("Critical Hit"));
            QVERIFY(page->get_node_or_null(QStringLiteral("Overlay"))->isVisible());
        }
        // The simulator had played past 5 s and went back to the moment the remote saw. Judged at
        // 5 s, x = 450 would lie left of the zone and miss.
        QVERIFY(qAbs(p.sim->scene_time() - 2.0) < 0.05);
        QVERIFY(qAbs(p.remote->scene_time() - 2.0) < 0.05);
        // 0.1 + 1.7 = 1.8 s after the decision, just past the end of the slide at 1.27 + 0.434 =
        // 1.704 s.
        two->run(1.7);   // the panel slides in 1.27 s after the shot, for 0.434 s
        QCOMPARE(panel_x(p.sim, "Hit"), 0.0);
        QCOMPARE(panel_x(p.remote, "Hit"), 0.0);
        // 1.8 + 1.3 = 3.1 s, just past the post-shot wait of 3 s.
        two->run(1.3);
        QCOMPARE(p.sim_ended->size(), 1);
        QCOMPARE(p.sim_ended->first()[0].toInt(), 10);
        QCOMPARE(p.sim_ended->first()[3].toPointF(), QPointF(450, 250));
    }

    void simulator_shot_freezes_the_remote_on_its_frame() {
        auto p = open<VideoPlayerPage>(moving_scene());
        QVERIFY(p.sim);
        two->run(3.0);
        fake_video(p.remote)->seek(1.0);   // the remote lags
        // At about 3.2 s the simulator's zone spans x 420 to 720, so 650 hits. On the remote's own
        // frame at 1 s it spans 200 to 500 and the same point would miss, so the hit mark there
        // must come from the decision.
        tap(two->sim(), {650, 250});
        QVERIFY(two->run_until([&] { return p.remote->is_shot_taken(); }));
        // So tight a tolerance holds only if the remote takes over the simulator's time; playing
        // on to it would leave a gap.
        QVERIFY(qAbs(p.remote->scene_time() - p.sim->scene_time()) < 1e-9);
        QCOMPARE(marks(p.remote).size(), 1);
        QCOMPARE(marks(p.remote)[0]->scene_file_path(), QStringLiteral("app/ui/components/HitMark"));
    }

    void late_remote_page_takes_the_paused_state() {
        if (!connect_and_clear()) QFAIL("no connection");
        // The zone switches on at 12 s, before the pause at 12.4 s. The late page never plays
        // through that event, so it has to work out the zone's activity from the time it is given.
        auto* sim = add<VideoPlayerPage>(two->sim(), video_scene({video_square(0, 2, ZONE, {set_active(0.0, {false}), set_active(12.0)})}));
        two->run(12.4);
        sim->_on_pause_pressed();
        two->run(0.5);
        // Read after half a second of pause, so the next check also shows that the pause held the
        // scene at 12.4 s.
        const double at = sim->scene_time();
        QVERIFY(qAbs(at - 12.4) < 0.05);
        auto* remote = add<VideoPlayerPage>(two->remote(), video_scene({video_square(0, 2, ZONE, {set_active(0.0, {false}), set_active(12.0)})}));
        QVERIFY(two->run_until([&] { return remote->is_paused(); }));
        QCOMPARE(fake_video(remote)->position(), at);
        QCOMPARE(remote->scene_time(), at);
        QVERIFY(remote->zones()[0]->is_active());
        QVERIFY(remote->get_node_or_null(QStringLiteral("Overlay"))->isVisible());
        QVERIFY(remote->get_node_or_null(QStringLiteral("PlayerButtons/DuringShot/Close"))->isVisible());
        // The next Pause on either side resumes both.
        remote->_on_pause_pressed();
        QVERIFY(two->run_until([&] { return !sim->is_paused() && !remote->is_paused(); }));
    }

    void remote_pause_edit_redo_quit_reach_the_simulator() {
        auto p = open<VideoPlayerPage>(moving_scene());
        QVERIFY(p.sim);
        // All three listen on the simulator's page while the calls are made on the remote's, so a
        // count of 1 means the request crossed over.
        QSignalSpy edits(p.sim, &ScenePlayerPage::edit_pressed);
        QSignalSpy redos(p.sim, &ScenePlayerPage::redo_scene);
        QSignalSpy quits(p.sim, &ScenePlayerPage::quit_pressed);
        p.remote->_on_pause_pressed();
        // The remote pauses at once, without waiting for an answer; the simulator follows when the
        // message arrives.
        QVERIFY(p.remote->is_paused());
        QVERIFY(two->run_until([&] { return p.sim->is_paused(); }));
        p.remote->_on_pause_pressed();
        QVERIFY(two->run_until([&] { return !p.sim->is_paused(); }));

        tap(two->sim(), {250, 250});
        QVERIFY(two->run_until([&] { return p.remote->is_shot_taken(); }));
        // Kept to show that an edit raises the token, which sets the withdrawn shot apart from the
        // next one.
        const int token = p.sim->shot_token();
        p.remote->_on_edit_pressed();
        QVERIFY(two->run_until([&] { return edits.size() == 1; }));
        QVERIFY(!p.sim->is_shot_taken() && !p.remote->is_shot_taken());
        QVERIFY(p.sim->shot_token() > token);
        QVERIFY(marks(p.sim)[0]->property("dimmed").toBool());
        QVERIFY(marks(p.remote)[0]->property("dimmed").toBool());
        // Longer than the 3 s wait, so an end still pending from the edited shot would have been
        // reported by now.
        two->run(3.5);
        QCOMPARE(p.sim_ended->size(), 0);   // the edited shot's end was cancelled

        p.remote->_on_redo_pressed();
        QVERIFY(two->run_until([&] { return redos.size() == 1; }));
        // The scene has not ended, as the shot was withdrawn; after an end the page ignores redo
        // and quit.
        QMetaObject::invokeMethod(p.remote->get_node_or_null(QStringLiteral("PlayerButtons")), "_quit");
        QVERIFY(two->run_until([&] { return quits.size() == 1; }));
    }

    // The simulator's own shot reaches it first: the remote's request is
    // dropped, and the remote shows the simulator's shot instead of its preview.
    void near_simultaneous_shots() {
        auto p = open<VideoPlayerPage>(moving_scene());
        QVERIFY(p.sim);
        two->run(1.0);
        // At about 1.2 s the zone spans x 220 to 520, so this is a hit. No time runs before the
        // next tap, so the remote cannot know of it yet.
        tap(two->sim(), {350, 250});
        tap(two->remote(), {1800, 900});   // a miss, previewed before the simulator's shot arrives
        QVERIFY(p.remote->is_preview_standing());
        QVERIFY(two->run_until([&] { return p.remote->is_shot_taken() && !p.remote->is_preview_standing(); }));
        two->run(0.5);
        for (ScenePlayerPage* page : {static_cast<ScenePlayerPage*>(p.sim), static_cast<ScenePlayerPage*>(p.remote)}) {
            QCOMPARE(marks(page).size(), 1);
            QCOMPARE(marks(page)[0]->position(), QPointF(350, 250));
        }
        // A miss paints the zones in the miss colour, so the normal fill shows that the preview's
        // colouring was taken back.
        QCOMPARE(p.remote->zones()[0]->fill_color(), PolygonOverlay::normal_fill(0));
        // 0.5 + 1.3 = 1.8 s after the exchange the decided shot's panel is in. The previewed miss
        // must not have brought its own panel in as well.
        two->run(1.3);
        QCOMPARE(panel_x(p.remote, "Hit"), 0.0);
        QVERIFY(panel_x(p.remote, "Miss") < 0.0);
        two->run(2.0);
        QCOMPARE(p.sim_ended->size(), 1);
        QCOMPARE(p.sim_ended->first()[3].toPointF(), QPointF(350, 250));
    }

    // The simulator is paused when the request arrives: dropped, and the
    // remote withdraws its preview and plays on where the simulator stands.
    void dropped_request_withdraws_the_preview() {
        auto p = open<VideoPlayerPage>(moving_scene());
        QVERIFY(p.sim);
        two->run(1.0);
        // Calling the handler directly toggles the pause on this page alone, whereas
        // _on_pause_pressed reaches both sides.
        p.sim->_rpc_pause();   // locally only: the remote has not heard it yet
        tap(two->remote(), {250, 250});
        QVERIFY(p.remote->is_preview_standing());
        QVERIFY(two->run_until([&] { return !p.remote->is_shot_taken(); }));
        two->run(0.1);
        QCOMPARE(marks(p.remote).size(), 0);
        QVERIFY(!p.remote->video_source()->is_halted());
        QCOMPARE(p.remote->desat(), 0.0);
        // The simulator stands still while paused, so its scene time can be compared this closely
        // with the remote's last seek.
        QVERIFY(qAbs(fake_video(p.remote)->seeks.last() - p.sim->scene_time()) < 1e-9);
        QVERIFY(!p.sim->is_shot_taken());
        QCOMPARE(marks(p.sim).size(), 0);
    }

    void implausible_requests_are_dropped_data() {
        QTest::addColumn<QPointF>("pos");
        QTest::addColumn<double>("shot_time");
        QTest::addColumn<double>("play_time");
        QTest::addColumn<QString>("why");
        // Every ordered comparison with NaN is false, so limits written as comparisons may not
        // catch it; it gets a row of its own.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("not finite") << QPointF(nan, 10) << 1.0 << 1.0 << "a value is not a finite number";
        QTest::newRow("off the page") << QPointF(-5, 10) << 1.0 << 1.0 << "the position is off the page";
        QTest::newRow("play time past the scene") << QPointF(250, 250) << 1.0 << 45.0 << "the play time 45 s is not within the scene";
        QTest::newRow("play time negative") << QPointF(250, 250) << 1.0 << -1.0 << "the play time -1 s is not within the scene";
        QTest::newRow("shot time beyond the elapsed") << QPointF(250, 250) << 60.0 << 1.0 << "the shot time 60 s";
    }
    void implausible_requests_are_dropped() {
        QFETCH(QPointF, pos);
        QFETCH(double, shot_time);
        QFETCH(double, play_time);
        QFETCH(QString, why);
        auto p = open<VideoPlayerPage>(moving_scene());
        QVERIFY(p.sim);
        two->run(2.0);
        const int id = two->remote_id();
        // Has to be announced before the request goes out; the case fails if the warning does not
        // come. The reason is escaped because it is plain text inside a pattern, and the pattern
        // is left open at the end, so a row may give just the start of the message.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Shot request from peer %1 dropped: %2").arg(id).arg(QRegularExpression::escape(why))));
        // Sent straight to peer 1, past the remote's touch handling. The simulator gets the row's
        // values as they are, and no preview stands on the remote.
        p.remote->rpc_id(1, QStringLiteral("_rpc_request_shot"), {pos, shot_time, play_time});
        two->run(0.5);
        QVERIFY(!p.sim->is_shot_taken());
        QVERIFY(!p.remote->is_shot_taken());
    }

    // A remote page that started before the simulator's claims more time than has passed there.
    void preview_withdrawn_when_its_shot_time_cannot_be_true() {
        if (!connect_and_clear()) QFAIL("no connection");
        auto* remote = add<VideoPlayerPage>(two->remote(), moving_scene());
        two->run(1.0);
        auto* sim = add<VideoPlayerPage>(two->sim(), moving_scene());
        two->run(1.0);
        // The remote's page has run for 2 s and the simulator's for 1 s, so a shot time of about 2
        // s is more than the simulator has seen.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Shot request from peer \\d+ dropped: the shot time"));
        tap(two->remote(), {250, 250});
        QVERIFY(remote->is_preview_standing());
        QVERIFY(two->run_until([&] { return !remote->is_shot_taken(); }));
        QVERIFY(!sim->is_shot_taken());
    }

    // A decision of the simulator counts on every peer, paused or not.
    void decision_applies_on_a_paused_remote() {
        auto p = open<VideoPlayerPage>(moving_scene());
        QVERIFY(p.sim);
        two->run(1.0);
        p.remote->_on_pause();   // the remote alone
        // At about 1.2 s x = 350 lies inside the zone, which spans 220 to 520.
        tap(two->sim(), {350, 250});
        QVERIFY(two->run_until([&] { return p.remote->is_shot_taken(); }));
        QCOMPARE(marks(p.remote).size(), 1);
        QVERIFY(p.remote->is_paused());
    }

    // Unlike the video page, the photo page shows nothing between tap and decision. Score index 1
    // is worth 12, and the expected 2.2 s are the 0.2 s run in open plus the 2.0 s run here.
    void photo_remote_shot_shows_only_with_the_decision() {
        auto p = open<PhotoPlayerPage>({{"polygons", QVariantList{photo_square(0, 1, ZONE)}}});
        QVERIFY(p.sim);
        two->run(2.0);
        tap(two->remote(), {250, 250});
        QVERIFY(!p.remote->is_shot_taken());
        QCOMPARE(marks(p.remote).size(), 0);
        QVERIFY(two->run_until([&] { return p.remote->is_shot_taken() && p.sim->is_shot_taken(); }));
        two->run(0.1);
        QCOMPARE(marks(p.sim).size(), 1);
        QCOMPARE(marks(p.remote).size(), 1);
        two->run(3.0);
        QCOMPARE(p.sim_ended->size(), 1);
        QCOMPARE(p.sim_ended->first()[0].toInt(), 12);
        QVERIFY(qAbs(p.sim_ended->first()[2].toDouble() - 2.2) < 0.1);   // the remote's own stopwatch
    }

    // The bar's clock moves on the simulator alone; a remote's bar shows the
    // simulator's clock, also when its page came late, and stands with it.
    void the_remote_bar_shows_the_simulators_clock_data() {
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("late");
        QTest::newRow("video") << true << false;
        QTest::newRow("photo") << false << false;
        QTest::newRow("video, the remote's page late") << true << true;
        QTest::newRow("photo, the remote's page late") << false << true;
    }
    void the_remote_bar_shows_the_simulators_clock() {
        QFETCH(bool, video);
        QFETCH(bool, late);
        if (!connect_and_clear()) QFAIL("no connection");
        const QVariantMap scene = video ? moving_scene() : QVariantMap{{"polygons", QVariantList{photo_square(0, 1, ZONE)}}};
        // Returns the common base type, so one body serves both kinds of page.
        auto make = [&](TestInstance& t) -> ScenePlayerPage* {
            if (video) return add<VideoPlayerPage>(t, scene);
            return add<PhotoPlayerPage>(t, scene);
        };
        ScenePlayerPage* sim = make(two->sim());
        ScenePlayerPage* remote = late ? nullptr : make(two->remote());
        two->run(3.5);
        if (late) remote = make(two->remote());
        auto bar = [](ScenePlayerPage* page) { return page->get<BottomBar>(QStringLiteral("BottomBar")); };
        // A video's bar counts down from the scene's 30 s, a photo's counts up from 0.
        const double start = video ? 30.0 : 0.0;
        // Makes sure the simulator's clock has really moved; two clocks standing at their start
        // would also be equal.
        QVERIFY(qAbs(bar(sim)->time() - start) >= 3.0);
        QVERIFY(two->run_until([&] { return bar(remote)->time() == bar(sim)->time(); }, 0.5));
        two->run(2.0);
        QCOMPARE(bar(remote)->time(), bar(sim)->time());
        QCOMPARE(bar(remote)->clock_line(), bar(sim)->clock_line());
        // Paused, both stand at the same second.
        sim->_on_pause_pressed();
        // Gives the pause time to reach the remote before the held value is read. The 1.5 s run
        // after that is longer than one tick of the bar, so a clock still running would show.
        two->run(2.0);
        const double held = bar(sim)->time();
        two->run(1.5);
        QCOMPARE(bar(sim)->time(), held);
        QCOMPARE(bar(remote)->time(), held);
    }

    void photo_late_page_pauses_without_a_jump() {
        if (!connect_and_clear()) QFAIL("no connection");
        const QVariantMap scene{{"polygons", QVariantList{photo_square(0, 1, ZONE)}}};
        auto* sim = add<PhotoPlayerPage>(two->sim(), scene);
        two->run(1.0);
        sim->_on_pause_pressed();
        // The page is created after the pause was pressed, so it has to learn of it on arrival.
        // Its colour must stay full, as no shot was taken.
        auto* remote = add<PhotoPlayerPage>(two->remote(), scene);
        QVERIFY(two->run_until([&] { return remote->is_paused(); }));
        QCOMPARE(remote->desat(), 0.0);
    }
};

// Supplies main with an application object. The .moc include below is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestRemotePlay)
#include "tst_remote_play.moc"
