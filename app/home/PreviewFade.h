#pragma once
// One cross-fade of a preview element (its picture or its text): its opacity
// out over half the time, the new content set, back in over the other half.
// A new fade of the element stops the running one.
#include <QPointer>
#include <QObject>
#include <functional>

class SceneTree;
class Tween;

class PreviewFade {
public:
    // `opacity` names the real property of `target` that the fade drives.
    // `shows_already`: the element holds this very content; at full opacity
    // that means nothing to do.
    void run(SceneTree* tree, QObject* target, const char* opacity, double fade_time, bool shows_already,
             const std::function<void()>& apply);
    bool is_running() const;

private:
    QPointer<Tween> _tween;
};
