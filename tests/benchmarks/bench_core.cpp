// Settings save with 200 keys and loading a roster of 1,000 shooters, each
// against a budget of 10 ms. Prints medians; asserts nothing.
#include "TestInstance.h"
#include "app/globals/Files.h"
#include "app/globals/Settings.h"
#include "app/globals/Shooters.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <algorithm>
#include <cstdio>

static double median_ms(int runs, const std::function<void()>& fn) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestInstance t;
    Main* m = t.main();
    const double budget = 10.0;

    QVariantMap values;
    for (int i = 0; i < 200; ++i) {
        const QString key = QStringLiteral("key%1").arg(i);
        if (i % 4 == 0) values.insert(key, QVariantList{QVariantList{i * 1.5}, QVariantList{i * 2.5}});
        else if (i % 4 == 1) values.insert(key, i * 0.25);
        else if (i % 4 == 2) values.insert(key, i % 3 == 0);
        else values.insert(key, QStringLiteral("value %1").arg(i));
    }
    m->Settings->set_values(values, false, false);
    const double save = median_ms(50, [&] { m->Settings->save(); });
    std::printf("settings save, 200 keys, with the user-file manifest refresh: %.2f ms median (budget %.0f ms, %.0f%% of it)\n", save, budget, 100 * save / budget);
    std::printf("  user data folder: %s\n", qPrintable(t.user_dir()));

    QVariantList roster;
    for (int i = 0; i < 1000; ++i)
        roster.append(QVariantMap{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"name", QStringLiteral("Shooter %1").arg(i)}, {"vitals", i % 4}, {"zoom", 1}, {"pause_on_best", false}, {"quick_shoot", i % 2 == 0}, {"default_arrow_count", 5}, {"scores", QVariantList{}}});
    m->Files->write_json(QLatin1String(Shooters::SHOOTERS_PATH), roster);
    const double load = median_ms(50, [&] { m->Shooters->load_shooters(); });
    std::printf("shooters.json load, 1000 shooters: %.2f ms median (budget %.0f ms, %.0f%% of it)\n", load, budget, 100 * load / budget);
    return m->Shooters->shooters.size() == 1000 ? 0 : 1;
}
