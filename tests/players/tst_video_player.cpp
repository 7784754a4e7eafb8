// The video scene player on the driven scene clock with a fake video: the
// touch latch, scoring against active zones, the marks and the bar, the
// post-shot wait and its report, the scene's own end, the timeline on the
// video, vitals, framing, pause, edit, redo and quit.
#include "PlayerFixture.h"
#include "app/globals/Settings.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/BottomBar.h"
#include "app/ui/components/PolygonOverlay.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QtTest>

using namespace players_test;

// Plays one video page on a clock that moves only when a case runs or advances it, so waits can be
// checked to fractions of a second. A case calls open first, since the helpers for touches, marks
// and bar panels work on the instance and page it stores. It then lets time pass, presses, and
// compares what the page shows with what it reports through end_scene. A report carries the best
// score hit, the best score possible, the shot time and the position. The cases ending in _data
// supply the rows for the case of the same name.
static const QRectF TEN_ZONE(100, 100, 300, 300);       // centre (250, 250)
// The names fit the score index a case passes along, not the rectangle itself: index 2 is worth
// 10, 1 is worth 12 and 3 is worth 5. One scoring row gives this rectangle index 4, which scores
// nothing.
static const QRectF TWELVE_ZONE(1000, 100, 300, 300);   // centre (1150, 250)
static const QRectF FIVE_ZONE(100, 600, 300, 300);      // centre (250, 750)
static const QRectF INNER_ZONE(200, 200, 150, 150);     // inside TEN_ZONE, centre (275, 275)

// Holds one instance, one page and one spy at a time. They are built afresh for every case and
// data row, so settings and marks do not leak from one to the next.
class TestVideoPlayer : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstance> t;
    // A plain pointer into the instance's tree; it must not be used after the instance is gone.
    VideoPlayerPage* page = nullptr;
    // Stays null when the page could not be opened, so a case checks the result of open before
    // reading it.
    std::unique_ptr<QSignalSpy> ended;

    // `settings` are in place before the page enters the tree (it reads them there).
    VideoPlayerPage* open(const QVariantMap& scene, const QVariantMap& settings = {},
                          const std::function<void(VideoPlayerPage*)>& more = {}, double video_length = 30.0) {
        // The instance must be stored before open_page runs, because the setup callback reaches
        // the settings through it.
        t = std::make_unique<TestInstance>();
        page = open_page<VideoPlayerPage>(
            *t, [&](VideoPlayerPage* p) {
                for (auto it = settings.begin(); it != settings.end(); ++it) t->main()->Settings->set_value(it.key(), it.value());
                p->set_scene(scene);
                // Runs after the scene is set and before the page enters the tree, which is where
                // shooter options such as vitals and zoom are chosen.
                if (more) more(p);
            },
            video_length);
        if (page) ended = std::make_unique<QSignalSpy>(page, &ScenePlayerPage::end_scene);
        return page;
    }
    // The index tells the contacts of a touch screen apart. Without a matching release the latch
    // stays closed for 400 ms.
    void press(const QPointF& p, int index = 0) { t->tree()->dispatch_input(touch(p, true, index)); }
    void release(const QPointF& p, int index = 0) { t->tree()->dispatch_input(touch(p, false, index)); }
    void tap(const QPointF& p, int index = 0) {
        press(p, index);
        release(p, index);
    }
    // Leaves out marks that are queued for deletion but still children of the page. Marks sit on
    // the page itself and not in the video content, so a zoom does not scale them.
    QList<Node*> marks() const {
        QList<Node*> out;
        for (QQuickItem* c : page->childItems())
            if (auto* n = qobject_cast<Node*>(c); n && n->is_in_group(QLatin1String(ScenePlayerPage::SHOT_MARKS_GROUP)) && !n->is_queued_for_deletion()) out.append(n);
        return out;
    }
    QQuickItem* item(const char* path) const { return page->get_node_or_null(QLatin1String(path)); }
    // An empty result means the panel has no label, so a comparison with an expected text fails
    // instead of crashing.
    QString bar_label(const char* panel) const {
        QQuickItem* l = item(qPrintable(QStringLiteral("BottomBar/%1/Label").arg(QLatin1String(panel))));
        return l ? l->property("text").toString() : QString();
    }
    double bar_panel_x(const char* panel) const { return item(qPrintable(QStringLiteral("BottomBar/%1").arg(QLatin1String(panel))))->x(); }
    // Builds a fresh mark outside the page and reads the text its scene comes with. Cases can
    // compare against that text without repeating it, and the mark is deleted on return.
    QString own_text(const char* mark_scene) const {
        std::unique_ptr<QQuickItem> m(t->tree()->instantiate(QLatin1String(mark_scene)));
        return m->property("hit_text").toString();
    }

