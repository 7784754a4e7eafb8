// Pictures of the scene players on the real media backend and the program's
// own frame loop: a demo film and a demo photo just after a hit, with the
// mark's text and the bar's panel out.
#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include "app/ui/components/PolygonOverlay.h"
#include "players/PlayerFixture.h"
#include <QtTest>

using namespace players_test;

class PlayerShots : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> app;
    std::unique_ptr<ScreenshotWindow> shots;

    bool run_scene(double seconds) {
        const double until = app->tree()->time() + seconds;
        return QTest::qWaitFor([&] { return app->tree()->time() >= until; }, int(seconds * 1000) + 10000);
    }
    template <typename Page>
    Page* open(const char* scene_file) {
        app = std::make_unique<TestInstance>();
        shots = std::make_unique<ScreenshotWindow>(*app);
        app->tree()->start_frame_loop();
        if (!QTest::qWaitFor([&] { return app->tree()->time() > 4.0 && app->main()->_current_scene; }, 20000)) return nullptr;
        clear_page(*app);
        run_scene(0.05);
        constexpr bool video = std::is_same_v<Page, VideoPlayerPage>;
        auto* page = qobject_cast<Page*>(app->tree()->instantiate(QLatin1String(video ? "app/ui/pages/VideoPlayer" : "app/ui/pages/PhotoPlayer")));
        if (!page) return nullptr;
        page->set_scene_file(QLatin1String(scene_file));
        page->set_shooter_name(QStringLiteral("Robin Archer"));
        page->set_score(22);
        page->set_current_shot(2);
        page->set_total_shots(5);
        app->main()->add_child(page);
        return page;
    }
    // Shoots the middle of the first active zone.
    static bool hit(TestInstance& app, ScenePlayerPage* page) {
        for (PolygonOverlay* z : page->zones())
            if (z->is_active() && z->points().size() >= 3) {
                const QPointF at = z->mapToItem(page, QPolygonF(QList<QPointF>(z->points())).boundingRect().center());
                app.tree()->dispatch_input(touch(at, true));
                app.tree()->dispatch_input(touch(at, false));
                return page->is_shot_taken();
            }
        return false;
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
