// The simulator's file server against nginx on loopback, side by side in one
// run: a 2 GB sparse module pack fetched by one, four and sixteen clients at
// once (curl), with the simulator's resident memory growth during its
// transfers and the longest gap of its frame loop while five clients fetch
// the pack; a 126-byte file asked for over and over on keep-alive
// connections (requests per second at 1 and 16 connections) and the time of
// one such request against one on a fresh connection; and the MD5 of the
// pack on a worker thread against md5sum. Each figure is measured RUNS
// times, ours and nginx's in turn, and printed as its median and range
// against its budget; asserts nothing.
#include "ResidentMemory.h"
#include "TestInstance.h"
#include "app/globals/Network.h"
#include "app/globals/network/NetworkHttpServer.h"
#include "engine/FileHash.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

static constexpr qint64 PACK_SIZE = 2LL * 1024 * 1024 * 1024;
static constexpr double THROUGHPUT_BUDGET = 0.8;   // of nginx's
static constexpr double RSS_BUDGET_MB = 64.0;
static constexpr double MD5_BUDGET = 0.9;   // of md5sum's speed
static constexpr double REQUESTS_BUDGET = 0.25;   // of nginx's requests per second
// Beyond the longest gap of the same loop with nobody fetching: one frame.
static constexpr double FRAME_GAP_BUDGET_MS = 1000.0 / 60;
static constexpr int RUNS = 3;
static constexpr int SMALL_FILE_BYTES = 126;
static constexpr double SMALL_FILE_SECONDS = 1.5;   // of requests per figure
static constexpr int LATENCY_REQUESTS = 300;

struct Figure {
    QList<double> runs;
    double median() const {
        QList<double> s = runs;
        std::sort(s.begin(), s.end());
        return s.isEmpty() ? 0 : s[s.size() / 2];
    }
    QByteArray text(const char* unit, int decimals = 0) const {
        const auto [lo, hi] = std::minmax_element(runs.begin(), runs.end());
        return QByteArray::number(median(), 'f', decimals) + ' ' + unit + " [" + QByteArray::number(*lo, 'f', decimals) + "-" +
               QByteArray::number(*hi, 'f', decimals) + "]";
    }
};

static const char* verdict(bool ok) { return ok ? "ok" : "OVER BUDGET"; }

static int free_port() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// MB/s of `clients` curls fetching the URL at once, with the peak growth of
// this process's resident memory and the longest gap between two frames of
// the simulator's loop meanwhile.
struct Transfer {
    double mb_per_s = 0;
    double rss_growth_mb = 0;
    double longest_gap_ms = 0;
    bool ok = true;
};
static Transfer fetch(TestInstance& sim, const QString& url, int clients) {
    Transfer t;
    const double base = resident_mb();
    double peak = base;
    std::vector<std::unique_ptr<QProcess>> curls;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < clients; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                          QStringLiteral("-w"), QStringLiteral("%{size_download}"), url});
        curls.push_back(std::move(p));
    }
    const auto running = [&] { return std::any_of(curls.begin(), curls.end(), [](const auto& p) { return p->state() != QProcess::NotRunning; }); };
    QElapsedTimer frame;
    frame.start();
    qint64 sampled = 0;
    while (running()) {
        sim.frames(1);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        t.longest_gap_ms = qMax(t.longest_gap_ms, frame.nsecsElapsed() / 1e6);
        frame.restart();
        if (clock.elapsed() - sampled >= 20) {
            sampled = clock.elapsed();
            peak = qMax(peak, resident_mb());
        }
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    for (auto& p : curls) t.ok = t.ok && p->readAllStandardOutput().toLongLong() == PACK_SIZE;
    t.mb_per_s = clients * PACK_SIZE / 1e6 / seconds;
    t.rss_growth_mb = peak - base;
    return t;
}

// The longest gap of the same loop for a second with nobody fetching.
static double idle_gap_ms(TestInstance& sim) {
    double longest = 0;
    QElapsedTimer clock, frame;
    clock.start();
    frame.start();
    while (clock.elapsed() < 1000) {
        sim.frames(1);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = qMax(longest, frame.nsecsElapsed() / 1e6);
        frame.restart();
    }
    return longest;
}

