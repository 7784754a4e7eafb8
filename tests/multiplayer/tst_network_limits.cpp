// What one misbehaving device on the range's network can take from the
// simulator: connections that never finish their handshake, frames of
// millions of tiny items, alerts of any length and number, and floods of
// refused frames filling the log.
#include "home/HomeTestSupport.h"
#include "TwoInstances.h"
#include "app/globals/Files.h"
#include "app/globals/Network.h"
#include "app/ui/components/Alert.h"
#include "engine/multiplayer/CborValues.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSpawner.h"
#include "engine/multiplayer/RefusalLog.h"
#include "engine/multiplayer/WebSocketServerPeer.h"
#include "engine/multiplayer/WireMessage.h"
#include <QCborArray>
#include <QCborStreamWriter>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>
#include <memory>
#include <sys/resource.h>

using namespace home_test;

// An RPC handler that counts its calls.
class Counter : public Node {
    Q_OBJECT
public:
    int calls = 0;
    Counter() {
        set_name(QStringLiteral("Counter"));
        rpc_config("hit", RpcMode::AnyPeer, false);
        rpc_config("take", RpcMode::AnyPeer, false);
    }
    Q_INVOKABLE void hit() { ++calls; }
    Q_INVOKABLE void take(const QVariantList&) { ++calls; }
};

static WebSocketServerPeer* server_of(TwoInstances& two) {
    return qobject_cast<WebSocketServerPeer*>(two.sim().tree()->multiplayer()->multiplayer_peer());
}

static QUrl server_url(TwoInstances& two) { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(two.server_port())); }

// A WebSocket client that only notes its welcome and its end.
struct Client {
    QWebSocket ws;
    int id = 0;
    bool closed = false;
    explicit Client(const QUrl& url) {
        QObject::connect(&ws, &QWebSocket::binaryMessageReceived, [this](const QByteArray& f) {
            if (auto m = WireMessage::decode(f); m && m->kind == WireMessage::Welcome) id = m->peer;
        });
        QObject::connect(&ws, &QWebSocket::disconnected, [this] { closed = true; });
        ws.open(url);
    }
};

// Opens `n` TCP connections to the server that never say anything.
static std::vector<std::unique_ptr<QTcpSocket>> idle_connections(TwoInstances& two, int n) {
    std::vector<std::unique_ptr<QTcpSocket>> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        out.push_back(std::make_unique<QTcpSocket>());
        out.back()->connectToHost(QHostAddress::LocalHost, quint16(two.server_port()));
    }
    return out;
}

static int open_count(const std::vector<std::unique_ptr<QTcpSocket>>& sockets) {
    return int(std::count_if(sockets.begin(), sockets.end(), [](const auto& s) { return s->state() != QAbstractSocket::UnconnectedState; }));
}

// A frame of an RPC to the counter whose one argument is `arg`, written by
// hand so it can hold what the encoder never writes.
static QByteArray take_frame(const std::function<void(QCborStreamWriter&)>& arg) {
    QByteArray out;
    QCborStreamWriter w(&out);
    w.startArray(7);
    w.append(1);
    w.append(3);
    w.append(0);
    w.append(1);
    w.append(QLatin1String("/root/Counter"));
    w.append(QLatin1String("take"));
    w.startArray(1);
    arg(w);
    w.endArray();
    w.endArray();
    return out;
}

static QByteArray zeros_frame(qint64 count) {
    return take_frame([count](QCborStreamWriter& w) {
        w.startArray(quint64(count));
        for (qint64 i = 0; i < count; ++i) w.append(0);
        w.endArray();
    });
}

static QByteArray nested_frame(int depth) {
    return take_frame([depth](QCborStreamWriter& w) {
        for (int i = 0; i < depth; ++i) w.startArray(1);
        w.append(0);
        for (int i = 0; i < depth; ++i) w.endArray();
    });
}

static HomePage* live_home(TestInstance& t) {
    for (Node* n : t.tree()->get_nodes_in_group(HomePage::GROUP))
        if (auto* h = qobject_cast<HomePage*>(n); h && !h->is_queued_for_deletion() && h->is_node_ready()) return h;
    return nullptr;
}

