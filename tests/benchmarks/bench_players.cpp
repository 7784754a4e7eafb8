// The scene players' costs: touch to mark drawn, zone evaluation per frame
// for 20 zones of 32 corners, and the frames dropped while a 1080p demo
// scene plays on the real backend. Prints figures against their budgets;
// asserts nothing.
#include "../players/PlayerFixture.h"
#include "app/AppWindow.h"
#include "app/ScenePaths.h"
#include "app/globals/Network.h"
#include "app/globals/network/NetworkHttpServer.h"
#include "app/players/QtVideoSource.h"
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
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
// marks of a tap go before the next, so every tap draws one mark.
static void touch_to_mark() {
    TestInstance t(false, false);
    AppWindow window(t.tree());
    window.resize(1920, 1080);
    if (!window.start(false)) return;
    t.tree()->stop_frame_loop();
    t.run_until([&] { return t.main()->Network && t.main()->Network->http_server(); }, 6.0);
    // The lobby picture is measured on its own below.
    if (auto* files = qobject_cast<NetworkHttpServer*>(t.main()->Network->http_server())) files->set_screenshot_paused(true);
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
                "%ld over; worst first tap of a scene %.2f ms, 99th percentile %.2f ms, %.2f ms on average\n",
                shots, scenes, worst / 1e6, FRAME_MS, worst / 1e6 / FRAME_MS, worst / 1e6 <= FRAME_MS ? "within" : "OVER", over,
                worst_first / 1e6, all[size_t(shots * 99 / 100)] / 1e6, total / 1e6 / shots);
    std::fflush(stdout);
}

