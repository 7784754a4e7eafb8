// Main between a simulator and two remotes over loopback: a remote goes to
// its lobby when the simulator sends it there, never when another remote does.
#include "TwoInstances.h"
#include "app/ScenePaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QtTest>

class TestMainPeers : public QObject {
    Q_OBJECT
private slots:
    void only_the_simulator_sends_a_remote_to_its_lobby() {
        TwoInstances two(2);
        QVERIFY(two.connect_remote(0));
        QVERIFY(two.connect_remote(1));
        QVERIFY(two.past_start_road());
        engine::detach(two.sim().main()->change_scene(ScenePaths::HOME, false));
        auto on_home = [&](int i) { return !two.remote(i).tree()->get_nodes_in_group("Home").isEmpty(); };
        auto in_lobby = [&](int i) { return two.remote(i).main()->get_current_scene_path() == QLatin1String(Main::_REMOTE_LOBBY_SCENE_PATH); };
        QVERIFY(two.run_until([&] { return on_home(0) && on_home(1); }));
        // Relayed by the simulator, it reaches the first remote from the second.
        two.remote(1).main()->rpc_id(two.remote_id(0), "_rpc_go_to_remote_lobby", {0, 0});
        two.run(0.5);
        QVERIFY(!in_lobby(0));
        QVERIFY(two.remote(0).tree()->multiplayer()->has_multiplayer_peer());
        two.sim().main()->rpc_id(two.remote_id(0), "_rpc_go_to_remote_lobby", {0, 0});
        QVERIFY(two.run_until([&] { return in_lobby(0); }));
        QVERIFY(!two.remote(0).tree()->multiplayer()->has_multiplayer_peer());
        QVERIFY(!in_lobby(1));
    }
};

QTEST_MAIN(TestMainPeers)
#include "tst_main_peers.moc"
