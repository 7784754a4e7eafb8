// The multiplayer layer end to end: a simulator and remotes in one process
// over loopback WebSocket.
#include "TwoInstances.h"
#include "app/globals/Network.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerPeer.h"
#include "engine/multiplayer/MultiplayerSpawner.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include "engine/multiplayer/WireMessage.h"
#include <QCborArray>
#include <QCborMap>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

// RPC handlers that record who called them with what.
class Probe : public Node {
    Q_OBJECT
public:
    // One handler run as the probe saw it. The sender is captured during the call, and 0 means the
    // call ran on the instance that made it.
    struct Call {
        QString method;
        int sender;
        QVariantList args;
    };
    // Kept in the order the handlers ran. Tests read calls.first(), so the call under test has to
    // arrive before any marker.
    QList<Call> calls;
    Probe() {
        set_name(QStringLiteral("Probe"));
        // The third argument decides whether the caller's own copy runs when the call goes to
        // every peer: any_local runs on all three instances, any_others on the two that did not
        // call. AnyPeer against Authority decides who may call at all.
        rpc_config("any_local", RpcMode::AnyPeer, true);
        rpc_config("any_others", RpcMode::AnyPeer, false);
        rpc_config("auth_local", RpcMode::Authority, true);
        rpc_config("auth_others", RpcMode::Authority, false);
        rpc_config("unreliable", RpcMode::AnyPeer, false, false);
        rpc_config("typed", RpcMode::AnyPeer, false);
        rpc_config("text_others", RpcMode::AnyPeer, false);
        rpc_config("marker", RpcMode::AnyPeer, false);
        // A peer table: each line runs a command of the probe's own.
        peer_table({{"t_sim", PeerRole::Simulator, true, this, "t_sim_command"},
                    {"t_ask", PeerRole::ToSimulator, false, this, "t_ask_command"},
                    {"t_any", PeerRole::AnyPeer, true, this, "t_any_command"}});
    }
    // Must run inside the handler, because the sender id is asked for at that moment and not
    // passed along by the RPC itself.
    void record(const char* m, const QVariantList& args = {}) { calls.append({QLatin1String(m), multiplayer()->get_remote_sender_id(), args}); }
    Q_INVOKABLE void any_local(int v) { record("any_local", {v}); }
    Q_INVOKABLE void any_others(int v) { record("any_others", {v}); }
    Q_INVOKABLE void auth_local(int v) { record("auth_local", {v}); }
    Q_INVOKABLE void auth_others(int v) { record("auth_others", {v}); }
    Q_INVOKABLE void unreliable(int v) { record("unreliable", {v}); }
    Q_INVOKABLE void text_others(const QString& v) { record("text_others", {v}); }
    // One parameter for each kind of value the wire has to carry. The outer values are stored from
    // these C++ parameters, while what lies inside m and l keeps the type it arrived with.
    Q_INVOKABLE void typed(int i, double d, bool b, const QString& s, const QVariantMap& m, const QVariantList& l, const QPointF& p, const QStringList& sl) {
        record("typed", {i, d, b, s, m, l, p, sl});
    }
    // Traffic of the tests' own, numbered so that one call can be told from another. It is not
    // call local, so a caller never finds its own marker here.
    Q_INVOKABLE void marker(int n) { record("marker", {n}); }
    Q_INVOKABLE void t_sim_command(int v) { record("t_sim", {v}); }
    Q_INVOKABLE void t_ask_command(int v) { record("t_ask", {v}); }
    Q_INVOKABLE void t_any_command(int v) { record("t_any", {v}); }
    // Leaves the markers out, so a test can compare this list with exactly the calls it expects
    // even after flush has sent one. A handler that ran twice shows up twice and fails such a
    // comparison.
    QStringList methods() const {
        QStringList out;
        for (const Call& c : calls)
            if (c.method != QLatin1String("marker")) out.append(c.method);
        return out;
    }
    // Matches on the number and not just on the name, so an earlier marker does not satisfy a wait
    // for a later one.
    bool has_marker(int n) const {
        for (const Call& c : calls)
            if (c.method == QLatin1String("marker") && c.args.value(0).toInt() == n) return true;
        return false;
    }
};

// What the spawner makes: a node with a label from the spawn data.
class Item : public Node {
    Q_OBJECT
public:
    QString label;
};

// A node with replicated properties whose setters count their calls.
class Synced : public Node {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE set_value)
    Q_PROPERTY(QString text READ text WRITE set_text)