// The 1080p demo scene in a shown window on the real frame loop. With the
// lobby pictures on, one is asked for every 0.5 s (ten times the program's
// rate) and each grab's cost to the frame loop is measured: the longest gap
// between frame-loop ticks from the request until the picture is on disk,
// beyond the median gap of the ticks of the whole scene. Between two grabs,
// as many ticks with no picture are watched the same way: the frame loop's
// own jitter, the reference the grab's share is judged against.
static void video_scene(bool lobby_pictures) {
    TestInstance t(false, false);
    AppWindow window(t.tree());
    window.resize(1920, 1080);
    if (!window.start(true)) return;
    QElapsedTimer wall;
    wall.start();
    while (t.tree()->time() < 4.0 && wall.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    auto* files = t.main()->Network ? qobject_cast<NetworkHttpServer*>(t.main()->Network->http_server()) : nullptr;
    if (!files) return;
    files->wait_for_screenshot();
    files->set_screenshot_paused(true);   // the program's own 5 s pictures stay out of the figures
    clear_page(t);
    // As the match runner does: the player is made a slice a frame while
    // the Loading page shows, and the frame the scene opens in takes it.
    t.tree()->prepare(QLatin1String(ScenePaths::VIDEO_PLAYER));
    for (const double until = t.tree()->time() + 1.0; t.tree()->time() < until && wall.elapsed() < 25000;)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QElapsedTimer entry;
    entry.start();
    auto* page = qobject_cast<VideoPlayerPage*>(t.tree()->instantiate(QLatin1String(ScenePaths::VIDEO_PLAYER)));
    page->set_scene_file(QStringLiteral("res://modules/demo_moving_targets/scenes/deer_crossing.json"));
    t.main()->add_child(page);
    const double entry_ms = entry.nsecsElapsed() / 1e6;
    auto* sink = qobject_cast<QtVideoSource*>(page->video_source())->media_player()->videoSink();
    QSet<qint64> shown;
    int ticks = 0, late_ticks = 0;
    bool ended = false;
    QObject scope;   // ends the counting before the counters go
    QObject::connect(sink, &QVideoSink::videoFrameChanged, &scope, [&](const QVideoFrame& f) { shown.insert(f.startTime()); });
    // The render thread's time per frame, from its synchronising to its swap:
    // the difference between the frames that carry a picture and the others
    // is the picture's own cost, which the frame loop waits for at its next
    // synchronising when the render thread is the slower.
    std::atomic<bool> grab_asked{false};
    std::mutex ends_lock;
    std::vector<double> end_plain, end_grab;
    QElapsedTimer frame_end;
    bool grab_frame = false;   // render thread only
    QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &scope, [&] {
        grab_frame = grab_asked.exchange(false);
        frame_end.start();
    }, Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &scope, [&] {
        if (!frame_end.isValid()) return;
        const std::lock_guard<std::mutex> hold(ends_lock);
        (grab_frame ? end_grab : end_plain).push_back(frame_end.nsecsElapsed() / 1e6);
    }, Qt::DirectConnection);
    double last = t.tree()->time();
    const QString picture = t.user_dir() + QLatin1Char('/') + QLatin1String(NetworkHttpServer::SCREENSHOT_FILE);
    auto written = [&] { return QFileInfo(picture).lastModified(); };
    QElapsedTimer gaps;
    std::vector<double> tick_gaps, grab_costs, dry_costs, call_ms;
    double worst_gap_in_grab = -1, next_grab = t.tree()->time() + 0.5;
    double worst_gap_in_dry = -1;
    int grab_ticks = 0, last_grab_ticks = 0, dry_ticks = 0;
    QDateTime written_before;
    QObject::connect(t.tree(), &SceneTree::process_frame, &scope, [&] {
        ++ticks;
        if (t.tree()->time() - last > 2 * FRAME_MS / 1000.0) {
            ++late_ticks;
            std::printf("  late tick at %.2f s of the scene: %.1f ms after the one before\n", page->scene_time(), (t.tree()->time() - last) * 1000);
        }
        last = t.tree()->time();
        const double gap = gaps.isValid() ? gaps.nsecsElapsed() / 1e6 : 0.0;
        gaps.start();
        if (gap > 0) tick_gaps.push_back(gap);
        if (!lobby_pictures) return;
        if (worst_gap_in_grab >= 0) {
            worst_gap_in_grab = std::max(worst_gap_in_grab, gap);
            ++grab_ticks;
            if (written() != written_before) {
                grab_costs.push_back(worst_gap_in_grab);
                worst_gap_in_grab = -1;
                last_grab_ticks = grab_ticks;
            }
        } else if (worst_gap_in_dry >= 0) {
            worst_gap_in_dry = std::max(worst_gap_in_dry, gap);
            if (++dry_ticks >= last_grab_ticks) {
                dry_costs.push_back(worst_gap_in_dry);
                worst_gap_in_dry = -1;
            }
        } else if (last_grab_ticks > 0 && int(dry_costs.size()) < int(grab_costs.size()) && t.tree()->time() >= next_grab - 0.25) {
            worst_gap_in_dry = 0;
            dry_ticks = 0;
        }
        if (worst_gap_in_grab < 0 && worst_gap_in_dry < 0 && t.tree()->time() >= next_grab) {
            next_grab = t.tree()->time() + 0.5;
            written_before = written();
            files->set_screenshot_paused(false);
            QElapsedTimer call;
            call.start();
            files->take_screenshot();
            call_ms.push_back(call.nsecsElapsed() / 1e6);
            grab_asked = true;
            files->set_screenshot_paused(true);
            worst_gap_in_grab = 0;
            grab_ticks = 0;
        }
    });
    QObject::connect(page, &ScenePlayerPage::end_scene, &scope, [&] { ended = true; });
    wall.restart();
    while (!ended && wall.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(&window, nullptr, &scope, nullptr);   // the render thread stops counting
    const double played = page->scene_end_time();
    const int expected = int(std::lround(played * 25.0));
    const int dropped = std::max(0, expected - int(shown.size()));
    std::printf("1080p demo scene (%.2f s at 25 fps), lobby pictures %s: %lld of %d video frames reached the picture, %d dropped "
                "(budget: none; %s); %d of %d frame-loop ticks came late (budget: none; %s; %s); the page's entry, made ready as in a match, "
                "%.1f ms on the frame loop\n",
                played, lobby_pictures ? "every 0.5 s" : "off", (long long)shown.size(), expected, dropped, dropped == 0 ? "within" : "OVER",
                late_ticks, ticks, late_ticks == 0 ? "within" : "OVER", ended ? "the scene ended" : "the scene did not end in 30 s", entry_ms);
    // What the whole-window grab on the frame loop costs, for comparison.
    std::vector<double> whole;
    for (int i = 0; lobby_pictures && i < 5; ++i) {
        QElapsedTimer call;
        call.start();
        window.grabWindow();
        whole.push_back(call.nsecsElapsed() / 1e6);
    }
    std::sort(whole.begin(), whole.end());
    if (lobby_pictures && !grab_costs.empty() && !tick_gaps.empty()) {
        std::sort(tick_gaps.begin(), tick_gaps.end());
        const double median_gap = tick_gaps[tick_gaps.size() / 2];
        std::sort(grab_costs.begin(), grab_costs.end());
        std::sort(call_ms.begin(), call_ms.end());
        const double worst = std::max(0.0, grab_costs.back() - median_gap), median = std::max(0.0, grab_costs[grab_costs.size() / 2] - median_gap);
        std::sort(dry_costs.begin(), dry_costs.end());
        const double dry_worst = dry_costs.empty() ? 0.0 : std::max(0.0, dry_costs.back() - median_gap);
        const double dry_median = dry_costs.empty() ? 0.0 : std::max(0.0, dry_costs[dry_costs.size() / 2] - median_gap);
        const double share_worst = std::max(0.0, worst - dry_worst), share_median = std::max(0.0, median - dry_median);
        constexpr double BUDGET = 4.0;
        std::printf("lobby picture, the frame loop's longest gap per grab over %d grabs: worst %.2f ms, median %.2f ms beyond the median "
                    "tick gap of %.2f ms; over as many ticks with no picture (%d windows, the loop's own jitter): worst %.2f ms, median %.2f ms; "
                    "the picture's share: worst %.2f ms, median %.2f ms (budget %.1f ms, %.2fx) - %s; the request itself %.3f ms at worst; "
                    "a whole-window grab on the frame loop (QQuickWindow::grabWindow) %.1f ms median of 5\n",
                    int(grab_costs.size()), worst, median, median_gap, int(dry_costs.size()), dry_worst, dry_median, share_worst,
                    share_median, BUDGET, std::max(share_worst, share_median) / BUDGET,
                    std::max(share_worst, share_median) <= BUDGET ? "within" : "OVER", call_ms.back(),
                    whole[whole.size() / 2]);
    }
    const std::lock_guard<std::mutex> hold(ends_lock);
    if (lobby_pictures && !end_grab.empty() && !end_plain.empty()) {
        std::sort(end_grab.begin(), end_grab.end());
        std::sort(end_plain.begin(), end_plain.end());
        const double with = end_grab[end_grab.size() / 2], without = end_plain[end_plain.size() / 2];
        std::printf("lobby picture on the render thread, a frame from synchronising to its swap: %.2f ms median (%.2f-%.2f) in %d frames with a picture, "
                    "%.2f ms median (%.2f-%.2f) in %d without: the picture's own cost %.2f ms\n",
                    with, end_grab.front(), end_grab.back(), int(end_grab.size()), without, end_plain.front(), end_plain.back(),
                    int(end_plain.size()), with - without);
    }
    std::fflush(stdout);
}

// "video" runs the video scenes alone, which need a real display to draw;
// "taps" the zone and touch figures alone, for the offscreen platform: on a
// real display each grab of the hidden window renders through a new context.
int main(int argc, char** argv) {
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    const QString only = app.arguments().value(1);
    if (only != QLatin1String("video")) {
        zone_evaluation();
        touch_to_mark();
    }
    if (only != QLatin1String("taps")) {
        video_scene(false);
        video_scene(true);
    }
    return 0;
}
