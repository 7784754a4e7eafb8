#pragma once
// The animated sprite under a hit or miss mark: named frame animations with
// their own frame rate, a speed factor, and frame and end signals, stepped on
// the scene clock. The frames themselves are drawn by the scene's artwork,
// which follows `animation` and `frame`.
#include "engine/Node.h"
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class HitMarkSprite : public Node {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of HitMark")
    // {"name": {"frames": int, "fps": real, "loop": bool}, ...}
    Q_PROPERTY(QVariantMap sprite_animations READ sprite_animations WRITE set_sprite_animations NOTIFY animation_changed)
    Q_PROPERTY(QString animation READ animation NOTIFY animation_changed)
    Q_PROPERTY(int frame READ frame NOTIFY frame_changed)
    Q_PROPERTY(int frame_count READ current_frame_count NOTIFY animation_changed)
public:
    explicit HitMarkSprite(QQuickItem* parent = nullptr);

    QVariantMap sprite_animations() const { return _animations; }
    void set_sprite_animations(const QVariantMap& a);
    QString animation() const { return _animation; }
    // Selects an animation without playing it (frame 0).
    void set_animation(const QString& name);
    int frame() const { return _frame; }
    void set_frame(int f);
    int frame_count(const QString& name) const;
    int current_frame_count() const { return frame_count(_animation); }
    bool has_frames() const { return !_animations.isEmpty(); }

    double speed_scale() const { return _speed_scale; }
    void set_speed_scale(double s) { _speed_scale = s; }
    bool is_playing() const { return _playing; }
    // Plays `name` from the current frame (from its last frame when from_end).
    void play(const QString& name, bool from_end = false);
    void stop();

    void _process(double delta) override;

signals:
    void animation_changed();
    void frame_changed();
    void animation_finished();

private:
    double fps(const QString& name) const;
    bool loops(const QString& name) const;
    QVariantMap _animations;
    QString _animation;
    int _frame = 0;
    double _progress = 0.0;   // into the current frame, in frames
    double _speed_scale = 1.0;
    bool _playing = false;
};
