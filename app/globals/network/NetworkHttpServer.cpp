/*
 * Ties the life of the file-serving thread to this node and keeps a recent window picture in the
 * served folder. start() replaces a running server, and only a successful listen sets the
 * screenshot timers going. A picture then passes through three steps: take_screenshot asks for a
 * frame, on_taken receives it, and save_for_remotes encodes and writes it on a worker. _picture
 * and _writing mark the two waits, and no new request is made while either is busy.
 */
#include "app/globals/network/NetworkHttpServer.h"
#include "app/globals/Alerts.h"
#include "app/globals/Globals.h"
#include "app/globals/network/FileServingThread.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include "engine/Timer.h"
#include <QDir>
#include <QEventLoop>
#include <QImageWriter>
#include <QQuickWindow>
#include <QTimer>
#include <QSaveFile>

VELMO_SCENE("app/globals/network/NetworkHttpServer", NetworkHttpServer);

void NetworkHttpServer::start(int port) {
    if (!tree() || !globals_of(this) || globals_of(this)->is_remote()) return;
    // Releases the port of an earlier start first; otherwise a restart on the same port would find
    // it taken by this very server.
    stop();
    const QString root = tree()->user_data_dir();
    QDir(root).mkpath(QStringLiteral("exports"));
    _server = std::make_unique<FileServingThread>(root, limits);
    // The range is checked before the cast, since quint16 would wrap 70000 to 4464. After a
    // failure _server still exists but does not listen, which is why is_listening asks both.
    if (port <= 0 || port > 65535 || !_server->listen(quint16(port))) {
        globals_of(this)->alerts()->show_alert(QString::fromLatin1(PORT_IN_USE_TEXT).arg(port));
        return;
    }
    start_screenshots();
}

void NetworkHttpServer::stop() {
    stop_screenshot_timer();
    // Its thread ends and its clients are closed now, so the same port can
    // be taken again in this frame.
    _server.reset();
}

bool NetworkHttpServer::is_listening() const { return _server && _server->is_listening(); }

int NetworkHttpServer::port() const { return is_listening() ? _server->port() : 0; }

void NetworkHttpServer::_exit_tree() { stop(); }

void NetworkHttpServer::start_screenshots() {
    stop_screenshot_timer();
    auto* every = new Timer;
    every->set_name(QStringLiteral("ScreenshotTimer"));
    every->wait_time = SCREENSHOT_INTERVAL;
    connect(every, &Timer::timeout, this, &NetworkHttpServer::take_screenshot);
    add_child(every);
    every->start();
    _screenshot_timer = every;
    // Deferred to let the current call finish; if the window is not exposed by then, this attempt
    // does nothing and the timers try again.
    tree()->call_deferred(this, [this] { take_screenshot(); });
    // Once more when the window has surely been drawn.
    auto* first = new Timer;
    first->set_name(QStringLiteral("FirstScreenshot"));
    first->one_shot = true;
    first->wait_time = FIRST_SCREENSHOT_DELAY;
    connect(first, &Timer::timeout, this, [this, first] {
        take_screenshot();
        first->queue_free();
    });
    add_child(first);
    first->start();
    _first_screenshot = first;
}

void NetworkHttpServer::stop_screenshot_timer() {
    // Either pointer may be null already: QPointer clears itself once the one-shot timer has freed
    // itself.
    for (QPointer<Timer>* t : {&_screenshot_timer, &_first_screenshot}) {
        if (!*t) continue;
        (*t)->stop();
        (*t)->queue_free();
        *t = nullptr;
    }
}

QSize NetworkHttpServer::size_for_remotes(const QSize& window) {
    if (window.width() <= MAX_SCREENSHOT_WIDTH) return window;
    // Integer division cuts the height: 1366x768 becomes 640x359, from 359.8. The product is taken
    // in 64 bits so it cannot overflow an int.
    return {MAX_SCREENSHOT_WIDTH, int(qint64(window.height()) * MAX_SCREENSHOT_WIDTH / window.width())};
}

QImage NetworkHttpServer::scaled_for_remotes(const QImage& picture) {
    const QSize size = size_for_remotes(picture.size());
    if (size == picture.size()) return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool NetworkHttpServer::picture_under_way() {
    // A window hidden or gone before its next frame never delivers: after
    // one interval the request is given up.
    if (_picture.is_pending() && tree()->time() - _grab_asked_at >= SCREENSHOT_INTERVAL) _picture.cancel();
    // Waiting zero seconds only asks whether the worker is done, so the frame loop is not held up.
    return _picture.is_pending() || (_writing.valid() && _writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
}

void NetworkHttpServer::take_screenshot() {
    if (_paused || !tree() || !tree()->window() || picture_under_way()) return;
    QQuickWindow* window = tree()->window();
    // A window not shown has drawn nothing yet.
    if (!window->isExposed() || window->size().isEmpty()) return;
    // This runs for every picture; without UniqueConnection each call would add a connection, and
    // one frame would be saved several times.
    connect(&_picture, &WindowPicture::taken, this, &NetworkHttpServer::on_taken, Qt::UniqueConnection);
    // The time is noted only for an accepted request, as picture_under_way measures its patience
    // from it.
    if (_picture.request(window, size_for_remotes(window->size()))) _grab_asked_at = tree()->time();
}

void NetworkHttpServer::on_taken(const QImage& picture) {
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) return;
    // Assigning over a future from std::async waits for its unfinished task. That does not stall
    // here, because a picture is asked for only after the previous write has ended. The worker
    // gets its own picture and path and touches no member.
    _writing = std::async(std::launch::async, &NetworkHttpServer::save_for_remotes, picture,
                          tree()->user_data_dir() + QLatin1Char('/') + QLatin1String(SCREENSHOT_FILE));
}

void NetworkHttpServer::wait_for_screenshot() {
    if (_picture.is_pending()) {
        QEventLoop loop;
        // Queued, so the loop ends only after on_taken has run and set _writing, which is waited
        // for below. The 5 s timer ends the loop if no frame comes.
        connect(&_picture, &WindowPicture::taken, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QTimer::singleShot(std::chrono::seconds(5), &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (_writing.valid()) _writing.wait();
}

void NetworkHttpServer::save_for_remotes(const QImage& picture, const QString& path) {
    // JPEG has no transparency, so the alpha channel is dropped before encoding.
    const QImage flat = scaled_for_remotes(picture).convertToFormat(QImage::Format_RGB32);
    // Written beside and renamed over, so a lobby never fetches half a picture.
    QSaveFile file(path);
    QString error;
    if (file.open(QIODevice::WriteOnly)) {
        QImageWriter writer(&file, "jpg");
        writer.setQuality(SCREENSHOT_QUALITY);
        // Without a commit QSaveFile discards its temporary file, and the previous picture stays.
        if (!writer.write(flat)) error = writer.errorString();
        else if (!file.commit()) error = file.errorString();
    } else {
        error = file.errorString();
    }
    if (!error.isEmpty()) qWarning("NetworkHttpServer: failed to save screenshot: %s", qUtf8Printable(error));
}
