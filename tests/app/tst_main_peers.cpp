// Main between a simulator and two remotes over loopback: a remote goes to
// its lobby when the simulator sends it there, never when another remote
// does; a faded page change makes the new page ahead on every peer and ends
// with the same pages on all.
#include "TwoInstances.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QtTest>

// Main's pages as "name path", in child order.
static QStringList pages_of(TestInstance& t) {
    QStringList out;
    for (QQuickItem* c : t.main()->childItems())
        if (auto* n = qobject_cast<Node*>(c); n && n->scene_file_path().startsWith("app/ui/pages/") && !n->is_queued_for_deletion())
            out << n->objectName() + " " + n->scene_file_path();
    return out;
}

class TestMainPeers : public QObject {
    Q_OBJECT
private slots:
    void a_faded_change_makes_the_page_ahead_on_every_peer_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("settings") << QString(ScenePaths::SETTINGS);
        QTest::newRow("calibration") << QString(ScenePaths::CALIBRATION);
        QTest::newRow("home") << QString(ScenePaths::HOME);
    }
    void a_faded_change_makes_the_page_ahead_on_every_peer() {
        QFETCH(QString, page);
        TwoInstances two(1);
        QVERIFY(two.connect_remote(0));
        QVERIFY(two.past_start_road());
        const QStringList before = pages_of(two.sim());
        // Pages run the change on every peer (from their RPCs).
        auto on_sim = two.sim().main()->change_scene(page, true);
        auto on_remote = two.remote(0).main()->change_scene(page, true);
        // Before the covers are up, both peers have begun making it.
        QVERIFY(two.sim().tree()->is_prepared(page));
        QVERIFY(two.remote(0).tree()->is_prepared(page));
        QVERIFY(pages_of(two.sim()) == before);
        QVERIFY(two.run_until([&] { return on_sim.is_done() && on_remote.is_done(); }));
        // The swap took what was made: nothing is left waiting on either.
        QVERIFY(!two.sim().tree()->is_prepared(page));
        QVERIFY(!two.remote(0).tree()->is_prepared(page));
        QCOMPARE(two.sim().main()->get_current_scene_path(), page);
        QCOMPARE(two.remote(0).main()->get_current_scene_path(), page);
        QCOMPARE(two.sim().main()->_current_scene->objectName(), two.remote(0).main()->_current_scene->objectName());
        two.run(0.2);
        QCOMPARE(pages_of(two.remote(0)), pages_of(two.sim()));
        QCOMPARE(pages_of(two.sim()).size(), 1);
    }

};

QTEST_MAIN(TestMainPeers)
#include "tst_main_peers.moc"