public:
    // Shared by both setters and raised even when the value stays the same. That makes it a count
    // of property writes: a full state adds 2, a change of one property adds 1.
    int setter_calls = 0;
    int value() const { return _value; }
    void set_value(int v) {
        _value = v;
        ++setter_calls;
    }
    QString text() const { return _text; }
    void set_text(const QString& t) {
        _text = t;
        ++setter_calls;
    }

private:
    int _value = 0;
    QString _text;
};

// Plain pointers into one instance's tree. The struct owns nothing, so it must not be used after
// the TwoInstances it was built from is gone.
struct Fixture {
    Probe* probe;
    Node* world;
    MultiplayerSpawner* spawner;
    Synced* synced;
    MultiplayerSynchronizer* sync;
};

// The same nodes at the same paths on every instance.
static Fixture add_fixture(TestInstance& t) {
    Fixture f;
    Node* root = t.tree()->root();
    f.probe = new Probe;
    // Puts the probe at /root/Probe, the path the handmade frames address.
    root->add_child(f.probe);
    f.world = new Node;
    f.world->set_name("World");
    root->add_child(f.world);
    f.spawner = new MultiplayerSpawner;
    f.spawner->set_name("Spawner");
    // Relative to the spawner, so copies become children of World. item_names looks for them
    // there.
    f.spawner->spawn_path = QStringLiteral("..");
    // Runs on the simulator for spawn() and again on each remote with the same data, so it may
    // depend only on that data. Absent keys read as false or an empty string. Returning nullptr
    // refuses the spawn, which the "refuse" row uses.
    f.spawner->spawn_function = [](const QVariant& data) -> QQuickItem* {
        const QVariantMap d = data.toMap();
        if (d.value("refuse").toBool()) return nullptr;
        auto* item = new Item;
        item->set_name(d.value("name").toString());
        item->label = d.value("label").toString();
        return item;
    };
    f.world->add_child(f.spawner);
    f.synced = new Synced;
    f.synced->set_name("Synced");
    root->add_child(f.synced);
    f.sync = new MultiplayerSynchronizer;
    f.sync->set_name("Sync");
    // The full set that may travel. A sync frame that names anything else, such as objectName, is
    // dropped.
    f.sync->properties = {"value", "text"};
    // Hides the state from every peer until set_visibility_for admits one, so tests that don't
    // touch visibility see no sync traffic.
    f.sync->public_visibility = false;
    // Makes the synchronizer a child of the node it replicates. Its path is /root/Synced/Sync, and
    // a sync frame sent to /root/Synced finds no synchronizer.
    f.synced->add_child(f.sync);
    return f;
}

// Counts only live Items. The spawner is a child of World too and fails the cast, and a node
// already queued for deletion is treated as gone. Names come in child order, which the tests
// compare.
static QStringList item_names(Node* world) {
    QStringList out;
    for (QQuickItem* c : world->childItems())
        if (auto* i = qobject_cast<Item*>(c); i && !i->is_queued_for_deletion()) out.append(i->name());
    return out;
}

// A bare WebSocket client for feeding the server frames no real peer sends.
class RawClient {
public:
    QWebSocket ws;
    // Stays 0 until the server's Welcome brings the peer id.
    int id = 0;
    bool closed = false;
    // The handlers are connected before the socket opens, so the Welcome can't slip past. Peer id
    // 1 is the simulator's, so an id above 1 means the server has accepted this client. Returns
    // false if that doesn't happen in time.
    bool open(TwoInstances& two) {
        QObject::connect(&ws, &QWebSocket::binaryMessageReceived, [this](const QByteArray& f) {
            if (auto m = WireMessage::decode(f); m && m->kind == WireMessage::Welcome) id = m->peer;
        });
        QObject::connect(&ws, &QWebSocket::disconnected, [this] { closed = true; });
        ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(two.server_port())));
        return two.run_until([this] { return id > 1; });
    }
    void send(const QByteArray& frame) { ws.sendBinaryMessage(frame); }
};

// Builds a call with sender 0, as the raw client has no say in who it is. Target 1 is the
// simulator, 0 is every peer, and any other number is a peer to relay to.
static QByteArray rpc_frame(const QString& path, const QString& method, const QVariantList& args, int target = 1) {
    return WireMessage::rpc(0, target, path, method, args).encode();
}

class TestMultiplayer : public QObject {
    Q_OBJECT

