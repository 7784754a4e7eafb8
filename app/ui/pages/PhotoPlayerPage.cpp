#include "app/ui/pages/PhotoPlayerPage.h"
#include "app/ScenePaths.h"
#include "engine/LayoutPaths.h"
#include "engine/Resources.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QDebug>
#include <cmath>

VELMO_LAYOUT_PATHS(ScenePaths::PHOTO_PLAYER, {"BottomBar", "PlayerButtons", "PhotoContent/AnimationOverlay"});

PhotoPlayerPage::PhotoPlayerPage(QQuickItem* parent) : ScenePlayerPage(parent) {
    using R = PeerRole;
    peer_table({
        {"_rpc_request_shot", R::ToSimulator, false},
        {"_rpc_handle_shot", R::Simulator, true},
    });
}

void PhotoPlayerPage::_take_scene(const SceneData& scene, bool) {
    _scene = scene;
    _apply_picture();
}

void PhotoPlayerPage::_apply_picture() {
    if (_scene.is_empty() || !is_inside_tree()) return;
    if (_scene.has_photo()) {
        const QString path = _scene.photo_path();
        set_photo_source(path.isEmpty() ? QUrl() : tree()->resources()->url(path));
    }
    _apply_framing();
}

void PhotoPlayerPage::_enter_tree() {
    _enter_common();
    if (!_read_pending_scene()) _apply_picture();
    set_desat(0.0);
    _start_scene();
    _build_zones(_scene.photo_zones());
    _apply_vitals_visibility(_shot_taken);
    _connect_buttons();
    _ask_page_state();
}

void PhotoPlayerPage::set_photo_source(const QUrl& url) {
    if (url == _photo_source) return;
    _photo_source = url;
    emit photo_source_changed();
}

bool PhotoPlayerPage::is_timer_paused() const { return is_paused() || _editing || _shot_taken || !_scene_running; }

void PhotoPlayerPage::_apply_hold() { set_desat(_shot_taken ? SHOT_PAUSE_DESAT : 0.0); }

void PhotoPlayerPage::_take_shot(const QPointF& position, double shot_time) {
    if (has_peer() && !is_authority()) {
        rpc_id(1, QStringLiteral("_rpc_request_shot"), {position, shot_time});
        return;
    }
    const ShotScore s = _score_shot(position);
    if (has_peer()) rpc(QStringLiteral("_rpc_handle_shot"), {position, shot_time, s.best, s.possible});
    else _apply_shot(position, shot_time, s.best, s.possible);
}

void PhotoPlayerPage::_apply_shot(const QPointF& position, double shot_time, int best_points, int possible_points) {
    if (!_scene_running || _shot_taken) return;
    _editing = false;
    _shot_taken = true;
    ++_shot_token;
    _stopwatch.pause(tree()->monotonic_msec());
    _shot_time = shot_time;
    _last_shot_pos = position;
    _apply_vitals_visibility(true);
    set_desat(SHOT_PAUSE_DESAT);
    _present_shot(best_points, possible_points, position);
}

void PhotoPlayerPage::_rpc_handle_shot(const QPointF& input_pos, double shot_time, int best_points, int possible_points) {
    if (!std::isfinite(input_pos.x()) || !std::isfinite(input_pos.y()) || !std::isfinite(shot_time)) {
        qWarning("Shot from the authority dropped: a value is not a finite number");
        return;
    }
    _apply_shot(input_pos, shot_time, best_points, possible_points);
}

void PhotoPlayerPage::_rpc_request_shot(const QPointF& input_pos, double shot_time) {
    if (is_paused() || !_scene_running || _shot_taken) return;
    const int sender = multiplayer() ? multiplayer()->get_remote_sender_id() : 0;
    const QString why = _implausible_shot(input_pos, shot_time);
    if (!why.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Shot request from peer %1 dropped: %2").arg(sender).arg(why);
        return;
    }
    const ShotScore s = _score_shot(input_pos);
    rpc(QStringLiteral("_rpc_handle_shot"), {input_pos, shot_time, s.best, s.possible});
}