// A blocking keep-alive client of one server, as plain as a load generator.
class Client {
public:
    explicit Client(int port) : _port(port) {}
    ~Client() { drop(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    // One GET answered whole; false on any failure.
    bool get(const QByteArray& request) {
        if (_fd < 0 && !open()) return false;
        if (::send(_fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()) return drop();
        qsizetype head_end = -1;
        qint64 length = -1;
        for (;;) {
            if (head_end < 0) {
                head_end = _in.indexOf("\r\n\r\n");
                if (head_end >= 0) {
                    const qsizetype at = _in.toLower().indexOf("content-length:");
                    if (at < 0 || at > head_end) return drop();
                    length = _in.mid(at + 15, _in.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                }
            }
            if (head_end >= 0 && _in.size() >= head_end + 4 + length) {
                const bool close = _in.left(head_end).toLower().contains("connection: close");
                _in.remove(0, head_end + 4 + length);
                if (close) drop();
                return true;
            }
            char buf[16384];
            const ssize_t n = ::recv(_fd, buf, sizeof buf, 0);
            if (n <= 0) return drop();
            _in.append(buf, n);
        }
    }
    bool drop() {
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
        _in.clear();
        return false;
    }

private:
    bool open() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(quint16(_port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int one = 1;
        ::setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return true;
        drop();
        return false;
    }
    int _port;
    int _fd = -1;
    QByteArray _in;
};

static QByteArray get_request(const QString& path) { return "GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

// Requests per second of `connections` keep-alive clients asking at once.
static double requests_per_s(int port, const QString& path, int connections, bool& ok) {
    const QByteArray request = get_request(path);
    std::atomic<qint64> done{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    threads.reserve(size_t(connections));
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < connections; ++i)
        threads.emplace_back([&] {
            Client c(port);
            while (!stop) {
                if (c.get(request)) ++done;
                else failed = true;
            }
        });
    QThread::msleep(qint64(SMALL_FILE_SECONDS * 1000));
    stop = true;
    for (auto& t : threads) t.join();
    ok = ok && !failed;
    return double(done) / (clock.nsecsElapsed() / 1e9);
}

// The median time of one request in ms: on one keep-alive connection, or
// each on a connection of its own.
static double request_ms(int port, const QString& path, bool keep_alive, bool& ok) {
    const QByteArray request = get_request(path);
    QList<double> times;
    Client c(port);
    if (keep_alive) ok = c.get(request) && ok;   // the connection stands before the clock starts
    for (int i = 0; i < LATENCY_REQUESTS; ++i) {
        QElapsedTimer clock;
        clock.start();
        ok = c.get(request) && ok;
        times.append(clock.nsecsElapsed() / 1e6);
        if (!keep_alive) c.drop();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

static QByteArray load_average() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

static bool wait_listening(int port, QProcess& p) {
    for (int i = 0; i < 500 && p.state() == QProcess::Running; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (s.waitForConnected(20)) return true;
        QThread::msleep(10);
    }
    return false;
}

static double thread_cpu() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static double children_cpu() {
    rusage u;
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestInstance sim;
    Network* net = sim.main()->Network;
    if (!sim.run_until([&] { return net->main_prepared() && net->modules_prepared(); }, 60.0)) {
        std::printf("the simulator did not prepare its files\n");
        return 1;
    }
    const QString pack = sim.user_dir() + QStringLiteral("/modules/bench.pck");
    {
        QFile f(pack);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(PACK_SIZE)) return 1;
    }
    const int sim_port = net->config().http_port;

    QTemporaryDir nginx_dir;
    const int nginx_port = free_port();
    QFile conf(nginx_dir.filePath(QStringLiteral("nginx.conf")));
    if (!conf.open(QIODevice::WriteOnly)) return 1;
    const QString d = nginx_dir.path();
    conf.write(QStringLiteral(
                   "daemon off; master_process off; worker_processes 1; user root; pid %1/nginx.pid; error_log %1/error.log;\n"
                   "events { worker_connections 256; }\n"
                   "http { access_log off; sendfile on; tcp_nopush on; keepalive_requests 1000000; client_body_temp_path %1/body; proxy_temp_path %1/proxy;\n"
                   "  fastcgi_temp_path %1/fcgi; uwsgi_temp_path %1/uwsgi; scgi_temp_path %1/scgi;\n"
                   "  server { listen 127.0.0.1:%2; location /files/ { alias %3/; } } }\n")
                   .arg(d)
                   .arg(nginx_port)
                   .arg(sim.user_dir())
                   .toUtf8());
    conf.close();
    QProcess nginx;
    nginx.start(QStringLiteral("/usr/sbin/nginx"), {QStringLiteral("-p"), d, QStringLiteral("-c"), conf.fileName()});
    if (!nginx.waitForStarted() || !wait_listening(nginx_port, nginx)) {
        std::printf("nginx did not start: %s\n", nginx.readAllStandardError().constData());
        return 1;
    }

    std::printf("machine load at the start (/proc/loadavg): %s\n", load_average().constData());
    const QString path = QStringLiteral("/files/modules/bench.pck");
    const auto ours_url = [&](const QString& p) { return QStringLiteral("http://127.0.0.1:%1%2").arg(sim_port).arg(p); };
    const auto ref_url = [&](const QString& p) { return QStringLiteral("http://127.0.0.1:%1%2").arg(nginx_port).arg(p); };
    std::printf("serving a %.1f GB sparse pack on loopback (median [range] of %d runs)\n", PACK_SIZE / 1e9, RUNS);
    bool all_ok = true;
    for (int clients : {1, 4, 16}) {
        Figure ours, ref, ratio, rss;
        for (int i = 0; i < RUNS; ++i) {
            const Transfer o = fetch(sim, ours_url(path), clients);
            const Transfer r = fetch(sim, ref_url(path), clients);
            all_ok = all_ok && o.ok && r.ok;
            ours.runs.append(o.mb_per_s);
            ref.runs.append(r.mb_per_s);
            ratio.runs.append(o.mb_per_s / r.mb_per_s);
            rss.runs.append(o.rss_growth_mb);
        }
        std::printf("  %2d client%s: simulator %s, nginx %s: %s nginx (budget >= %.1fx) %s\n", clients, clients > 1 ? "s" : " ",
                    ours.text("MB/s").constData(), ref.text("MB/s").constData(), ratio.text("x", 2).constData(), THROUGHPUT_BUDGET,
                    verdict(ratio.median() >= THROUGHPUT_BUDGET));
        std::printf("  %2d client%s: simulator resident memory grew %s (budget < %.0f MB) %s\n", clients, clients > 1 ? "s" : " ",
                    rss.text("MB", 1).constData(), RSS_BUDGET_MB, verdict(rss.median() < RSS_BUDGET_MB));
    }
    {
        Figure ours, ref, idle;
        for (int i = 0; i < RUNS; ++i) {
            idle.runs.append(idle_gap_ms(sim));
            ours.runs.append(fetch(sim, ours_url(path), 5).longest_gap_ms);
            ref.runs.append(fetch(sim, ref_url(path), 5).longest_gap_ms);
        }
        std::printf("  longest frame-loop gap while 5 clients fetch the pack: simulator serving %s, nginx serving %s, nobody %s "
                    "(budget <= nginx's + %.1f ms) %s\n",
                    ours.text("ms", 1).constData(), ref.text("ms", 1).constData(), idle.text("ms", 1).constData(), FRAME_GAP_BUDGET_MS,
                    verdict(ours.median() <= ref.median() + FRAME_GAP_BUDGET_MS));
    }
    if (!all_ok) std::printf("  some transfer came back short\n");

    const QString small = QStringLiteral("/files/stats/stats_bench.json");
    {
        QFile f(sim.user_dir() + QStringLiteral("/stats/stats_bench.json"));
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(SMALL_FILE_BYTES, 'x')) != SMALL_FILE_BYTES) return 1;
    }
    std::printf("a %d-byte file on keep-alive connections (median [range] of %d runs)\n", SMALL_FILE_BYTES, RUNS);
    bool small_ok = true;
    for (int connections : {1, 16}) {
        Figure ours, ref, ratio;
        for (int i = 0; i < RUNS; ++i) {
            ours.runs.append(requests_per_s(sim_port, small, connections, small_ok));
            ref.runs.append(requests_per_s(nginx_port, small, connections, small_ok));
            ratio.runs.append(ours.runs.last() / ref.runs.last());
        }
        std::printf("  %2d connection%s: simulator %s, nginx %s: %s nginx (budget >= %.2fx) %s\n", connections, connections > 1 ? "s" : " ",
                    ours.text("requests/s").constData(), ref.text("requests/s").constData(), ratio.text("x", 2).constData(), REQUESTS_BUDGET,
                    verdict(ratio.median() >= REQUESTS_BUDGET));
    }
    {
        Figure ours_kept, ours_fresh, ref_kept, ref_fresh;
        for (int i = 0; i < RUNS; ++i) {
            ours_kept.runs.append(request_ms(sim_port, small, true, small_ok));
            ours_fresh.runs.append(request_ms(sim_port, small, false, small_ok));
            ref_kept.runs.append(request_ms(nginx_port, small, true, small_ok));
            ref_fresh.runs.append(request_ms(nginx_port, small, false, small_ok));
        }
        std::printf("  one request (median of %d): simulator keep-alive %s, fresh connection %s; nginx keep-alive %s, fresh %s "
                    "(budget: keep-alive <= fresh) %s\n",
                    LATENCY_REQUESTS, ours_kept.text("ms", 3).constData(), ours_fresh.text("ms", 3).constData(), ref_kept.text("ms", 3).constData(),
                    ref_fresh.text("ms", 3).constData(), verdict(ours_kept.median() <= ours_fresh.median()));
    }
    if (!small_ok) std::printf("  some request failed\n");
    nginx.terminate();
    nginx.waitForFinished(5000);

    // The MD5 as the module scan takes it, on a worker thread, against md5sum.
    double ours_wall = 1e9, ours_cpu = 1e9, ref_wall = 1e9, ref_cpu = 1e9;
    QString ours_hash, ref_hash;
    for (int i = 0; i < RUNS; ++i) {
        double cpu = 0;
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QThread> worker(QThread::create([&] {
            const double c0 = thread_cpu();
            ours_hash = FileHash::md5_hex(pack);
            cpu = thread_cpu() - c0;
        }));
        worker->start();
        worker->wait();
        ours_wall = qMin(ours_wall, clock.nsecsElapsed() / 1e9);
        ours_cpu = qMin(ours_cpu, cpu);

        const double c0 = children_cpu();
        clock.restart();
        QProcess md5sum;
        md5sum.start(QStringLiteral("md5sum"), {pack});
        md5sum.waitForFinished(-1);
        ref_wall = qMin(ref_wall, clock.nsecsElapsed() / 1e9);
        ref_cpu = qMin(ref_cpu, children_cpu() - c0);
        ref_hash = QString::fromLatin1(md5sum.readAllStandardOutput().split(' ').first());
    }
    const double mb = PACK_SIZE / 1e6;
    std::printf("MD5 of the pack: worker thread %.0f MB/s (%.0f MB/s of CPU), md5sum %.0f MB/s (%.0f MB/s of CPU)\n", mb / ours_wall,
                mb / ours_cpu, mb / ref_wall, mb / ref_cpu);
    const double cpu_ratio = ref_cpu / ours_cpu;
    std::printf("  %.2fx md5sum by CPU time, %.2fx by wall time (budget >= %.1fx, judged by CPU time: the machine is shared) %s%s\n",
                cpu_ratio, ref_wall / ours_wall, MD5_BUDGET, cpu_ratio >= MD5_BUDGET ? "ok" : "OVER BUDGET",
                ours_hash == ref_hash ? "" : " (hashes differ!)");
    QFile::remove(pack);
    std::printf("machine load at the end (/proc/loadavg): %s\n", load_average().constData());
    return 0;
}
