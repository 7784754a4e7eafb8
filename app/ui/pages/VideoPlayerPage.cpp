/*
 * Plays a filmed scene with its target zones laid over the picture and settles the shots fired at
 * it. The film is the clock: each frame, _process moves the timeline to the film's position, and
 * the timeline moves zone corners, switches zones and fires the scene's own events. A shot is
 * scored by the authority and sent out through _rpc_handle_shot to _apply_shot; a remote shows a
 * preview meanwhile, which that result replaces or _rpc_shot_dropped withdraws. Whether the film
 * runs follows from a few shared flags, so code that changes one calls _apply_playback_pause
 * afterwards.
 */
#include "app/ui/pages/VideoPlayerPage.h"
#include "app/globals/Globals.h"
#include "app/globals/Shooters.h"
#include "app/ScenePaths.h"
#include "app/players/QtVideoSource.h"
#include "app/players/VideoSurface.h"
#include "app/ui/components/BottomBar.h"
#include "app/ui/components/PolygonOverlay.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QDebug>
#include <cmath>

VELMO_LAYOUT_PATHS(ScenePaths::VIDEO_PLAYER, {"BottomBar", "PlayerButtons", VideoPlayerPage::ANIMATION_OVERLAY_PATH, VideoPlayerPage::VIDEO_PATH});

VideoPlayerPage::VideoPlayerPage(QQuickItem* parent) : ScenePlayerPage(parent) {
    using R = PeerRole;
    peer_table({
        {"_rpc_request_shot", R::ToSimulator, false},
        {"_rpc_handle_shot", R::Simulator, true},
        {"_rpc_shot_dropped", R::Simulator, false},
    });
}

// The film stops before the picture it draws into goes back to the window.
VideoPlayerPage::~VideoPlayerPage() {
    delete _video.data();
    VideoSurface::give_back(_video_frame);
}

void VideoPlayerPage::set_video_source(VideoSource* source) {
    // Setting the source already held must end here, since the delete below would destroy the very
    // object about to be stored. The page owns its source and deletes the old one on each change.
    if (_video == source) return;
    delete _video.data();
    _video = source;
    if (_video) _video->setParent(this);
}

// ---- the scene ----

void VideoPlayerPage::_take_scene(const SceneData& scene, bool from_file) {
    // Only a scene from a file discards the built zones and timeline. Clearing _timeline_exists
    // also keeps _process and _jump_to off the emptied timeline until it is rebuilt.
    if (from_file) {
        _animation_built = false;
        _timeline_exists = false;
        _timeline.clear();
    }
    _scene = scene;
    _apply_media();
}

void VideoPlayerPage::_apply_media() {
    // The scene may arrive before or after the page enters the tree. Both paths call this, and the
    // one that comes second does the work.
    if (_scene.is_empty() || !is_inside_tree()) return;
    const QString video = _scene.video_path(globals_of(this) && globals_of(this)->is_remote());
    if (_video && !video.isEmpty()) _video->load(video);
    // The end time must be known before the zones and timeline are built, as it sets the
    // timeline's length.
    _scene_end_time = _scene.end_time();
    _model.set_clock(_scene_end_time);
    _apply_framing();
    _build_zones_and_timeline();
}

void VideoPlayerPage::_build_zones_and_timeline() {
    // Several paths lead here; the flag makes repeated calls harmless, where a second build would
    // double the zones' work.
    if (_animation_built || _scene.is_empty() || !is_inside_tree()) return;
    _build_zones(_scene.video_zones());
    _apply_vitals_visibility(_shot_taken);

    _timeline.clear();
    // An end time of 12.5 s gives a timeline of 12.5 s; with an end time of 0 the scene's duration
    // is used.
    _timeline.set_length(_scene_end_time > 0.0 ? _scene_end_time : _scene.duration());
    for (const ZoneEntry& z : std::as_const(_polygon_nodes)) {
        // The timeline's closures can outlive a zone, so they hold a guarded pointer and check it
        // at each call.
        const QPointer<PolygonOverlay> zone = z.node;
        for (const SceneVertex& v : z.data.vertices) {
            const int index = v.index;
            const int track = _timeline.add_point_track([zone, index](const QPointF& p) {
                if (zone) zone->set_vertex(index, p);
            });
            for (const SceneKeyframe& k : v.keyframes) _timeline.add_point_key(track, k.time, k.value);
        }
        for (const SceneEvent& e : z.data.methods) {
            if (e.method != QLatin1String("_set_active")) continue;
            const bool on = e.active_value();
            _timeline.add_event(e.time, [zone, on] {
                if (zone) zone->_set_active(on);
            });
        }
    }
    for (const SceneEvent& e : _scene.scene_methods_by_time()) {
        // The closure runs long after this loop, so it takes copies of the name and arguments.
        const QString name = e.method;
        const QVariantList args = e.args;
        _timeline.add_event(e.time, [this, name, args] { _apply_scene_method(name, args); });
    }
    _timeline_exists = true;
    _animation_built = true;
}

