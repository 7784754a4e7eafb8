#include "app/players/ScenePlayerPage.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Calibration.h"
#include "app/globals/Constants.h"
#include "app/globals/Files.h"
#include "app/globals/JsonText.h"
#include "app/globals/Settings.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/BottomBar.h"
#include "app/ui/components/HitMark.h"
#include "app/ui/components/PlayerButtons.h"
#include "app/ui/components/PolygonOverlay.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/SceneTree.h"
#include "engine/Tween.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QDebug>
#include <QFile>
#include <cmath>

// The lines both players share; each page adds its shot lines.
ScenePlayerPage::ScenePlayerPage(QQuickItem* parent)
    : Node(parent),
      _snapshot(new PageSnapshot(this, "_rpc_apply_paused_state", [this] { return _page_state(); },
                                 [this](const QVariantMap& s) { _take_page_state(s); })),
      _shooter_vitals(Shooters::ALWAYS), _shooter_zoom(Shooters::NORMAL) {
    connect(&_model, &PlayerModel::paused_changed, this, &ScenePlayerPage::_on_paused_changed);
    using R = PeerRole;
    peer_table({
        {"_rpc_pause", R::AnyPeer, true},
        {"_rpc_redo", R::AnyPeer, true},
        {"_rpc_edit", R::AnyPeer, true},
        {"_rpc_quit", R::AnyPeer, true},
        {"_rpc_request_paused_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_paused_state", R::Simulator, false, _snapshot, "apply"},
        {"_rpc_apply_bar_clock", R::Simulator, false, &_model, "set_clock"},
    });
}

ScenePlayerPage::~ScenePlayerPage() = default;

// ---- properties ----

void ScenePlayerPage::set_scene_file(const QString& path) {
    _scene_file = path;
    if (path.isEmpty()) return;
    // Files is reached through the root node, so a page given its scene
    // before it is in the tree reads it on entering.
    _scene_pending_read = true;
    if (is_inside_tree()) _read_scene_file();
}

bool ScenePlayerPage::_read_scene_file() {
    _scene_pending_read = false;
    Main* m = main_of(this);
    if (!m || !m->Files || _scene_file.isEmpty()) return false;
    // Straight from the JSON: a round trip through variants costs the
    // scene's first frame several milliseconds.
    const std::optional<QJsonObject> read = JsonText::json_object(m->Files->read_json_text(_scene_file), _scene_file);
    if (!read || read->isEmpty()) return false;
    _take_scene(SceneData::from_object(*read, _scene_file), true);
    return true;
}

bool ScenePlayerPage::_read_pending_scene() { return _scene_pending_read && _read_scene_file(); }

void ScenePlayerPage::set_scene(const QVariantMap& scene) { _take_scene(SceneData::from_variant(scene), false); }

void ScenePlayerPage::set_shooter_name(const QString& name) {
    if (name == _shooter_name) return;
    _shooter_name = name;
    emit shooter_name_changed();
}

void ScenePlayerPage::set_shooter_vitals(int vitals) {
    _shooter_vitals = vitals;
    _apply_vitals_visibility(_shot_taken);
}

void ScenePlayerPage::set_shooter_zoom(int zoom) {
    _shooter_zoom = zoom;
    _apply_framing();
}

void ScenePlayerPage::set_score(int score) {
    if (score == _score) return;
    _score = score;
    emit score_changed();
}

void ScenePlayerPage::set_current_shot(int shot) {
    if (shot == _current_shot) return;
    _current_shot = shot;
    emit current_shot_changed();
}

void ScenePlayerPage::set_total_shots(int shots) {
    if (shots == _total_shots) return;
    _total_shots = shots;
    emit total_shots_changed();
}

void ScenePlayerPage::set_show_overlays(bool on) {
    _show_overlays = on;
    _apply_vitals_visibility(_shot_taken);
}

void ScenePlayerPage::set_desat(double d) {
    d = std::clamp(d, 0.0, 1.0);
    if (d == _desat) return;
    _desat = d;
    emit desat_changed();
}

void ScenePlayerPage::set_flash_visible(bool on) {
    if (on == _flash_visible) return;
    _flash_visible = on;
    emit flash_changed();
}

void ScenePlayerPage::set_flash_opacity(double o) {
    if (o == _flash_opacity) return;
    _flash_opacity = o;
    emit flash_changed();
}

