// Start-up and page-change smoothness of the simulator in a real window on
// the real frame loop. Start-up counts from the process's own start (the
// kernel's start time of this process), not from main(); the page changes go
// through the program's pages one after the other, each with its fade.
// Prints figures against their budgets; asserts nothing.
#include "app/AppInstance.h"
#include "app/AppWindow.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Globals.h"
#include "engine/SceneTree.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

// Milliseconds since this process started: its start time in clock ticks
// after boot (field 22 of /proc/self/stat) against the boot clock now.
static double ms_since_process_start() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name (which may hold spaces) start at field 3.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20) return -1;
    const double start_ms = fields[22 - 3].toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - start_ms;
}

struct PageChange {
    const char* page;
    double longest_ms = 0;
    int frames = 0;
};

int main(int argc, char** argv) {
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    QTemporaryDir data;
    AppOptions o;
    o.arguments = QStringList{QStringLiteral("VelmoArcherySimulator")};
    o.user_data_root = data.path();
    o.discovery_target = QStringLiteral("127.0.0.1");
    o.internet_probe_url = QStringLiteral("http://127.0.0.1:9/generate_204");
    const auto tree = make_app_instance(o);
    AppWindow window(tree.get());
    double first_frame_ms = -1;
    // Each page once, then the first ones again (their second visit).
    QList<PageChange> changes;
    for (const char* p : {ScenePaths::CALIBRATION, ScenePaths::HOME, ScenePaths::SETTINGS, ScenePaths::SHOOTERS,
                          ScenePaths::STATISTICS, ScenePaths::COLLECTIONS, ScenePaths::MATCH_SETUP, ScenePaths::MODULES,
                          ScenePaths::HOME, ScenePaths::CALIBRATION})
        changes.append(PageChange{p});
    int current = -1;   // the change being measured
    bool changing = false;
    QElapsedTimer frames;
    frames.start();
    qint64 last_frame = -1;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        if (first_frame_ms < 0) first_frame_ms = ms_since_process_start();
        const qint64 now = frames.nsecsElapsed();
        if (changing && last_frame >= 0) {
            PageChange& c = changes[current];
            c.longest_ms = std::max(c.longest_ms, (now - last_frame) / 1e6);
            ++c.frames;
        }
        last_frame = now;
    });
    window.start();
    // Keep the window repainting so each frame is measured.
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &window, [&] { window.update(); });
    repaint.start(4);
    QTimer step;
    step.setSingleShot(true);
    std::function<void()> next = [&] {
        Main* m = main_of(tree.get());
        if (!m || ++current >= changes.size()) {
            app.quit();
            return;
        }
        changing = true;
        last_frame = -1;
        QObject::connect(m, &Main::scene_changed, &app, [&] {
            // The new page's first frames count too.
            QTimer::singleShot(150, &app, [&] {
                changing = false;
                step.start(300);
            });
        }, Qt::SingleShotConnection);
        engine::detach(m->change_scene(QLatin1String(changes[current].page), true));
    };
    QObject::connect(&step, &QTimer::timeout, &app, [&] { next(); });
    // Start-up settles on the account page first.
    QTimer wait_for_account;
    QObject::connect(&wait_for_account, &QTimer::timeout, &app, [&] {
        Main* m = main_of(tree.get());
        if (!m || m->get_current_scene_path() != QLatin1String(ScenePaths::ACCOUNT)) return;
        wait_for_account.stop();
        step.start(500);
    });
    wait_for_account.start(50);
    QTimer::singleShot(60000, &app, [&] { app.quit(); });
    app.exec();
    constexpr double FIRST_FRAME_BUDGET = 1500, FRAME_BUDGET = 1000.0 / 30.0;
    std::printf("first frame after the process's start: %.0f ms (budget %.0f ms, %.2fx)\n", first_frame_ms, FIRST_FRAME_BUDGET,
                first_frame_ms / FIRST_FRAME_BUDGET);
    double longest = 0;
    int measured = 0;
    for (const PageChange& c : changes) {
        if (c.frames == 0) continue;
        ++measured;
        longest = std::max(longest, c.longest_ms);
        std::printf("  to %-24s longest frame %6.1f ms over %d frames\n", c.page, c.longest_ms, c.frames);
    }
    std::printf("longest frame during %d page changes: %.1f ms (budget %.1f ms = one frame at 30 fps, %.2fx) - %s\n", measured,
                longest, FRAME_BUDGET, longest / FRAME_BUDGET, measured == changes.size() && longest <= FRAME_BUDGET ? "within" : "OVER");
    return 0;
}
