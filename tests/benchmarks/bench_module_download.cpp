// A module card downloading and verifying a 1 GB pack from a loopback HTTP
// server (on a thread of its own), against curl fetching the same file from
// the same server and md5sum reading it, as processes in the same run. The
// card's run goes from its start to "complete" (received, hashed, renamed,
// mounted). While it runs the program's own 60 Hz frame loop drives the
// tree, and the longest gap between two frames is measured. Best of two runs
// each. Prints both figures against their budgets; asserts nothing.
#include "PackHttpServer.h"
#include "TestInstance.h"
#include "app/ScenePaths.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/ModuleDownloadFlow.h"
#include "engine/FileHash.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

static constexpr qint64 PACK_BYTES = 1LL << 30;
static constexpr int RUNS = 2;
static constexpr double THROUGHPUT_BUDGET = 0.8;   // at least this times curl + md5sum
static constexpr double FRAME_MS = 1000.0 / 60.0;
static constexpr double GAP_BUDGET_MS = 2 * FRAME_MS;

static bool write_pack(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 left = PACK_BYTES; left > 0; left -= block.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        if (f.write(block) != block.size()) return false;
    }
    return true;
}

static double run_process(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
    if (out) *out = p.readAllStandardOutput();
    return clock.nsecsElapsed() / 1e9;
}

struct Reference {
    double seconds = -1;
    bool md5_ok = false;
};

// curl to a file, then md5sum of that file: what the card does, by the usual tools.
static Reference reference(const QString& url, const QString& out, const QString& md5) {
    Reference r;
    QFile::remove(out);
    const double c = run_process("curl", {"-s", "-o", out, url});
    QByteArray sum;
    const double m = run_process("md5sum", {out}, &sum);
    if (c < 0 || m < 0) return r;
    r.seconds = c + m;
    r.md5_ok = sum.startsWith(md5.toLatin1());
    QFile::remove(out);
    return r;
}

struct Ours {
    double seconds = -1;
    double max_gap_ms = 0;
    double max_gap_at = 0;   // seconds into the run
    int long_gaps = 0;
};

static Ours ours(const QString& url, const QString& md5) {
    Ours r;
    TestInstance t;
    SceneTree* tree = t.tree();
    t.run(0.5);
    const QVariantMap entry{{"name", "Bench"}, {"fileName", "Bench.pck"}, {"type", "photo"}, {"version", "1"},
                            {"url", url}, {"md5", md5}, {"size", PACK_BYTES}};
    auto* card = qobject_cast<HomeModuleThumbnail*>(tree->instantiate(QLatin1String(ScenePaths::HOME_MODULE_THUMBNAIL)));
    card->set_name("Bench");
    card->set_module_data(entry);
    card->set_show_download_flow(true);
    tree->root()->add_child(card);
    ModuleDownloadFlow* flow = card->download();

    QElapsedTimer frame_clock, clock;
    QObject::connect(tree, &SceneTree::process_frame, tree, [&] {
        if (frame_clock.isValid()) {
            const double gap = frame_clock.nsecsElapsed() / 1e6;
            if (gap > r.max_gap_ms) {
                r.max_gap_ms = gap;
                r.max_gap_at = clock.nsecsElapsed() / 1e9;
            }
            r.long_gaps += gap > GAP_BUDGET_MS ? 1 : 0;
        }
        frame_clock.start();
    });
    QEventLoop loop;
    QObject::connect(flow, &ModuleDownloadFlow::state_changed, &loop, [&] {
        if (flow->state() == "complete" || flow->state() == "cancelled") loop.quit();
    });
    tree->start_frame_loop();
    clock.start();
    flow->_start_pck_downloads();
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    tree->stop_frame_loop();
    if (flow->state() == "complete") r.seconds = seconds;
    return r;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pack = dir.filePath("bench.pck");
    if (!write_pack(pack)) {
        std::printf("could not write the %lld-byte pack\n", PACK_BYTES);
        return 1;
    }
    const QString md5 = FileHash::md5_hex(pack);
    PackHttpServer http;
    PackHttpServer::Route route;
    route.file = pack;
    http.set("/bench.pck", route);
    const QString url = http.url("/bench.pck");

    double best_ref = 1e9, best_ours = 1e9, worst_gap = 0, worst_gap_at = 0;
    int long_gaps = 0;
    for (int run = 0; run < RUNS; ++run) {
        const Reference ref = reference(url, dir.filePath("curl.out"), md5);
        const Ours o = ours(url, md5);
        if (ref.seconds < 0 || !ref.md5_ok || o.seconds < 0) {
            std::printf("run %d failed: curl + md5sum %.2f s (md5 %s), card %.2f s\n", run + 1, ref.seconds, ref.md5_ok ? "ok" : "wrong", o.seconds);
            return 1;
        }
        best_ref = qMin(best_ref, ref.seconds);
        best_ours = qMin(best_ours, o.seconds);
        if (o.max_gap_ms > worst_gap) {
            worst_gap = o.max_gap_ms;
            worst_gap_at = o.max_gap_at;
        }
        long_gaps += o.long_gaps;
    }
    const double mb = PACK_BYTES / 1e6;
    const double ref_rate = mb / best_ref, our_rate = mb / best_ours;
    const double ratio = our_rate / ref_rate;
    std::printf("module pack download and MD5 check on loopback, %.0f MB (best of %d)\n", mb, RUNS);
    std::printf("  card %.2f s = %.0f MB/s; curl + md5sum %.2f s = %.0f MB/s\n", best_ours, our_rate, best_ref, ref_rate);
    std::printf("  %.2fx their throughput (budget >= %.1fx) %s\n", ratio, THROUGHPUT_BUDGET, ratio >= THROUGHPUT_BUDGET ? "ok" : "UNDER BUDGET");
    std::printf("  longest frame gap while downloading %.1f ms (%.2f s into its run), %d gaps over %.1f ms in %d runs (budget: none over 2 frames at 60 Hz) %s\n",
                worst_gap, worst_gap_at, long_gaps, GAP_BUDGET_MS, RUNS, worst_gap <= GAP_BUDGET_MS ? "ok" : "OVER BUDGET");
    return 0;
}
