// The statistics page over a year of 2,000 matches a month (24,000 records):
// opening it until the first figures are shown (budget 300 ms) and one filter
// change recomputed (budget 50 ms), the months having been parsed by the
// worker that the start sets going; also printed: parsing all twelve again,
// as after a change to each. Prints medians; asserts nothing.
#include "TestInstance.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Files.h"
#include "app/statistics/StatsRecords.h"
#include "app/ui/pages/StatsPage.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>

static void write_year(const QString& user_dir) {
    QDir().mkpath(user_dir + "/stats");
    const QStringList shooters{"Ann", "Bob", "Cy", "Dee"};
    const QStringList modules{"Deer Walk", "Boar Run", "Still Faces", "Meadow"};
    for (int month = 1; month <= 12; ++month) {
        QJsonArray records;
        for (int i = 0; i < 2000; ++i) {
            const qint64 started = QDateTime(QDate(2025, month, 1 + i % 28), QTime(10, 0), Qt::UTC).toSecsSinceEpoch() + i;
            QJsonArray entries;
            for (int s = 0; s < 2; ++s) {
                QJsonArray shots;
                for (int k = 0; k < 5; ++k) {
                    QJsonObject shot;
                    shot["score"] = (i + k) % 4 == 0 ? -3 : (i * 7 + k) % 13;
                    shot["highest_possible"] = 12;
                    shot["shot_time"] = 1.5 + k * 0.1;
                    shot["scene_path"] = "res://modules/demo/scenes/s1.json";
                    shot["module_id"] = "demo";
                    shot["module_type"] = "video";
                    shot["coordinates"] = QJsonArray{400, 300};
                    shot["redo_used"] = k == 3;
                    shot["edit_used"] = false;
                    shots.append(shot);
                }
                QJsonObject entry;
                entry["shooter_id"] = "id";
                entry["shooter_name"] = shooters[(i + s) % 4];
                entry["shots"] = shots;
                entries.append(entry);
            }
            QJsonObject record;
            record["match_id"] = QString::number(i);
            record["started_at"] = started;
            record["ended_at"] = double(started) + 600.5;
            record["module_name"] = modules[i % 4];
            record["module_type"] = i % 3 ? "video" : "photo";
            record["completed"] = i % 10 != 0;
            record["shooters"] = entries;
            records.append(record);
        }
        QFile f(user_dir + QStringLiteral("/stats/stats_2025-%1.json").arg(month, 2, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(records).toJson(QJsonDocument::Compact));
    }
}

static StatsPage* live_page(TestInstance& t) {
    for (QQuickItem* c : t.main()->childItems())
        if (auto* p = qobject_cast<StatsPage*>(c); p && !p->is_queued_for_deletion()) return p;
    return nullptr;
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The year is there before the program starts, as on a range: the start
    // has the months parsed on a worker meanwhile.
    TestInstance t(false, false);
    write_year(t.user_dir());
    t.start();
    t.run(0.5);
    QThreadPool::globalInstance()->waitForDone();
    std::vector<double> open_ms, change_ms, read_ms;
    // Every month changed since (as by a save in each): all parsed again.
    for (int run = 0; run < 5; ++run) {
        for (const QString& f : QDir(t.user_dir() + "/stats").entryList({"stats_*.json"})) {
            QFile month(t.user_dir() + "/stats/" + f);
            month.open(QIODevice::ReadWrite);
            month.setFileTime(QDateTime::currentDateTime().addSecs(run + 1), QFileDevice::FileModificationTime);
        }
        QElapsedTimer timer;
        timer.start();
        const auto records = StatsRecords::read_records(t.main()->Files);
        read_ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto* page = qobject_cast<StatsPage*>(t.tree()->instantiate(QLatin1String(ScenePaths::STATISTICS)));
        page->set_name(QStringLiteral("BenchStats"));
        t.main()->add_child(page);   // ready: records read, options and figures computed
        open_ms.push_back(timer.nsecsElapsed() / 1e6);
        // A whole year as the range, then one filter change.
        page->model()->apply_filter_state({{"date_range", QVariantMap{{"start_date", QVariantMap{{"year", 2025}, {"month", 1}, {"day", 1}}},
                                                                  {"end_date", QVariantMap{{"year", 2025}, {"month", 12}, {"day", 31}}},
                                                                  {"is_complete", true}}}});
        timer.restart();
        page->model()->apply_filter_state({{"shooter", "Ann"}, {"exclude_edits", true}});
        change_ms.push_back(timer.nsecsElapsed() / 1e6);
        if (run == 0) std::printf("records: %lld, matches counted for Ann: %s\n", qlonglong(page->model()->records().size()),
                                  qPrintable(page->model()->match_count_text()));
        page->queue_free();
        t.frames(2);
    }
    std::sort(open_ms.begin(), open_ms.end());
    std::sort(read_ms.begin(), read_ms.end());
    std::printf("  reading and parsing the 12 month files when every one changed: %.1f ms median (not budgeted; at start a worker does it)\n", read_ms[2]);
    std::sort(change_ms.begin(), change_ms.end());
    std::printf("statistics page, 24,000 records: first figures %.1f ms median (budget 300 ms, %.0f%% of it)\n", open_ms[2],
                100 * open_ms[2] / 300);
    std::printf("statistics page, one filter change: %.1f ms median (budget 50 ms, %.0f%% of it)\n", change_ms[2],
                100 * change_ms[2] / 50);
    return live_page(t) ? 1 : 0;
}
