#pragma once
// The page on which one shooter takes one shot at a filmed scene: the video
// with its target zones moving along, the zone timeline kept on the video's
// position every frame, the best-shot hold, and a remote's shot previewed
// there and decided by the simulator.
#include "app/players/ScenePlayerPage.h"
#include "app/players/VideoSource.h"
#include "app/scene/SceneTimeline.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class VideoPlayerPage : public ScenePlayerPage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pause_on_best READ pause_on_best WRITE set_pause_on_best)
public:
    static constexpr const char* ANIMATION_OVERLAY_PATH = "VideoContent/AnimationOverlay";
    static constexpr const char* VIDEO_PATH = "VideoContent/Video";

    explicit VideoPlayerPage(QQuickItem* parent = nullptr);
    ~VideoPlayerPage() override;

    bool pause_on_best() const { return _pause_on_best; }
    void set_pause_on_best(bool on) { _pause_on_best = on; }

    // Given before the page enters the tree, the page plays this source (and
    // owns it); otherwise it makes one on QtMultimedia for its "Video" item.
    void set_video_source(VideoSource* source);
    VideoSource* video_source() const { return _video; }

    bool is_timer_paused() const override;
    // The target of the timeline's scene-method keys.
    Q_INVOKABLE void _apply_scene_method(const QString& method_name, const QVariantList& args);
    // Puts the video, the zones and their activity at scene time t; fires nothing.
    void _jump_to(double t) override;
    // The scene time on show: the timeline's position, else the video's.
    double scene_time() const;
    double scene_end_time() const { return _scene_end_time; }
    bool is_animation_built() const { return _animation_built; }
    bool is_held_for_best_shot() const { return _pause_for_best_shot; }
    bool is_preview_standing() const { return _preview_standing; }
    const SceneTimeline& timeline() const { return _timeline; }

    // Applies a scored shot on this peer; origin -1 without peers.
    void _apply_shot(const QPointF& position, double shot_time, double playback_time, int origin_peer_id, int best_points, int possible_points);

    Q_INVOKABLE void _rpc_request_shot(const QPointF& input_pos, double shot_time, double playback_time);
    Q_INVOKABLE void _rpc_handle_shot(const QPointF& input_pos, double shot_time, double playback_time, int origin_peer_id, int best_points, int possible_points);
    // The authority's answer to a request it dropped: the remote withdraws
    // its preview and joins the authority at its scene time.
    Q_INVOKABLE void _rpc_shot_dropped(double seek_time);

    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

protected:
    void _take_scene(const SceneData& scene, bool from_file) override;
    void _take_shot(const QPointF& position, double shot_time) override;
    void _apply_hold() override { _apply_playback_pause(); }
    QString content_path() const override { return QStringLiteral("VideoContent"); }
    double seek_time() const override { return scene_time(); }
    void _on_scene_ended() override;
    bool _decided_shot_stands() const override { return _shot_taken && !_preview_standing; }

private:
    void _apply_media();
    void _build_zones_and_timeline();
    void _apply_playback_pause();
    bool video_halted() const;
    void _preview_shot(const QPointF& position, double shot_time);
    void _end_preview();
    void _drop_request(int sender, const QString& why);
    void _on_video_finished();

    QPointer<VideoSource> _video;
    // The layout's frame the window's video picture is lent into.
    QPointer<QQuickItem> _video_frame;
    SceneTimeline _timeline;
    bool _animation_built = false;
    bool _timeline_exists = false;
    double _scene_end_time = 0.0;
    bool _pause_on_best = false;
    bool _pause_for_best_shot = false;
    // A remote's own shot, shown until the authority decides it.
    bool _preview_standing = false;
    int _preview_best = 0;
    QPointer<QQuickItem> _preview_mark;
};
