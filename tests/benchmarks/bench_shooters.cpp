// The Shooters page over a roster of 1,000 shooters: opening it until its
// first frame has run, the list of buttons laid out (budget 100 ms). Prints
// the median of five openings; asserts nothing.
#include "TestInstance.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Shooters.h"
#include "app/ui/pages/ShootersPage.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

static void write_roster(const QString& user_dir, int count) {
    QJsonArray roster;
    for (int i = 0; i < count; ++i) {
        // Ids and names in no order, as a roster grows over the years.
        const int k = (i * 7919) % count;
        roster.append(QJsonObject{{"id", QStringLiteral("%1-0000-4000-8000-000000000000").arg(k, 8, 16, QLatin1Char('0'))},
                                  {"name", QStringLiteral("Archer %1").arg(k)},
                                  {"vitals", k % 4},
                                  {"zoom", 1.0},
                                  {"pause_on_best", k % 2 == 0},
                                  {"quick_shoot", k % 3 == 0},
                                  {"default_arrow_count", 5},
                                  {"scores", QJsonArray()}});
    }
    QDir().mkpath(user_dir);
    QFile f(user_dir + "/shooters.json");
    f.open(QIODevice::WriteOnly);
    f.write(QJsonDocument(roster).toJson(QJsonDocument::Compact));
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int COUNT = 1000;
    constexpr double BUDGET_MS = 100.0;
    TestInstance t;
    write_roster(t.user_dir(), COUNT);
    t.run(0.5);
    t.main()->Shooters->shooters.clear();
    t.main()->Shooters->load_shooters();
    std::vector<double> open_ms;
    int listed = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto* page = qobject_cast<ShootersPage*>(t.tree()->instantiate(QLatin1String(ScenePaths::SHOOTERS)));
        page->set_name(QStringLiteral("BenchShooters"));
        t.main()->add_child(page);   // ready: roster sorted, entries made, first selected
        t.frames(1);
        open_ms.push_back(timer.nsecsElapsed() / 1e6);
        listed = page->model()->shooters()->count();
        page->queue_free();
        t.frames(2);
    }
    std::sort(open_ms.begin(), open_ms.end());
    std::printf("shooters page, %d shooters listed: first frame %.1f ms median (budget %.0f ms, %.0f%% of it)\n", listed,
                open_ms[2], BUDGET_MS, 100 * open_ms[2] / BUDGET_MS);
    return listed == COUNT ? 0 : 1;
}
