// The home page's first frame: from change_scene until the first frame that
// shows the filled rows, over a registry of 200 and of 400 modules (204 and
// 404 cards with the two demo modules and their favourites), the two sizes
// taking turns, each module with a picture of its own (a copy of the demo's
// 480x270 JPEG), decoded anew at every opening. Budget: the
// first frame within 150 ms with 204 cards, and with 404 cards within 1.2x
// the figure for 204 measured in the same run (flat in the number of
// cards). Also printed: the time until every card made has its picture
// (they are decoded off the frame loop and come in later), and the memory
// the shown page holds.
#include "TestInstance.h"
#include "app/AppWindow.h"
#include "app/globals/Modules.h"
#include "app/home/CardPictures.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ScenePaths.h"
#include "app/ui/pages/HomePage.h"
#include "engine/Resources.h"
#include "engine/SceneTree.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

static constexpr int RUNS = 9;
static constexpr double BUDGET_MS = 150.0, FLAT_BUDGET = 1.2;
static const char* TYPES[] = {"photo", "video", "game", "collection"};

struct Figure {
    int cards = 0;   // the cards the rows stand for, made or not
    double first_frame_ms = 0, pictures_ms = 0;
    long held_kb = 0;
};

// Resident memory of this process in kB.
static long resident_kb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The cards the rows stand for, made or not.
static int card_count(HomePage* home) {
    int n = 0;
    for (HomeModuleRow* row : home->findChildren<HomeModuleRow*>()) n += row->modules()->count();
    return n;
}

// Every row that has modules shows its cards in view.
static bool rows_filled(HomePage* home, int expected) {
    if (card_count(home) < expected) return false;
    for (HomeModuleRow* row : home->findChildren<HomeModuleRow*>())
        if (row->modules()->count() > 0 && row->cards().isEmpty()) return false;
    return true;
}

static bool pictures_in(HomePage* home) {
    for (HomeModuleRow* row : home->findChildren<HomeModuleRow*>())
        for (HomeModuleThumbnail* card : row->cards())
            if (!card->_module_data_get("thumbnail").toString().isEmpty() && !card->has_art()) return false;
    return true;
}

static double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// Registers the benchmark's modules from..to-1, each with its own copy of the picture.
static void register_modules(TestInstance& t, int from, int to) {
    Main* main = t.main();
    const QVariantMap demo = main->Modules->modules().value("demo_still_targets");
    const QByteArray jpeg = t.tree()->resources()->read(demo.value("thumbnail").toString());
    QDir().mkpath(t.user_dir() + "/bench_pictures");
    for (int i = from; i < to; ++i) {
        const QString picture = QStringLiteral("bench_pictures/%1.jpg").arg(i);
        QFile f(t.user_dir() + "/" + picture);
        if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
        QVariantMap record = demo;
        record.insert("name", QStringLiteral("Module %1").arg(i, 3, 10, QLatin1Char('0')));
        record.insert("type", QLatin1String(TYPES[i % 4]));
        record.insert("thumbnail", picture);
        main->Modules->register_module(QStringLiteral("bench_%1").arg(i), record);
    }
}

// One opening of the page: until its first frame, then until every picture is in.
static bool open_once(TestInstance& t, AppWindow& window, int expected, double& first_ms, double& pictures_ms, long& held_kb) {
    Main* main = t.main();
    // Each opening decodes its pictures anew, as the first opening of a run does.
    delete CardPictures::of(t.tree());
    const long before = resident_kb();
    QElapsedTimer clock;
    clock.start();
    engine::detach(main->change_scene(ScenePaths::HOME, false));
    HomePage* home = nullptr;
    int frames = 0;
    // Frames until the rows hold their cards, then the frame that draws them.
    while (frames++ < 600) {
        QCoreApplication::processEvents();
        t.tree()->advance(1.0 / 60.0);
        home = qobject_cast<HomePage*>(main->_current_scene.data());
        if (home && rows_filled(home, expected)) break;
    }
    window.grabWindow();
    first_ms = clock.nsecsElapsed() / 1e6;
    if (!home || !rows_filled(home, expected)) {
        std::fprintf(stderr, "the rows did not fill (%d of %d cards)\n", home ? card_count(home) : 0, expected);
        return false;
    }
    while (!pictures_in(home) && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        t.tree()->advance(1.0 / 60.0);
    }
    window.grabWindow();
    pictures_ms = clock.nsecsElapsed() / 1e6;
    held_kb = resident_kb() - before;
    // Leave for another page so that the next opening builds the page anew.
    engine::detach(main->change_scene("app/ui/pages/Calibration", false));
    t.run(0.2);
    return true;
}

// Cards the page makes: one per module in its type row, and another per favourite.
static int expected_cards(TestInstance& t) {
    int expected = int(t.main()->Modules->modules().size());
    for (const QVariantMap& record : std::as_const(t.main()->Modules->modules())) expected += record.value("favorite").toBool() ? 1 : 0;
    return expected;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestInstance t(false, false);
    AppWindow window(t.tree());
    window.resize(1920, 1080);
    window.start(true);
    t.tree()->stop_frame_loop();
    t.run_until([&] { return t.main()->get_current_scene_path().contains("Calibration"); }, 5.0);
    // The two sizes take turns, so both see the same machine.
    register_modules(t, 0, 400);
    QMap<QString, QVariantMap> extra;
    for (int i = 200; i < 400; ++i) extra.insert(QStringLiteral("bench_%1").arg(i), t.main()->Modules->modules().value(QStringLiteral("bench_%1").arg(i)));
    Figure small, large;
    QList<double> first[2], pictures[2];
    for (int run = 0; run < RUNS; ++run)
        for (int size = 0; size < 2; ++size) {
            for (auto it = extra.cbegin(); it != extra.cend(); ++it)
                if (size == 0) t.main()->Modules->remove_module(it.key());
                else t.main()->Modules->register_module(it.key(), QVariantMap(*it));
            Figure& f = size == 0 ? small : large;
            f.cards = expected_cards(t);
            double a = 0, b = 0;
            if (!open_once(t, window, f.cards, a, b, f.held_kb)) return 1;
            first[size].append(a);
            pictures[size].append(b);
        }
    small.first_frame_ms = median(first[0]);
    small.pictures_ms = median(pictures[0]);
    large.first_frame_ms = median(first[1]);
    large.pictures_ms = median(pictures[1]);
    for (const Figure* f : {&small, &large})
        std::printf("home page, %d cards: first frame median %.1f ms (budget %.0f ms, %.2fx); every picture in after %.1f ms; "
                    "memory held by the shown page about %ld kB\n",
                    f->cards, f->first_frame_ms, BUDGET_MS, f->first_frame_ms / BUDGET_MS, f->pictures_ms, f->held_kb);
    const double ratio = large.first_frame_ms / small.first_frame_ms;
    std::printf("home page, %d cards against %d: first frame %.2fx (budget %.1fx, %.2f of it)\n", large.cards, small.cards, ratio,
                FLAT_BUDGET, ratio / FLAT_BUDGET);
    return 0;
}
