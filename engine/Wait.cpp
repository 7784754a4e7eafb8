/*
 * Settles a suspended coroutine once, by resuming it in fire() or ending its chain in cancel();
 * _finished makes later calls do nothing. Both first detach from the promise and the awaiter.
 */
#include "engine/Wait.h"

namespace engine {

void PromiseBase::watch_owner(const QObject* owner) {
    owner_conn = QObject::connect(owner, &QObject::destroyed, [this] {
        orphaned = true;
        // Suspended on a leaf wait: the chain ends now. Otherwise it ends
        // when this frame would next be resumed.
        if (leaf) leaf->cancel();
    });
}

Resumer::Resumer(std::coroutine_handle<> h, PromiseBase* promise, QObject* guard)
    : _h(h), _promise(promise) {
    promise->leaf = this;
    if (guard)
        _guard_conn = connect(guard, &QObject::destroyed, this, [this] { cancel(); });
}

Resumer::~Resumer() {
    // Clears the awaiter's pointer, so that its destructor doesn't delete this object again.
    if (link) *link = nullptr;
}

void Resumer::fire() {
    if (_finished) return;
    if (_promise->orphaned) return cancel();
    _finished = true;
    _promise->leaf = nullptr;
    if (link) {
        *link = nullptr;
        link = nullptr;
    }
    disconnect(_guard_conn);
    // Deletion is queued, not immediate, since the resumed code runs inside this call.
    auto h = _h;
    deleteLater();
    h.resume();
}

void Resumer::cancel() {
    if (_finished) return;
    _finished = true;
    _promise->leaf = nullptr;
    if (link) {
        *link = nullptr;
        link = nullptr;
    }
    disconnect(_guard_conn);
    PromiseBase* p = _promise;
    deleteLater();
    cancel_chain(p);
}

}   // namespace engine
