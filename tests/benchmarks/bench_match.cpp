// Saving a match record to month files of 100, 1,000 and 10,000 matches (two
// shooters, ten shots each). Budget: the append, as the statistics writer
// runs it, within 2x writing the record's own bytes to a file with one fsync
// (the reference, measured in pairs with it in the same run; the figure is
// the median of the pairs' ratios), flat over the month sizes; and the whole
// save as the program makes it, the append and the user-file list that it
// refreshes, flat over the month sizes (the ratio of 10,000 to 100). Also
// printed: what the frame loop pays for a save (serialising and handing
// over), the first append of a run (a full parse of the month), and the
// user-file list refresh with a cold hash cache, which runs on a worker.
// Prints figures against the budget; asserts nothing.
#include "TestInstance.h"
#include "app/controllers/match/MatchStats.h"
#include "app/controllers/match/ShotRecord.h"
#include "app/globals/Files.h"
#include "app/globals/Network.h"
#include "app/globals/stats/StatsMonthFile.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

static QVariantMap sample_match(int n, qint64 started_at) {
    MatchStats m;
    m.match_id = QStringLiteral("%1-%2").arg(started_at).arg(n);
    m.started_at = started_at;
    m.ended_at = started_at + 600.25;
    m.module = {{"name", "Meadow"}, {"type", "video"}, {"fileName", "demo_moving_targets.pck"}};
    m.arrows_per_round = 5;
    m.completed = true;
    for (int s = 0; s < 2; ++s) {
        QVariantList shots;
        for (int i = 0; i < 10; ++i) {
            ShotRecord r = ShotRecord::from_report((i * 7 + s) % 13, 12, 1.0 + i * 0.37, QPointF(400 + i * 31.5, 300 + s * 17.25));
            r.scene_path = QStringLiteral("res://modules/demo_moving_targets/scenes/scene_%1.json").arg(i);
            r.module_id = "demo_moving_targets.pck";
            r.module_type = "video";
            shots.append(r.to_map());
        }
        m.shooters.append(QVariantMap{{"id", QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950%1").arg(s)},
                                      {"name", QStringLiteral("Shooter %1").arg(s + 1)},
                                      {"scores", shots}});
    }
    return m.to_map();
}

// Reaches into the network service to start each measurement from a cold cache.
struct BenchMatch {
    static void forget_file_hashes(Network* network) { network->_user_file_hashes = std::make_shared<FileHashCache>(); }
};

static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The reference: the record's bytes appended to a file, one fsync.
static double write_and_fsync_ms(const QString& path, const QByteArray& bytes) {
    QElapsedTimer t;
    t.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0) std::printf("reference write failed\n");
    ::close(fd);
    return t.nsecsElapsed() / 1e6;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestInstance instance;
    Files* files = instance.main()->Files;
    Network* network = instance.main()->Network;
    const qint64 start = 1717243200;   // 2024-06-01 12:00 UTC
    const QVariantMap record = sample_match(10000, start);
    const QByteArray record_bytes = QJsonDocument(QJsonObject::fromVariantMap(record)).toJson(QJsonDocument::Compact);
    const QString path = files->user_path(MatchStats::file_path(start));
    const QString reference = files->user_path(QStringLiteral("reference.bin"));
    files->make_directory(QStringLiteral("stats"));
    const double budget_ratio = 2.0;
    const int appends = 60;

    std::printf("record: %lld bytes; budget: append within %.1fx write+fsync of the record\n", qlonglong(record_bytes.size()), budget_ratio);
    double worst_ratio = 0.0;
    std::vector<double> whole_save_ms;
    for (int n : {100, 1000, 10000}) {
        QVariantList month;
        for (int i = 0; i < n; ++i) month.append(sample_match(i, start + qint64(i) * 60));
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(QJsonDocument::fromVariant(month).toJson(QJsonDocument::Compact));
        }
        QFile::remove(reference);
        const double size_mb = QFileInfo(path).size() / 1e6;
        StatsMonthFile::Appender appender;
        QElapsedTimer t;
        t.start();
        appender.append(path, record_bytes, QStringLiteral("bench"));
        const double first_ms = t.nsecsElapsed() / 1e6;
        // Side by side, in pairs: the disk's own pace drifts, a pair's ratio much less.
        std::vector<double> mine, ref, ratios;
        for (int i = 0; i < appends; ++i) {
            ref.push_back(write_and_fsync_ms(reference, record_bytes));
            t.restart();
            if (!appender.append(path, record_bytes, QStringLiteral("bench")).ok) std::printf("append failed\n");
            mine.push_back(t.nsecsElapsed() / 1e6);
            ratios.push_back(mine.back() / ref.back());
        }
        const double ratio = median(ratios);
        worst_ratio = std::max(worst_ratio, ratio);
        std::printf("  %5d matches (%5.1f MB): append %.3f ms, write+fsync %.3f ms (medians); median ratio of the pairs %.2fx (budget %.1fx, %.0f%% of it); "
                    "first append of a run (full parse) %.1f ms\n",
                    n, size_mb, median(mine), median(ref), ratio, budget_ratio, 100 * ratio / budget_ratio, first_ms);
        // The whole save: on disk, then the user-file list rewritten. The
        // first save of the month in this writer reads it whole, as above.
        auto save = [&] {
            QElapsedTimer w;
            w.start();
            files->append_stats(MatchStats::file_path(start), record, {});
            files->finish_stats_writes();
            QCoreApplication::sendPostedEvents();
            if (network) network->finish_user_files_manifest();
            return w.nsecsElapsed() / 1e6;
        };
        save();
        std::vector<double> whole(20);
        for (double& ms : whole) ms = save();
        whole_save_ms.push_back(median(whole));
        std::printf("  %5d matches: whole save with the user-file list %.3f ms median\n", n, whole_save_ms.back());
    }
    std::printf("whole match save with the user-file list: %.3f ms at 100 matches, %.3f ms at 10,000: %.2fx (flat: about 1x)\n",
                whole_save_ms.front(), whole_save_ms.back(), whole_save_ms.back() / whole_save_ms.front());
    std::printf("save a match record, worst over 100..10,000 matches: %.2fx write+fsync (budget %.1fx, %.0f%% of it)\n", worst_ratio,
                budget_ratio, 100 * worst_ratio / budget_ratio);

    // What the frame loop pays: the record serialised and handed to the writer.
    std::vector<double> handover;
    for (int i = 0; i < appends; ++i) {
        QElapsedTimer t;
        t.start();
        files->append_stats(MatchStats::file_path(start), record, {});
        handover.push_back(t.nsecsElapsed() / 1e6);
        files->finish_stats_writes();
        QCoreApplication::sendPostedEvents();
        if (network) network->finish_user_files_manifest();
    }
    std::printf("  on the frame loop per save: %.3f ms median, %.3f ms worst (the append and the list refresh run on workers)\n",
                median(handover), *std::max_element(handover.begin(), handover.end()));

    // The user-file list refresh after a save, with nothing cached: an MD5 of
    // the 10,000-match month and the other user files, on the worker.
    if (network) {
        std::vector<double> cold;
        for (int i = 0; i < 5; ++i) {
            BenchMatch::forget_file_hashes(network);
            QElapsedTimer t;
            t.start();
            network->build_user_files_manifest();
            cold.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("  user-file list refresh, cold hash cache (%.1f MB month): %.1f ms median, off the frame loop\n",
                    QFileInfo(path).size() / 1e6, median(cold));
    }
    return 0;
}
