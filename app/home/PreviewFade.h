#pragma once
// One cross-fade of a preview element (its picture or its text): out over
// half the time, the new content set, back in over the other half. A new
// fade of the element stops the running one.
#include <QPointer>
#include <QQuickItem>
#include <functional>

class SceneTree;
class Tween;

class PreviewFade {
public:
    // `shows_already`: the element holds this very content; at full opacity
    // that means nothing to do.
    void run(SceneTree* tree, QQuickItem* item, double fade_time, bool shows_already, const std::function<void()>& apply);
    bool is_running() const;

private:
    QPointer<Tween> _tween;
};
