#pragma once
// A small picture of a shown window for the remotes' lobby cards. Under
// OpenGL the frame the window has just drawn is scaled down on the graphics
// side and only the small copy is read back, in the render thread after
// rendering; the frame loop pays for no second drawing of the items and no
// full-size read-back. Elsewhere the whole window is grabbed and scaled
// afterwards. One picture at a time.
#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QSize>
#include <atomic>
#include <memory>

class QQuickWindow;

class WindowPicture : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~WindowPicture() override;
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // Asks for the window's next frame at `size` (the window's own aspect);
    // `taken` brings it. False when the window cannot give one.
    bool request(QQuickWindow* window, const QSize& size);
    // A picture asked for and not yet taken is dropped.
    void cancel();
    bool is_pending() const { return _pending; }

signals:
    // Opaque, top row first, with the window's colour where no item is;
    // `size` or, where the window could only be grabbed whole, the window's
    // size. A null picture when the window gave none.
    void taken(const QImage& picture);

private:
    void read_back_next_frame(QQuickWindow* window, const QSize& size);
    void grab_whole(QQuickWindow* window);
    void deliver(int request, const QImage& picture);
    bool _pending = false;
    // Shared with the render thread, which may still run after this is gone.
    std::shared_ptr<std::atomic<int>> _request = std::make_shared<std::atomic<int>>(0);
    QMetaObject::Connection _after_rendering;
};
