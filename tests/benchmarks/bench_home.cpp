// The home page over a registry of 200 modules: from change_scene until the
// first frame that shows the filled rows, against a budget of 300 ms, and the
// memory that the page holds once shown; once with a thumbnail per card (the
// demo's 480x270 JPEG) and once without, to show what the pictures cost.
// Prints; asserts nothing.
#include "TestInstance.h"
#include "app/AppWindow.h"
#include "app/globals/Modules.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ScenePaths.h"
#include "app/ui/pages/HomePage.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

static constexpr int MODULES = 200, RUNS = 5;
static constexpr double BUDGET_MS = 300.0;
static const char* TYPES[] = {"photo", "video", "game", "collection"};

// Resident memory of this process in kB.
static long resident_kb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

static int card_count(HomePage* home) {
    int n = 0;
    for (HomeModuleRow* row : home->findChildren<HomeModuleRow*>()) n += int(row->cards().size());
    return n;
}

static bool measure(TestInstance& t, AppWindow& window, bool thumbs) {
    Main* main = t.main();
    const QVariantMap demo = main->Modules->modules.value("demo_still_targets");
    for (int i = 0; i < MODULES; ++i) {
        QVariantMap record = demo;
        record.insert("name", QStringLiteral("Module %1").arg(i, 3, 10, QLatin1Char('0')));
        record.insert("type", QLatin1String(TYPES[i % 4]));
        if (!thumbs) record.remove("thumbnail");
        main->Modules->register_module(QStringLiteral("bench_%1").arg(i), record);
    }
    // One card per module in its type row, and another per favourite.
    int expected = int(main->Modules->modules.size());
    for (const QVariantMap& record : std::as_const(main->Modules->modules)) expected += record.value("favorite").toBool() ? 1 : 0;
    QList<double> ms;
    long held_kb = 0;
    for (int run = 0; run < RUNS; ++run) {
        const long before = resident_kb();
        QElapsedTimer clock;
        clock.start();
        engine::detach(main->change_scene(ScenePaths::HOME, false));
        HomePage* home = nullptr;
        int frames = 0;
        // Frames until the rows hold every card, then the frame that draws them.
        while (frames++ < 600) {
            QCoreApplication::processEvents();
            t.tree()->advance(1.0 / 60.0);
            home = qobject_cast<HomePage*>(main->_current_scene.data());
            if (home && card_count(home) >= expected) break;
        }
        window.grabWindow();
        ms.append(clock.nsecsElapsed() / 1e6);
        held_kb = resident_kb() - before;
        if (!home || card_count(home) < expected) {
            std::fprintf(stderr, "the rows did not fill (%d of %d cards)\n", home ? card_count(home) : 0, expected);
            return false;
        }
        // Leave for another page so that the next run builds the page anew.
        engine::detach(main->change_scene("app/ui/pages/Calibration", false));
        t.run(0.2);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms.at(ms.size() / 2);
    std::printf("home page, %d modules (%d cards, %s): first frame median %.1f ms (budget %.0f ms, %.2fx), best %.1f ms; "
                "memory held by the shown page about %ld kB\n",
                MODULES, expected, thumbs ? "with thumbnails" : "without thumbnails", median, BUDGET_MS, median / BUDGET_MS,
                ms.first(), held_kb);
    return true;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestInstance t(false, false);
    AppWindow window(t.tree());
    window.resize(1920, 1080);
    window.start(true);
    t.tree()->stop_frame_loop();
    t.run_until([&] { return t.main()->get_current_scene_path().contains("Calibration"); }, 5.0);
    for (bool thumbs : {true, false})
        if (!measure(t, window, thumbs)) return 1;
    return 0;
}