static int alerts_standing(Main* m) {
    int n = 0;
    for (QQuickItem* item : m->alert_list()->childItems())
        if (auto* a = qobject_cast<Alert*>(item); a && !a->is_queued_for_deletion()) ++n;
    return n;
}

static QStringList alert_texts(Main* m) {
    QStringList out;
    for (QQuickItem* item : m->alert_list()->childItems())
        if (auto* a = qobject_cast<Alert*>(item); a && !a->is_queued_for_deletion()) out.append(a->alert_text());
    return out;
}

static QStringList warnings;
static void keep_warnings(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtWarningMsg) warnings.append(msg);
}

class TestNetworkLimits : public QObject {
    Q_OBJECT

private slots:
    void a_connection_that_never_handshakes_is_closed_at_its_deadline() {
        TwoInstances two;
        server_of(two)->handshake_deadline_ms = 150;
        QVERIFY(two.connect_remote());
        auto idle = idle_connections(two, 3);
        int most = 0;
        QVERIFY(two.run_until([&] {
            most = qMax(most, server_of(two)->handshaking());
            return most == 3;
        }));
        QVERIFY(two.run_until([&] { return open_count(idle) == 0; }, 30.0));
        QCOMPARE(server_of(two)->handshaking(), 0);
        // The remote that finished its handshake in time stays, past its own deadline.
        two.run(1.0);
        QCOMPARE(two.sim().tree()->multiplayer()->get_peers(), QList<int>{two.remote_id()});
    }

