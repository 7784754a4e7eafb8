// Start-up and page-change smoothness of the simulator in a real window on
// the real frame loop. Prints figures against their budgets; asserts nothing.
#include "app/AppInstance.h"
#include "app/AppWindow.h"
#include "app/Main.h"
#include "app/globals/Globals.h"
#include "engine/SceneTree.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QElapsedTimer since_start;
    since_start.start();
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
    qint64 first_frame_ms = -1;
    QList<qint64> frame_times;
    QElapsedTimer frames;
    bool measuring = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        if (first_frame_ms < 0) first_frame_ms = since_start.elapsed();
        if (measuring) frame_times.append(frames.nsecsElapsed());
    });
    window.start();
    // After start-up settles, change pages a few times and record frame gaps.
    QTimer::singleShot(1500, &app, [&] {
        measuring = true;
        frames.start();
        for (int i = 0; i < 4; ++i)
            QTimer::singleShot(i * 600, &app, [&] {
                if (Main* m = main_of(tree.get()))
                    engine::detach(m->change_scene(QStringLiteral("app/ui/pages/Calibration"), true));
            });
        QTimer::singleShot(2600, &app, [&] {
            // Keep the window repainting so each frame is measured.
            app.quit();
        });
    });
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &window, [&] { window.update(); });
    repaint.start(4);
    app.exec();
    qint64 longest = 0;
    for (int i = 1; i < frame_times.size(); ++i) longest = std::max(longest, frame_times[i] - frame_times[i - 1]);
    const double period_ms = 1000.0 / 60.0;
    std::printf("first frame after process start: %lld ms (budget 1500 ms)\n", (long long)first_frame_ms);
    std::printf("longest frame during page changes: %.1f ms over %lld frames (budget %.1f ms = 2 frame periods at 60 Hz)\n",
                longest / 1e6, (long long)frame_times.size(), 2 * period_ms);
    return 0;
}
