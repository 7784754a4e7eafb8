/*
 * Hashes queued chunks on a pool thread while the feeding thread goes on. add() and finish()
 * change the shared State under its mutex and start a worker when none is draining. _drain()
 * empties the queue in order, then leaves or, after finish(), posts the digest. The digest and the
 * resume signal travel back as queued calls on the application object's thread.
 */
#include "app/globals/network/StreamMd5.h"
#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>
#include <memory>
#include <openssl/evp.h>

// Shared with the worker, which may outlive the object. One worker at a time
// touches `hash`: `draining` says one is on its way.
struct StreamMd5::State {
    QMutex mutex;
    QList<QByteArray> queue;
    // Still counts the chunk being hashed, as _drain() subtracts it only afterwards.
    qint64 queued = 0;
    bool draining = false;
    bool backlogged = false;
    bool finishing = false;
    bool cancelled = false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hash{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    State() { EVP_DigestInit_ex(hash.get(), EVP_md5(), nullptr); }
    QString digest() {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        // Finalising uses up the context, so this may run only once; with `finishing` set, neither
        // add() nor finish() starts another worker.
        EVP_DigestFinal_ex(hash.get(), out, &size);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), int(size)).toHex());
    }
    std::function<void(const QString&)> done;
    QPointer<StreamMd5> owner;
};

// Posted to the application object, which outlives every owner; the guard is
// only looked at back on the main thread.
static void post(const QPointer<StreamMd5>& owner, std::function<void(StreamMd5*)> call) {
    // _drain() posts with the mutex held. The call is queued, so a slot that calls add() does not
    // run inside that lock.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [owner, call = std::move(call)] {
            if (owner) call(owner.data());
        },
        Qt::QueuedConnection);
}

StreamMd5::StreamMd5(QObject* parent) : QObject(parent), _state(std::make_shared<State>()) { _state->owner = this; }

StreamMd5::~StreamMd5() {
    QMutexLocker lock(&_state->mutex);
    _state->cancelled = true;
    _state->queue.clear();
}

void StreamMd5::_start_worker(const std::shared_ptr<State>& s) {
    s->draining = true;
    QThreadPool::globalInstance()->start([s] { _drain(s); });
}

void StreamMd5::_drain(const std::shared_ptr<State>& s) {
    for (;;) {
        QByteArray chunk;
        {
            QMutexLocker lock(&s->mutex);
            if (s->cancelled) {
                s->draining = false;
                return;
            }
            if (s->queue.isEmpty()) {
                // The empty check and this reset share one lock, so a chunk added afterwards finds
                // no worker and starts a new one.
                s->draining = false;
                if (!s->finishing) return;
                const QString digest = s->digest();
                post(s->owner, [done = std::move(s->done), digest](StreamMd5*) { done(digest); });
                return;
            }
            chunk = s->queue.takeFirst();
        }
        // Hashed without the mutex, so add() does not wait for it; `draining` keeps a second
        // worker away.
        EVP_DigestUpdate(s->hash.get(), chunk.constData(), size_t(chunk.size()));
        QMutexLocker lock(&s->mutex);
        s->queued -= chunk.size();
        // Two thresholds keep the feeder from stopping and starting at every chunk: with 1 MiB
        // chunks, 17 MiB queued sets the flag and the signal comes five chunks later, at 12 MiB.
        if (s->backlogged && s->queued <= StreamMd5::RESUME_BACKLOG) {
            s->backlogged = false;
            post(s->owner, [](StreamMd5* owner) { emit owner->backlog_drained(); });
        }
    }
}

void StreamMd5::add(const QByteArray& chunk) {
    if (chunk.isEmpty()) return;
    QMutexLocker lock(&_state->mutex);
    if (_state->finishing) return;
    _state->queue.append(chunk);
    _state->queued += chunk.size();
    if (_state->queued > MAX_BACKLOG) _state->backlogged = true;
    if (!_state->draining) _start_worker(_state);
}

bool StreamMd5::backlogged() const {
    QMutexLocker lock(&_state->mutex);
    return _state->backlogged;
}

// With no chunk added, the result is the MD5 of empty input. A second call is ignored along with
// its callback.
void StreamMd5::finish(std::function<void(const QString&)> done) {
    QMutexLocker lock(&_state->mutex);
    if (_state->finishing) return;
    _state->finishing = true;
    _state->done = std::move(done);
    if (!_state->draining) _start_worker(_state);
}
