/*
 * Moves one picture item between a hidden place under the window's content item and the frame that
 * borrows it. lend() and give_back() both find the surface through the frame's node and tree. The
 * QObject parent tells two kinds of picture apart: the shared one belongs to the surface, a
 * fallback one to its frame.
 */
#include "app/players/VideoSurface.h"
#include "app/ScenePaths.h"
#include "engine/Node.h"
#include "engine/SceneTree.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QVideoFrame>
#include <QVideoSink>

// The tree owns it, so the picture outlives the pages that play into it
// also when the window goes first.
VideoSurface::VideoSurface(SceneTree* tree, QQuickWindow* window) : QObject(tree), _window(window) {
    _picture = tree->instantiate(QLatin1String(ScenePaths::VIDEO_SURFACE));
    if (!_picture) return;
    _picture->setParent(this);
    park();
}

VideoSurface* VideoSurface::of(const QQuickItem* frame) {
    const Node* node = owning_node(frame);
    SceneTree* tree = node ? node->tree() : nullptr;
    auto* s = tree ? tree->findChild<VideoSurface*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // The null test on the window matters: a frame outside a window also returns null, and the two
    // would compare equal.
    return s && s->_picture && s->_window && s->_window == frame->window() ? s : nullptr;
}

void VideoSurface::park() {
    _picture->setVisible(false);
    _picture->setParentItem(_window->contentItem());
    if (auto* sink = _picture->property("videoSink").value<QVideoSink*>()) sink->setVideoFrame(QVideoFrame());
}

QQuickItem* VideoSurface::lend(SceneTree* tree, QQuickItem* frame) {
    VideoSurface* s = of(frame);
    QQuickItem* picture = s ? s->_picture.data() : nullptr;
    if (!picture) {
        picture = tree->instantiate(QLatin1String(ScenePaths::VIDEO_SURFACE));
        if (!picture) return nullptr;
        picture->setParent(frame);
    }
    picture->setParentItem(frame);
    picture->setVisible(true);
    return picture;
}

void VideoSurface::give_back(QQuickItem* frame) {
    if (!frame) return;
    VideoSurface* s = of(frame);
    // Another frame may have borrowed the picture since; parking it then would blank the page that
    // now shows it.
    if (s && s->_picture->parentItem() == frame) {
        s->park();
        return;
    }
    // A picture of the frame's own goes.
    for (QQuickItem* c : frame->childItems())
        if (c->parent() == frame) delete c;
}
