// The statistics page over a year of generated matches (some days averaging
// below zero), and its date picker open in range mode.
#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/ui/components/DatePicker.h"
#include "app/ui/pages/StatsPage.h"
#include "engine/SceneTree.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

class StatsShots : public QObject {
    Q_OBJECT

    static constexpr qint64 NOW = 1767150000;   // 2025-12-31, mid-morning UTC

    static void write_year(const QString& user_dir) {
        QDir().mkpath(user_dir + "/stats");
        QRandomGenerator rng(7);
        QHash<QString, QJsonArray> months;
        const QStringList names{"Robin Hood", "Maid Marian", "Little John"};
        for (int day = 0; day < 365; ++day) {
            const QDateTime date = QDateTime::fromSecsSinceEpoch(NOW, Qt::UTC).addDays(-day);
            for (int k = 0, n = int(rng.bounded(3)); k < n; ++k) {
                QJsonArray shooters;
                for (int s = 0; s < 1 + int(rng.bounded(3)); ++s) {
                    QJsonArray shots;
                    for (int i = 0; i < 5; ++i) {
                        const bool none = rng.bounded(100) < (day % 40 < 4 ? 90 : 12);
                        const int scores[] = {0, 5, 10, 12};
                        QJsonObject shot;
                        shot["score"] = none ? -3 : scores[rng.bounded(4)];
                        shot["highest_possible"] = none ? 0 : 12;
                        shot["shot_time"] = 1.0 + rng.bounded(40) / 10.0;
                        shot["redo_used"] = rng.bounded(10) == 0;
                        shots.append(shot);
                    }
                    QJsonObject entry;
                    entry["shooter_name"] = names[s];
                    entry["shots"] = shots;
                    shooters.append(entry);
                }
                QJsonObject match;
                match["completed"] = true;
                match["started_at"] = date.toSecsSinceEpoch() - qint64{3600} * k;
                match["module_name"] = k % 2 ? "Still Targets (Demo)" : "Moving Targets (Demo)";
                match["module_type"] = k % 2 ? "photo" : "video";
                match["shooters"] = shooters;
                months[date.toString("yyyy-MM")].append(match);
            }
        }
        for (auto it = months.cbegin(); it != months.cend(); ++it) {
            QFile f(user_dir + "/stats/stats_" + it.key() + ".json");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QJsonDocument(it.value()).toJson(QJsonDocument::Compact));
        }
    }

private slots:
    void statistics() {
        TestInstance t;
        write_year(t.user_dir());
        t.tree()->set_unix_time_source([] { return double(NOW); });
        ScreenshotWindow shots(t);
        t.run(4.0);
        auto task = t.main()->change_scene(QLatin1String(ScenePaths::STATISTICS), false);
        QVERIFY(t.run_until([&] { return task.is_done(); }));
        StatsPage* page = qobject_cast<StatsPage*>(t.main()->_current_scene.data());
        QVERIFY(page);
        // The whole year as the range.
        page->model()->apply_filter_state({{"date_range", QVariantMap{{"start_date", DatePicker::make_date(2025, 1, 1)},
                                                                  {"end_date", DatePicker::make_date(2025, 12, 31)},
                                                                  {"is_complete", true}}}});
        t.run(0.5);
        shots.grab(QStringLiteral("stats_year"));
        // A month with days below zero.
        page->model()->apply_filter_state({{"date_range", QVariantMap{{"start_date", DatePicker::make_date(2025, 10, 25)},
                                                                  {"end_date", DatePicker::make_date(2025, 11, 30)},
                                                                  {"is_complete", true}}}});
        t.run(0.5);
        shots.grab(QStringLiteral("stats_negative_days"));
        auto* picker = page->required<DatePicker>(QLatin1String(StatsPage::PICKER_PATH));
        QVERIFY(picker);
        picker->_on_day_cell_up(10);   // a new range begins: the start is chosen
        picker->open_popup();
        t.run(0.5);
        shots.grab(QStringLiteral("stats_date_picker_range"));
    }
};

QTEST_MAIN(StatsShots)
#include "shots_stats.moc"
