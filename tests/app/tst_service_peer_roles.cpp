// The root's and the services' simulator-only RPCs between a simulator and
// two remotes over loopback: one that a remote of another build puts on the
// wire is refused by the simulator before it could be relayed, to one remote
// or to all, and changes nothing on the other remote; the same call from the
// simulator takes effect there.
#include "TwoInstances.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Modules.h"
#include "app/globals/Network.h"
#include "app/ui/components/Alert.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/WireMessage.h"
#include <QtTest>

static const QString COLLECTION = QStringLiteral("Collection_1b4e28ba-2fa1-41d2-883f-0016d3cca427");

// What a simulator-only call could change on a remote.
static QVariantMap shown_by(TestInstance& t) {
    Main* m = t.main();
    return {{"page", m->get_current_scene_path()},
            {"peer", t.tree()->multiplayer()->has_multiplayer_peer()},
            {"ports", m->Network->get_settings()},
            {"main_version", m->Network->main_version()},
            {"collection", m->Modules ? m->Modules->modules().value(COLLECTION) : QVariantMap()}};
}

static bool has_alert(TestInstance& t, const QString& text) {
    for (QQuickItem* c : t.main()->alert_list()->childItems())
        if (auto* a = qobject_cast<Alert*>(c); a && !a->is_queued_for_deletion() && a->alert_text() == text) return true;
    return false;
}

class TestServicePeerRoles : public QObject {
    Q_OBJECT
private slots:
    void a_remote_cannot_send_what_only_the_simulator_sends_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<bool>("to_all");
        const QVariantMap record{{"name", "Forged"}, {"type", "collection"}};
        for (bool to_all : {false, true}) {
            const char* to = to_all ? "to every peer" : "to the other remote";
            QTest::addRow("go to the lobby, %s", to) << "Main" << "_rpc_go_to_remote_lobby" << QVariantList{40001, 40002} << to_all;
            QTest::addRow("handshake data, %s", to) << "Main/Network" << "set_remote_data"
                                                    << QVariantList{QVariantMap{{"version", "9.9.9"}}, QVariantMap{}} << to_all;
            QTest::addRow("collection saved, %s", to) << "Main/Modules" << "_rpc_sync_collection" << QVariantList{COLLECTION, record, true}
                                                      << to_all;
            QTest::addRow("collection deleted, %s", to) << "Main/Modules" << "_rpc_remove_collection" << QVariantList{COLLECTION} << to_all;
        }
    }
    void a_remote_cannot_send_what_only_the_simulator_sends() {
        QFETCH(QString, node);
        QFETCH(QString, method);
        QFETCH(QVariantList, args);
        QFETCH(bool, to_all);
        TwoInstances two(2);
        QVERIFY(two.connect_remote(0));
        QVERIFY(two.connect_remote(1));
        QVERIFY(two.past_start_road());
        engine::detach(two.sim().main()->change_scene(ScenePaths::HOME, false));
        auto on_home = [&](int i) { return !two.remote(i).tree()->get_nodes_in_group("Home").isEmpty(); };
        QVERIFY(two.run_until([&] { return on_home(0) && on_home(1); }));
        // A collection the deletion could take.
        two.remote(0).main()->Modules->register_module(COLLECTION, {{"name", "Kept"}, {"type", "collection"}});
        const QVariantMap before = shown_by(two.remote(0));

        const QString path = QStringLiteral("/root/") + node;
        const int forger = two.remote_id(1);
        const int target = to_all ? 0 : two.remote_id(0);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("RPC from peer %1 dropped: %2 may only be called by the authority")
                                                          .arg(forger)
                                                          .arg(method)));
        MultiplayerAPI* mp = two.remote(1).tree()->multiplayer();
        QVERIFY(mp->send_message(1, WireMessage::rpc(forger, target, path, method, args)));
        // An alert cleared from the same remote comes after it on the same road.
        const QString marker = QStringLiteral("marker");
        two.remote(0).main()->show_alert(marker);
        QVERIFY(mp->send_message(1, WireMessage::rpc(forger, 0, "/root/Main", "_rpc_clear_alert", {marker})));
        QVERIFY(two.run_until([&] { return !has_alert(two.remote(0), marker); }));
        two.run(0.1);
        QCOMPARE(shown_by(two.remote(0)), before);

        // From the simulator the same call takes effect.
        Node* sender = two.sim().main();
        if (node.endsWith("Network")) sender = two.sim().main()->Network;
        if (node.endsWith("Modules")) sender = two.sim().main()->Modules;
        sender->rpc_id(two.remote_id(0), method, args);
        QVERIFY(two.run_until([&] { return shown_by(two.remote(0)) != before; }));
    }
};

QTEST_MAIN(TestServicePeerRoles)
#include "tst_service_peer_roles.moc"
