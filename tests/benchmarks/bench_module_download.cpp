// A module card downloading and verifying a 1 GB module pack from a loopback
// HTTP server (on a thread of its own), against curl fetching the same file
// from the same server piped through tee into md5sum (the file written and
// hashed as it arrives, as the card does), as processes in the same run. The
// card's run goes from its start to "complete" (received, hashed, renamed,
// mounted). While it runs the program's own 60 Hz frame loop drives the
// tree (the instance already past its start-up pages), and the longest gap
// between two frames is measured. Three runs of
// each, alternating; prints the median and range of both figures against
// their budgets, and the load average; asserts nothing.
#include "PackHttpServer.h"
#include "TestInstance.h"
#include "app/ScenePaths.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/ModuleDownloadFlow.h"
#include "engine/FileHash.h"
#include "engine/PackBuilder.h"
#include "engine/Resources.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

static constexpr qint64 PACK_BYTES = 1LL << 30;
static constexpr int PACK_FILES = 16;   // rcc holds one file at a time in memory
static constexpr int RUNS = 3;
static constexpr double THROUGHPUT_BUDGET = 0.8;   // at least this times curl | tee | md5sum
static constexpr double GAP_BUDGET_MS = 1000.0 / 30.0;   // one frame at 30 fps

// A real module pack (so the card mounts it): random files under "modules/bench".
static bool write_pack(const QString& dir, const QString& path) {
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < PACK_FILES; ++i) {
        QDir().mkpath(dir + "/modules/bench");
        QFile f(QStringLiteral("%1/modules/bench/%2.bin").arg(dir).arg(i));
        if (!f.open(QIODevice::WriteOnly)) return false;
        for (qint64 left = PACK_BYTES / PACK_FILES; left > 0; left -= block.size()) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            if (f.write(block) != block.size()) return false;
        }
    }
    const bool ok = PackBuilder::build(dir, path, {QStringLiteral("modules")}).isEmpty();
    QDir(dir + "/modules").removeRecursively();
    return ok;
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

// What the card does, by the usual tools: curl's body written to a file and
// hashed as it arrives.
static Reference reference(const QString& url, const QString& out, const QString& md5) {
    Reference r;
    QFile::remove(out);
    QByteArray sum;
    const double s = run_process("bash", {"-o", "pipefail", "-c", QStringLiteral("curl -s '%1' | tee '%2' | md5sum").arg(url, out)}, &sum);
    if (s < 0) return r;
    r.seconds = s;
    r.md5_ok = sum.startsWith(md5.toLatin1()) && QFileInfo(out).size() > 0;
    QFile::remove(out);
    return r;
}

struct Ours {
    double seconds = -1;
    double max_gap_ms = 0;
    double max_gap_at = 0;   // seconds into the run
    int long_gaps = 0;
};

static Ours ours(const QString& url, const QString& md5, qint64 size) {
    Ours r;
    TestInstance t;
    SceneTree* tree = t.tree();
    // Past the start-up pages first: their page changes are not the download's frames.
    t.run_until([&] { return t.main()->get_current_scene_path().contains(QLatin1String("Calibration")); }, 10.0);
    t.run(0.5);
    const QVariantMap entry{{"name", "Bench"}, {"fileName", "Bench.pck"}, {"type", "photo"}, {"version", "1"},
                            {"url", url}, {"md5", md5}, {"size", size}};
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
    // Complete means mounted too: a pack that did not mount would have skipped the work measured.
    if (flow->state() == "complete" && tree->resources()->is_mounted(flow->pack_path(".pck"))) r.seconds = seconds;
    return r;
}

struct Spread {
    double median = 0, low = 0, high = 0;
};
static Spread spread(QList<double> v) {
    std::sort(v.begin(), v.end());
    return {v.at(v.size() / 2), v.first(), v.last()};
}

static QByteArray loadavg() {
    QFile f("/proc/loadavg");
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pack = dir.filePath("bench.pck");
    if (!write_pack(dir.path(), pack)) {
        std::printf("could not build the %lld-byte pack\n", PACK_BYTES);
        return 1;
    }
    const QString md5 = FileHash::md5_hex(pack);
    PackHttpServer http;
    PackHttpServer::Route route;
    route.file = pack;
    http.set("/bench.pck", route);
    const QString url = http.url("/bench.pck");

    const QByteArray load_before = loadavg();
    QList<double> ratios, gaps, ref_seconds, our_seconds;
    double worst_gap_at = 0;
    int long_gaps = 0;
    for (int run = 0; run < RUNS; ++run) {
        const Reference ref = reference(url, dir.filePath("curl.out"), md5);
        const Ours o = ours(url, md5, QFileInfo(pack).size());
        if (ref.seconds < 0 || !ref.md5_ok || o.seconds < 0) {
            std::printf("run %d failed: curl | tee | md5sum %.2f s (md5 %s), card %.2f s\n", run + 1, ref.seconds, ref.md5_ok ? "ok" : "wrong", o.seconds);
            return 1;
        }
        std::printf("  run %d: card %.2f s, curl | tee | md5sum %.2f s, %.2fx; longest frame gap %.1f ms at %.2f s of %.2f s\n", run + 1,
                    o.seconds, ref.seconds, ref.seconds / o.seconds, o.max_gap_ms, o.max_gap_at, o.seconds);
        ratios.append(ref.seconds / o.seconds);
        gaps.append(o.max_gap_ms);
        ref_seconds.append(ref.seconds);
        our_seconds.append(o.seconds);
        if (o.max_gap_ms >= spread(gaps).high) worst_gap_at = o.max_gap_at;
        long_gaps += o.long_gaps;
    }
    const double mb = QFileInfo(pack).size() / 1e6;
    const Spread ratio = spread(ratios), gap = spread(gaps), ref_s = spread(ref_seconds), our_s = spread(our_seconds);
    std::printf("module pack download, MD5 check and mount on loopback, %.0f MB (%d runs; load average before %s, after %s)\n", mb, RUNS,
                load_before.constData(), loadavg().constData());
    std::printf("  card median %.2f s = %.0f MB/s (%.2f-%.2f s); curl | tee | md5sum median %.2f s = %.0f MB/s (%.2f-%.2f s)\n", our_s.median,
                mb / our_s.median, our_s.low, our_s.high, ref_s.median, mb / ref_s.median, ref_s.low, ref_s.high);
    std::printf("  %.2fx their throughput, median (%.2f-%.2fx) (budget >= %.1fx) %s\n", ratio.median, ratio.low, ratio.high, THROUGHPUT_BUDGET,
                ratio.median >= THROUGHPUT_BUDGET ? "ok" : "UNDER BUDGET");
    std::printf("  longest frame gap median %.1f ms (%.1f-%.1f ms; the worst %.2f s into its run), %d gaps over %.1f ms in %d runs (budget: none over one frame at 30 fps) %s\n",
                gap.median, gap.low, gap.high, worst_gap_at, long_gaps, GAP_BUDGET_MS, RUNS, gap.high <= GAP_BUDGET_MS ? "ok" : "OVER BUDGET");
    return 0;
}