QUrl ScenePlayerPage::desat_shader() {
    static const QUrl url = [] {
        if (QFile::exists(QLatin1String(DESAT_SHADER_RESOURCE))) return QUrl(QStringLiteral("qrc") + QLatin1String(DESAT_SHADER_RESOURCE));
        qWarning("The desaturation shader %s is not in this build: shots leave the picture in full colour", DESAT_SHADER_RESOURCE);
        return QUrl();
    }();
    return url;
}

BottomBar* ScenePlayerPage::bar() const { return required<BottomBar>(QStringLiteral("BottomBar")); }
PlayerButtons* ScenePlayerPage::buttons() const { return required<PlayerButtons>(QStringLiteral("PlayerButtons")); }
QQuickItem* ScenePlayerPage::animation_overlay() const { return required_node(content_path() + QStringLiteral("/AnimationOverlay")); }

QList<PolygonOverlay*> ScenePlayerPage::zones() const {
    QList<PolygonOverlay*> out;
    for (const ZoneEntry& z : _polygon_nodes)
        if (z.node) out.append(z.node);
    return out;
}

// ---- entering the tree ----

void ScenePlayerPage::_enter_common() {
    set_process_input(true);
    _post_shot_time = _read_post_shot_time();
    _shot_taken = false;
    _last_shot_pos.reset();
    _share_bar_clock();
}

// ---- the bar's clock on the remotes ----

// The bar moves its clock on the simulator alone; the model holds it and
// the layout shows it, so each new second reaches the remotes' models.
void ScenePlayerPage::_share_bar_clock() {
    BottomBar* b = bar();
    if (b && is_authority()) connect(b, &BottomBarBase::time_changed, this, &ScenePlayerPage::_send_bar_clock, Qt::UniqueConnection);
}

void ScenePlayerPage::_send_bar_clock() {
    _model.set_clock(bar()->time());
    MultiplayerAPI* mp = multiplayer();
    if (mp && mp->has_multiplayer_peer() && !mp->get_peers().isEmpty()) rpc(QStringLiteral("_rpc_apply_bar_clock"), {_model.clock()});
}

// ---- the page's state for a late remote ----

QVariantMap ScenePlayerPage::_page_state() const {
    QVariantMap s = _model.state();
    s.insert(QStringLiteral("seek_time"), _model.paused() ? seek_time() : -1.0);
    return s;
}

// The simulator's paused state and clock replace this page's, with its
// scene time while paused (a running film keeps its own).
void ScenePlayerPage::_take_page_state(const QVariantMap& state) {
    const double seek = state.value(QStringLiteral("seek_time"), -1.0).toDouble();
    if (std::isfinite(seek) && seek >= 0.0) _jump_to(seek);
    _model.take_whole(state);
}

void ScenePlayerPage::_ask_page_state() { _snapshot->ask("_rpc_request_paused_state"); }

double ScenePlayerPage::_read_post_shot_time() const {
    Main* m = main_of(this);
    if (!m || !m->Settings) return DEFAULT_POST_SHOT_TIME;
    bool ok = false;
    const double t = m->Settings->get_value(QStringLiteral("postShotTime"), DEFAULT_POST_SHOT_TIME).toDouble(&ok);
    if (!ok || !std::isfinite(t)) return DEFAULT_POST_SHOT_TIME;
    return std::max(t, MIN_POST_SHOT_TIME);
}

void ScenePlayerPage::_start_scene() {
    _warm_up_shot_display();
    _scene_running = true;
    _stopwatch.start(tree()->monotonic_msec());
}

void ScenePlayerPage::_connect_buttons() {
    PlayerButtons* b = buttons();
    if (!b) return;
    connect(b, &PlayerButtons::pause_pressed, this, &ScenePlayerPage::_on_pause_pressed, Qt::UniqueConnection);
    connect(b, &PlayerButtons::redo_pressed, this, &ScenePlayerPage::_on_redo_pressed, Qt::UniqueConnection);
    connect(b, &PlayerButtons::edit_pressed, this, &ScenePlayerPage::_on_edit_pressed, Qt::UniqueConnection);
    connect(b, &PlayerButtons::quit_pressed, this, &ScenePlayerPage::_on_quit_pressed, Qt::UniqueConnection);
}