private slots:
    void cleanup() {
        // The spy goes before the page it listens to, and the pointer is cleared before the
        // instance that holds the page is destroyed.
        ended.reset();
        page = nullptr;
        t.reset();
    }

    void latch_data() {
        QTest::addColumn<int>("delay_msec");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("released_first");
        QTest::addColumn<bool>("passes");
        // A different index does not get past the latch: one arrow can touch the screen at several
        // points.
        QTest::newRow("second contact of one arrow") << 10 << 1 << false << false;
        QTest::newRow("399 ms without a release") << 399 << 0 << false << false;
        QTest::newRow("400 ms: the latch expires") << 400 << 0 << false << true;
        QTest::newRow("after the release") << 50 << 0 << true << true;
    }
    // The first press comes while paused: it closes the latch but makes no shot.
    void latch() {
        QFETCH(int, delay_msec);
        QFETCH(int, index);
        QFETCH(bool, released_first);
        QFETCH(bool, passes);
        QVERIFY(open(video_scene({video_square(0, 2, TEN_ZONE, active_from_start())})));
        t->run(0.5);
        // _rpc_pause toggles, so this call pauses and the one further down resumes. No time runs
        // until after the resume.
        page->_rpc_pause();
        press({250, 250});
        QVERIFY(!page->is_shot_taken());
        if (released_first) release({250, 250});
        page->_rpc_pause();
        // The extra half millisecond guards against rounding: 400.5 ms counts as 400 and opens the
        // latch, 399.5 ms counts as 399 and does not.
        t->tree()->advance((delay_msec + 0.5) / 1000.0);   // the clock counts whole ms
        // The warning belongs to the latch running out by itself; after a proper release there is
        // nothing to warn about.
        if (passes && !released_first)
            QTest::ignoreMessage(QtWarningMsg, "[Touch] Latch expired without release (index=0) - lost release event.");
        press({250, 250}, index);
        QCOMPARE(page->is_shot_taken(), passes);
        QCOMPARE(marks().size(), passes ? 1 : 0);
    }

    // A stalled frame loop moves the scene clock by at most a capped delta;
    // the shot time, the latch and the bar's clock count the real time.
    void a_stalled_frame_counts_in_full() {
        // The short wait lets the report arrive within the 0.2 s run at the end.
        QVERIFY(open(video_scene({video_square(0, 2, TEN_ZONE, active_from_start())}), {{"postShotTime", 0.1}}));
        SceneTree* tree = t->tree();
        // Shared between the case and the clock function handed to the tree, so that the value
        // lives as long as either needs it.
        auto stalled = std::make_shared<qint64>(0);
        // Adds the stall on top of the tree's own ticks. Raising it moves the real time ahead
        // without moving the scene clock, which is what a blocked frame loop looks like.
        tree->set_monotonic_source([tree, stalled] { return tree->ticks_msec() + *stalled; });
        t->run(1.5);
        auto* bar = page->get<BottomBar>(QStringLiteral("BottomBar"));
        const double bar_before = bar->time();
        // A press while paused closes the latch without a shot.
        page->_rpc_pause();
        press({250, 250});
        page->_rpc_pause();
        *stalled = 3000;
        tree->advance(0.1);   // 3.1 s really passed
        // From 1.5 s to 4.6 s of real time the bar passes three whole seconds; it does not show
        // fractions.
        QCOMPARE(bar->time(), bar_before - 3.0);
        QTest::ignoreMessage(QtWarningMsg, "[Touch] Latch expired without release (index=0) - lost release event.");
        // The press made while paused is 3.1 s old by now, well past 400 ms, so the latch has run
        // out and this press counts.
        press({250, 250});
        QVERIFY(page->is_shot_taken());
        t->run(0.2);
        QCOMPARE(ended->size(), 1);
        // 1.5 s played plus 3.1 s stalled make a shot time of 4.6 s.
        QVERIFY2(qAbs(ended->first()[2].toDouble() - 4.6) < 0.02, qPrintable(ended->first()[2].toString()));
    }

    // Three contacts 10 ms apart, at slightly different points and with different indexes, stand
    // for one arrow. The first one is the shot; a token of 1 shows that the others did not start
    // another.
    void burst_of_contacts_is_one_shot() {
        QVERIFY(open(video_scene({video_square(0, 2, TEN_ZONE, active_from_start())})));
        t->run(1.0);
        press({250, 250}, 0);
        t->tree()->advance(0.010);
        press({252, 251}, 1);
        t->tree()->advance(0.010);
        press({249, 250}, 2);
        QCOMPARE(marks().size(), 1);
        QCOMPARE(page->shot_token(), 1);
    }

    // `best` is the highest score among the active zones under the point, `possible` the highest
    // among all active zones. Equal and above 0 reads as a critical hit; a possible of 0 reads as
    // no shot.
    void scoring_data() {
        QTest::addColumn<QVariantList>("zones");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("best");
        QTest::addColumn<int>("possible");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("text");   // "" = the mark scene's own
        const QVariantList on = active_from_start();
        const QString hit = "app/ui/components/HitMark", miss = "app/ui/components/MissMark";
        QTest::newRow("only zone active, hit: critical")
            << QVariantList{video_square(0, 2, TEN_ZONE, on)} << QPointF(250, 250) << 10 << 10 << hit << "Critical Hit";
        // 5 of a possible 12 is a hit but not a critical one, so the mark keeps its own text.
        QTest::newRow("5 hit while a 12 is active elsewhere")
            << QVariantList{video_square(0, 3, FIVE_ZONE, on), video_square(1, 1, TWELVE_ZONE, on)} << QPointF(250, 750) << 5 << 12 << hit << "";
        QTest::newRow("inside a 10 and a 12: best wins")
            << QVariantList{video_square(0, 2, TEN_ZONE, on), video_square(1, 1, INNER_ZONE, on)} << QPointF(275, 275) << 12 << 12 << hit << "Critical Hit";
        // A zone without events is inactive. The point lies inside it, yet it adds nothing to the
        // best score or to the possible one.
        QTest::newRow("inside an inactive zone only")
            << QVariantList{video_square(0, 2, TEN_ZONE), video_square(1, 1, TWELVE_ZONE, on)} << QPointF(250, 250) << 0 << 12 << miss << "";
        QTest::newRow("no zone active: N.S.")
            << QVariantList{video_square(0, 2, TEN_ZONE, {set_active(0.0, {false})})} << QPointF(250, 250) << 0 << 0 << miss << "No Shot";
        // Both zones are active and one is hit, but indexes 0 and 4 are worth nothing, so it
        // counts as if no zone were active.
        QTest::newRow("score indexes 0 and 4 only: N.S.")
            << QVariantList{video_square(0, 0, TEN_ZONE, on), video_square(1, 4, TWELVE_ZONE, on)} << QPointF(250, 250) << 0 << 0 << miss << "No Shot";
    }
    void scoring() {
        QFETCH(QVariantList, zones);
        QFETCH(QPointF, at);
        QFETCH(int, best);
        QFETCH(int, possible);
        QFETCH(QString, mark);
        QFETCH(QString, text);
        QVERIFY(open(video_scene(zones), {{"postShotTime", 3.0}}));
        t->run(1.0);
        press(at);
        const QList<Node*> m = marks();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0]->scene_file_path(), mark);
        // An empty expected text stands for the one the mark scene brings along.
        QCOMPARE(m[0]->property("hit_text").toString(), text.isEmpty() ? own_text(qPrintable(mark)) : text);
        QCOMPARE(m[0]->position(), at);
        QCOMPARE(m[0]->z(), 1000.0);
        // The colour follows the outcome of the shot and not the single zone: after a hit every
        // zone keeps its normal fill, after a miss every zone takes the miss fill.
        for (PolygonOverlay* z : page->zones())
            QCOMPARE(z->fill_color(), best > 0 ? PolygonOverlay::normal_fill(z->z_index_rank()) : PolygonOverlay::miss_fill(z->z_index_rank()));
        QVERIFY(item("Overlay")->isVisible());
        QVERIFY(item("OrangeOverlay")->isVisible());
        QVERIFY(!item("PlayerButtons/DuringShot")->isVisible());
        QVERIFY(item("PlayerButtons/AfterShot")->isVisible());
        QCOMPARE(page->desat(), ScenePlayerPage::SHOT_PAUSE_DESAT);
        QVERIFY(page->video_source()->is_halted());

        t->run(0.75);   // the flash is over, the bar's panel still waits
        QVERIFY(!item("OrangeOverlay")->isVisible());
        QVERIFY(bar_panel_x("Hit") < 0 && bar_panel_x("Miss") < 0);
        // 0.75 + 1.0 = 1.75 s after the shot, when the slide is finished and the panel rests at 0.
        t->run(1.0);   // 1.27 s after the shot the panel slides in
        QCOMPARE(bar_panel_x(best > 0 ? "Hit" : "Miss"), 0.0);
        if (best > 0) QCOMPARE(bar_label("Hit"), QStringLiteral("Hit +%1").arg(best));
        // With nothing to hit, the miss panel shows a penalty for shooting at all.
        if (possible == 0) QCOMPARE(bar_label("Miss"), QStringLiteral("N.S. -3"));

        QCOMPARE(ended->size(), 0);
        // 0.75 + 1.0 + 1.5 = 3.25 s after the shot, past the wait of 3 s. The report was checked
        // as absent just before.
        t->run(1.5);   // 3 s after the shot
        QCOMPARE(ended->size(), 1);
        const QList<QVariant> r = ended->first();
        QCOMPARE(r[0].toInt(), best);
        QCOMPARE(r[1].toInt(), possible);
        QVERIFY(qAbs(r[2].toDouble() - 1.0) < 0.02);
        QCOMPARE(r[3].toPointF(), at);
        QVERIFY(!page->is_scene_running());
    }

    // The rows cover the default of 10 s, the lower limit of 0.1 s that a smaller setting is
    // raised to, and a pause, which leaves the wait running.
    void post_shot_time_data() {
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<bool>("pause_after_shot");
        QTest::addColumn<double>("wait");
        QTest::newRow("setting missing") << QVariantMap{} << false << 10.0;
        QTest::newRow("raised to 0.1 s") << QVariantMap{{"postShotTime", 0.05}} << false << 0.1;
        QTest::newRow("a pause does not delay it") << QVariantMap{{"postShotTime", 2.0}} << true << 2.0;
    }
    void post_shot_time() {
        QFETCH(QVariantMap, settings);
        QFETCH(bool, pause_after_shot);
        QFETCH(double, wait);
        QVERIFY(open(video_scene({video_square(0, 2, TEN_ZONE, active_from_start())}), settings));
        t->run(1.0);
        press({250, 250});
        if (pause_after_shot) page->_rpc_pause();
        // The two runs bracket the moment of the report: nothing 0.05 s before the wait is over,
        // one report 0.05 s after. For the 0.1 s row these points are 0.05 s and 0.15 s.
        t->run(wait - 0.05);
        QCOMPARE(ended->size(), 0);
        t->run(0.1);
        QCOMPARE(ended->size(), 1);
        QCOMPARE(ended->first()[0].toInt(), 10);
    }

    // In the first row the scene's own end at 15 s comes before the end of the 20 s video. In the
    // second the video is 12 s long although the scene says 20, and the video's end decides.
    void scene_ends_without_a_shot_data() {
        QTest::addColumn<QVariantList>("methods");
        QTest::addColumn<double>("video_length");
        QTest::addColumn<double>("ends_at");
        QTest::newRow("at its _set_scene_end") << QVariantList{scene_method(15.0, "_set_scene_end")} << 20.0 << 15.0;
        QTest::newRow("at the end of the video") << QVariantList{} << 12.0 << 12.0;
    }
    void scene_ends_without_a_shot() {
        QFETCH(QVariantList, methods);
        QFETCH(double, video_length);
        QFETCH(double, ends_at);
        QVERIFY(open(video_scene({video_square(0, 2, TEN_ZONE, active_from_start())}, 20.0, methods), {}, {}, video_length));
        // The bar starts from the end the scene file gives, so the second row shows 20 even though
        // the video stops at 12.
        QCOMPARE(item("BottomBar")->property("time").toDouble(), methods.isEmpty() ? 20.0 : 15.0);
        QVERIFY(item("BottomBar")->property("count_down").toBool());
        t->run(ends_at - 0.1);
        QCOMPARE(ended->size(), 0);
        t->run(0.2);
        QCOMPARE(ended->size(), 1);
        const QList<QVariant> r = ended->first();
        QCOMPARE(r[0].toInt(), 0);
        // Without a shot the possible score is reported as 12, although the one zone here is worth
        // 10. The shot time is -1 and the position is null, which sets this report apart from a
        // miss.
        QCOMPARE(r[1].toInt(), 12);
        QCOMPARE(r[2].toDouble(), -1.0);
        QVERIFY(r[3].isNull());
        QVERIFY(page->video_source()->is_halted());
        QVERIFY(page->is_timer_paused());
        // The scene has stopped, so more time must not bring a second report.
        t->run(5.0);
        QCOMPARE(ended->size(), 1);
    }

    void timeline_snaps_to_the_frame_rate_data() {
        QTest::addColumn<QVariant>("fps");
        QTest::addColumn<double>("video_at");
        QTest::addColumn<double>("timeline_at");
        // 1.03 s is frame 25.75 at 25 frames a second, taken as frame 26, and 26 / 25 = 1.04. At
        // 30 it is frame 30.9, taken as 31.
        QTest::newRow("25 fps") << QVariant(25) << 1.03 << 1.04;
        QTest::newRow("no fps: 30") << QVariant() << 1.03 << 31.0 / 30.0;
    }
    void timeline_snaps_to_the_frame_rate() {
        QFETCH(QVariant, fps);
        QFETCH(double, video_at);
        QFETCH(double, timeline_at);
        QVariantMap scene = video_scene({video_square(0, 2, TEN_ZONE, active_from_start(), QPointF(1000, 0), 10.0)});
        // An invalid value leaves the key out of the scene altogether, which is how the default of
        // 30 is reached.
        if (fps.isValid()) scene.insert("fps", fps);
        QVERIFY(open(scene));
        fake_video(page)->seek(video_at);
        // Runs a frame without moving the clock: the timeline reads the sought position and the
        // video does not play on from it.
        t->tree()->advance(0.0);
        QVERIFY(qAbs(page->timeline().position() - timeline_at) < 1e-9);
        // The zone's corner stands where its track is at the snapped time.
        QVERIFY(qAbs(page->zones()[0]->vertex(0).x() - (100 + 100 * timeline_at)) < 1e-6);
    }

    void zones_move_and_switch_with_the_video() {
        const QVariantList methods{set_active(0.0, {false}), set_active(2.0), set_active(6.0, {false})};
        // The corners slide 500 px in 10 s, so x is 100 + 50 t. The first argument, 3, comes back
        // in the object name checked below.
        QVERIFY(open(video_scene({video_square(3, 2, TEN_ZONE, methods, QPointF(500, 0), 10.0)})));
        PolygonOverlay* zone = page->zones()[0];
        QCOMPARE(zone->objectName(), QStringLiteral("polygon_0_3_base"));
        QCOMPARE(zone->parentItem(), item("VideoContent/AnimationOverlay"));
        QVERIFY(!zone->is_active());
        t->run(2.5);
        QVERIFY(zone->is_active());
        t->run(2.5);   // 5 s: half way
        // 100 + 50 * 5 = 350. The 4 px allow for 0.08 s between the video and the snapped
        // timeline.
        QVERIFY(qAbs(zone->vertex(0).x() - 350.0) < 4.0);
        QVERIFY(qAbs(zone->vertex(2).y() - 400.0) < 1e-9);
        // A jump puts corners and activity at the time at once and fires nothing.
        page->_jump_to(7.0);
        // At 7 s the zone is past its switch-off at 6 s, and its corner stands at 100 + 50 * 7 =
        // 450.
        QVERIFY(!zone->is_active());
        QVERIFY(qAbs(zone->vertex(0).x() - 450.0) < 1e-6);
        // Jumping back works as well: at 3 s the last event before that time is the switch-on at 2
        // s. The video is moved along with the zones.
        page->_jump_to(3.0);
        QVERIFY(zone->is_active());
        QCOMPARE(fake_video(page)->position(), 3.0);
        QCOMPARE(ended->size(), 0);
    }

    // The timeline and a jump read an event's value by one rule: a text
    // argument counts as no argument, so "false" as text activates.
    void text_argument_reads_the_same_played_and_after_a_jump() {
        const QVariantList methods{set_active(0.0, {false}), set_active(1.0, {QStringLiteral("false")})};
        QVERIFY(open(video_scene({video_square(3, 2, TEN_ZONE, methods)})));
        PolygonOverlay* zone = page->zones()[0];
        QVERIFY(!zone->is_active());
        t->run(1.5);
        const bool played = zone->is_active();
        // Going to 0.5 s first switches the zone off again, so the jump to 1.5 s has to work out
        // the activity by itself and cannot inherit the played state.
        page->_jump_to(0.5);
        page->_jump_to(1.5);
        QCOMPARE(played, zone->is_active());
        // Without this check the two readings could agree by both being inactive.
        QVERIFY(played);
    }

    // Each row gives the zone's visibility at three moments: at 1 s, at 2.5 s after the best
    // moment at 2 s, and straight after the shot.
    void vitals_data() {
        QTest::addColumn<int>("vitals");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after_best_moment");
        QTest::addColumn<bool>("after_shot");
        QTest::newRow("ALWAYS") << int(Shooters::ALWAYS) << true << true << true;
        QTest::newRow("BESTSHOT") << int(Shooters::BESTSHOT) << false << true << true;
        QTest::newRow("IMPACT") << int(Shooters::IMPACT) << false << false << true;
        QTest::newRow("NEVER") << int(Shooters::NEVER) << false << false << false;
    }
    void vitals() {
        QFETCH(int, vitals);
        QFETCH(bool, before);
        QFETCH(bool, after_best_moment);
        QFETCH(bool, after_shot);
        QVERIFY(open(video_scene({video_square(0, 2, TEN_ZONE, active_from_start())}, 30.0, {scene_method(2.0, "_set_best_shot")}), {},
                     [&](VideoPlayerPage* p) { p->set_shooter_vitals(vitals); }));
        PolygonOverlay* zone = page->zones()[0];
        t->run(1.0);
        QCOMPARE(zone->isVisible(), before);
        t->run(1.5);
        QCOMPARE(zone->isVisible(), after_best_moment);
        press({250, 250});
        QCOMPARE(zone->isVisible(), after_shot);
        // Hidden or not, the hit scores.
        t->run(10.5);
        QCOMPARE(ended->size(), 1);
        QCOMPARE(ended->first()[0].toInt(), 10);
    }

    // The press lies outside the zone's rectangle of 600 to 700 by 400 to 500 and hits only if the
    // touch is mapped back through scale and offset. The mark stays at the touched point at normal
    // size.
    void zoom_frames_picture_and_zones() {
        QVariantMap scene = video_scene({video_square(0, 2, QRectF(600, 400, 100, 100), active_from_start())});
        scene.insert("zoom_settings", QVariantMap{{"in", QVariantMap{{"zoom", 2}, {"offset", point(-960, -540)}}}});
        QVERIFY(open(scene, {}, [](VideoPlayerPage* p) { p->set_shooter_zoom(Shooters::IN); }));
        QQuickItem* content = item("VideoContent");
        QCOMPARE(content->scale(), 2.0);
        QCOMPARE(content->position(), QPointF(-960, -540));
        // Content (650, 450) shows at page (2 * 650 - 960, 2 * 450 - 540).
        t->run(0.5);
        press({340, 360});
        QCOMPARE(marks().size(), 1);
        QCOMPARE(marks()[0]->position(), QPointF(340, 360));
        QCOMPARE(marks()[0]->scale(), 1.0);
        t->run(10.5);
        QCOMPARE(ended->first()[0].toInt(), 10);
    }

    void pause_and_resume() {
        QVERIFY(open(video_scene({video_square(0, 2, TEN_ZONE, active_from_start())})));
        t->run(1.0);
        page->_on_pause_pressed();
        QVERIFY(page->is_paused());
        QVERIFY(page->is_timer_paused());
        QVERIFY(page->video_source()->is_halted());
        QVERIFY(item("Overlay")->isVisible());
        QVERIFY(item("PlayerButtons/DuringShot/Close")->isVisible());
        const double at = fake_video(page)->position();
        t->run(3.0);
        QCOMPARE(fake_video(page)->position(), at);
        // The release opens the latch again, so that the press after the resume is not swallowed.
        press({250, 250});   // no shot while paused
        release({250, 250});
        QVERIFY(!page->is_shot_taken());
        page->_on_pause_pressed();
        QVERIFY(!page->is_paused());
        QVERIFY(!page->video_source()->is_halted());
        QVERIFY(!item("Overlay")->isVisible());
        QVERIFY(!item("PlayerButtons/DuringShot/Close")->isVisible());
        t->run(8.5);   // 12.5 s after the start, 3 s of it paused
        press({250, 250});
        // 1.0 s before the pause plus 8.5 s after it; the 3 s of pause are left out of the shot
        // time.
        QVERIFY(qAbs(page->_get_shot_timer_elapsed() - 9.5) < 0.02);
    }

    void best_shot_hold() {
        QVERIFY(open(video_scene({video_square(0, 2, TEN_ZONE, active_from_start())}, 30.0, {scene_method(8.0, "_set_best_shot")}), {},
                     [](VideoPlayerPage* p) { p->set_pause_on_best(true); }));
        // Runs 1 s past the best moment at 8 s, so the video has to be found standing at 8 and not
        // at 9.
        t->run(9.0);
        QVERIFY(page->is_held_for_best_shot());
        QVERIFY(qAbs(fake_video(page)->position() - 8.0) < 0.02);
        QVERIFY(page->is_timer_paused());
        // A pause and a resume on top of the hold must not release it: the video still stands at 8
        // s one second later.
        page->_rpc_pause();
        page->_rpc_pause();
        t->run(1.0);
        QVERIFY(page->video_source()->is_halted());
        QVERIFY(qAbs(fake_video(page)->position() - 8.0) < 0.02);
        // The shot ends the hold, but the video remains halted, now because of the shot.
        press({250, 250});
        QVERIFY(!page->is_held_for_best_shot());
        QVERIFY(page->video_source()->is_halted());
        // The stopwatch ran through the hold.
        QVERIFY(qAbs(page->_get_shot_timer_elapsed() - 10.0) < 0.05);
    }

    void pause_after_a_shot() {
        QVERIFY(open(video_scene({video_square(0, 2, TEN_ZONE, active_from_start())}), {{"postShotTime", 4.0}}));
        t->run(1.0);
        press({250, 250});
        page->_rpc_pause();
        QVERIFY(item("Overlay")->isVisible());
        t->run(1.0);
        // Resuming after a shot takes away the pause's overlay but must not start the video or
        // bring the colour back, since the shot still holds both.
        page->_rpc_pause();
        QVERIFY(page->video_source()->is_halted());
        QCOMPARE(page->desat(), ScenePlayerPage::SHOT_PAUSE_DESAT);
        QVERIFY(!item("Overlay")->isVisible());
        // 1.0 + 3.1 = 4.1 s after the shot, just past the wait of 4 s: the paused second counted
        // towards it.
        t->run(3.1);
        QCOMPARE(ended->size(), 1);
    }

    void edit_withdraws_the_shot() {
        QVERIFY(open(video_scene({video_square(0, 2, TEN_ZONE, active_from_start())}), {{"postShotTime", 3.0}, {"unused", 0}},
                     [](VideoPlayerPage* p) { p->set_shooter_vitals(Shooters::IMPACT); }));
        QSignalSpy edits(page, &ScenePlayerPage::edit_pressed);
        t->run(1.0);
        press({1800, 300});   // a miss
        release({1800, 300});
        // Past the end of the slide, so the edit has a panel to take back; 0.5 s after it the
        // panel is out again.
        t->run(2.0);   // the miss panel is out
        QVERIFY(bar_panel_x("Miss") == 0.0);
        item("PlayerButtons")->metaObject()->invokeMethod(item("PlayerButtons"), "_on_edit_button_up");
        QCOMPARE(edits.size(), 1);
        QVERIFY(!page->is_shot_taken());
        QVERIFY(page->is_editing());
        QCOMPARE(page->desat(), 0.0);
        // Editing keeps the film on the frame of the withdrawn shot, so the new shot is placed on
        // the same picture.
        QVERIFY(page->video_source()->is_halted());
        QVERIFY(item("PlayerButtons/DuringShot")->isVisible());
        QVERIFY(!item("PlayerButtons/AfterShot")->isVisible());
        QVERIFY(!item("Overlay")->isVisible());
        QVERIFY(!item("OrangeOverlay")->isVisible());
        // The flash is hidden but its opacity is back at 1, so the next shot can show it again.
        QCOMPARE(item("OrangeOverlay")->opacity(), 1.0);
        QVERIFY(marks()[0]->property("dimmed").toBool());
        // The miss colour is taken back together with the shot, while its mark stays, dimmed, as a
        // guide.
        QCOMPARE(page->zones()[0]->fill_color(), PolygonOverlay::normal_fill(0));
        QVERIFY(page->zones()[0]->isVisible());   // shown after the shot, still shown
        t->run(0.5);
        QVERIFY(bar_panel_x("Miss") < 0);
        // 2.0 + 0.5 + 2.0 = 4.5 s after the first shot, past its wait of 3 s.
        t->run(2.0);   // past the first shot's end: cancelled
        QCOMPARE(ended->size(), 0);
        // Edit, a pause 2 s later, resume, a shot 5 s after that: 2 s.
        page->_rpc_pause();
        t->run(1.0);
        page->_rpc_pause();
        t->run(5.0);
        press({250, 250});
        // The stopwatch started again at the edit and ran 0.5 + 2.0 = 2.5 s up to the pause. The 5
        // s after the resume do not count.
        QVERIFY(qAbs(page->_get_shot_timer_elapsed() - 2.5) < 0.05);
        // The peer that took the shot frees the dimmed mark; without peers it stays beside the new one.
        QCOMPARE(marks().size(), t->tree()->multiplayer()->has_multiplayer_peer() ? 1 : 2);
        // The new shot starts a wait of its own; the single report carries its score and its time,
        // not those of the miss.
        t->run(3.1);
        QCOMPARE(ended->size(), 1);
        QCOMPARE(ended->first()[0].toInt(), 10);
        QVERIFY(qAbs(ended->first()[2].toDouble() - 2.5) < 0.05);
    }

    // An edit needs a standing shot, and once the end is reported edit, redo and quit are all
    // ignored.
    void controls_after_the_end_or_before_a_shot_data() {
        QTest::addColumn<QString>("rpc");
        QTest::addColumn<bool>("before_shot");
        QTest::newRow("edit before a shot") << "_rpc_edit" << true;
        QTest::newRow("edit after the end") << "_rpc_edit" << false;
        QTest::newRow("redo after the end") << "_rpc_redo" << false;
        QTest::newRow("quit after the end") << "_rpc_quit" << false;
    }
    void controls_after_the_end_or_before_a_shot() {
        QFETCH(QString, rpc);
        QFETCH(bool, before_shot);
        QVERIFY(open(video_scene({video_square(0, 2, TEN_ZONE, active_from_start())}), {{"postShotTime", 1.0}}));
        QSignalSpy edits(page, &ScenePlayerPage::edit_pressed);
        QSignalSpy redos(page, &ScenePlayerPage::redo_scene);
        QSignalSpy quits(page, &ScenePlayerPage::quit_pressed);
        t->run(1.0);
        if (!before_shot) {
            press({250, 250});
            // Just past the wait of 1 s, so the scene has ended before the call is made.
            t->run(1.1);
            QCOMPARE(ended->size(), 1);
        }
        const int token = page->shot_token();
        // The method is looked up by name at run time, so a row's text must be its exact name; the
        // checks below expect nothing to happen and would not notice a wrong one.
        QMetaObject::invokeMethod(page, qPrintable(rpc));
        QCOMPARE(edits.size() + redos.size() + quits.size(), 0);
        // An unchanged token shows that the ignored call did not touch the shot's state either.
        QCOMPARE(page->shot_token(), token);
        QVERIFY(!page->is_editing());
    }

    void buttons_broadcast_redo_and_quit() {
        // No zones and no shot: redo and quit work at any time before the scene has ended.
        QVERIFY(open(video_scene({})));
        QSignalSpy redos(page, &ScenePlayerPage::redo_scene);
        QSignalSpy quits(page, &ScenePlayerPage::quit_pressed);
        QQuickItem* buttons = item("PlayerButtons");
        QMetaObject::invokeMethod(buttons, "_on_redo_button_up");
        QMetaObject::invokeMethod(buttons, "_quit");
        QCOMPARE(redos.size(), 1);
        QCOMPARE(quits.size(), 1);
    }

    void touch_on_a_button_is_no_shot() {
        QVERIFY(open(video_scene({video_square(0, 2, QRectF(1600, 0, 320, 400), active_from_start())})));
        t->run(1.0);
        QQuickItem* pause = item("PlayerButtons/DuringShot/Pause");
        // The button's centre is mapped into the root's coordinates, the ones touches are
        // dispatched in. A press on the page outside every zone still makes a shot, so it is the
        // button that has to keep this one from the page.
        press(pause->mapToItem(t->tree()->root(), QPointF(pause->width() / 2, pause->height() / 2)));
        QVERIFY(!page->is_shot_taken());
    }

    void unreadable_scene_file_waits_for_a_shot() {
        // Announced before the page is opened, as the file is read during that step.
        QTest::ignoreMessage(QtCriticalMsg, "JSON file not found: nope.json");
        t = std::make_unique<TestInstance>();
        page = open_page<VideoPlayerPage>(*t, [](VideoPlayerPage* p) { p->set_scene_file(QStringLiteral("nope.json")); });
        QVERIFY(page);
        // This case opens its page from a file and not through open, so it attaches the spy
        // itself.
        ended = std::make_unique<QSignalSpy>(page, &ScenePlayerPage::end_scene);
        QVERIFY(page->zones().isEmpty());
        // Without scene data there is no end to reach, so the page goes on waiting for a shot.
        t->run(40.0);
        QCOMPARE(ended->size(), 0);
        press({500, 500});
        // Just past the default wait of 10 s. With no zones the shot scores 0 of 0, but its time
        // and position are still reported.
        t->run(10.1);
        QCOMPARE(ended->size(), 1);
        QCOMPARE(ended->first()[0].toInt(), 0);
        QCOMPARE(ended->first()[1].toInt(), 0);
        QVERIFY(qAbs(ended->first()[2].toDouble() - 40.0) < 0.05);
        QCOMPARE(ended->first()[3].toPointF(), QPointF(500, 500));
    }

    // Reads a real scene file of the pack while the video stays fake: it records the path it was
    // asked to load. The path, the zones and the end time therefore come from the file and not
    // from a played film.
    void demo_scene_from_the_pack() {
        t = std::make_unique<TestInstance>();
        page = open_page<VideoPlayerPage>(*t, [](VideoPlayerPage* p) {
            p->set_scene_file(QStringLiteral("res://modules/demo_moving_targets/scenes/deer_crossing.json"));
        });
        QVERIFY(page);
        QCOMPARE(fake_video(page)->loaded, QStringLiteral("modules/demo_moving_targets/video_1080p/deer_crossing.ogv"));
        QVERIFY(!page->zones().isEmpty());
        QVERIFY(page->is_animation_built());
        QCOMPARE(page->scene_end_time(), 6.64);
    }
};

// Supplies main and runs every private slot with its data rows; the .moc include must stay below
// the class it belongs to.
QTEST_MAIN(TestVideoPlayer)
#include "tst_video_player.moc"