// ---- entering the tree ----

void VideoPlayerPage::_enter_tree() {
    _enter_common();
    // A source set before entering is kept, and then no picture is borrowed.
    if (!_video)
        if ((_video_frame = required_node(QLatin1String(VIDEO_PATH))))
            if (QQuickItem* picture = VideoSurface::lend(tree(), _video_frame))
                set_video_source(new QtVideoSource(tree()->resources(), picture));
    if (!_read_pending_scene()) _apply_media();
    set_desat(0.0);
    if (_video) _video->set_halted(false);
    _start_scene();
    // Does nothing if the scene applied above has already built them; the timeline can start only
    // once it exists.
    _build_zones_and_timeline();
    if (_timeline_exists) _timeline.start();
    _connect_buttons();
    // The unique connection keeps a page that enters the tree again with the same source from
    // handling the film's end twice.
    if (_video) connect(_video, &VideoSource::finished, this, &VideoPlayerPage::_on_video_finished, Qt::UniqueConnection);
    _ask_page_state();
    set_process(true);
}

// The film goes with the borrowed picture; a page that enters again borrows anew.
void VideoPlayerPage::_exit_tree() {
    // With no borrowed frame the source came from elsewhere and stays with the page.
    if (!_video_frame) return;
    set_video_source(nullptr);
    VideoSurface::give_back(_video_frame);
    _video_frame = nullptr;
}

void VideoPlayerPage::_on_video_finished() {
    // Playback is held while a shot stands or an Edit is open, so only a
    // scene without a shot ends here.
    if (!_shot_taken && !_editing) _end_scene();
}

void VideoPlayerPage::_process(double) {
    if (!_video || _video->is_halted() || !_timeline_exists) return;
    const double fps = _scene.fps();
    // Rounds to the nearest film frame, so zones match the picture shown: at 25 fps, 1.03 s is
    // frame 25.75, rounded to 26, which gives 1.04 s.
    _timeline.advance_to(std::round(_video->position() * fps) / fps);
}

double VideoPlayerPage::scene_time() const {
    // The timeline's position is preferred because the zones stand at that time, while the film's
    // own position may lie between frames.
    if (_timeline_exists) return _timeline.position();
    return _video ? _video->position() : 0.0;
}

bool VideoPlayerPage::video_halted() const { return _video && _video->is_halted(); }

bool VideoPlayerPage::is_timer_paused() const { return is_paused() || video_halted(); }

void VideoPlayerPage::_apply_scene_method(const QString& method_name, const QVariantList&) {
    if (method_name == QLatin1String("_set_scene_end")) {
        _end_scene();
    } else if (method_name == QLatin1String("_set_best_shot")) {
        if (_pause_on_best) {
            // This hold lasts until a shot is applied, which clears the flag.
            _pause_for_best_shot = true;
            _apply_playback_pause();
        }
        if (_shooter_vitals == Shooters::BESTSHOT) _apply_vitals_visibility(true);
    }
}

void VideoPlayerPage::_apply_playback_pause() {
    // Any one reason is enough to hold the film, so clearing one flag resumes it only if no other
    // still applies.
    const bool held = is_paused() || _pause_for_best_shot || _editing || _shot_taken || !_scene_running;
    if (_video) _video->set_halted(held);
    set_desat(held && _shot_taken ? SHOT_PAUSE_DESAT : 0.0);
}

void VideoPlayerPage::_on_scene_ended() {
    if (_video) _video->set_halted(true);
}

void VideoPlayerPage::_jump_to(double t) {
    if (t < 0.0) return;
    if (_video) _video->seek(t);
    if (_timeline_exists) _timeline.seek(t);
    // Active states are taken from the scene data at t, so they also come out right after a jump
    // backwards.
    for (const ZoneEntry& z : std::as_const(_polygon_nodes))
        if (z.node && z.data.has_methods) z.node->set_is_active(z.data.active_at(t));
}

// ---- shots ----

void VideoPlayerPage::_take_shot(const QPointF& position, double shot_time) {
    // Without peers the shot is applied directly, with -1 as origin. The authority scores and
    // sends the result; a remote can only preview and ask.
    if (!has_peer()) {
        const ShotScore s = _score_shot(position);
        _apply_shot(position, shot_time, scene_time(), -1, s.best, s.possible);
    } else if (is_authority()) {
        const ShotScore s = _score_shot(position);
        rpc(QStringLiteral("_rpc_handle_shot"), {position, shot_time, scene_time(), own_peer_id(), s.best, s.possible});
    } else {
        _preview_shot(position, shot_time);
    }
}

// A remote's touch: shown at once on the frame it hit, then decided by the authority.
void VideoPlayerPage::_preview_shot(const QPointF& position, double shot_time) {
    _shot_taken = true;
    _preview_standing = true;
    _apply_playback_pause();
    const ShotScore s = _score_shot(position);
    _preview_best = s.best;
    _preview_mark = _show_hit_mark(s.best, s.possible, position);
    if (s.best <= 0) _apply_miss_fills();
    if (BottomBar* b = bar()) b->show_hit(s.best, s.possible);
    // The scene time is read after the film is held, so the request names the frame the shooter
    // saw. The preview's score is not sent.
    rpc_id(1, QStringLiteral("_rpc_request_shot"), {position, shot_time, scene_time()});
}