void ScenePlayerPage::_on_pause_pressed() { rpc(QStringLiteral("_rpc_pause")); }
void ScenePlayerPage::_on_redo_pressed() { rpc(QStringLiteral("_rpc_redo")); }
void ScenePlayerPage::_on_edit_pressed() { rpc(QStringLiteral("_rpc_edit")); }
void ScenePlayerPage::_on_quit_pressed() { rpc(QStringLiteral("_rpc_quit")); }

// ---- scene content ----

void ScenePlayerPage::_apply_framing() {
    if (_scene.is_empty()) return;
    const SceneZoom z = _scene.zoom_for(_shooter_zoom);
    if (z.zoom == _content_scale && z.offset == _content_offset) return;
    _content_scale = z.zoom;
    _content_offset = z.offset;
    emit framing_changed();
}

void ScenePlayerPage::_build_zones(const QList<SceneZone>& zones) {
    _polygon_nodes.clear();
    QQuickItem* overlay = animation_overlay();
    if (!overlay) return;
    for (QQuickItem* old : overlay->childItems()) {
        if (auto* n = qobject_cast<Node*>(old)) n->queue_free();
        else old->deleteLater();
        old->setVisible(false);
    }
    for (const SceneZone& z : zones) {
        auto* zone = qobject_cast<PolygonOverlay*>(tree()->instantiate(QLatin1String(ScenePaths::POLYGON_OVERLAY)));
        if (!zone) return;
        zone->set_name(QStringLiteral("polygon_0_%1_base").arg(z.id));
        zone->set_is_active(z.initially_active);
        zone->set_show_overlay(_show_overlays);
        if (z.score_index) zone->set_score_index(*z.score_index);
        if (z.z_index) {
            zone->set_z_index_value(*z.z_index);
            zone->set_z_index_rank(z.z_rank);
        }
        zone->set_vertex_count(z.vertex_count);
        for (const SceneVertex& v : z.vertices)
            if (!v.keyframes.isEmpty()) zone->set_vertex(v.index, v.keyframes.first().value);
        tree_add_child(overlay, zone);
        _polygon_nodes.append({z, zone});
    }
}

void ScenePlayerPage::_apply_vitals_visibility(bool shot) {
    bool may_show = true;
    switch (_shooter_vitals) {
    case Shooters::NEVER: may_show = false; break;
    case Shooters::IMPACT:
    case Shooters::BESTSHOT: may_show = shot; break;
    default: break;
    }
    for (const ZoneEntry& z : std::as_const(_polygon_nodes))
        if (z.node) z.node->set_show_overlay(_show_overlays && may_show);
}

// ---- touches ----

void ScenePlayerPage::_input(const InputEvent& event) {
    if (event.type != InputEvent::ScreenTouch) return;
    if (!event.pressed) {
        _latch.release(event.index);
        return;
    }
    if (_is_on_control(event.position)) return;
    if (!_latch.press(event.index, tree()->monotonic_msec(), Constants::TOUCH_LATCH_TIMEOUT_MSEC)) return;
    if (is_paused() || !_scene_running || _shot_taken) return;
    QPointF screen = event.position;
    Main* m = main_of(this);
    if (m && m->Calibration && m->Calibration->has_calibration()) screen = m->Calibration->get_calibrated_position(screen);
    _take_shot(mapFromItem(tree()->root(), screen), _get_shot_timer_elapsed());
}

// A press on a button (or a dialog over the page) belongs to that control.
bool ScenePlayerPage::_is_on_control(const QPointF& root_position) const {
    QQuickItem* root = tree()->root();
    std::function<bool(QQuickItem*)> hit = [&](QQuickItem* item) {
        if (!item->isVisible() || !item->isEnabled()) return false;
        const auto kids = item->childItems();
        for (QQuickItem* c : kids)
            if (hit(c)) return true;
        if (item->acceptedMouseButtons() == Qt::NoButton && !item->acceptTouchEvents()) return false;
        return item->contains(item->mapFromItem(root, root_position));
    };
    return hit(root);
}

double ScenePlayerPage::_get_shot_timer_elapsed() const { return _stopwatch.elapsed(tree() ? tree()->monotonic_msec() : 0); }

// ---- scoring and the shot's display ----