    // Sends a marker from `caller` to every peer and waits until every other
    // instance has it: frames sent before it by the same caller have arrived.
    bool flush(TwoInstances& two, const QList<Fixture>& fx, int caller) {
        // Static, so numbers keep rising through the whole run and no two flushes share a marker.
        static int next = 0;
        const int n = ++next;
        // The marker takes the same route as the call under test, through the simulator when a
        // remote is the caller. This lets a test conclude that a call which has not shown up by
        // now never will.
        fx[caller].probe->rpc("marker", {n});
        return two.run_until([&] {
            for (int i = 0; i < fx.size(); ++i)
                if (i != caller && !fx[i].probe->has_marker(n)) return false;
            return true;
        });
    }

private slots:
    // Each row gives the caller, the target and a list of who should run the handler, indexed by
    // instance. For example {false, true, true} with caller 0 means both remotes run it and the
    // simulator does not. A warning, where given, is a regular expression.
    void rpc_modes_data() {
        // Instances: 0 the simulator, 1 remote A (the caller of remote rows), 2 remote B.
        // target: -1 every peer, else the instance addressed.
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("caller");
        QTest::addColumn<int>("target");
        QTest::addColumn<QList<bool>>("runs");
        QTest::addColumn<QString>("warning");
        QTest::newRow("sim, any peer, call local, to all") << "any_local" << 0 << -1 << QList<bool>{true, true, true} << "";
        QTest::newRow("sim, any peer, to all") << "any_others" << 0 << -1 << QList<bool>{false, true, true} << "";
        QTest::newRow("sim, authority, call local, to all") << "auth_local" << 0 << -1 << QList<bool>{true, true, true} << "";
        QTest::newRow("sim, authority, to remote B") << "auth_others" << 0 << 2 << QList<bool>{false, false, true} << "";
        QTest::newRow("sim, unreliable, to all") << "unreliable" << 0 << -1 << QList<bool>{false, true, true} << "";
        QTest::newRow("remote, any peer, call local, to all (relayed)") << "any_local" << 1 << -1 << QList<bool>{true, true, true} << "";
        QTest::newRow("remote, any peer, to the sim") << "any_others" << 1 << 0 << QList<bool>{true, false, false} << "";
        QTest::newRow("remote, any peer, to remote B (relayed)") << "any_others" << 1 << 2 << QList<bool>{false, false, true} << "";
        QTest::newRow("remote, any peer, to itself") << "any_others" << 1 << 1 << QList<bool>{false, true, false} << "";
        QTest::newRow("remote, authority, to all: refused") << "auth_others" << 1 << -1 << QList<bool>{false, false, false}
                                                            << "may only be called by the authority";
        // Two separate outcomes: the caller's local copy runs first-hand, while the copy sent to
        // the others is refused. Only the remote's own entry is therefore true.
        QTest::newRow("remote, authority, call local: only itself") << "auth_local" << 1 << -1 << QList<bool>{false, true, false}
                                                                    << "may only be called by the authority";
        QTest::newRow("remote, authority, to B: not relayed") << "auth_others" << 1 << 2 << QList<bool>{false, false, false}
                                                              << "may only be called by the authority";
        // Peer tables: the role holds for the caller's own call too.
        QTest::newRow("table: sim, simulator's, to all") << "t_sim" << 0 << -1 << QList<bool>{true, true, true} << "";
        // Unlike the rpc_config row for auth_local, the role is tested before the local run, so
        // the list is false throughout.
        QTest::newRow("table: remote, simulator's: not even run on itself") << "t_sim" << 1 << -1 << QList<bool>{false, false, false}
                                                                             << "only the authority calls it";
        QTest::newRow("table: sim asks itself") << "t_ask" << 0 << -1 << QList<bool>{true, false, false} << "";
        QTest::newRow("table: remote asks, to all: the sim alone") << "t_ask" << 1 << -1 << QList<bool>{true, false, false} << "";
        // The role overrides the address. Remote A names instance 2, yet the list is {true, false,
        // false}: the simulator runs it and B does not.
        QTest::newRow("table: remote asks, to B: the sim alone") << "t_ask" << 1 << 2 << QList<bool>{true, false, false} << "";
        QTest::newRow("table: remote, any peer's, to all (relayed)") << "t_any" << 1 << -1 << QList<bool>{true, true, true} << "";
    }
    void rpc_modes() {
        QFETCH(QString, method);
        QFETCH(int, caller);
        QFETCH(int, target);
        QFETCH(QList<bool>, runs);
        QFETCH(QString, warning);
        TwoInstances two(2);
        // The nodes go in before any connection is made, so every path exists on each instance
        // when the first frame arrives.
        QList<Fixture> fx{add_fixture(two.sim()), add_fixture(two.remote(0)), add_fixture(two.remote(1))};
        QVERIFY(two.connect_remote(0));
        QVERIFY(two.connect_remote(1));
        // Turns an instance index into a peer id. Index 0 is the simulator with id 1, and indexes
        // 1 and 2 take the ids of remote 0 and remote 1.
        const QList<int> ids{1, two.remote_id(0), two.remote_id(1)};
        // Has to be set before the call. QtTest also fails the row if the message never comes, so
        // this checks the refusal as well as silencing it.
        if (!warning.isEmpty()) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        if (target < 0) fx[caller].probe->rpc(method, {7});
        else fx[caller].probe->rpc_id(ids[target], method, {7});
        // Most rows claim that somebody did not run the handler. That can only be checked once the
        // call has had its chance to arrive, which the marker behind it shows.
        QVERIFY(flush(two, fx, caller));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(fx[i].probe->methods(), runs[i] ? QStringList{method} : QStringList{});
            // first() needs a non-empty list, and instances that should not run the handler have
            // nothing recorded.
            if (!runs[i]) continue;
            // The sender: 0 for a call run where it was made, else the caller's id.
            QCOMPARE(fx[i].probe->calls.first().sender, i == caller ? 0 : ids[caller]);
            QCOMPARE(fx[i].probe->calls.first().args, QVariantList{7});
        }
    }

    void arguments_keep_their_types() {
        TwoInstances two;
        QList<Fixture> fx{add_fixture(two.sim()), add_fixture(two.remote())};
        QVERIFY(two.connect_remote());
        const QVariantMap map{{"n", 3}, {"r", 2.5}, {"list", QVariantList{1, "a"}}};
        // The values are chosen for what an encoding tends to lose: whole reals (1.0 and 4.0),
        // text outside ASCII, a null inside a list, and a point whose y is whole.
        fx[1].probe->rpc_id(1, "typed", {-5, 1.0, true, QString::fromUtf8("é✓"), map, QVariantList{QVariant(), 4.0}, QPointF(1.5, -2), QStringList{"x", "y"}});
        QVERIFY(two.run_until([&] { return !fx[0].probe->calls.isEmpty(); }));
        const QVariantList a = fx[0].probe->calls.first().args;
        QCOMPARE(a[0], QVariant(-5));
        // The type is compared as well as the value, since QVariant treats numbers of different
        // types as equal: 4 and 4.0 would pass a plain comparison.
        QCOMPARE(a[1].typeId(), QMetaType::Double);
        QCOMPARE(a[3].toString(), QString::fromUtf8("é✓"));
        QCOMPARE(a[4].toMap().value("n").typeId(), QMetaType::Int);   // an integer stays an integer
        QCOMPARE(a[4].toMap().value("r").typeId(), QMetaType::Double);
        QCOMPARE(a[4], QVariant(map));
        QCOMPARE(a[5].toList().value(1).typeId(), QMetaType::Double);   // and 4.0 stays a real
        QCOMPARE(a[6].toPointF(), QPointF(1.5, -2));
        QCOMPARE(a[7].toStringList(), QStringList({"x", "y"}));
    }

    void spawns_reach_late_joiners_with_names_and_data() {
        TwoInstances two;
        Fixture sim = add_fixture(two.sim());
        Fixture rem = add_fixture(two.remote());
        // Watching starts before the remote connects, because the copies for a late joiner are
        // made while it joins.
        QSignalSpy spawned(rem.spawner, &MultiplayerSpawner::spawned);
        QVERIFY(sim.spawner->spawn(QVariantMap{{"name", "Target"}, {"label", "first"}}));
        QVERIFY(sim.spawner->spawn(QVariantMap{{"name", "Target"}, {"label", "second"}}));
        // Both spawns ask for "Target", and the second is renamed to stay unique among its
        // siblings. The remote must take the final name, not the one in the data, or later paths
        // would not match.
        QCOMPARE(item_names(sim.world), QStringList({"Target", "Target2"}));
        QVERIFY(two.connect_remote());   // joins after both spawns
        // There is no wait here: the existing spawns must already be in place when connect_remote
        // reports success.
        QCOMPARE(item_names(rem.world), QStringList({"Target", "Target2"}));
        QCOMPARE(rem.world->get<Item>("Target2")->label, QStringLiteral("second"));
        QCOMPARE(spawned.count(), 2);
        // Once connected, a spawn is mirrored as it happens; a remote cannot spawn.
        QVERIFY(sim.spawner->spawn(QVariantMap{{"name", "Late"}}));
        QVERIFY(two.run_until([&] { return item_names(rem.world).contains("Late"); }));
        // Refused on the spot: spawn returns null and nothing appears on the simulator.
        QVERIFY(!rem.spawner->spawn(QVariantMap{{"name", "Rogue"}}));
        QVERIFY(!item_names(sim.world).contains("Rogue"));
    }

    void freeing_on_the_authority_despawns_everywhere() {
        TwoInstances two(2);
        Fixture sim = add_fixture(two.sim());
        QList<Fixture> rem{add_fixture(two.remote(0)), add_fixture(two.remote(1))};
        // Only the first remote joins now. The second stays out until A is freed, to show that the
        // list replayed to a joiner holds live nodes only.
        QVERIFY(two.connect_remote(0));
        auto* a = qobject_cast<Item*>(sim.spawner->spawn(QVariantMap{{"name", "A"}}));
        sim.spawner->spawn(QVariantMap{{"name", "B"}});
        QVERIFY(two.run_until([&] { return item_names(rem[0].world).size() == 2; }));
        QSignalSpy despawned(rem[0].spawner, &MultiplayerSpawner::despawned);
        // Deletion is deferred, so the remote's copy goes away some frames later and the test
        // waits for the list to shrink to B.
        a->queue_free();
        QVERIFY(two.run_until([&] { return item_names(rem[0].world) == QStringList{"B"}; }));
        QCOMPARE(despawned.count(), 1);
        // A remote that joins after the free is never told of A.
        QVERIFY(two.connect_remote(1));
        QCOMPARE(item_names(rem[1].world), QStringList{"B"});
        // A copy the remote freed itself (as a page change does) goes quietly.
        rem[0].world->get<Item>("B")->queue_free();
        // Lets the remote's own deletion finish before the simulator's despawn arrives, so the
        // remote is told to remove a name it no longer has.
        two.run(0.1);
        // Set only now, for the despawn of B. Remote 0 must accept it silently, although a despawn
        // of a name that was never spawned does give a warning.
        QTest::failOnWarning(QRegularExpression("Dropped"));
        qobject_cast<Node*>(sim.world->get_node_or_null("B"))->queue_free();
        QVERIFY(two.run_until([&] { return item_names(rem[1].world).isEmpty(); }));
    }

    void losing_the_server_frees_the_copies() {
        TwoInstances two;
        Fixture sim = add_fixture(two.sim());
        Fixture rem = add_fixture(two.remote());
        QVERIFY(two.connect_remote());
        sim.spawner->spawn(QVariantMap{{"name", "A"}});
        QVERIFY(two.run_until([&] { return item_names(rem.world).size() == 1; }));
        QSignalSpy lost(two.remote().tree()->multiplayer(), &MultiplayerAPI::server_disconnected);
        // Taking the peer away from the simulator closes the server. The remote has to notice the
        // loss and free the copies by itself, since no despawn is sent for them.
        two.sim().tree()->multiplayer()->set_multiplayer_peer(nullptr);
        QVERIFY(two.run_until([&] { return lost.count() == 1 && item_names(rem.world).isEmpty(); }));
    }

    void synchronizer_follows_visibility() {
        TwoInstances two;
        Fixture sim = add_fixture(two.sim());
        Fixture rem = add_fixture(two.remote());
        QVERIFY(two.connect_remote());
        const int id = two.remote_id();
        sim.synced->set_value(5);
        two.run(0.2);
        QCOMPARE(rem.synced->value(), 0);   // hidden: nothing arrives
        // Made visible: the full state goes out at once, before any frame.
        sim.sync->set_visibility_for(id, true);
        // Sends the full state at once instead of at the end of a frame. The loop below runs only
        // the event loop and steps no frame, so without this call the value would not arrive
        // there.
        sim.sync->update_visibility(id);
        QSignalSpy synchronized(rem.sync, &MultiplayerSynchronizer::synchronized);
        // Bounded at 50 rounds, so a state that never comes ends in a failed comparison and not in
        // a hang.
        for (int i = 0; i < 50 && rem.synced->value() != 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCOMPARE(rem.synced->value(), 5);
        QCOMPARE(rem.synced->setter_calls, 2);   // through the setters, both properties
        // Changes follow at the end of each frame, only what changed.
        sim.synced->set_text("hello");
        QVERIFY(two.run_until([&] { return rem.synced->text() == "hello"; }));
        // 2 from the full state plus 1 for text. A count of 4 would mean the unchanged value had
        // been sent again.
        QCOMPARE(rem.synced->setter_calls, 3);
        // One signal for each sync received, not for each property: the full state and then the
        // change.
        QCOMPARE(synchronized.count(), 2);
        // Hidden again: no more updates; shown again: the full state anew.
        sim.sync->set_visibility_for(id, false);
        // Changed while hidden, so the 9 can reach the remote only through the full state sent
        // when it is shown again.
        sim.synced->set_value(9);
        two.run(0.2);
        QCOMPARE(rem.synced->value(), 5);
        sim.sync->set_visibility_for(id, true);
        QVERIFY(two.run_until([&] { return rem.synced->value() == 9; }));
    }

    void bad_frames_from_a_client_are_dropped_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("warning");
        const QString p = QStringLiteral("/root/Probe");
        // A message is an array of version, kind, sender, target, path, method and arguments. This
        // one differs from a valid call only in its leading 2, so the version alone must cause the
        // refusal.
        QCborArray wrong_version{2, 3, 0, 1, p, "any_others", QCborArray{1}};
        QCborArray too_many{1, 3, 0, 1, p, "any_others", QCborArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
        QByteArray good = rpc_frame(p, "any_others", {1});
        // The length is given because the bytes contain a zero, where a plain C string would end:
        // 1 + 1 + 7 = 9.
        QTest::newRow("not CBOR") << QByteArray("\xff\x00garbage", 9) << "not CBOR";
        QTest::newRow("truncated") << good.left(good.size() - 2) << "not CBOR";
        // The added byte is a complete CBOR integer. The message in front of it decodes, and only
        // the check for leftovers can refuse the frame.
        QTest::newRow("trailing bytes") << good + QByteArray("\x01", 1) << "trailing bytes";
        QTest::newRow("not an array") << QCborValue(QCborMap{{"a", 1}}).toCbor() << "not a message array";
        QTest::newRow("other version") << QCborValue(wrong_version).toCbor() << "unsupported version 2";
        QTest::newRow("unknown kind") << QCborValue(QCborArray{1, 42}).toCbor() << "unknown message kind";
        QTest::newRow("too many arguments") << QCborValue(too_many).toCbor() << "too many arguments";
        QTest::newRow("unknown path") << rpc_frame("/root/Nobody", "any_others", {1}) << "no node at /root/Nobody";
        QTest::newRow("relative path") << rpc_frame("Probe", "any_others", {1}) << "not absolute";
        QTest::newRow("path leaving the tree") << rpc_frame("/root/Probe/../..", "any_others", {1}) << "leaves the tree";
        QTest::newRow("path with a dot") << rpc_frame("/root/./Probe", "any_others", {1}) << "leaves the tree";
        QTest::newRow("unknown method") << rpc_frame(p, "nope", {1}) << "nope is not an RPC";
        // deleteLater exists on every QObject and can be invoked by name. Only methods registered
        // through rpc_config or peer_table may be reached, or a client could delete nodes.
        QTest::newRow("invokable but not an RPC") << rpc_frame(p, "deleteLater", {}) << "not an RPC";
        QTest::newRow("mode not allowed") << rpc_frame(p, "auth_others", {1}) << "may only be called by the authority";
        QTest::newRow("wrong argument count") << rpc_frame(p, "any_others", {1, 2}) << "does not take 2 argument";
        // Arguments are not converted to fit: the text "1", the real 1.5 and 1 << 40, too large
        // for a 32-bit int, are each refused for an int parameter.
        QTest::newRow("text for an int") << rpc_frame(p, "any_others", {"1"}) << "does not take 1 argument";
        QTest::newRow("real for an int") << rpc_frame(p, "any_others", {1.5}) << "does not take 1 argument";
        QTest::newRow("int out of range") << rpc_frame(p, "any_others", {qlonglong(1) << 40}) << "does not take 1 argument";
        WireMessage spawn;
        spawn.kind = WireMessage::Spawn;
        spawn.path = "/root/World/Spawner";
        spawn.name = "X";
        QTest::newRow("spawn from a client") << spawn.encode() << "only the authority spawns";
        QTest::newRow("welcome from a client") << WireMessage::control(WireMessage::Welcome, 5).encode() << "only the server sends peer notices";
        // Addressed to a peer id that nobody holds, so the simulator has nowhere to pass it on.
        QTest::newRow("relay to nobody") << rpc_frame(p, "any_others", {1}, 12345) << "no peer 12345 to relay to";
    }
    void bad_frames_from_a_client_are_dropped() {
        QFETCH(QByteArray, frame);
        QFETCH(QString, warning);
        TwoInstances two;
        QList<Fixture> fx{add_fixture(two.sim()), add_fixture(two.remote())};
        QVERIFY(two.connect_remote());
        RawClient raw;
        QVERIFY(raw.open(two));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        // The one expected warning is consumed by ignoreMessage. Any further drop or RPC warning
        // fails the row, including one caused by the good frame that follows.
        QTest::failOnWarning(QRegularExpression("Dropped|RPC"));
        raw.send(frame);
        // A good call after it still runs: the connection stayed up.
        raw.send(rpc_frame("/root/Probe", "marker", {1}, 0));
        // The marker has target 0, so it must run on the simulator and also be relayed to the
        // remote. Frames on one connection keep their order, so the bad frame has been dealt with
        // by then.
        QVERIFY(two.run_until([&] { return fx[0].probe->has_marker(1) && fx[1].probe->has_marker(1); }));
        QVERIFY(!raw.closed);
        QCOMPARE(fx[0].probe->methods(), QStringList());
        QCOMPARE(fx[1].probe->methods(), QStringList());
        QCOMPARE(item_names(fx[0].world), QStringList());
    }

    void text_frames_are_dropped() {
        TwoInstances two(0);
        Fixture sim = add_fixture(two.sim());
        RawClient raw;
        QVERIFY(raw.open(two));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("text frames are not part of the protocol"));
        // Spells out a marker call as JSON text. If text frames were parsed, marker 1 would be
        // recorded, and the check after marker 2 would catch it.
        raw.ws.sendTextMessage("[1,3,0,1,\"/root/Probe\",\"marker\",[1]]");
        raw.send(rpc_frame("/root/Probe", "marker", {2}));
        QVERIFY(two.run_until([&] { return sim.probe->has_marker(2); }));
        QVERIFY(!sim.probe->has_marker(1));
    }

    void bad_frames_from_the_server_are_dropped_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("warning");
        auto spawn = [](const QString& path, const QString& name, const QVariant& data = QVariantMap{}) {
            WireMessage m;
            m.kind = WireMessage::Spawn;
            m.path = path;
            m.name = name;
            m.data = data;
            return m.encode();
        };
        auto sync = [](const QString& path, const QVariantMap& values) {
            WireMessage m;
            m.kind = WireMessage::Sync;
            m.path = path;
            m.values = values;
            return m.encode();
        };
        WireMessage despawn;
        despawn.kind = WireMessage::Despawn;
        despawn.path = "/root/World/Spawner";
        despawn.name = "Ghost";
        QTest::newRow("spawn at no spawner") << spawn("/root/World", "X") << "no spawner at /root/World";
        QTest::newRow("spawn name with a slash") << spawn("/root/World/Spawner", "a/b") << "leaves the spawn parent";
        QTest::newRow("spawn name going up") << spawn("/root/World/Spawner", "..") << "leaves the spawn parent";
        QTest::newRow("spawn the function refuses") << spawn("/root/World/Spawner", "X", QVariantMap{{"refuse", true}}) << "refused X";
        QTest::newRow("despawn of nothing") << despawn.encode() << "refused Ghost";
        QTest::newRow("sync at no synchronizer") << sync("/root/Synced", {{"value", 1}}) << "no synchronizer at /root/Synced";
        // Pairs a valid property with a forbidden one. The frame has to be refused whole: if value
        // were applied first, setter_calls would end at 2 and not 1.
        QTest::newRow("sync of a property not replicated") << sync("/root/Synced/Sync", {{"value", 1}, {"objectName", "x"}}) << "does not replicate objectName";
        QTest::newRow("sync of a wrong type") << sync("/root/Synced/Sync", {{"value", "1"}}) << "wrong value type for value";
        QTest::newRow("rpc without a sender") << rpc_frame("/root/Probe", "any_others", {1}, 0) << "no sender";
        QTest::newRow("second welcome") << WireMessage::control(WireMessage::Welcome, 9).encode() << "a second welcome";
    }
    void bad_frames_from_the_server_are_dropped() {
        QFETCH(QByteArray, frame);
        QFETCH(QString, warning);
        // A stand-in server that says whatever the row says.
        QWebSocketServer fake("fake", QWebSocketServer::NonSecureMode);
        // Port 0 lets the system pick a free port, which is read back through serverPort().
        QVERIFY(fake.listen(QHostAddress::LocalHost, 0));
        QWebSocket* link = nullptr;
        connect(&fake, &QWebSocketServer::newConnection, this, [&] {
            link = fake.nextPendingConnection();
            link->sendBinaryMessage(WireMessage::control(WireMessage::Welcome, 7).encode());
        });
        TwoInstances two(1);
        Fixture rem = add_fixture(two.remote());
        Main* m = two.remote().main();
        QVERIFY(two.reload_services());
        m->Network->connect_to_server("127.0.0.1", fake.serverPort());
        // Id 7 can only come from the Welcome sent through link, so link is set once this holds.
        QVERIFY(two.run_until([&] { return two.remote_id() == 7; }));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        QTest::failOnWarning(QRegularExpression("Dropped|RPC"));
        link->sendBinaryMessage(frame);
        WireMessage good;
        good.kind = WireMessage::Sync;
        good.path = "/root/Synced/Sync";
        good.values = {{"value", 3}};
        link->sendBinaryMessage(good.encode());
        QVERIFY(two.run_until([&] { return rem.synced->value() == 3; }));
        // The good frame carries value alone, so exactly one setter call shows that the bad frame
        // left nothing behind.
        QCOMPARE(rem.synced->setter_calls, 1);
        QCOMPARE(item_names(rem.world), QStringList());
        QCOMPARE(rem.probe->methods(), QStringList());
        QVERIFY(two.remote().tree()->multiplayer()->has_multiplayer_peer());
    }

    void an_oversized_frame_cuts_only_its_sender() {
        TwoInstances two;
        QList<Fixture> fx{add_fixture(two.sim()), add_fixture(two.remote())};
        QVERIFY(two.connect_remote());
        RawClient raw;
        QVERIFY(raw.open(two));
        // One byte above the limit, the smallest frame that must be refused. Unlike a malformed
        // frame, it costs the sender its connection.
        raw.send(QByteArray(int(WireMessage::MAX_FRAME_BYTES) + 1, 'x'));
        QVERIFY(two.run_until([&] { return raw.closed; }));
        fx[1].probe->rpc_id(1, "any_others", {3});
        QVERIFY(two.run_until([&] { return fx[0].probe->methods() == QStringList{"any_others"}; }));
    }

    void a_peer_that_stops_reading_is_cut_off() {
        TwoInstances two(0);
        Fixture sim = add_fixture(two.sim());
        // A WebSocket handshake by hand, then nothing is ever read again.
        QTcpSocket stalled;
        // Qt would otherwise keep draining the socket into its own buffer. Capped at one byte, the
        // system's buffers fill and the simulator's writes start to pile up.
        stalled.setReadBufferSize(1);
        stalled.connectToHost(QHostAddress::LocalHost, quint16(two.server_port()));
        QVERIFY(two.run_until([&] { return stalled.state() == QAbstractSocket::ConnectedState; }));
        stalled.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        MultiplayerAPI* mp = two.sim().tree()->multiplayer();
        QVERIFY(two.run_until([&] { return mp->get_peers().size() == 1; }));
        // The id is read now because the warning names it and the peer is gone from the list once
        // it is cut off.
        const int id = mp->get_peers().first();
        QSignalSpy gone(mp, &MultiplayerAPI::peer_disconnected);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Peer %1 is not reading").arg(id)));
        const QString chunk(qsizetype{512} * 1024, QLatin1Char('z'));
        // Sends until the peer is dropped, at most 200 × 512 KiB, about 100 MiB. The step after
        // each chunk lets the simulator write and notice the backlog.
        for (int i = 0; i < 200 && gone.isEmpty(); ++i) {
            sim.probe->rpc_id(id, "text_others", {chunk});
            two.step();
        }
        QVERIFY(two.run_until([&] { return gone.count() == 1; }));
        QVERIFY(mp->get_peers().isEmpty());
    }
};

// Starts an application object and runs the private slots as tests. A slot ending in _data
// supplies the rows for the one it is named after, and flush, being no slot, is not run as a test.
QTEST_MAIN(TestMultiplayer)
#include "tst_multiplayer.moc"
