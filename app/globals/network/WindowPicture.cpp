#include "app/globals/network/WindowPicture.h"
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QPointer>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {

// Renderbuffer-backed framebuffers, made and deleted within one read-back.
struct Target {
    QOpenGLExtraFunctions* f;
    GLuint fbo = 0, colour = 0;
    Target(QOpenGLExtraFunctions* fn, const QSize& size) : f(fn) {
        f->glGenRenderbuffers(1, &colour);
        f->glBindRenderbuffer(GL_RENDERBUFFER, colour);
        f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width(), size.height());
        f->glGenFramebuffers(1, &fbo);
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        f->glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    }
    ~Target() {
        f->glDeleteFramebuffers(1, &fbo);
        f->glDeleteRenderbuffers(1, &colour);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
};

// Resolves the samples and scales in one blit.
constexpr GLenum SCALED_RESOLVE_NICEST = 0x90BB;

// The frame just drawn into the window's framebuffer, scaled to `size` by
// the graphics side, top row first. A multisampled window is resolved at
// full size first where the driver cannot scale while resolving.
QImage read_scaled(QOpenGLContext* gl, const QSize& full, const QSize& size) {
    QOpenGLExtraFunctions* f = gl->extraFunctions();
    for (int i = 0; i < 8 && f->glGetError() != GL_NO_ERROR; ++i) {}   // earlier ones are not ours
    const GLuint window_fbo = gl->defaultFramebufferObject();
    f->glBindFramebuffer(GL_FRAMEBUFFER, window_fbo);
    GLint samples = 0;
    f->glGetIntegerv(GL_SAMPLES, &samples);
    const bool scaled_resolve = samples > 0 && gl->hasExtension("GL_EXT_framebuffer_multisample_blit_scaled");
    std::unique_ptr<Target> resolved;
    GLuint source = window_fbo;
    if (samples > 0 && !scaled_resolve) {
        resolved = std::make_unique<Target>(f, full);
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, window_fbo);
        f->glBlitFramebuffer(0, 0, full.width(), full.height(), 0, 0, full.width(), full.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolved->fbo;
    }
    const Target small(f, size);
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    // Rows are read from the bottom: the blit turns the frame upside down.
    f->glBlitFramebuffer(0, 0, full.width(), full.height(), 0, size.height(), size.width(), 0, GL_COLOR_BUFFER_BIT,
                         scaled_resolve ? SCALED_RESOLVE_NICEST : GL_LINEAR);
    QImage picture(size, QImage::Format_RGBX8888);
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, small.fbo);
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
    f->glBindFramebuffer(GL_FRAMEBUFFER, window_fbo);
    // A driver refusing a step leaves no picture: the whole window is grabbed instead.
    return f->glGetError() == GL_NO_ERROR ? picture : QImage();
}

}   // namespace

WindowPicture::~WindowPicture() { cancel(); }

bool WindowPicture::request(QQuickWindow* window, const QSize& size) {
    cancel();
    if (!window || size.isEmpty()) return false;
    const QSGRendererInterface* graphics = window->rendererInterface();
    if (graphics && graphics->graphicsApi() == QSGRendererInterface::OpenGL) read_back_next_frame(window, size);
    else grab_whole(window);
    return _pending;
}

void WindowPicture::cancel() {
    _pending = false;
    ++*_request;   // a late read-back of it is dropped
    disconnect(_after_rendering);
}

void WindowPicture::read_back_next_frame(QQuickWindow* window, const QSize& size) {
    const int request = *_request;
    _pending = true;
    // Runs on the render thread: it touches nothing of this but the shared
    // counter, and brings the picture back through the window's thread.
    _after_rendering = connect(
        window, &QQuickWindow::afterRendering, window,
        [window, full = window->size() * window->effectiveDevicePixelRatio(), size, request, asked = _request,
         self = QPointer<WindowPicture>(this)] {
            if (*asked != request) return;
            QOpenGLContext* gl = QOpenGLContext::currentContext();
            QImage picture;
            if (gl) {
                // The frame is only recorded so far: this runs it first.
                window->beginExternalCommands();
                picture = read_scaled(gl, full, size);
                window->endExternalCommands();
            }
            QMetaObject::invokeMethod(window, [window, request, self, picture] {
                if (!self || *self->_request != request) return;
                if (picture.isNull()) self->grab_whole(window);
                else self->deliver(request, picture);
            }, Qt::QueuedConnection);
        },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    window->update();
}

void WindowPicture::grab_whole(QQuickWindow* window) {
    _pending = true;
    const int request = *_request;
    // Drawn with the window's next frame, so the caller's frame only asks.
    QMetaObject::invokeMethod(this, [this, request, window = QPointer<QQuickWindow>(window)] {
        if (*_request != request) return;
        deliver(request, window ? window->grabWindow() : QImage());
    }, Qt::QueuedConnection);
}

void WindowPicture::deliver(int request, const QImage& picture) {
    if (*_request != request) return;
    _pending = false;
    emit taken(picture);
}
