// A remote's whole join on loopback (the three manifests, the simulator's
// pack, a 200 MB module pack and the user files, their MD5 tests worked out
// while the bytes arrive, the mounts, the rebuilt services and the WebSocket
// connection, until the simulator has the remote's "packs loaded") against
// the slower of curl fetching the same files from the same simulator and
// md5sum hashing the same bytes, both in the same run: the remote does both
// (it hashes what it fetches). Each is timed on the wall clock, best of two
// (a fresh remote each time). Prints the figure against its budget; asserts
// nothing.
#include "TwoInstances.h"
#include "app/globals/Network.h"
#include "app/ui/components/RemoteDownloadList.h"
#include "app/ui/pages/RemoteLobbyPage.h"
#include "engine/PackBuilder.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

static constexpr qint64 PACK_BYTES = 200LL * 1000 * 1000;
static constexpr double BUDGET = 1.15;   // times the slower of curl and md5sum
static constexpr int RUNS = 2;

// "modules/bench.pck" with one incompressible 200 MB file and its definition.
static void install_pack(const QString& user_dir) {
    QTemporaryDir src;
    QDir().mkpath(src.filePath(QStringLiteral("modules/bench")));
    QFile def(src.filePath(QStringLiteral("modules/bench.json")));
    if (def.open(QIODevice::WriteOnly)) def.write(R"({"name":"Bench","type":"photo"})");
    def.close();
    QFile data(src.filePath(QStringLiteral("modules/bench/film.bin")));
    if (!data.open(QIODevice::WriteOnly)) return;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 left = PACK_BYTES; left > 0; left -= block.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        data.write(block.constData(), qMin<qint64>(left, block.size()));
    }
    data.close();
    QDir().mkpath(user_dir + QStringLiteral("/modules"));
    const QString error = PackBuilder::build(src.path(), user_dir + QStringLiteral("/modules/bench.pck"));
    if (!error.isEmpty()) std::printf("pack not built: %s\n", qPrintable(error));
}

static RemoteLobbyPage* lobby_of(TestInstance& t) { return qobject_cast<RemoteLobbyPage*>(t.main()->_current_scene.data()); }

struct Join {
    double seconds = -1;
    double downloaded = -1;
};

// Seconds of one join of remote `i` (-1 when it did not complete), and of
// its part until every download was in and checked.
static Join join(TwoInstances& two, int i) {
    Join out;
    RemoteLobbyPage* page = nullptr;
    if (!two.run_until([&] { return (page = lobby_of(two.remote(i))) && page->is_node_ready(); })) return out;
    page->model()->set_server_ip(QStringLiteral("127.0.0.1"));
    page->model()->set_server_port(two.server_port());
    page->model()->set_http_port(two.http_port());
    Network* sim_net = two.sim_network();
    QElapsedTimer clock;
    clock.start();
    QObject::connect(page->downloads(), &RemoteDownloadList::all_succeeded, page, [&] { out.downloaded = clock.nsecsElapsed() / 1e9; });
    page->_on_connect_pressed();
    const bool ok = two.run_until([&] {
        const int id = two.remote_id(i);
        return id > 1 && sim_net->remote_packs_ready().value(id, false);
    },
                                  600.0);
    if (ok) out.seconds = clock.nsecsElapsed() / 1e9;
    return out;
}

// Seconds curl takes to fetch the URLs one after the other on one
// connection, with the bytes it got.
static double curl(const QStringList& urls, qint64* bytes) {
    QStringList args{QStringLiteral("-s"), QStringLiteral("-w"), QStringLiteral("%{size_download}\\n")};
    for (const QString& u : urls) args << QStringLiteral("-o") << QStringLiteral("/dev/null") << u;
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral("curl"), args);
    // The simulator serves from this thread's event loop.
    while (p.state() != QProcess::NotRunning) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = clock.nsecsElapsed() / 1e9;
    *bytes = 0;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) *bytes += line.toLongLong();
    return p.exitCode() == 0 ? seconds : -1;
}

// Seconds md5sum takes over the files, one after the other.
static double md5sum(const QStringList& files) {
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral("md5sum"), files);
    p.waitForFinished(-1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? seconds : -1;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TwoInstances two(1, install_pack);
    Network* sim_net = two.sim_network();
    if (!two.run_until([&] { return sim_net->announcement_started(); }, 600.0) || !sim_net->module_files().contains(QStringLiteral("bench"))) {
        std::printf("the simulator did not prepare its files\n");
        return 1;
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1/files/").arg(two.http_port());
    QStringList urls;
    for (const char* e : {"mainVersion.json", "moduleVersions.json", "userFiles.json", "VelmoArcherySimulator.pck"})
        urls << base + QStringLiteral("exports/") + QLatin1String(e);
    urls << base + QStringLiteral("modules/bench.pck");
    for (const QVariant& f : sim_net->build_user_files_manifest()) urls << base + f.toMap().value(QStringLiteral("path")).toString();
    // The same bytes on the simulator's side.
    QStringList files;
    for (const QString& u : urls) files << two.sim().user_dir() + QLatin1Char('/') + u.mid(base.size());

    double best_join = 1e9, best_curl = 1e9, best_md5 = 1e9, downloaded = 0;
    qint64 bytes = 0;
    for (int run = 0; run < RUNS; ++run) {
        const double c = curl(urls, &bytes);
        const double h = md5sum(files);
        if (h < 0) {
            std::printf("run %d failed: md5sum over the served files\n", run + 1);
            return 1;
        }
        best_md5 = qMin(best_md5, h);
        const int remote = run == 0 ? 0 : two.add_remote();
        const Join j = join(two, remote);
        if (c < 0 || j.seconds < 0) {
            std::printf("run %d failed: curl %.2f s, join %.2f s\n", run + 1, c, j.seconds);
            return 1;
        }
        best_curl = qMin(best_curl, c);
        if (j.seconds < best_join) {
            best_join = j.seconds;
            downloaded = j.downloaded;
        }
    }
    const double reference = qMax(best_curl, best_md5);
    const double ratio = best_join / reference;
    std::printf("remote join on loopback, %d files, %.1f MB (best of %d, a fresh remote each run)\n", int(urls.size()), bytes / 1e6, RUNS);
    std::printf("  join %.2f s (manifests, downloads and their MD5 tests %.2f s; mounts, services, connection %.2f s); "
                "curl %.2f s and md5sum %.2f s for the same bytes\n",
                best_join, downloaded, best_join - downloaded, best_curl, best_md5);
    std::printf("  %.2fx the slower of the two (%s, %.2f s; budget <= %.2fx) %s\n", ratio, best_curl >= best_md5 ? "curl" : "md5sum",
                reference, BUDGET, ratio <= BUDGET ? "ok" : "OVER BUDGET");
    return 0;
}
