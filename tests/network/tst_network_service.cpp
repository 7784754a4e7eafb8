// The network service in both editions, over loopback: the server and its
// greeting, the remote's connection and its way back to the lobby, port
// changes, the internet check and the files remotes download.
#include "TestFiles.h"
#include "TwoInstances.h"
#include "app/globals/Calibration.h"
#include "app/globals/Database.h"
#include "app/globals/Files.h"
#include "app/globals/Network.h"
#include "app/globals/network/NetworkDiscovery.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerPeer.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include "engine/PackBuilder.h"
#include "engine/Resources.h"
#include "engine/multiplayer/WebSocketServerPeer.h"
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// Runs on the simulator only, called locally.
class LocalProbe : public Node {
    Q_OBJECT
public:
    int runs = 0;
    LocalProbe() {
        set_name("LocalProbe");
        rpc_config("tap", RpcMode::AnyPeer, true);
    }
    Q_INVOKABLE void tap() { ++runs; }
};

static bool on_lobby(TestInstance& t) { return t.main()->get_current_scene_path() == QLatin1String(Main::REMOTE_LOBBY_SCENE_PATH); }

// A one-request HTTP server on loopback that answers with a fixed status.
class ProbeServer : public QTcpServer {
public:
    explicit ProbeServer(int status) {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this, status] {
            QTcpSocket* s = nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s, status] {
                path = QString::fromLatin1(s->readAll().split(' ').value(1));
                s->write(QStringLiteral("HTTP/1.1 %1 X\r\nContent-Length: 0\r\nLocation: http://127.0.0.1:1/\r\nConnection: close\r\n\r\n").arg(status).toLatin1());
                s->disconnectFromHost();
            });
        });
    }
    QString path;
};

