// A misbehaving device against the simulator's WebSocket server, from another
// process (FloodPeer): a thousand idle connections held while a new
// remote joins, then floods of frames of tiny items from one remote while
// another measures its RPC round trip. Prints, for each, the round trip, the
// time to join, and this process's CPU and resident memory (the simulator
// with the measuring remote). The trees run at 60 frames a second as the
// program does. Prints figures against their budgets; asserts nothing.
#include "FloodPeer.h"
#include "TwoInstances.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

class Pinger : public Node {
    Q_OBJECT
public:
    int last_pong = -1;
    Pinger() {
        set_name("Pinger");
        rpc_config("ping", RpcMode::AnyPeer, false);
        rpc_config("pong", RpcMode::Authority, false);
    }
    Q_INVOKABLE void ping(int n) { rpc_id(multiplayer()->get_remote_sender_id(), "pong", {n}); }
    Q_INVOKABLE void pong(int n) { last_pong = n; }
};

static Pinger* add_pinger(TestInstance& t) {
    auto* p = new Pinger;
    t.tree()->root()->add_child(p);
    return p;
}

static double rss_mib() {
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

static double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    double cpu_percent = 0;
    double rss_max = 0;
    double ping_median = 0;
    double ping_p99 = 0;
    double ping_worst = 0;
    int pings = 0;
};

// Runs the trees at 60 frames a second for `seconds`, with one ping from the
// remote in flight at a time.
static Figures hold(TwoInstances& two, Pinger* rem, double seconds) {
    Figures f;
    QList<double> ms;
    int next = 0;
    QElapsedTimer ping;
    bool waiting = false;
    const double cpu0 = cpu_seconds();
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < qint64(seconds * 1000)) {
        QElapsedTimer frame;
        frame.start();
        while (frame.elapsed() < 16) {
            if (rem && !waiting) {
                rem->rpc_id(1, "ping", {next});
                ping.start();
                waiting = true;
            }
            QEventLoop loop;
            QTimer::singleShot(1, &loop, &QEventLoop::quit);
            loop.exec();
            if (rem && waiting && rem->last_pong == next) {
                ms.append(double(ping.nsecsElapsed()) / 1e6);
                waiting = false;
                ++next;
            }
        }
        two.sim().tree()->advance(1.0 / 60.0);
        for (int i = 0; i < two.remote_count(); ++i) two.remote(i).tree()->advance(1.0 / 60.0);
        f.rss_max = std::max(f.rss_max, rss_mib());
    }
    f.cpu_percent = 100.0 * (cpu_seconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
    if (waiting) ms.append(double(ping.nsecsElapsed()) / 1e6);   // never answered in the time
    std::sort(ms.begin(), ms.end());
    f.pings = int(ms.size());
    if (!ms.isEmpty()) {
        f.ping_median = ms[ms.size() / 2];
        f.ping_p99 = ms[int(double(ms.size()) * 0.99)];
        f.ping_worst = ms.last();
    }
    return f;
}

static void print(const char* what, const Figures& f) {
    std::printf("%s: CPU %.0f%% of a core, resident memory up to %.0f MiB", what, f.cpu_percent, f.rss_max);
    if (f.pings > 0)
        std::printf("; remote's round trip median %.2f ms, 99th percentile %.2f ms, worst %.1f ms (%d pings)", f.ping_median, f.ping_p99, f.ping_worst,
                    f.pings);
    std::printf("\n");
}

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The refusals the floods cause are the point, not news.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (msg.startsWith(QLatin1String("Dropped a frame")) || msg.startsWith(QLatin1String("RPC from peer"))) return;
        if (type != QtDebugMsg && type != QtInfoMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    TwoInstances two;
    add_pinger(two.sim());
    Pinger* rem = add_pinger(two.remote());
    if (!two.connect_remote()) {
        std::printf("network flood: the remote did not connect\n");
        return 0;
    }
    hold(two, rem, 1.0);
    print("Quiet, one remote", hold(two, rem, 3.0));
    {
        FloodPeer idle(FloodPeer::IdleConnections, two.server_port(), 1000);
        if (!idle.ready()) std::printf("the idle flood did not start\n");
        print("1000 idle connections held", hold(two, rem, 5.0));
        const int late = two.add_remote();
        QElapsedTimer join;
        join.start();
        const bool joined = two.connect_remote(late, 120.0);
        std::printf("A new remote joining while the 1000 are held: %s in %.2f s (budget: joins, within 10 s: %.0f%% of it)\n",
                    joined ? "joined" : "NOT JOINED", double(join.elapsed()) / 1000.0, double(join.elapsed()) / 100.0);
        print("After the join, flood still held", hold(two, rem, 3.0));
    }
    for (int items : {4'000'000, 60'000}) {
        FloodPeer flood(FloodPeer::TinyItemFrames, two.server_port(), items);
        if (!flood.ready()) std::printf("the item flood did not start\n");
        const Figures f = hold(two, rem, 5.0);
        char what[120];
        std::snprintf(what, sizeof what, "Frames of %d tiny items poured in by one remote", items);
        print(what, f);
        std::printf("  budget: the other remote's median round trip under 16.7 ms (one frame): %.0f%% of it\n", 100.0 * f.ping_median / 16.7);
    }
    print("After the floods", hold(two, rem, 2.0));
    return 0;
}

#include "bench_network_flood.moc"
