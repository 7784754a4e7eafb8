// The simulator's file server against nginx on loopback, side by side in one
// run: a 2 GB sparse module pack fetched by one client and by four at once
// (curl), with the simulator's resident memory growth during its transfer;
// and the MD5 of the pack on a worker thread against md5sum. Prints each
// figure against its budget; asserts nothing.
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
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

static constexpr qint64 PACK_SIZE = 2LL * 1024 * 1024 * 1024;
static constexpr double THROUGHPUT_BUDGET = 0.8;   // of nginx's
static constexpr double RSS_BUDGET_MB = 64.0;
static constexpr double MD5_BUDGET = 0.9;   // of md5sum's speed
static constexpr int RUNS = 2;              // best of, against the load of a shared machine

static int free_port() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

static double rss_mb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// MB/s of `clients` curls fetching the URL at once, with the peak growth of
// this process's resident memory meanwhile.
struct Transfer {
    double mb_per_s = 0;
    double rss_growth_mb = 0;
    bool ok = true;
};
static Transfer fetch(const QString& url, int clients) {
    Transfer t;
    const double base = rss_mb();
    double peak = base;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = qMax(peak, rss_mb()); });
    sampler.start(20);
    std::vector<std::unique_ptr<QProcess>> curls;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < clients; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                          QStringLiteral("-w"), QStringLiteral("%{size_download}"), url});
        curls.push_back(std::move(p));
    }
    for (auto& p : curls) {
        while (p->state() != QProcess::NotRunning) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        t.ok = t.ok && p->readAllStandardOutput().toLongLong() == PACK_SIZE;
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    t.mb_per_s = clients * PACK_SIZE / 1e6 / seconds;
    t.rss_growth_mb = peak - base;
    return t;
}

static Transfer best_of(const QString& url, int clients) {
    Transfer best;
    for (int i = 0; i < RUNS; ++i) {
        const Transfer t = fetch(url, clients);
        best.ok = best.ok && t.ok;
        best.mb_per_s = qMax(best.mb_per_s, t.mb_per_s);
        best.rss_growth_mb = qMax(best.rss_growth_mb, t.rss_growth_mb);
    }
    return best;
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
    if (!sim.run_until([&] { return net->main_prepared && net->modules_prepared; }, 60.0)) {
        std::printf("the simulator did not prepare its files\n");
        return 1;
    }
    const QString pack = sim.user_dir() + QStringLiteral("/modules/bench.pck");
    {
        QFile f(pack);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(PACK_SIZE)) return 1;
    }
    const int sim_port = net->config.http_port;

    QTemporaryDir nginx_dir;
    const int nginx_port = free_port();
    QFile conf(nginx_dir.filePath(QStringLiteral("nginx.conf")));
    if (!conf.open(QIODevice::WriteOnly)) return 1;
    const QString d = nginx_dir.path();
    conf.write(QStringLiteral(
                   "daemon off; master_process off; worker_processes 1; user root; pid %1/nginx.pid; error_log %1/error.log;\n"
                   "events { worker_connections 64; }\n"
                   "http { access_log off; sendfile on; tcp_nopush on; client_body_temp_path %1/body; proxy_temp_path %1/proxy;\n"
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

    const QString path = QStringLiteral("/files/modules/bench.pck");
    std::printf("serving a %.1f GB sparse pack on loopback (best of %d runs)\n", PACK_SIZE / 1e9, RUNS);
    bool all_ok = true;
    for (int clients : {1, 4}) {
        const Transfer ours = best_of(QStringLiteral("http://127.0.0.1:%1%2").arg(sim_port).arg(path), clients);
        const Transfer ref = best_of(QStringLiteral("http://127.0.0.1:%1%2").arg(nginx_port).arg(path), clients);
        all_ok = all_ok && ours.ok && ref.ok;
        const double ratio = ours.mb_per_s / ref.mb_per_s;
        std::printf("  %d client%s: simulator %.0f MB/s, nginx %.0f MB/s: %.2fx nginx (budget >= %.1fx) %s\n", clients,
                    clients > 1 ? "s at once" : "", ours.mb_per_s, ref.mb_per_s, ratio, THROUGHPUT_BUDGET,
                    ratio >= THROUGHPUT_BUDGET ? "ok" : "OVER BUDGET");
        std::printf("  %d client%s: simulator resident memory grew %.1f MB (budget < %.0f MB) %s\n", clients,
                    clients > 1 ? "s at once" : "", ours.rss_growth_mb, RSS_BUDGET_MB,
                    ours.rss_growth_mb < RSS_BUDGET_MB ? "ok" : "OVER BUDGET");
    }
    if (!all_ok) std::printf("  some transfer came back short\n");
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
    return 0;
}