class TestNetworkService : public QObject {
    Q_OBJECT
private slots:
    void greeting_hands_over_the_simulators_data() {
        TwoInstances two;
        Network* sim = two.sim_network();
        Network* rem = two.remote_network();
        const QString dir = two.sim().user_dir();
        write_file(dir + "/shooters.json", "[]");
        write_file(dir + "/stats/stats_2024-05.json", "[{}]");
        write_file(dir + "/modules/Collection_1.json", "{}");
        sim->_main_version = {{"hash", "abc"}, {"version", "1.0.0"}, {"size", 3}, {"file", "user://exports/x.pck"}};
        sim->_module_files = {{"demo", QVariantMap{{"hash", "d"}, {"version", "0.0.0"}, {"size", 10}, {"format", ".pck"}}}};
        QSignalSpy manifest(rem, &Network::remote_manifest_received);
        QSignalSpy ready(sim, &Network::remote_packs_ready_received);
        QVERIFY(two.connect_remote());
        const int id = two.remote_id();
        QCOMPARE(manifest.count(), 1);
        QCOMPARE(rem->main_version(), sim->main_version());
        QCOMPARE(rem->module_files(), sim->module_files());
        QCOMPARE(rem->user_files(), sim->build_user_files_manifest());
        const QStringList paths = [&] { QStringList p; for (const QVariant& e : rem->user_files()) p.append(e.toMap().value("path").toString()); return p; }();
        QCOMPARE(paths, QStringList({"shooters.json", "settings.json", "stats/stats_2024-05.json", "modules/Collection_1.json"}));
        QCOMPARE(rem->user_files().first().toMap().value("hash").toString(), md5("[]"));
        QVERIFY(rem->remote_is_connected_to_host());
        QCOMPARE(sim->remote_version(), rem->config().app_version);
        QCOMPARE(sim->remote_packs_ready(), (QMap<int, bool>{{id, true}}));
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.first().first().toInt(), id);
    }

    void catalogue_travels_when_not_empty_data() {
        QTest::addColumn<QVariant>("catalogue");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("two documents") << QVariant(QVariantList{QVariantMap{{"fileName", "a.pck"}}, QVariantMap{{"fileName", "b.pck"}}}) << true;
        QTest::newRow("empty list: left alone") << QVariant(QVariantList{}) << false;
        QTest::newRow("never fetched") << QVariant() << false;
    }
    void catalogue_travels_when_not_empty() {
        QFETCH(QVariant, catalogue);
        QFETCH(bool, replaced);
        TwoInstances two;
        Main* sim = two.sim().main();
        QVERIFY(sim->Database);
        sim->Database->Modules = catalogue;
        QVERIFY(two.reload_services());
        Database* db = two.remote().main()->Database;
        QVERIFY(db);
        const QVariant before = QVariantList{QVariantMap{{"fileName", "old.pck"}}};
        db->Modules = before;
        QSignalSpy got(db, &Database::got_modules);
        QVERIFY(two.connect_remote());
        QCOMPARE(got.count(), replaced ? 1 : 0);
        QCOMPARE(db->Modules, replaced ? catalogue : before);
    }

    void handshake_data_counts_only_from_the_simulator() {
        TwoInstances two;
        QVERIFY(two.connect_remote());
        Network* rem = two.remote_network();
        const QVariantMap kept = rem->main_version();
        MultiplayerAPI* mp = two.remote().tree()->multiplayer();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("may only be called by the authority"));
        QVERIFY(!mp->deliver_rpc(777, "/root/Main/Network", "set_remote_data", {QVariantMap{{"hash", "evil"}}, QVariantMap{}}));
        QCOMPARE(rem->main_version(), kept);
        // A first value that is not a dictionary leaves main_version; the signal still comes.
        QSignalSpy manifest(rem, &Network::remote_manifest_received);
        QVERIFY(mp->deliver_rpc(1, "/root/Main/Network", "set_remote_data", {QStringLiteral("x"), QVariantMap{{"m", 1}}}));
        QCOMPARE(rem->main_version(), kept);
        QCOMPARE(rem->module_files(), (QVariantMap{{"m", 1}}));
        QCOMPARE(manifest.count(), 1);
    }

    void remote_packs_loaded_marks_only_its_sender() {
        TwoInstances two;
        Network* sim = two.sim_network();
        QVERIFY(two.connect_remote());
        const int id = two.remote_id();
        sim->_remote_packs_ready[id] = false;
        // Called on the simulator itself: nothing.
        sim->remote_packs_loaded();
        QCOMPARE(sim->remote_packs_ready().value(id), false);
        // A peer cannot name another peer: the call takes no arguments.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not take 1 argument"));
        QVERIFY(!two.sim().tree()->multiplayer()->deliver_rpc(id, "/root/Main/Network", "remote_packs_loaded", {42}));
        QVERIFY(!sim->remote_packs_ready().contains(42));
        two.remote_network()->rpc_id(1, "remote_packs_loaded");
        QVERIFY(two.run_until([&] { return sim->remote_packs_ready().value(id); }));
        // On a remote it does nothing.
        two.remote_network()->remote_packs_loaded();
        QVERIFY(two.remote_network()->remote_packs_ready().isEmpty());
    }

    void replication_is_shown_once_the_packs_are_loaded() {
        TwoInstances two;
        Calibration* sim_cal = two.sim().main()->Calibration;
        QVERIFY(sim_cal && sim_cal->synchronizer());
        sim_cal->set_calibrated(true);
        QVERIFY(two.reload_services());
        Calibration* rem_cal = two.remote().main()->Calibration;
        QVERIFY(rem_cal);
        // The greeting comes before the remote's report: nothing replicated yet.
        bool calibrated_at_greeting = true;
        connect(two.remote_network(), &Network::remote_manifest_received, this, [&] { calibrated_at_greeting = rem_cal->calibrated; });
        QVERIFY(two.connect_remote());
        QVERIFY(!calibrated_at_greeting);
        QVERIFY(sim_cal->synchronizer()->is_visible_to(two.remote_id()));
        QVERIFY(two.run_until([&] { return rem_cal->calibrated; }));
    }

    void busy_port_leaves_an_offline_peer_and_an_alert() {
        QTcpServer blocker;
        QVERIFY(blocker.listen(QHostAddress::Any, 0));
        TestInstance sim(false, false);
        TwoInstances::write_test_settings(sim.user_dir(), blocker.serverPort(), TestInstance::free_tcp_port(), TestInstance::free_udp_port());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to start WebSocket server: .+"));
        sim.start();
        MultiplayerAPI* mp = sim.tree()->multiplayer();
        QVERIFY(qobject_cast<OfflineMultiplayerPeer*>(mp->multiplayer_peer()));
        QVERIFY(mp->is_server());
        QVERIFY(sim.alerts().contains(QStringLiteral("Communication port %1 is in use. Change it in Settings > Remote.").arg(blocker.serverPort())));
        // Local calls still run.
        auto* probe = new LocalProbe;
        sim.tree()->root()->add_child(probe);
        probe->rpc("tap");
        QCOMPARE(probe->runs, 1);
        // A free port in the settings brings the server up on the next frame.
        const int port = TestInstance::free_tcp_port();
        sim.main()->Network->apply_settings({{"serverPort", port}});
        sim.frames(1);
        auto* server = qobject_cast<WebSocketServerPeer*>(mp->multiplayer_peer());
        QVERIFY(server);
        QCOMPARE(int(server->port()), port);
    }

    void losing_the_simulator_returns_the_remote_to_its_lobby() {
        TwoInstances two;
        QVERIFY(two.connect_remote());
        QVERIFY(!on_lobby(two.remote()));
        QSignalSpy lost(two.remote_network(), &Network::remote_disconnected);
        two.sim().tree()->multiplayer()->set_multiplayer_peer(nullptr);
        QVERIFY(two.run_until([&] { return on_lobby(two.remote()); }));
        QCOMPARE(lost.count(), 1);
        QVERIFY(!two.remote_network()->remote_is_connected_to_host());
        QVERIFY(!two.remote().tree()->multiplayer()->has_multiplayer_peer());
    }

    void a_failed_attempt_returns_the_remote_to_its_lobby_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("error");
        QTest::newRow("nobody listening") << "127.0.0.1" << TestInstance::free_tcp_port() << "";
        QTest::newRow("no usable address") << "127.0.0.1" << 0 << "^Failed to connect to server: .+";
    }
    void a_failed_attempt_returns_the_remote_to_its_lobby() {
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QString, error);
        TwoInstances two(1);
        QVERIFY(two.reload_services());
        Main* m = two.remote().main();
        qobject_cast<Node*>(m->_current_scene.data())->queue_free();   // the lobby closed itself before connecting
        QVERIFY(two.run_until([&] { return !m->_current_scene; }));
        QSignalSpy lost(two.remote_network(), &Network::remote_disconnected);
        if (!error.isEmpty()) QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(error));
        two.remote_network()->connect_to_server(address, port);
        QVERIFY(two.run_until([&] { return on_lobby(two.remote()); }));
        QCOMPARE(lost.count(), error.isEmpty() ? 1 : 0);
        QCOMPARE(two.remote_network()->server_ip(), address);
    }

    void one_remote_leaving_keeps_the_other() {
        TwoInstances two(2);
        QVERIFY(two.connect_remote(0));
        QVERIFY(two.connect_remote(1));
        Network* sim = two.sim_network();
        QCOMPARE(sim->remote_packs_ready().size(), 2);
        const int leaving = two.remote_id(0);
        QSignalSpy sim_lost(sim, &Network::remote_disconnected);
        QSignalSpy other_lost(two.remote_network(1), &Network::remote_disconnected);
        two.remote().tree()->multiplayer()->set_multiplayer_peer(nullptr);
        QVERIFY(two.run_until([&] { return !sim->remote_packs_ready().contains(leaving); }));
        two.run(0.2);
        QCOMPARE(sim_lost.count(), 1);
        QCOMPARE(other_lost.count(), 0);
        QVERIFY(two.remote_network(1)->remote_is_connected_to_host());
        QVERIFY(!on_lobby(two.remote(1)));
        QCOMPARE(sim->remote_packs_ready().keys(), QList<int>{two.remote_id(1)});
    }

    void a_server_port_change_sends_every_remote_to_its_lobby() {
        TwoInstances two(2);
        QVERIFY(two.connect_remote(0));
        QVERIFY(two.connect_remote(1));
        const int port = TestInstance::free_tcp_port();
        const int http = TestInstance::free_tcp_port();
        two.sim_network()->apply_settings({{"serverPort", port}, {"httpPort", http}});
        QVERIFY(two.run_until([&] { return on_lobby(two.remote(0)) && on_lobby(two.remote(1)); }));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(two.remote_network(i)->config().server_port, port);
            QCOMPARE(two.remote_network(i)->config().http_port, http);
        }
        auto* server = qobject_cast<WebSocketServerPeer*>(two.sim().tree()->multiplayer()->multiplayer_peer());
        QVERIFY(server);
        QCOMPARE(int(server->port()), port);
        QVERIFY(two.sim_network()->remote_packs_ready().isEmpty());
        // Saved: the simulator starts on the new port next time.
        QFile f(two.sim().user_dir() + "/portSettings.json");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(f.readAll()).object().value("serverPort").toInt(), port);
    }

    void apply_settings_restarts_the_announcement() {
        TwoInstances two(0);
        Network* sim = two.sim_network();
        QVERIFY(!sim->discovery()->is_broadcasting());   // nothing prepared yet
        const QString file = two.sim().user_dir() + "/portSettings.json";
        QFile::remove(file);
        sim->apply_settings({});
        QVERIFY(QFile::exists(file));
        QVERIFY(sim->discovery()->is_broadcasting());
        QCOMPARE(sim->discovery()->server_port, sim->config().server_port);
        QCOMPARE(sim->discovery()->thumbnail_path, QLatin1String(Network::SCREENSHOT_PATH));
        sim->apply_settings({{"discoveryEnabled", false}});
        QVERIFY(!sim->discovery()->is_broadcasting());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ignoring serverPort outside 1..65535"));
        sim->apply_settings({{"serverPort", 70000}});
        QCOMPARE(sim->config().server_port, two.server_port());
    }

    void announcement_waits_for_both_preparations() {
        TwoInstances two;
        Network* sim = two.sim_network();
        QSignalSpy found(two.remote_network(), &Network::discovery_server_found);
        sim->_main_prepared = true;
        sim->_run_announcement_gate();
        QVERIFY(!sim->discovery()->is_broadcasting());
        sim->_modules_prepared = true;
        sim->_run_announcement_gate();
        QVERIFY(sim->discovery()->is_broadcasting());
        QVERIFY(two.run_until([&] { return found.count() >= 1; }));
        const QVariantMap info = found.first().first().toMap();
        QCOMPARE(info.value("serverPort").toInt(), two.server_port());
        QCOMPARE(info.value("ip").toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(info.value("thumbnailPath").toString(), QLatin1String(Network::SCREENSHOT_PATH));
    }

    void internet_check_data() {
        QTest::addColumn<int>("status");   // 0: nobody answers
        QTest::addColumn<bool>("online");
        QTest::newRow("204") << 204 << true;
        QTest::newRow("200") << 200 << true;
        QTest::newRow("301") << 301 << false;
        QTest::newRow("302") << 302 << false;
        QTest::newRow("500") << 500 << false;
        QTest::newRow("no server") << 0 << false;
    }
    void internet_check() {
        QFETCH(int, status);
        QFETCH(bool, online);
        ProbeServer server(status);
        const int port = status ? server.serverPort() : TestInstance::free_tcp_port();
        if (!status) server.close();
        TwoInstances two(0);
        QFile f(two.sim().user_dir() + "/settings.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("{\"internetProbeUrl\":\"http://127.0.0.1:%1/generate_204\"}").arg(port).toLatin1());
        f.close();
        auto task = two.sim_network()->check_internet();
        QVERIFY(two.run_until([&] { return task.is_done(); }));
        QCOMPARE(task.result(), online);
        if (status) QCOMPARE(server.path, QStringLiteral("/generate_204"));
    }

    void user_files_manifest_lists_the_shared_files() {
        TwoInstances two(0);
        const QString dir = two.sim().user_dir();
        write_file(dir + "/favorites.json", "[\"a\"]");
        write_file(dir + "/stats/stats_2024-02.json", "[]");
        write_file(dir + "/stats/stats_2024-01.json", "[1]");
        write_file(dir + "/stats/other.json", "[]");
        write_file(dir + "/modules/Collection_b.json", "{}");
        write_file(dir + "/modules/Collection_a.txt", "{}");
        QFile::remove(dir + "/settings.json");
        two.sim_network()->update_user_files_manifest();
        QFile f(dir + "/exports/userFiles.json");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QVariantList list = QJsonDocument::fromJson(f.readAll()).toVariant().toList();
        QStringList paths;
        for (const QVariant& e : list) paths.append(e.toMap().value("path").toString());
        QCOMPARE(paths, QStringList({"favorites.json", "stats/stats_2024-01.json", "stats/stats_2024-02.json", "modules/Collection_b.json"}));
        QCOMPARE(list.first().toMap(), (QVariantMap{{"path", "favorites.json"}, {"hash", md5("[\"a\"]")}, {"size", 5}}));
        f.close();
        // Written through the files service, a user file refreshes it.
        QVERIFY(two.sim().main()->Files->write_json("shooters.json", QVariantList{}));
        two.sim_network()->finish_user_files_manifest();   // refreshed on a worker thread
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("\"shooters.json\""));
    }

    void remote_writes_no_manifest_and_stores_the_simulators() {
        TwoInstances two(1);
        QVERIFY(two.reload_services());
        Network* rem = two.remote_network();
        rem->update_user_files_manifest();
        QVERIFY(!QFile::exists(two.remote().user_dir() + "/exports/userFiles.json"));
        rem->store_remote_manifest({{"hash", "h"}}, {{"demo", QVariantMap{}}});
        QVERIFY(!QFile::exists(two.remote().user_dir() + "/exports/mainVersion.json"));   // the folder is not made here
        QDir().mkpath(two.remote().user_dir() + "/exports");
        rem->store_remote_manifest({{"hash", "h"}}, {{"demo", QVariantMap{}}});
        QFile f(two.remote().user_dir() + "/exports/mainVersion.json");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("{\"hash\":\"h\"}"));
        rem->_server_ip = "10.1.2.3";
        QCOMPARE(rem->get_files_url(), QStringLiteral("http://10.1.2.3:%1/files").arg(two.http_port()));
    }

    void packs_are_mounted_when_they_exist() {
        TwoInstances two(0);
        Network* sim = two.sim_network();
        QTemporaryDir dir;
        write_file(dir.filePath("content/hello/x.txt"), "packed");
        QCOMPARE(PackBuilder::build(dir.filePath("content"), dir.filePath("a.pck")), QString());
        write_file(dir.filePath("broken.pck"), "not a pack");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Resource pack not found: /nowhere.pck"));
        QVERIFY(!sim->load_resource_pack("/nowhere.pck"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to load resource pack: .*broken.pck"));
        QVERIFY(!sim->load_resource_pack(dir.filePath("broken.pck")));
        // Elements that are not texts are skipped; the rest are mounted in order.
        sim->load_resource_packs({42, dir.filePath("a.pck")});
        QCOMPARE(two.sim().tree()->resources()->read("hello/x.txt"), QByteArray("packed"));
    }
};

QTEST_MAIN(TestNetworkService)
#include "tst_network_service.moc"