ScenePlayerPage::ShotScore ScenePlayerPage::_score_shot(const QPointF& position) const {
    ShotScore s;
    for (const ZoneEntry& z : _polygon_nodes) {
        if (!z.node || !z.node->is_active()) continue;
        const int points = z.node->score_points();
        s.possible = std::max(s.possible, points);
        if (z.node->contains_point(z.node->mapFromItem(this, position))) s.best = std::max(s.best, points);
    }
    return s;
}

void ScenePlayerPage::_present_shot(int best, int possible, const QPointF& position) {
    _show_hit_mark(best, possible, position);
    if (best <= 0) _apply_miss_fills();
    _model.show_shot();
    _flash();
    engine::detach(_show_hit_later(best, possible, _shot_token));
    engine::detach(_end_after_post_shot_time(_shot_token, best, possible));
}

QQuickItem* ScenePlayerPage::_show_hit_mark(int best, int possible, const QPointF& position) {
    const char* scene = best > 0 ? ScenePaths::HIT_MARK : ScenePaths::MISS_MARK;
    auto* mark = qobject_cast<HitMark*>(tree()->instantiate(QLatin1String(scene)));
    if (!mark) return nullptr;
    if (best > 0 && best == possible) mark->set_hit_text(QLatin1String(CRITICAL_HIT_TEXT));
    else if (possible == 0) mark->set_hit_text(QLatin1String(NO_SHOT_TEXT));
    mark->add_to_group(QLatin1String(SHOT_MARKS_GROUP));
    mark->setZ(MARK_Z);
    add_child(mark);
    mark->setPosition(position);
    mark->play_hit();
    return mark;
}

void ScenePlayerPage::_warm_up_shot_display() {
    if (_warming_up) return;
    _warming_up = true;
    engine::detach(_run_warm_up());
}

engine::Task<> ScenePlayerPage::_run_warm_up() {
    // A frame after the scene's first, which carries the page's entry.
    co_await next_frame();
    if (!is_inside_tree()) {
        _warming_up = false;
        co_return;
    }
    // Far outside the page: drawn, but in no window's view.
    static constexpr double OFF_PAGE = -10000.0;
    QList<QPointer<QQuickItem>> marks;
    for (const char* scene : {ScenePaths::HIT_MARK, ScenePaths::MISS_MARK}) {
        auto* mark = qobject_cast<HitMark*>(tree()->instantiate(QLatin1String(scene)));
        if (!mark) continue;
        mark->set_hit_text(QLatin1String(CRITICAL_HIT_TEXT));
        mark->setZ(MARK_Z);
        add_child(mark);
        mark->setPosition({OFF_PAGE, OFF_PAGE});
        mark->play_hit();
        marks.append(mark);
    }
    static constexpr double WARM_UP_SECONDS = 0.5;
    co_await wait_seconds(WARM_UP_SECONDS);
    for (const QPointer<QQuickItem>& m : std::as_const(marks))
        if (auto* n = qobject_cast<Node*>(m.data())) n->queue_free();
    _warming_up = false;
}

void ScenePlayerPage::_free_shot_marks() {
    const auto kids = childItems();
    for (QQuickItem* c : kids) {
        auto* n = qobject_cast<Node*>(c);
        if (n && n->is_in_group(QLatin1String(SHOT_MARKS_GROUP))) n->queue_free();
    }
}

void ScenePlayerPage::_apply_miss_fills() {
    for_each_node(this, [](Node* n) {
        auto* zone = qobject_cast<PolygonOverlay*>(n);
        if (zone && zone->is_in_group(QLatin1String(PolygonOverlay::GROUP))) zone->_update_fill_color_miss();
    });
}

void ScenePlayerPage::_restore_normal_fills() {
    for (PolygonOverlay* zone : zones()) {
        zone->_update_fill_color();
        zone->update();
    }
}

void ScenePlayerPage::_flash() {
    if (_flash_tween) _flash_tween->kill();
    set_flash_visible(true);
    _flash_tween = tree()->create_tween(this);
    _flash_tween->tween_property(this, "flash_opacity", 0.0, FLASH_SECONDS);
    _flash_tween->tween_callback([this] { set_flash_visible(false); });
}

