#include "app/ui/components/HitMarkSprite.h"

HitMarkSprite::HitMarkSprite(QQuickItem* parent) : Node(parent) {}

void HitMarkSprite::set_sprite_animations(const QVariantMap& a) {
    _animations = a;
    emit animation_changed();
}

int HitMarkSprite::frame_count(const QString& name) const {
    return std::max(_animations.value(name).toMap().value(QStringLiteral("frames")).toInt(), 0);
}

double HitMarkSprite::fps(const QString& name) const {
    const double f = _animations.value(name).toMap().value(QStringLiteral("fps"), 30.0).toDouble();
    return f > 0.0 ? f : 30.0;
}

bool HitMarkSprite::loops(const QString& name) const {
    return _animations.value(name).toMap().value(QStringLiteral("loop")).toBool();
}

void HitMarkSprite::set_animation(const QString& name) {
    if (name == _animation) return;
    _animation = name;
    _frame = 0;
    _progress = 0.0;
    emit animation_changed();
    emit frame_changed();
}

void HitMarkSprite::set_frame(int f) {
    _progress = 0.0;
    if (f == _frame) return;
    _frame = f;
    emit frame_changed();
}

void HitMarkSprite::play(const QString& name, bool from_end) {
    set_animation(name);
    if (from_end) set_frame(std::max(current_frame_count() - 1, 0));
    _playing = current_frame_count() > 0;
    set_process(_playing);
}

void HitMarkSprite::stop() {
    _playing = false;
    set_process(false);
}

// Each frame lasts 1 / (fps × speed); a non-looping animation ends once its
// last frame has been shown for its full time.
void HitMarkSprite::_process(double delta) {
    if (!_playing) return;
    const int count = current_frame_count();
    if (count <= 0) return stop();
    _progress += delta * fps(_animation) * std::max(_speed_scale, 0.0);
    while (_progress >= 1.0 && _playing) {
        _progress -= 1.0;
        if (_frame + 1 < count) {
            ++_frame;
            emit frame_changed();
        } else if (loops(_animation)) {
            _frame = 0;
            emit frame_changed();
        } else {
            _progress = 0.0;
            stop();
            emit animation_finished();
        }
    }
}
