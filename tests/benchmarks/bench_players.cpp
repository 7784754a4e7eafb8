// The scene players' costs: touch to mark drawn, zone evaluation per frame
// for 20 zones of 32 corners, and the frames dropped while a 1080p demo
// scene plays on the real backend. Prints figures against their budgets;
// asserts nothing.
#include "../players/PlayerFixture.h"
#include "app/AppWindow.h"
#include "app/globals/Network.h"
#include "app/globals/network/NetworkHttpServer.h"
#include "app/players/QtVideoSource.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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
    qint64 total = 0, frame_total = 0, frame_worst = 0;
    const int frames = 1000;
    std::vector<qint64> steps;
    steps.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        video->seek(i * 0.019);
        clock.start();
        page->_process(FRAME_MS / 1000.0);
        const qint64 ns = clock.nsecsElapsed();
        total += ns;
        steps.push_back(ns);
        clock.start();
        t.tree()->advance(FRAME_MS / 1000.0);
        const qint64 fns = clock.nsecsElapsed();
        frame_total += fns;
        frame_worst = std::max(frame_worst, fns);
    }
    std::sort(steps.begin(), steps.end());
    const double avg = total / 1e6 / frames, p99 = steps[size_t(frames * 99 / 100)] / 1e6;
    constexpr double AVG_BUDGET = 0.1, P99_BUDGET = 0.2;
    std::printf("zone evaluation, 20 zones of 32 corners over %d frames: %.3f ms on average (budget %.1f ms, %.2fx), "
                "99th percentile %.3f ms (budget %.1f ms, %.2fx) - %s; worst single frame %.3f ms (not budgeted); "
                "whole frame with the outlines rebuilt: %.3f ms on average, %.3f ms at worst\n",
                frames, avg, AVG_BUDGET, avg / AVG_BUDGET, p99, P99_BUDGET, p99 / P99_BUDGET,
                avg <= AVG_BUDGET && p99 <= P99_BUDGET ? "within" : "OVER", steps.back() / 1e6, frame_total / 1e6 / frames,
                frame_worst / 1e6);
    std::fflush(stdout);
}

// A thousand taps over ten scenes, each scene's first tap included; the
// marks of a tap go before the next, so every tap draws one mark. The file
// server's live picture for the lobbies (taken while no remote is
// connected) is a frame of its own: it is timed apart and paused here.
static void touch_to_mark() {
    TestInstance t(false, false);
    AppWindow window(t.tree());
    window.resize(1920, 1080);
    if (!window.start(false)) return;
    t.tree()->stop_frame_loop();
    t.run_until([&] { return t.main()->Network && t.main()->Network->http_server; }, 6.0);
    auto* files = qobject_cast<NetworkHttpServer*>(t.main()->Network->http_server.data());
    if (files) files->take_screenshot();   // the first one pays the window's first drawing
    QElapsedTimer shot_clock;
    shot_clock.start();
    if (files) files->take_screenshot();
    const double screenshot_ms = files ? shot_clock.nsecsElapsed() / 1e6 : -1.0;
    if (files) files->set_screenshot_paused(true);
    QElapsedTimer clock;
    qint64 total = 0, worst = 0, worst_first = 0;
    const int scenes = 10, taps = 100;
    std::vector<qint64> all;
    for (int s = 0; s < scenes; ++s) {
        VideoPlayerPage* page = open_page<VideoPlayerPage>(t, [](VideoPlayerPage* p) {
            p->set_scene(video_scene({video_square(0, 2, QRectF(100, 100, 600, 600), active_from_start())}));
        });
        window.grabWindow();   // the scene's first frame
        for (int i = 0; i < taps; ++i) {
            t.run(i == 0 ? 0.5 : 0.05);
            const QPointF at(150 + (i % 30) * 15, 400);
            clock.start();
            t.tree()->dispatch_input(touch(at, true));
            t.tree()->advance(FRAME_MS / 1000.0);
            window.grabWindow();   // renders the frame that shows the mark
            const qint64 ns = clock.nsecsElapsed();
            total += ns;
            worst = std::max(worst, ns);
            if (i == 0) worst_first = std::max(worst_first, ns);
            all.push_back(ns);
            t.tree()->dispatch_input(touch(at, false));
            page->_rpc_edit();
            for (Node* mark : t.tree()->get_nodes_in_group(QLatin1String(ScenePlayerPage::SHOT_MARKS_GROUP))) mark->queue_free();
        }
        page->queue_free();
        t.frames(1);
    }
    const int shots = scenes * taps;
    std::sort(all.begin(), all.end());
    const long over = std::count_if(all.begin(), all.end(), [](qint64 ns) { return ns / 1e6 > FRAME_MS; });
    std::printf("touch to mark drawn over %d taps in %d scenes: worst %.2f ms (budget %.1f ms, one frame at 60 Hz, %.2fx) - %s; "
                "%ld over; worst first tap of a scene %.2f ms, 99th percentile %.2f ms, %.2f ms on average; "
                "the lobby picture's own frame %.2f ms (not budgeted here)\n",
                shots, scenes, worst / 1e6, FRAME_MS, worst / 1e6 / FRAME_MS, worst / 1e6 <= FRAME_MS ? "within" : "OVER", over,
                worst_first / 1e6, all[size_t(shots * 99 / 100)] / 1e6, total / 1e6 / shots, screenshot_ms);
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
