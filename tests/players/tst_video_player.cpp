// The video scene player on the driven scene clock with a fake video: the
// touch latch, scoring against active zones, the marks and the bar, the
// post-shot wait and its report, the scene's own end, the timeline on the
// video, vitals, framing, pause, edit, redo and quit.
#include "PlayerFixture.h"
#include "app/globals/Settings.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/PolygonOverlay.h"
#include <QtTest>

using namespace players_test;

static const QRectF TEN_ZONE(100, 100, 300, 300);      // centre (250, 250)
static const QRectF TWELVE_ZONE(1000, 100, 300, 300);  // centre (1150, 250)
static const QRectF FIVE_ZONE(100, 600, 300, 300);     // centre (250, 750)
static const QRectF INNER_ZONE(200, 200, 150, 150);    // inside TEN_ZONE, centre (275, 275)

class TestVideoPlayer : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstance> t;
    VideoPlayerPage* page = nullptr;
    std::unique_ptr<QSignalSpy> ended;

    // `settings` are in place before the page enters the tree (it reads them there).
    VideoPlayerPage* open(const QVariantMap& scene, const QVariantMap& settings = {},
                          const std::function<void(VideoPlayerPage*)>& more = {}, double video_length = 30.0) {
        t = std::make_unique<TestInstance>();
        page = open_page<VideoPlayerPage>(*t, [&](VideoPlayerPage* p) {
            for (auto it = settings.begin(); it != settings.end(); ++it) t->main()->Settings->set_value(it.key(), it.value());
            p->set_scene(scene);
            if (more) more(p);
        }, video_length);
        if (page) ended = std::make_unique<QSignalSpy>(page, &ScenePlayerPage::end_scene);
        return page;
    }
    void press(const QPointF& p, int index = 0) { t->tree()->dispatch_input(touch(p, true, index)); }
    void release(const QPointF& p, int index = 0) { t->tree()->dispatch_input(touch(p, false, index)); }
    void tap(const QPointF& p, int index = 0) { press(p, index); release(p, index); }
    QList<Node*> marks() const {
        QList<Node*> out;
        for (QQuickItem* c : page->childItems())
            if (auto* n = qobject_cast<Node*>(c); n && n->is_in_group(QLatin1String(ScenePlayerPage::SHOT_MARKS_GROUP)) && !n->is_queued_for_deletion()) out.append(n);
        return out;
    }
    QQuickItem* item(const char* path) const { return page->get_node_or_null(QLatin1String(path)); }
    QString bar_label(const char* panel) const {
        QQuickItem* l = item(qPrintable(QStringLiteral("BottomBar/%1/Label").arg(QLatin1String(panel))));
        return l ? l->property("text").toString() : QString();
    }
    double bar_panel_x(const char* panel) const { return item(qPrintable(QStringLiteral("BottomBar/%1").arg(QLatin1String(panel))))->x(); }
    QString own_text(const char* mark_scene) const {
        std::unique_ptr<QQuickItem> m(t->tree()->instantiate(QLatin1String(mark_scene)));
        return m->property("hit_text").toString();
    }

private slots:
    void cleanup() {
        ended.reset();
        page = nullptr;
        t.reset();
    }

    void latch_data() {
        QTest::addColumn<int>("delay_msec");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("released_first");
        QTest::addColumn<bool>("passes");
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
        page->_rpc_pause();
        press({250, 250});
        QVERIFY(!page->is_shot_taken());
        if (released_first) release({250, 250});
        page->_rpc_pause();
        t->tree()->advance((delay_msec + 0.5) / 1000.0);   // the clock counts whole ms
        if (passes && !released_first)
            QTest::ignoreMessage(QtWarningMsg, "[Touch] Latch expired without release (index=0) - lost release event.");
        press({250, 250}, index);
        QCOMPARE(page->is_shot_taken(), passes);
        QCOMPARE(marks().size(), passes ? 1 : 0);
    }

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
        QTest::newRow("5 hit while a 12 is active elsewhere")
            << QVariantList{video_square(0, 3, FIVE_ZONE, on), video_square(1, 1, TWELVE_ZONE, on)} << QPointF(250, 750) << 5 << 12 << hit << "";
        QTest::newRow("inside a 10 and a 12: best wins")
            << QVariantList{video_square(0, 2, TEN_ZONE, on), video_square(1, 1, INNER_ZONE, on)} << QPointF(275, 275) << 12 << 12 << hit << "Critical Hit";
        QTest::newRow("inside an inactive zone only")
            << QVariantList{video_square(0, 2, TEN_ZONE), video_square(1, 1, TWELVE_ZONE, on)} << QPointF(250, 250) << 0 << 12 << miss << "";
        QTest::newRow("no zone active: N.S.")
            << QVariantList{video_square(0, 2, TEN_ZONE, {set_active(0.0, {false})})} << QPointF(250, 250) << 0 << 0 << miss << "No Shot";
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
        QCOMPARE(m[0]->property("hit_text").toString(), text.isEmpty() ? own_text(qPrintable(mark)) : text);
        QCOMPARE(m[0]->position(), at);
        QCOMPARE(m[0]->z(), 1000.0);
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
        t->run(1.0);    // 1.27 s after the shot the panel slides in
        QCOMPARE(bar_panel_x(best > 0 ? "Hit" : "Miss"), 0.0);
        if (best > 0) QCOMPARE(bar_label("Hit"), QStringLiteral("Hit +%1").arg(best));
        if (possible == 0) QCOMPARE(bar_label("Miss"), QStringLiteral("N.S. -3"));

        QCOMPARE(ended->size(), 0);
        t->run(1.5);    // 3 s after the shot
        QCOMPARE(ended->size(), 1);
        const QList<QVariant> r = ended->first();
        QCOMPARE(r[0].toInt(), best);
        QCOMPARE(r[1].toInt(), possible);
        QVERIFY(qAbs(r[2].toDouble() - 1.0) < 0.02);
        QCOMPARE(r[3].toPointF(), at);
        QVERIFY(!page->is_scene_running());
    }
};

QTEST_MAIN(TestVideoPlayer)
#include "tst_video_player.moc"
