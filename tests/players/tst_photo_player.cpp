// The photo scene player on the driven scene clock: fixed zones and their
// visibility rule, the clock counting up and standing at a shot, no end
// without a shot, desaturation while a shot stands, and the demo pack's scene.
#include "PlayerFixture.h"
#include "app/globals/Settings.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/PolygonOverlay.h"
#include "engine/Resources.h"
#include <QtTest>

using namespace players_test;

static const QRectF ZONE(100, 100, 300, 300);   // centre (250, 250)

class TestPhotoPlayer : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstance> t;
    PhotoPlayerPage* page = nullptr;
    std::unique_ptr<QSignalSpy> ended;

    PhotoPlayerPage* open(const QVariantList& zones, const std::function<void(PhotoPlayerPage*)>& more = {}) {
        t = std::make_unique<TestInstance>();
        page = open_page<PhotoPlayerPage>(*t, [&](PhotoPlayerPage* p) {
            t->main()->Settings->set_value(QStringLiteral("postShotTime"), 3.0);
            p->set_scene({{"polygons", zones}});
            if (more) more(p);
        });
        if (page) ended = std::make_unique<QSignalSpy>(page, &ScenePlayerPage::end_scene);
        return page;
    }
    void tap(const QPointF& p) {
        t->tree()->dispatch_input(touch(p, true));
        t->tree()->dispatch_input(touch(p, false));
    }
    double clock() const { return page->get_node_or_null(QStringLiteral("BottomBar"))->property("time").toDouble(); }

private slots:
    void cleanup() {
        ended.reset();
        page = nullptr;
        t.reset();
    }

    void visibility_data() {
        QTest::addColumn<int>("vitals");
        QTest::addColumn<QVariant>("visibility_method");
        QTest::addColumn<bool>("before_shot");
        QTest::addColumn<bool>("after_shot");
        QTest::addColumn<int>("best");
        QTest::addColumn<int>("possible");
        QTest::newRow("ALWAYS") << int(Shooters::ALWAYS) << QVariant() << true << true << 10 << 10;
        QTest::newRow("IMPACT") << int(Shooters::IMPACT) << QVariant() << false << true << 10 << 10;
        QTest::newRow("BESTSHOT") << int(Shooters::BESTSHOT) << QVariant() << false << true << 10 << 10;
        QTest::newRow("NEVER, still scores") << int(Shooters::NEVER) << QVariant() << false << false << 10 << 10;
        QTest::newRow("_set_active") << int(Shooters::ALWAYS) << QVariant("_set_active") << true << true << 10 << 10;
        QTest::newRow("another method: never active") << int(Shooters::ALWAYS) << QVariant("_set_hidden") << false << false << 0 << 0;
    }
    void visibility() {
        QFETCH(int, vitals);
        QFETCH(QVariant, visibility_method);
        QFETCH(bool, before_shot);
        QFETCH(bool, after_shot);
        QFETCH(int, best);
        QFETCH(int, possible);
        QVERIFY(open({photo_square(4, 2, ZONE, visibility_method)}, [&](PhotoPlayerPage* p) { p->set_shooter_vitals(vitals); }));
        PolygonOverlay* zone = page->zones()[0];
        QCOMPARE(zone->objectName(), QStringLiteral("polygon_0_4_base"));
        QCOMPARE(zone->vertex(2), QPointF(400, 400));
        t->run(1.0);
        QCOMPARE(zone->isVisible(), before_shot);
        tap({250, 250});
        QCOMPARE(zone->isVisible(), after_shot);
        t->run(3.1);
        QCOMPARE(ended->size(), 1);
        QCOMPARE(ended->first()[0].toInt(), best);
        QCOMPARE(ended->first()[1].toInt(), possible);
    }

    void clock_counts_up_and_stands_at_the_shot() {
        QVERIFY(open({photo_square(0, 2, ZONE)}));
        QVERIFY(!page->get_node_or_null(QStringLiteral("BottomBar"))->property("count_down").toBool());
        QCOMPARE(clock(), 0.0);
        t->run(2.5);
        QCOMPARE(clock(), 2.0);
        t->run(5.0);
        QCOMPARE(clock(), 7.0);
        tap({1800, 200});
        QVERIFY(page->is_timer_paused());
        QVERIFY(qAbs(page->_get_shot_timer_elapsed() - 7.5) < 0.02);
        t->run(1.0);
        QCOMPARE(clock(), 7.0);
        QVERIFY(qAbs(page->_get_shot_timer_elapsed() - 7.5) < 0.02);   // the stopwatch stopped at the shot
        page->_rpc_edit();
        t->run(2.0);
        QCOMPARE(clock(), 7.0);
        tap({250, 250});
        QVERIFY(qAbs(page->_get_shot_timer_elapsed() - 2.0) < 0.02);
        t->run(2.0);
        QCOMPARE(clock(), 7.0);
    }

    void no_end_without_a_shot() {
        QVERIFY(open({photo_square(0, 2, ZONE)}));
        t->run(120.0);
        QCOMPARE(ended->size(), 0);
        QVERIFY(page->is_scene_running());
    }

    void desaturation_follows_the_shot_not_the_pause() {
        QVERIFY(open({photo_square(0, 2, ZONE)}));
        t->run(1.0);
        page->_rpc_pause();
        QCOMPARE(page->desat(), 0.0);
        QVERIFY(page->get_node_or_null(QStringLiteral("Overlay"))->isVisible());
        page->_rpc_pause();
        tap({250, 250});
        QCOMPARE(page->desat(), ScenePlayerPage::SHOT_PAUSE_DESAT);
        page->_rpc_pause();
        QCOMPARE(page->desat(), ScenePlayerPage::SHOT_PAUSE_DESAT);
        page->_rpc_pause();
        QCOMPARE(page->desat(), ScenePlayerPage::SHOT_PAUSE_DESAT);
        page->_rpc_edit();
        QCOMPARE(page->desat(), 0.0);
    }

    void report_after_the_post_shot_time() {
        QVERIFY(open({photo_square(0, 1, ZONE)}));
        t->run(4.0);
        tap({250, 250});
        t->run(2.9);
        QCOMPARE(ended->size(), 0);
        t->run(0.2);
        QCOMPARE(ended->size(), 1);
        const QList<QVariant> r = ended->first();
        QCOMPARE(r[0].toInt(), 12);
        QCOMPARE(r[1].toInt(), 12);
        QVERIFY(qAbs(r[2].toDouble() - 4.0) < 0.02);
        QCOMPARE(r[3].toPointF(), QPointF(250, 250));
    }

    void demo_scene_from_the_pack() {
        t = std::make_unique<TestInstance>();
        page = open_page<PhotoPlayerPage>(*t, [](PhotoPlayerPage* p) {
            p->set_scene_file(QStringLiteral("res://modules/demo_still_targets/scenes/boar_meadow.json"));
        });
        QVERIFY(page);
        const QUrl source = page->get_node_or_null(QStringLiteral("PhotoContent/PhotoRect"))->property("source").toUrl();
        QCOMPARE(source, t->tree()->resources()->url(QStringLiteral("modules/demo_still_targets/photos/boar_meadow.jpg")));
        QVERIFY(!source.isEmpty());
        QVERIFY(!page->zones().isEmpty());
    }
};

QTEST_MAIN(TestPhotoPlayer)
#include "tst_photo_player.moc"
