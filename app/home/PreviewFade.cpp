/*
 * Kills the running tween first, then does nothing, sets the content at once, or builds a new
 * tween that calls apply at its midpoint.
 */
#include "app/home/PreviewFade.h"
#include "engine/SceneTree.h"
#include "engine/Tween.h"

bool PreviewFade::is_running() const { return _tween && _tween->is_running(); }

void PreviewFade::run(SceneTree* tree, QObject* target, const char* opacity, double fade_time, bool shows_already,
                      const std::function<void()>& apply) {
    if (_tween) _tween->kill();
    _tween = nullptr;
    if (!target) return;
    // The right content left at opacity 0.4 by a killed fade does not return here and is faded up
    // again.
    if (shows_already && target->property(opacity).toDouble() >= 0.99) return;
    fade_time = qMax(0.0, fade_time);
    if (fade_time == 0.0) {
        apply();
        target->setProperty(opacity, 1.0);
        return;
    }
    Tween* tw = tree->create_tween(target);
    tw->tween_property(target, opacity, 0.0, fade_time / 2.0);
    tw->tween_callback(apply);
    tw->tween_property(target, opacity, 1.0, fade_time / 2.0);
    _tween = tw;
}
