// The scene players' costs: touch to mark drawn, zone evaluation per frame
// for 20 zones of 32 corners, and the frames dropped while a 1080p demo
// scene plays on the real backend. Prints figures against their budgets;
// asserts nothing.
#include "../players/PlayerFixture.h"
#include "app/AppWindow.h"
#include "app/players/QtVideoSource.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace players_test;

static constexpr double FRAME_MS = 1000.0 / 60.0;

// 20 zones of 32 corners, each corner keyed 4 times a second over 20 s.
static QVariantMap busy_scene() {
    QVariantList zones;
    for (int z = 0; z < 20; ++z) {
        QVariantList vertices;
        for (int v = 0; v < 32; ++v) {
            QVariantList keys;
            for (int k = 0; k <= 80; ++k) {
                const double a = 2 * M_PI * v / 32, t = k * 0.25;
                keys.append(QVariantMap{{"time", t}, {"value", point(100 + 85 * z + 40 * std::cos(a) + 3 * t, 300 + 40 * std::sin(a) + 10 * std::sin(t))}});
            }
            vertices.append(QVariantMap{{"vertex_index", v}, {"keyframes", keys}});
        }
        zones.append(QVariantMap{{"polygon_index", z}, {"score_index", 1 + z % 3}, {"vertices", vertices}, {"methods", active_from_start()}});
    }
    return video_scene(zones, 20.0);
}

static void zone_evaluation() {
    TestInstance t;
    VideoPlayerPage* page = open_page<VideoPlayerPage>(
        t, [](VideoPlayerPage* p) { p->set_scene(busy_scene()); }, 20.0);
    FakeVideoSource* video = fake_video(page);
    QElapsedTimer clock;
    // The timeline's step alone, then whole frames (the zones' outlines
    // rebuilt for drawing at the frame's end, and everything else in the tree).
    qint64 total = 0, worst = 0, frame_total = 0, frame_worst = 0;
    const int frames = 1000;
    for (int i = 0; i < frames; ++i) {
        video->seek(i * 0.019);
        clock.start();
        page->_process(FRAME_MS / 1000.0);
        const qint64 ns = clock.nsecsElapsed();
        total += ns;
        worst = std::max(worst, ns);
        clock.start();
        t.tree()->advance(FRAME_MS / 1000.0);
        const qint64 fns = clock.nsecsElapsed();
        frame_total += fns;
        frame_worst = std::max(frame_worst, fns);
    }
    std::printf("zone evaluation, 20 zones of 32 corners: %.3f ms a frame on average, %.3f ms at worst (budget 0.2 ms); "
                "whole frame with the outlines rebuilt: %.3f ms on average, %.3f ms at worst\n",
                total / 1e6 / frames, worst / 1e6, frame_total / 1e6 / frames, frame_worst / 1e6);
    std::fflush(stdout);
}

static void touch_to_mark() {
    TestInstance t(false, false);
    AppWindow window(t.tree());
    window.resize(1920, 1080);
    if (!window.start(false)) return;
    t.tree()->stop_frame_loop();
    VideoPlayerPage* page = open_page<VideoPlayerPage>(t, [](VideoPlayerPage* p) {
        p->set_scene(video_scene({video_square(0, 2, QRectF(100, 100, 600, 600), active_from_start())}));
    });
    window.grabWindow();
    QElapsedTimer clock;
    qint64 total = 0, worst = 0;
    const int shots = 30;
    for (int i = 0; i < shots; ++i) {
        t.run(0.5);
        const QPointF at(150 + 15 * i, 400);
        clock.start();
        t.tree()->dispatch_input(touch(at, true));
        t.tree()->advance(FRAME_MS / 1000.0);
        window.grabWindow();   // renders the frame that shows the mark
        const qint64 ns = clock.nsecsElapsed();
        total += ns;
        worst = std::max(worst, ns);
        t.tree()->dispatch_input(touch(at, false));
        page->_rpc_edit();
    }
    std::printf("touch to mark drawn: %.2f ms on average, %.2f ms at worst over %d shots (budget %.1f ms, one frame at 60 Hz)\n",
                total / 1e6 / shots, worst / 1e6, shots, FRAME_MS);
    std::fflush(stdout);
}

static void frames_dropped() {
    TestInstance t(false, false);
    AppWindow window(t.tree());
    window.resize(1920, 1080);
    if (!window.start(true)) return;
    QElapsedTimer wall;
    wall.start();
    while (t.tree()->time() < 4.0 && wall.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    clear_page(t);
    auto* page = qobject_cast<VideoPlayerPage*>(t.tree()->instantiate(QStringLiteral("app/ui/pages/VideoPlayer")));
    page->set_scene_file(QStringLiteral("res://modules/demo_moving_targets/scenes/deer_crossing.json"));
    t.main()->add_child(page);
    auto* sink = page->get_node_or_null(QLatin1String(VideoPlayerPage::VIDEO_PATH))->property("videoSink").value<QVideoSink*>();
    QSet<qint64> shown;
    int ticks = 0, late_ticks = 0;
    bool ended = false;
    QObject scope;   // ends the counting before the counters go
    QObject::connect(sink, &QVideoSink::videoFrameChanged, &scope, [&](const QVideoFrame& f) { shown.insert(f.startTime()); });
    double last = t.tree()->time();
    QObject::connect(t.tree(), &SceneTree::process_frame, &scope, [&] {
        ++ticks;
        if (t.tree()->time() - last > 2 * FRAME_MS / 1000.0) ++late_ticks;
        last = t.tree()->time();
    });
    QObject::connect(page, &ScenePlayerPage::end_scene, &scope, [&] { ended = true; });
    wall.restart();
    while (!ended && wall.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const double played = page->scene_end_time();
    const int expected = int(std::lround(played * 25.0));
    std::printf("1080p demo scene (%.2f s at 25 fps): %lld of %d video frames reached the picture, %d dropped; "
                "%d of %d frame-loop ticks came late (budget: none; %s)\n",
                played, (long long)shown.size(), expected, std::max(0, expected - int(shown.size())), late_ticks, ticks,
                ended ? "the scene ended" : "the scene did not end in 30 s");
    std::fflush(stdout);
}

int main(int argc, char** argv) {
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    zone_evaluation();
    touch_to_mark();
    frames_dropped();
    return 0;
}
