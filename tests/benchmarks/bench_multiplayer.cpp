// The multiplayer layer on loopback between a simulator and remotes in one
// process: the RPC round trip against a bare Qt WebSocket echo measured in
// the same run, the rate of reliable RPCs one remote can push with none
// lost, and the memory held with 8 remotes connected. Prints figures against
// their budgets; asserts nothing.
#include "TwoInstances.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/WebSocketClientPeer.h"
#include "engine/multiplayer/WireMessage.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

class Pinger : public Node {
    Q_OBJECT
public:
    int last_pong = -1;
    int counted = 0;
    bool in_order = true;
    Pinger() {
        set_name("Pinger");
        rpc_config("ping", RpcMode::AnyPeer, false);
        rpc_config("pong", RpcMode::Authority, false);
        rpc_config("count", RpcMode::AnyPeer, false);
    }
    Q_INVOKABLE void ping(int n) { rpc_id(multiplayer()->get_remote_sender_id(), "pong", {n}); }
    Q_INVOKABLE void pong(int n) { last_pong = n; }
    Q_INVOKABLE void count(int n) {
        in_order = in_order && n == counted;
        ++counted;
    }
};

static double rss_mib() {
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

static Pinger* add_pinger(TestInstance& t) {
    auto* p = new Pinger;
    t.tree()->root()->add_child(p);
    return p;
}

static double median_of(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

static double p99_of(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[int(double(ms.size()) * 0.99)];
}

static constexpr int TRIPS = 4000;
static constexpr int WARM_UP = 200;

// The reference: one frame of the size of a ping RPC to a Qt WebSocket
// server that sends it straight back, both sockets tuned as the peers tune theirs.
static QList<double> echo_trips(int frame_bytes) {
    QWebSocketServer server(QStringLiteral("echo"), QWebSocketServer::NonSecureMode);
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QWebSocketServer::newConnection, [&server] {
        QWebSocket* s = server.nextPendingConnection();
        if (auto* tcp = s->findChild<QTcpSocket*>()) tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(s, &QWebSocket::binaryMessageReceived, s, [s](const QByteArray& f) { s->sendBinaryMessage(f); });
    });
    QWebSocket client;
    int echoed = 0;
    QObject::connect(&client, &QWebSocket::binaryMessageReceived, [&echoed](const QByteArray&) { ++echoed; });
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())));
    QElapsedTimer wait;
    wait.start();
    while (client.state() != QAbstractSocket::ConnectedState && wait.elapsed() < 5000) QCoreApplication::processEvents();
    if (auto* tcp = client.findChild<QTcpSocket*>()) tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray frame(frame_bytes, 'p');
    QList<double> ms;
    for (int i = 0; i < TRIPS; ++i) {
        QElapsedTimer t;
        t.start();
        client.sendBinaryMessage(frame);
        while (echoed <= i && t.elapsed() < 1000) QCoreApplication::processEvents();
        if (i >= WARM_UP) ms.append(double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

static QList<double> rpc_trips(Pinger* rem) {
    QList<double> ms;
    for (int i = 0; i < TRIPS; ++i) {
        QElapsedTimer t;
        t.start();
        rem->rpc_id(1, "ping", {i});
        while (rem->last_pong != i && t.elapsed() < 1000) QCoreApplication::processEvents();
        if (i >= WARM_UP) ms.append(double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

static void round_trip() {
    TwoInstances two;
    add_pinger(two.sim());
    Pinger* rem = add_pinger(two.remote());
    if (!two.connect_remote()) {
        std::printf("round trip: the remote did not connect\n");
        return;
    }
    const int frame_bytes = int(WireMessage::rpc(2, 1, "/root/Pinger", "ping", {1000}).encode().size());
    // Alternated in rounds, so a change in the machine's load falls on both alike.
    QList<double> echo, rpc;
    for (int round = 0; round < 3; ++round) {
        echo += echo_trips(frame_bytes);
        rpc += rpc_trips(rem);
    }
    const double e = median_of(echo), r = median_of(rpc);
    std::printf("Bare Qt WebSocket echo, loopback, %d-byte frame: median %.3f ms, 99th percentile %.3f ms (reference)\n", frame_bytes, e,
                p99_of(echo));
    std::printf("RPC round trip remote -> simulator -> remote, loopback: median %.3f ms, 99th percentile %.3f ms; "
                "%.2fx the echo, the layer's own cost %.2fx (budget: at most 1.5x the echo, %.0f%% of it)\n",
                r, p99_of(rpc), r / e, (r - e) / e, 100.0 * (r / e) / 1.5);
}

static void push_rate() {
    TwoInstances two;
    Pinger* sim = add_pinger(two.sim());
    Pinger* rem = add_pinger(two.remote());
    if (!two.connect_remote()) {
        std::printf("push rate: the remote did not connect\n");
        return;
    }
    const int total = 100000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < total; ++i) {
        rem->rpc_id(1, "count", {i});
        if (i % 256 == 255) QCoreApplication::processEvents();
    }
    while (sim->counted < total && t.elapsed() < 60000) QCoreApplication::processEvents();
    const double seconds = t.nsecsElapsed() / 1e9;
    const double rate = sim->counted / seconds;
    std::printf("Reliable RPCs pushed by one remote: %d of %d arrived, %s, %.0f a second "
                "(budget: 10000 a second with none lost, %.1fx of it)\n",
                sim->counted, total, sim->in_order ? "in order" : "OUT OF ORDER", rate, rate / 10000.0);
}

static void memory_with_eight_remotes() {
    TwoInstances two(0);
    two.run(0.5);
    const double before = rss_mib();
    for (int i = 0; i < 8; ++i) two.add_remote();
    int connected = 0;
    for (int i = 0; i < 8; ++i) connected += two.connect_remote(i) ? 1 : 0;
    two.run(0.5);
    const double with_remotes = rss_mib();
    // The connections alone: eight bare clients more, without instances behind them.
    QList<WebSocketClientPeer*> bare;
    for (int i = 0; i < 8; ++i) {
        auto* c = new WebSocketClientPeer;
        c->connect_to(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(two.server_port())));
        bare.append(c);
    }
    two.run_until([&] { return std::all_of(bare.begin(), bare.end(), [](WebSocketClientPeer* c) { return c->is_connected(); }); });
    two.run(0.5);
    const double with_bare = rss_mib();
    qDeleteAll(bare);
    std::printf("Memory with 8 remotes connected (%d connected): +%.1f MiB for the 8 remote instances in this process "
                "(%.1f MiB each, their own trees included); 8 more bare connections: +%.2f MiB\n",
                connected, with_remotes - before, (with_remotes - before) / 8, with_bare - with_remotes);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type != QtDebugMsg && type != QtInfoMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    round_trip();
    push_rate();
    memory_with_eight_remotes();
    return 0;
}

#include "bench_multiplayer.moc"