// Takes the preview's marks off the page, so the authority's result shows alone.
void VideoPlayerPage::_end_preview() {
    if (_preview_mark)
        if (auto* n = qobject_cast<Node*>(_preview_mark.data())) n->queue_free();
    _preview_mark = nullptr;
    _preview_standing = false;
    _restore_normal_fills();
}

void VideoPlayerPage::_apply_shot(const QPointF& position, double shot_time, double playback_time, int origin_peer_id, int best_points, int possible_points) {
    // Says that this peer fired the shot, so the result may replace what already stands here.
    const bool own_return = has_peer() && origin_peer_id == own_peer_id();
    if (!_scene_running) return;
    // A decided shot stands against every later one; a preview gives way to the decision.
    if (_shot_taken && !own_return && !_preview_standing) return;
    if (own_return) _free_shot_marks();
    if (_preview_standing) {
        // A preview of 5 points decided as 3 is a hit both times and the panel stays; decided as 0
        // it turns into a miss, so the panel is reset first.
        const bool same_panel = (_preview_best > 0) == (best_points > 0);
        _end_preview();
        if (!same_panel)
            if (BottomBar* b = bar()) b->reset_hit_miss(false);
    }
    _pause_for_best_shot = false;
    _editing = false;
    _shot_taken = true;
    ++_shot_token;
    _shot_time = shot_time;
    // Peers that did not fire move to the shooter's frame before the marks are drawn; the shooter
    // is already held there.
    if (has_peer() && origin_peer_id >= 0 && origin_peer_id != own_peer_id() && playback_time >= 0.0) _jump_to(playback_time);
    _apply_playback_pause();
    _last_shot_pos = position;
    _apply_vitals_visibility(true);
    _present_shot(best_points, possible_points, position);
}

void VideoPlayerPage::_rpc_handle_shot(const QPointF& input_pos, double shot_time, double playback_time, int origin_peer_id, int best_points, int possible_points) {
    if (!std::isfinite(input_pos.x()) || !std::isfinite(input_pos.y()) || !std::isfinite(shot_time) || !std::isfinite(playback_time)) {
        qWarning("Shot from the authority dropped: a value is not a finite number");
        return;
    }
    _apply_shot(input_pos, shot_time, playback_time, origin_peer_id, best_points, possible_points);
}

void VideoPlayerPage::_rpc_request_shot(const QPointF& input_pos, double shot_time, double playback_time) {
    int sender = multiplayer() ? multiplayer()->get_remote_sender_id() : 0;
    // A sender of 0 means the call was made locally, so this peer counts as the shooter.
    if (sender == 0) sender = own_peer_id();
    // Another shot may have been decided while the request travelled. That is ordinary, so no
    // reason is logged, but the sender is still told to withdraw its preview.
    if (is_paused() || !_scene_running || _shot_taken) {
        _drop_request(sender, {});
        return;
    }
    QString why = _implausible_shot(input_pos, shot_time);
    const double frame = 1.0 / _scene.fps();
    const double length = std::max(_timeline.length(), 0.0);
    // One frame of slack allows for rounding: a 10 s scene at 25 fps accepts up to 10.04 s.
    if (why.isEmpty() && (!std::isfinite(playback_time) || playback_time < 0.0 || playback_time > length + frame))
        why = QStringLiteral("the play time %1 s is not within the scene").arg(playback_time);
    if (!why.isEmpty()) {
        _drop_request(sender, why);
        return;
    }
    // The jump comes before the scoring, so that the zones stand where the shooter saw them.
    _jump_to(playback_time);
    const ShotScore s = _score_shot(input_pos);
    rpc(QStringLiteral("_rpc_handle_shot"), {input_pos, shot_time, playback_time, sender, s.best, s.possible});
}

void VideoPlayerPage::_drop_request(int sender, const QString& why) {
    if (!why.isEmpty()) qWarning().noquote() << QStringLiteral("Shot request from peer %1 dropped: %2").arg(sender).arg(why);
    // The reply carries this peer's scene time, from which the sender picks up play again.
    if (sender != own_peer_id()) rpc_id(sender, QStringLiteral("_rpc_shot_dropped"), {scene_time()});
}

void VideoPlayerPage::_rpc_shot_dropped(double seek_time) {
    // If a decided shot has already replaced the preview, a late refusal must not undo it.
    if (!_preview_standing) return;
    _end_preview();
    // Cleared before _apply_playback_pause, which would otherwise keep the film held.
    _shot_taken = false;
    if (BottomBar* b = bar()) b->reset_hit_miss(true);
    if (std::isfinite(seek_time)) _jump_to(seek_time);
    _apply_playback_pause();
}
