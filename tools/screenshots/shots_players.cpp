// Pictures of the scene players on the real media backend and the program's
// own frame loop: a demo film and a demo photo just after a hit, with the
// mark's text and the bar's panel out, and the photo on a tablet.
#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include "players/PlayerFixture.h"
#include <QtTest>

using namespace players_test;

class PlayerShots : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> app;
    std::unique_ptr<ScreenshotWindow> shots;

    bool run_scene(double seconds) { return players_test::run_scene(*app, seconds); }
    template <typename Page>
    Page* open(const char* scene_file, bool remote = false) {
        app = std::make_unique<TestInstance>(remote);
        shots = std::make_unique<ScreenshotWindow>(*app);
        app->tree()->start_frame_loop();
        if (remote) {
            // Its services, as its lobby makes them before it connects.
            auto reload = app->main()->reload_globals_keep_network();
            if (!QTest::qWaitFor([&] { return reload.is_done(); }, 10000)) return nullptr;
        }
        return open_real_page<Page>(*app, scene_file);
    }
    // Shoots the middle of the first active zone.
    static bool hit(TestInstance& app, ScenePlayerPage* page) {
        const std::optional<QPointF> at = active_zone_centre(page);
        if (!at) return false;
        app.tree()->dispatch_input(touch(*at, true));
        app.tree()->dispatch_input(touch(*at, false));
        return page->is_shot_taken();
    }

private slots:
    void cleanup() {
        shots.reset();
        app.reset();
    }

    void video_scene() {
        auto* page = open<VideoPlayerPage>("res://modules/demo_moving_targets/scenes/deer_crossing.json");
        QVERIFY(page);
        QVERIFY(QTest::qWaitFor([&] { return page->scene_time() > 1.5; }, 20000));
        QVERIFY(hit(*app, page));
        QVERIFY(run_scene(2.0));   // the mark's wipe and the bar's panel
        shots->grab(QStringLiteral("player_video"));
    }

    // A tablet's copy of the scene: its marks scale with the scene at any window size.
    void remote_photo_scene() {
        auto* page = open<PhotoPlayerPage>("res://modules/demo_still_targets/scenes/boar_meadow.json", true);
        QVERIFY(page);
        QVERIFY(run_scene(0.5));
        QVERIFY(hit(*app, page));
        QVERIFY(run_scene(2.0));
        shots->grab(QStringLiteral("player_photo_remote"));
    }

    void photo_scene() {
        auto* page = open<PhotoPlayerPage>("res://modules/demo_still_targets/scenes/boar_meadow.json");
        QVERIFY(page);
        QVERIFY(run_scene(0.5));
        QVERIFY(hit(*app, page));
        QVERIFY(run_scene(2.0));
        shots->grab(QStringLiteral("player_photo"));
    }
};

QTEST_MAIN(PlayerShots)
#include "shots_players.moc"
