// Cost of appending one match record to a month's statistics file that
// already holds 2,000 matches (two shooters, ten shots each): reading the
// array, the corrupt-file check and the atomic write of the whole file.
// Prints figures against the budget; asserts nothing.
#include "TestInstance.h"
#include "app/controllers/match/MatchStats.h"
#include "app/controllers/match/ShotRecord.h"
#include "app/globals/Files.h"
#include "app/globals/Network.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <cstdio>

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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestInstance instance;
    Files* files = instance.main()->Files;
    const qint64 start = 1717243200;   // 2024-06-01 12:00 UTC
    QVariantList month;
    for (int i = 0; i < 2000; ++i) month.append(sample_match(i, start + qint64(i) * 60));
    const QByteArray text = QJsonDocument::fromVariant(month).toJson(QJsonDocument::Compact);
    const QString path = files->user_path(MatchStats::file_path(start));
    const QVariantMap record = sample_match(2000, start);

    const double budget_ms = 50.0;
    double best = 1e9;
    for (int round = 0; round < 6; ++round) {
        files->make_directory(QStringLiteral("stats"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        QElapsedTimer t;
        t.start();
        MatchStats::append(files, record, start);
        best = qMin(best, t.nsecsElapsed() / 1e6);
    }
    // The refresh of the user-file list that every write on the simulator
    // makes (an MD5 of each user file) is part of the figure; shown apart.
    double manifest = 1e9;
    for (int round = 0; round < 6; ++round) {
        QElapsedTimer t;
        t.start();
        if (instance.main()->Network) instance.main()->Network->update_user_files_manifest();
        manifest = qMin(manifest, t.nsecsElapsed() / 1e6);
    }
    std::printf("append a match record to a month file of 2,000 matches (%.1f MB): %.1f ms (budget %.0f ms, %.0f%% of it)\n"
                "  of which the user-file list refresh: %.1f ms\n",
                QFileInfo(path).size() / 1e6, best, budget_ms, 100 * best / budget_ms, manifest);
    return 0;
}