engine::Task<> ScenePlayerPage::_show_hit_later(int best, int possible, int token) {
    co_await wait_seconds(HIT_PANEL_DELAY);
    if (token != _shot_token) co_return;
    if (BottomBar* b = bar()) b->show_hit(best, possible);
}

engine::Task<> ScenePlayerPage::_end_after_post_shot_time(int token, int best, int possible) {
    co_await wait_seconds(_post_shot_time);
    if (token == _shot_token && _shot_taken && _scene_running) _end_scene(best, possible, _shot_time);
}

void ScenePlayerPage::_end_scene(int best, int possible, double shot_time, std::optional<QPointF> position) {
    if (!_scene_running) return;
    _scene_running = false;
    _on_scene_ended();
    const double t = shot_time >= 0.0 ? shot_time : _shot_time;
    if (position) _last_shot_pos = position;
    emit end_scene(best, possible, t, _last_shot_pos ? QVariant(*_last_shot_pos) : QVariant());
}

// ---- pause, edit, redo, quit ----

// The buttons show the model's paused state through the layout.
void ScenePlayerPage::_rpc_pause() { _on_pause(); }

void ScenePlayerPage::_on_pause() { _model.set_paused(!_model.paused()); }

void ScenePlayerPage::_on_paused_changed() {
    const qint64 now = tree() ? tree()->monotonic_msec() : 0;
    if (_model.paused()) _stopwatch.pause(now);
    else if (!_editing) _stopwatch.resume(now);   // during an Edit it stands for the rest of it
    _apply_hold();
}

void ScenePlayerPage::_rpc_redo() {
    if (!_scene_running) return;
    emit redo_scene();
}

void ScenePlayerPage::_rpc_edit() {
    if (!_scene_running || !_decided_shot_stands()) return;
    _on_edit();
}

void ScenePlayerPage::_on_edit() {
    ++_shot_token;
    _editing = true;
    _shot_taken = false;
    _shot_time = -1.0;
    _last_shot_pos.reset();
    _stopwatch.start(tree()->monotonic_msec());
    _apply_vitals_visibility(true);
    _restore_normal_fills();
    _apply_hold();
    _model.open_edit();
    if (_flash_tween) _flash_tween->kill();
    set_flash_visible(false);
    set_flash_opacity(1.0);
    const auto kids = childItems();
    for (QQuickItem* c : kids) {
        auto* mark = qobject_cast<HitMark*>(c);
        if (mark && mark->is_in_group(QLatin1String(SHOT_MARKS_GROUP))) mark->set_dimmed(true);
    }
    if (BottomBar* b = bar()) b->reset_hit_miss(true);
    emit edit_pressed();
}

void ScenePlayerPage::_rpc_quit() {
    if (!_scene_running) return;
    emit quit_pressed();
}

// ---- peers ----

bool ScenePlayerPage::has_peer() const {
    MultiplayerAPI* mp = multiplayer();
    return mp && mp->has_multiplayer_peer();
}

bool ScenePlayerPage::is_authority() const {
    MultiplayerAPI* mp = multiplayer();
    return !mp || mp->is_server();
}

int ScenePlayerPage::own_peer_id() const {
    MultiplayerAPI* mp = multiplayer();
    return mp ? mp->get_unique_id() : 1;
}

QSizeF ScenePlayerPage::page_size() const {
    if (width() > 0 && height() > 0) return size();
    return QSizeF(1920, 1080);
}

QString ScenePlayerPage::_implausible_shot(const QPointF& position, double shot_time) const {
    if (!std::isfinite(position.x()) || !std::isfinite(position.y()) || !std::isfinite(shot_time)) return QStringLiteral("a value is not a finite number");
    const QSizeF s = page_size();
    if (position.x() < 0 || position.y() < 0 || position.x() > s.width() || position.y() > s.height()) return QStringLiteral("the position is off the page");
    // The remote's stopwatch started after this one (its page and every Edit
    // reach it later), so its reading cannot pass the time since ours did.
    constexpr double CLOCK_SLACK = 0.1;
    const double since_start = (tree()->monotonic_msec() - _stopwatch.started_msec()) / 1000.0;
    if (shot_time < 0 || shot_time > since_start + CLOCK_SLACK) return QStringLiteral("the shot time %1 s is not within the %2 s elapsed").arg(shot_time).arg(since_start);
    return {};
}
