#pragma once
// The window's one video picture, lent to the video page that plays.
// QtMultimedia makes a GL context for a VideoOutput's sink each time one
// enters a window, and the frame loop waits for it (50-100 ms with
// llvmpipe): the window makes its picture once, before its scene graph
// starts, and a page only moves it into its layout and back, within the
// same window, which keeps the sink's context.
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

class QQuickItem;
class SceneTree;

class VideoSurface : public QObject {
    Q_OBJECT
public:
    VideoSurface(SceneTree* tree, QQuickWindow* window);

    // The window's picture, put into `frame` and filling it; a frame outside
    // a window (or in one without a picture) gets a picture of its own.
    static QQuickItem* lend(SceneTree* tree, QQuickItem* frame);
    // The window's picture back from `frame` if it still shows there,
    // hidden and emptied, so the next scene does not open on this one's
    // last frame; a picture of the frame's own is deleted.
    static void give_back(QQuickItem* frame);

private:
    // The surface of the frame's tree, if the frame is in its window.
    static VideoSurface* of(const QQuickItem* frame);
    void park();

    QPointer<QQuickWindow> _window;
    QPointer<QQuickItem> _picture;
};