    void a_flood_of_idle_connections_keeps_descriptors_free_and_lets_a_remote_in() {
        TwoInstances two;
        Counter* counter = new Counter;
        two.sim().tree()->root()->add_child(counter);
        // Few descriptors left, as on a machine with the usual limit of 1024
        // and a thousand idle connections on their way.
        const int flood = 200;
        rlimit old{};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &old) == 0);
        rlimit tight = old;
        const rlim_t open_now = old.rlim_cur - rlim_t(WebSocketServerPeer::free_descriptors());
        tight.rlim_cur = open_now + flood + 160;
        QVERIFY(setrlimit(RLIMIT_NOFILE, &tight) == 0);
        auto restore = qScopeGuard([&] { setrlimit(RLIMIT_NOFILE, &old); });
        auto idle = idle_connections(two, flood);
        two.run(1.0);
        QVERIFY(server_of(two)->handshaking() <= WebSocketServerPeer::MAX_HANDSHAKES);
        QVERIFY(WebSocketServerPeer::free_descriptors() > WebSocketServerPeer::DESCRIPTOR_RESERVE);
        // User files can still be written while the flood is held.
        QVERIFY(two.sim().main()->Files->write_json(QStringLiteral("flood_check.json"), QVariantMap{{"ok", true}}));
        // A remote that arrives now is served, and its calls run.
        Client late(server_url(two));
        QVERIFY(two.run_until([&] { return late.id > 1; }, 120.0));
        late.ws.sendBinaryMessage(WireMessage::rpc(0, 1, "/root/Counter", "hit", {}).encode());
        QVERIFY(two.run_until([&] { return counter->calls == 1; }));
    }

    void the_server_stops_accepting_at_its_cap_and_resumes_when_a_remote_leaves() {
        TwoInstances two(0);
        std::vector<std::unique_ptr<Client>> clients;
        clients.reserve(WebSocketServerPeer::MAX_PEERS);
        for (int i = 0; i < WebSocketServerPeer::MAX_PEERS; ++i) clients.push_back(std::make_unique<Client>(server_url(two)));
        QVERIFY(two.run_until([&] { return std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->id > 1; }); }));
        Client extra(server_url(two));
        two.run(1.0);
        QCOMPARE(extra.id, 0);
        QVERIFY(!server_of(two)->is_accepting());
        QCOMPARE(two.sim().tree()->multiplayer()->get_peers().size(), WebSocketServerPeer::MAX_PEERS);
        clients.front()->ws.close();
        QVERIFY(two.run_until([&] { return extra.id > 1; }));
        QVERIFY(server_of(two)->is_accepting());
    }

    void frames_beyond_the_item_and_depth_bounds_are_refused_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("refusal");
        // The envelope, its six fields, the argument list and the list inside: 9 items.
        QTest::newRow("at the item bound") << zeros_frame(WireMessage::MAX_FRAME_ITEMS - 9) << QString();
        QTest::newRow("one item over") << zeros_frame(WireMessage::MAX_FRAME_ITEMS - 8) << "more than 65536 items";
        QTest::newRow("millions of tiny items") << zeros_frame(4'000'000) << "more than 65536 items";
        // The envelope and the argument list are two levels more.
        QTest::newRow("as deep as values go") << nested_frame(CborValues::MAX_DEPTH - 1) << QString();
        QTest::newRow("deeper than the bound") << nested_frame(WireMessage::MAX_FRAME_DEPTH - 1) << "nested deeper than 40";
        QTest::newRow("a tag on a tag") << take_frame([](QCborStreamWriter& w) {
            w.append(QCborTag(22085));
            w.append(QCborTag(22085));
            w.append(0);
        }) << "a tag on a tag";
    }
    void frames_beyond_the_item_and_depth_bounds_are_refused() {
        QFETCH(QByteArray, frame);
        QFETCH(QString, refusal);
        QString why;
        const auto m = WireMessage::decode(frame, &why);
        QCOMPARE(why, refusal);
        QCOMPARE(m.has_value(), refusal.isEmpty());
    }

    void a_refused_frame_keeps_the_connection_and_other_remotes_served() {
        TwoInstances two;
        Counter* counter = new Counter;
        two.sim().tree()->root()->add_child(counter);
        QVERIFY(two.connect_remote());
        Client flooder(server_url(two));
        QVERIFY(two.run_until([&] { return flooder.id > 1; }));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Dropped a frame from peer \\d+: more than 8192 items"));
        flooder.ws.sendBinaryMessage(zeros_frame(4'000'000));
        // What a remote sends is held to fewer items than what the simulator sends.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Dropped a frame from peer \\d+: more than 8192 items"));
        flooder.ws.sendBinaryMessage(zeros_frame(WireMessage::MAX_REMOTE_FRAME_ITEMS));
        flooder.ws.sendBinaryMessage(WireMessage::rpc(0, 1, "/root/Counter", "hit", {}).encode());
        QVERIFY(two.run_until([&] { return counter->calls == 1; }, 20.0));
        QVERIFY(!flooder.closed);
    }

    void alerts_from_peers_are_checked_and_bounded() {
        TwoInstances two;
        QVERIFY(two.connect_remote());
        Main* sim = two.sim().main();
        QVERIFY(two.run_until([&] { return sim->get_current_scene_path().contains("Calibration"); }));
        engine::detach(sim->change_scene(ScenePaths::HOME, false));
        HomePage* remote_home = nullptr;
        QVERIFY(two.run_until([&] { return live_home(two.sim()) && (remote_home = live_home(two.remote())); }));
        const int before = alerts_standing(sim);
        // A text Home never sends, and a huge one, are not shown on the simulator.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("_rpc_show_alert with a text Home does not send \\(4194304 characters\\)"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("_rpc_show_alert with a text Home does not send \\(5 characters\\)"));
        remote_home->rpc_id(1, "_rpc_show_alert", {QString(qsizetype{4} * 1024 * 1024, QLatin1Char('x'))});
        remote_home->rpc_id(1, "_rpc_show_alert", {QStringLiteral("Hello")});
        remote_home->rpc_id(1, "_rpc_show_alert", {QStringLiteral("Select a module to continue")});
        QVERIFY(two.run_until([&] { return alert_texts(sim).contains("Select a module to continue"); }));
        QCOMPARE(alerts_standing(sim), before + 1);
        // However many alerts come, only a few stand; the newest are kept.
        for (int i = 0; i < 50; ++i) sim->show_alert(QStringLiteral("Alert %1").arg(i));
        two.step();
        QCOMPARE(alerts_standing(sim), Alert::MAX_STANDING);
        QCOMPARE(alert_texts(sim).first(), QStringLiteral("Alert 49"));
        // A long text of this program's own is cut, not refused.
        sim->show_alert(QString(10000, QLatin1Char('y')));
        QCOMPARE(alert_texts(sim).first().size(), Alert::MAX_TEXT_CHARS);
        QVERIFY(alert_texts(sim).first().endsWith(QChar(0x2026)));
    }

    void a_remote_holds_a_bounded_number_of_spawned_copies() {
        // A stand-in simulator that spawns without end.
        QWebSocketServer fake("fake", QWebSocketServer::NonSecureMode);
        QVERIFY(fake.listen(QHostAddress::LocalHost, 0));
        QWebSocket* link = nullptr;
        connect(&fake, &QWebSocketServer::newConnection, this, [&] {
            link = fake.nextPendingConnection();
            link->sendBinaryMessage(WireMessage::control(WireMessage::Welcome, 7).encode());
        });
        TwoInstances two(1);
        auto* world = new Node;
        world->set_name("World");
        two.remote().tree()->root()->add_child(world);
        auto* spawner = new MultiplayerSpawner;
        spawner->set_name("Spawner");
        spawner->spawn_path = QStringLiteral("..");
        spawner->spawn_function = [](const QVariant&) -> QQuickItem* { return new Node; };
        world->add_child(spawner);
        QVERIFY(two.reload_services());
        two.remote().main()->Network->connect_to_server("127.0.0.1", fake.serverPort());
        QVERIFY(two.run_until([&] { return two.remote_id() == 7; }));
        const QtMessageHandler old = qInstallMessageHandler(keep_warnings);
        auto restore = qScopeGuard([old] { qInstallMessageHandler(old); });
        for (int i = 0; i < 100; ++i) {
            WireMessage m;
            m.kind = WireMessage::Spawn;
            m.path = "/root/World/Spawner";
            m.name = QStringLiteral("Copy%1").arg(i);
            link->sendBinaryMessage(m.encode());
        }
        QVERIFY(two.run_until([&] { return !warnings.filter("refused Copy99").isEmpty(); }));
        QCOMPARE(spawner->spawned_nodes().size(), MultiplayerSpawner::MAX_COPIES);
    }

    void the_refusal_rate_data() {
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<int>("admitted");
        QTest::addColumn<qint64>("last_held");
        QList<qint64> burst(RefusalLog::BURST + 10, 0);
        QTest::newRow("a burst, then nothing") << burst << RefusalLog::BURST << qint64(0);
        QList<qint64> later = burst;
        later.append(1000 / RefusalLog::PER_SECOND);
        QTest::newRow("the next after the trickle's interval tells what was held") << later << RefusalLog::BURST + 1 << qint64(10);
        QList<qint64> steady;
        for (int i = 0; i < 1000; ++i) steady.append(qint64(i) * 1000 / RefusalLog::PER_SECOND);
        QTest::newRow("a steady trickle goes out whole") << steady << 1000 << qint64(0);
    }
    void the_refusal_rate() {
        QFETCH(QList<qint64>, times);
        QFETCH(int, admitted);
        QFETCH(qint64, last_held);
        RefusalLog::Bucket bucket;
        int n = 0;
        qint64 held = -1;
        for (qint64 t : times)
            if (bucket.admit(t, &held)) ++n;
        QCOMPARE(n, admitted);
        QCOMPARE(held, last_held);
    }

    // Last: it uses up the process's log rate.
    void a_flood_of_bad_frames_is_logged_at_a_bounded_rate() {
        TwoInstances two(0);
        Client flooder(server_url(two));
        QVERIFY(two.run_until([&] { return flooder.id > 1; }));
        warnings.clear();
        const QtMessageHandler old = qInstallMessageHandler(keep_warnings);
        auto restore = qScopeGuard([old] { qInstallMessageHandler(old); });
        const QByteArray bad = QCborValue(QCborArray{1, 42}).toCbor();
        for (int i = 0; i < 2000; ++i) flooder.ws.sendBinaryMessage(bad);
        QVERIFY(two.run_until([&] { return flooder.ws.bytesToWrite() == 0; }));
        two.run(0.2);
        QVERIFY2(warnings.size() <= RefusalLog::BURST + 2, qPrintable(QString::number(warnings.size())));
        // Once the rate allows, the next line tells how many were left out.
        QVERIFY(two.run_until([&] {
            flooder.ws.sendBinaryMessage(bad);
            return !warnings.filter("more such lines were left out").isEmpty();
        },
                              60.0));
    }
};

QTEST_MAIN(TestNetworkLimits)
#include "tst_network_limits.moc"
