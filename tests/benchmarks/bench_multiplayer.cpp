// The multiplayer layer on loopback between a simulator and remotes in one
// process: the RPC round trip, the rate of reliable RPCs one remote can push
// with none lost, and the memory held with 8 remotes connected. Prints
// figures against their budgets; asserts nothing.
#include "TwoInstances.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/WebSocketClientPeer.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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

static void round_trip() {
    TwoInstances two;
    Pinger* sim = add_pinger(two.sim());
    Pinger* rem = add_pinger(two.remote());
    (void)sim;
    if (!two.connect_remote()) {
        std::printf("round trip: the remote did not connect\n");
        return;
    }
    QList<double> ms;
    for (int i = 0; i < 2000; ++i) {
        QElapsedTimer t;
        t.start();
        rem->rpc_id(1, "ping", {i});
        while (rem->last_pong != i && t.elapsed() < 1000) QCoreApplication::processEvents();
        if (i >= 100) ms.append(t.nsecsElapsed() / 1e6);   // after warming up
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2], p99 = ms[int(ms.size() * 0.99)];
    std::printf("RPC round trip remote -> simulator -> remote, loopback: median %.3f ms, 99th percentile %.3f ms "
                "(budget: median under 1 ms, %.0f%% of it)\n",
                median, p99, 100 * median);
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
