#pragma once
// Shared by the scene player tests and the benchmark: a video source driven
// by the scene clock, scene builders, touches, and a player page opened on a
// test instance with a setup applied before it enters the tree.
#include "TestInstance.h"
#include "app/players/VideoSource.h"
#include "app/ui/components/PolygonOverlay.h"
#include "app/ui/pages/PhotoPlayerPage.h"
#include "app/ui/pages/VideoPlayerPage.h"
#include "engine/InputEvent.h"
#include "engine/SceneTree.h"
#include <QtTest>
#include <functional>
#include <optional>

// Plays `length` seconds of "film" on the scene clock once loaded.
class FakeVideoSource : public VideoSource {
public:
    FakeVideoSource(SceneTree* tree, double length) : length(length), _last(tree->time()) {
        QObject::connect(tree, &SceneTree::process_frame, this, [this, tree] { step(tree->time()); });
    }
    void load(const QString& path) override {
        loaded = path;
        _pos = 0.0;
        _ended = false;
    }
    void set_halted(bool h) override { _halted = h; }
    bool is_halted() const override { return _halted; }
    double position() const override { return _pos; }
    void seek(double s) override {
        _pos = s;
        seeks.append(s);
    }

    double length;
    QString loaded;
    QList<double> seeks;

private:
    void step(double now) {
        const double d = now - _last;
        _last = now;
        if (_halted || loaded.isEmpty() || _ended) return;
        _pos += d;
        if (length > 0.0 && _pos >= length) {
            _pos = length;
            _ended = true;
            emit finished();
        }
    }
    double _pos = 0.0;
    double _last;
    bool _halted = true;
    bool _ended = false;
};

namespace players_test {

// Frees the page an instance shows, so only the player takes touches.
inline void clear_page(TestInstance& t) {
    if (auto* shown = qobject_cast<Node*>(t.main()->_current_scene.data())) shown->queue_free();
}

// Puts a player page made from its layout under Main as "VideoPlayer" or
// "PhotoPlayer" (the same path on every instance), with `setup` applied
// before it enters the tree. A video page plays a FakeVideoSource of
// `video_length` seconds.
template <typename Page>
Page* make_page(TestInstance& t, const std::function<void(Page*)>& setup = {}, double video_length = 30.0) {
    constexpr bool video = std::is_same_v<Page, VideoPlayerPage>;
    auto* page = qobject_cast<Page*>(t.tree()->instantiate(QLatin1String(video ? "app/ui/pages/VideoPlayer" : "app/ui/pages/PhotoPlayer")));
    if (!page) return nullptr;
    if constexpr (video) page->set_video_source(new FakeVideoSource(t.tree(), video_length));
    if (setup) setup(page);
    t.main()->add_child(page);
    return page;
}

// Lets start-up settle, frees the page it shows and makes the player page.
template <typename Page>
Page* open_page(TestInstance& t, const std::function<void(Page*)>& setup = {}, double video_length = 30.0) {
    t.run_until([&] { return t.main() && t.main()->_current_scene && t.tree()->time() > 4.0; }, 6.0);
    clear_page(t);
    t.frames(1);
    return make_page<Page>(t, setup, video_length);
}

// On the program's own frame loop: lets `seconds` of scene time pass.
inline bool run_scene(TestInstance& t, double seconds) {
    const double until = t.tree()->time() + seconds;
    return QTest::qWaitFor([&] { return t.tree()->time() >= until; }, int(seconds * 1000) + 10000);
}

// On the program's own frame loop (its window shown): lets start-up settle
// on the real clock, frees the page it shows and puts the player page of
// `scene_file`, on the real media backend, in the middle of a turn.
template <typename Page>
Page* open_real_page(TestInstance& t, const char* scene_file) {
    if (!QTest::qWaitFor([&] { return t.tree()->time() > 4.0 && t.main()->_current_scene; }, 20000)) return nullptr;
    clear_page(t);
    run_scene(t, 0.05);
    constexpr bool video = std::is_same_v<Page, VideoPlayerPage>;
    auto* page = qobject_cast<Page*>(t.tree()->instantiate(QLatin1String(video ? "app/ui/pages/VideoPlayer" : "app/ui/pages/PhotoPlayer")));
    if (!page) return nullptr;
    page->set_scene_file(QLatin1String(scene_file));
    page->set_shooter_name(QStringLiteral("Robin Archer"));
    page->set_score(22);
    page->set_current_shot(2);
    page->set_total_shots(5);
    t.main()->add_child(page);
    return page;
}

// The centre of the first active zone on the page.
inline std::optional<QPointF> active_zone_centre(ScenePlayerPage* page) {
    for (PolygonOverlay* z : page->zones())
        if (z->is_active() && z->points().size() >= 3) return z->mapToItem(page, QPolygonF(QList<QPointF>(z->points())).boundingRect().center());
    return std::nullopt;
}

inline FakeVideoSource* fake_video(VideoPlayerPage* page) { return static_cast<FakeVideoSource*>(page->video_source()); }

inline QVariantMap point(double x, double y) { return {{"x", x}, {"y", y}}; }

// A square video zone, fixed unless `moves_to` is given (then it slides
// there linearly over `move_seconds`).
inline QVariantMap video_square(int index, int score_index, const QRectF& r, const QVariantList& methods = {},
                                std::optional<QPointF> moves_by = std::nullopt, double move_seconds = 10.0) {
    const QList<QPointF> corners{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    QVariantList vertices;
    for (int i = 0; i < 4; ++i) {
        QVariantList keys{QVariantMap{{"time", 0.0}, {"value", point(corners[i].x(), corners[i].y())}}};
        if (moves_by) {
            const QPointF to = corners[i] + *moves_by;
            keys.append(QVariantMap{{"time", move_seconds}, {"value", point(to.x(), to.y())}});
        }
        vertices.append(QVariantMap{{"vertex_index", i}, {"keyframes", keys}});
    }
    QVariantMap z{{"polygon_index", index}, {"vertices", vertices}, {"methods", methods}};
    if (score_index >= 0) z.insert("score_index", score_index);
    return z;
}

inline QVariantMap set_active(double time, const QVariantList& args = {}) {
    return {{"time", time}, {"value", QVariantMap{{"method", "_set_active"}, {"args", args}}}};
}
inline QVariantMap scene_method(double time, const char* method) {
    return {{"time", time}, {"value", QVariantMap{{"method", method}, {"args", QVariantList{}}}}};
}
// Active from the start.
inline QVariantList active_from_start() { return {set_active(0.0)}; }

inline QVariantMap video_scene(const QVariantList& zones, double duration = 30.0, const QVariantList& methods = {}) {
    return {{"video", "res://modules/test/film.ogv"}, {"duration", duration}, {"methods", methods}, {"polygons", zones}};
}

inline QVariantMap photo_square(int id, int score_index, const QRectF& r, const QVariant& visibility_method = {}) {
    QVariantList vertices;
    for (const QPointF& c : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}) vertices.append(point(c.x(), c.y()));
    QVariantMap z{{"polygon_id", id}, {"vertices", vertices}};
    if (score_index >= 0) z.insert("score_index", score_index);
    if (visibility_method.isValid()) z.insert("visibility_method", visibility_method);
    return z;
}

inline InputEvent touch(const QPointF& p, bool pressed = true, int index = 0) {
    InputEvent ev;
    ev.type = InputEvent::ScreenTouch;
    ev.index = index;
    ev.position = p;
    ev.pressed = pressed;
    return ev;
}

}   // namespace players_test
