#pragma once
// Plays the program's main road as a user does, only through the window:
// mouse presses on the calibration targets, taps on the home page, the match
// setup and the score pages, touches inside and outside the target zones.
// The test reads state only to find where to touch and what to expect.
#include "TestInstance.h"
#include "app/AppWindow.h"
#include "app/Main.h"
#include <QHash>
#include "app/ui/pages/CalibrationPage.h"
#include "app/ui/pages/PhotoPlayerPage.h"
#include "app/ui/components/HitMark.h"
#include "app/ui/components/PolygonOverlay.h"
#include "engine/SceneTree.h"
#include <QtTest>
#include <cmath>
#include <functional>

class MainRoad {
public:
    // `step` advances every instance by one frame (with Qt events).
    MainRoad(TestInstance& instance, AppWindow& window, std::function<void()> step);

    // The scene time waits give up after, in seconds.
    static constexpr double PAGE_WAIT = 8.0;

    bool run_until(const std::function<bool()>& pred, double seconds = PAGE_WAIT);
    void run(double seconds);

    // A mouse press and release at a design position (1920x1080).
    void tap_at(const QPointF& design, double hold = 0.1);
    void press_at(const QPointF& design);
    void release_at(const QPointF& design);
    // A tap on the centre of an item.
    bool tap(QQuickItem* item);
    QPointF window_point(const QPointF& design) const;

    // A visible item of that object name on a live page.
    QQuickItem* find(const char* name) const;
    // A page or component of type T that is in place and not on its way out.
    template <typename T> T* live() const {
        Main* m = instance.main();
        if (!m) return nullptr;
        for (T* t : m->findChildren<T*>())
            if (!gone(t) && t->is_node_ready()) return t;
        return nullptr;
    }
    // Whether the item or a node above it is being freed.
    static bool gone(const QQuickItem* item);
    QString page() const;

    // Touches every calibration target until the home page shows.
    bool calibrate();
    // The design position of a touch in the best active zone of the player,
    // or outside every zone.
    static QPointF inside_zone(PhotoPlayerPage* player);
    static QPointF outside_zones(PhotoPlayerPage* player);

    TestInstance& instance;
    AppWindow& window;

private:
    std::function<void()> _step;
};

// Points each shooter made, by name, as the player scored the touches.
using Tally = QHash<QString, int>;

inline MainRoad::MainRoad(TestInstance& i, AppWindow& w, std::function<void()> step) : instance(i), window(w), _step(std::move(step)) {}

inline bool MainRoad::run_until(const std::function<bool()>& pred, double seconds) {
    const int n = int(std::lround(seconds * 60.0));
    for (int i = 0; i < n; ++i) {
        if (pred()) return true;
        _step();
    }
    return pred();
}

inline void MainRoad::run(double seconds) {
    for (int i = 0, n = int(std::lround(seconds * 60.0)); i < n; ++i) _step();
}

inline QPointF MainRoad::window_point(const QPointF& design) const {
    // The inverse of AppWindow::to_design.
    QQuickItem* root = instance.tree()->root();
    return root->position() + design * root->scale();
}

inline void MainRoad::press_at(const QPointF& design) {
    QTest::mousePress(&window, Qt::LeftButton, {}, window_point(design).toPoint());
}

inline void MainRoad::release_at(const QPointF& design) {
    QTest::mouseRelease(&window, Qt::LeftButton, {}, window_point(design).toPoint());
}

inline void MainRoad::tap_at(const QPointF& design, double hold) {
    press_at(design);
    run(hold);
    release_at(design);
    run(0.05);
}

inline bool MainRoad::tap(QQuickItem* item) {
    if (!item || !item->isVisible()) return false;
    tap_at(item->mapToItem(instance.tree()->root(), QPointF(item->width() / 2, item->height() / 2)));
    return true;
}

inline QString MainRoad::page() const { return instance.main() ? instance.main()->get_current_scene_path() : QString(); }

inline bool MainRoad::gone(const QQuickItem* item) {
    for (const QQuickItem* p = item; p; p = p->parentItem())
        if (auto* n = qobject_cast<const Node*>(p); n && n->is_queued_for_deletion()) return true;
    return false;
}

inline QQuickItem* MainRoad::find(const char* name) const {
    Main* m = instance.main();
    if (!m) return nullptr;
    for (QQuickItem* item : m->findChildren<QQuickItem*>(QLatin1String(name)))
        if (item->isVisible() && !gone(item)) return item;
    return nullptr;
}

inline bool MainRoad::calibrate() {
    if (!run_until([&] { return live<CalibrationPage>() != nullptr; })) return false;
    for (int target = 0; target < 100; ++target) {
        CalibrationPage* cal = nullptr;
        const bool ready = run_until([&] {
            cal = live<CalibrationPage>();
            return !cal || (cal->model()->waiting_for_press() && cal->current_mark);
        });
        if (!ready) return false;
        if (!cal) break;
        const QPointF at = cal->current_mark->mapToItem(instance.tree()->root(), QPointF(0, 0));
        press_at(at);
        // The finger stays on the target while the page samples it.
        QPointer<CalibrationPage> guard(cal);
        const bool sampled = run_until([&] { return !guard || !guard->model()->sampling().active; });
        release_at(at);
        if (!sampled) return false;
    }
    return run_until([&] { return page() == QLatin1String("app/ui/pages/Home"); });
}

inline double zone_points(PhotoPlayerPage* player, const QPointF& design) {
    const auto s = player->_score_shot(player->mapFromItem(player->tree()->root(), design));
    return s.best;
}

inline QPointF MainRoad::inside_zone(PhotoPlayerPage* player) {
    QPointF best_at;
    double best = -1;
    for (PolygonOverlay* zone : player->zones()) {
        if (!zone->is_active() || zone->points().isEmpty()) continue;
        QPointF c;
        for (const QPointF& p : zone->points()) c += p;
        c /= double(zone->points().size());
        const QPointF design = zone->mapToItem(player->tree()->root(), c);
        const double pts = zone_points(player, design);
        if (pts > best) {
            best = pts;
            best_at = design;
        }
    }
    return best_at;
}

inline QPointF MainRoad::outside_zones(PhotoPlayerPage* player) {
    for (const QPointF& p : {QPointF(240, 560), QPointF(1700, 560), QPointF(240, 300), QPointF(1700, 300)})
        if (zone_points(player, p) == 0) return p;
    return {};
}
