// The players on the real media backend and renderer, in the program's own
// window offscreen on its real-time frame loop: a demo scene of the
// program's pack plays through GStreamer and its zones follow the video; a
// demo photo scene shows its picture. Their pictures come from
// tools/screenshots/shots_players.cpp.
#include "PlayerFixture.h"
#include "app/AppWindow.h"
#include "app/ScenePaths.h"
#include "app/globals/Files.h"
#include "app/players/QtVideoSource.h"
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>

using namespace players_test;

static const char* DEMO_VIDEO_SCENE = "res://modules/demo_moving_targets/scenes/deer_crossing.json";
static const char* DEMO_PHOTO_SCENE = "res://modules/demo_still_targets/scenes/boar_meadow.json";

// A corner's position at t along its keyframes, as the scene file gives them.
static QPointF keyed(const SceneVertex& v, double t) {
    SceneTimeline line;
    const int track = line.add_point_track({});
    for (const SceneKeyframe& k : v.keyframes) line.add_point_key(track, k.time, k.value);
    return line.value_at(track, t);
}

class TestVideoBackend : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstance> t;
    std::unique_ptr<AppWindow> window;

    template <typename Page>
    Page* open(const char* scene_file) {
        t = std::make_unique<TestInstance>(false, false);
        window = std::make_unique<AppWindow>(t->tree());
        // The splash page and what follows it run on the real clock.
        return window->start(true) ? open_real_page<Page>(*t, scene_file) : nullptr;
    }
    bool run_scene(double seconds) { return players_test::run_scene(*t, seconds); }
    void tap(const QPointF& p) {
        t->tree()->dispatch_input(touch(p, true));
        t->tree()->dispatch_input(touch(p, false));
    }

private slots:
    void cleanup() {
        window.reset();
        t.reset();
    }

    void demo_scene_plays_and_zones_follow_the_video() {
        auto* page = open<VideoPlayerPage>(DEMO_VIDEO_SCENE);
        QVERIFY(page);
        QVERIFY(qobject_cast<QtVideoSource*>(page->video_source()));
        QVERIFY(QTest::qWaitFor([&] { return page->scene_time() > 1.5; }, 20000));
        // Frames reach the picture at the scene's size.
        auto* sink = qobject_cast<QtVideoSource*>(page->video_source())->media_player()->videoSink();
        QVERIFY(sink);
        QVERIFY(QTest::qWaitFor([&] { return sink->videoFrame().isValid(); }, 5000));
        QCOMPARE(sink->videoFrame().size(), QSize(1920, 1080));
        // Each frame the timeline takes the film's position, snapped to the
        // scene's frame rate: within one film frame of where the film was at
        // that frame (the backend's position runs on between two readings).
        // Every corner stands where its keyframes put it at the timeline's
        // time, and the film moves on.
        const SceneData scene = SceneData::from_variant(t->main()->Files->read_json(QLatin1String(DEMO_VIDEO_SCENE)));
        const QList<SceneZone> zones = scene.video_zones();
        QCOMPARE(page->zones().size(), zones.size());
        double film_at_frame = -1.0;
        QObject scope;
        connect(t->tree(), &SceneTree::process_frame, &scope, [&] { film_at_frame = page->video_source()->position(); });
        double last_film = -1.0;
        for (int sample = 0; sample < 3; ++sample) {
            QVERIFY(run_scene(0.3));
            const double at = page->timeline().position();
            QVERIFY2(qAbs(at - film_at_frame) <= 1.0 / scene.fps(), qPrintable(QStringLiteral("timeline %1, film %2").arg(at).arg(film_at_frame)));
            QVERIFY2(film_at_frame > last_film, qPrintable(QStringLiteral("%1 after %2").arg(film_at_frame).arg(last_film)));
            last_film = film_at_frame;
            for (int i = 0; i < zones.size(); ++i)
                for (const SceneVertex& v : zones[i].vertices)
                    QCOMPARE(page->zones()[i]->vertex(v.index), keyed(v, at));
        }
        const std::optional<QPointF> aim = active_zone_centre(page);
        QVERIFY(aim);
        tap(*aim);
        QVERIFY(page->is_shot_taken());
        QVERIFY(QTest::qWaitFor([&] { return page->video_source()->is_halted(); }, 1000));
    }

    // QtMultimedia makes a GL context for a video picture's sink each time
    // one enters a window, and the frame loop waits for it: every scene
    // plays into the window's one picture, which never leaves the window,
    // and the next scene opens on an empty picture, not on this one's last frame.
    void every_scene_plays_into_the_windows_one_picture() {
        auto* first = open<VideoPlayerPage>(DEMO_VIDEO_SCENE);
        QVERIFY(first);
        QQuickItem* picture = first->get_node_or_null(QLatin1String(VideoPlayerPage::VIDEO_PATH))->childItems().value(0);
        QVERIFY(picture);
        QVideoSink* sink = qobject_cast<QtVideoSource*>(first->video_source())->media_player()->videoSink();
        QCOMPARE(picture->property("videoSink").value<QVideoSink*>(), sink);
        QVERIFY(QTest::qWaitFor([&] { return sink->videoFrame().isValid(); }, 10000));
        int window_changes = 0;
        connect(picture, &QQuickItem::windowChanged, this, [&] { ++window_changes; });

        first->queue_free();
        QVERIFY(run_scene(0.05));
        QVERIFY(!picture->isVisible());
        QCOMPARE(picture->parentItem(), window->contentItem());
        QVERIFY(!sink->videoFrame().isValid());

        auto* next = qobject_cast<VideoPlayerPage*>(t->tree()->instantiate(QLatin1String(ScenePaths::VIDEO_PLAYER)));
        QVERIFY(next);
        next->set_scene_file(QLatin1String(DEMO_VIDEO_SCENE));
        t->main()->add_child(next);
        QCOMPARE(picture->parentItem(), next->get_node_or_null(QLatin1String(VideoPlayerPage::VIDEO_PATH)));
        QVERIFY(picture->isVisible());
        QCOMPARE(qobject_cast<QtVideoSource*>(next->video_source())->media_player()->videoSink(), sink);
        QVERIFY(QTest::qWaitFor([&] { return sink->videoFrame().isValid(); }, 10000));
        QVERIFY(run_scene(0.3));
        QCOMPARE(window_changes, 0);
    }

    void demo_photo_scene_shows_its_picture() {
        auto* page = open<PhotoPlayerPage>(DEMO_PHOTO_SCENE);
        QVERIFY(page);
        QQuickItem* picture = page->get_node_or_null(QStringLiteral("PhotoContent/PhotoRect"));
        QVERIFY(QTest::qWaitFor([&] { return picture->property("status").toInt() == 1; }, 5000));   // Image.Ready
        QVERIFY(picture->property("sourceSize").toSize().width() > 0);
        QVERIFY(run_scene(0.5));
        const std::optional<QPointF> aim = active_zone_centre(page);
        QVERIFY(aim);
        tap(*aim);
        QVERIFY(page->is_shot_taken());
    }
};

QTEST_MAIN(TestVideoBackend)
#include "tst_video_backend.moc"
