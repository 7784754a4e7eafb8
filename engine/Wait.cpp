#include "engine/Wait.h"

namespace engine {

Resumer::Resumer(std::coroutine_handle<> h, PromiseBase* promise, QObject* guard)
    : _h(h), _promise(promise) {
    if (guard)
        _guard_conn = connect(guard, &QObject::destroyed, this, [this] { cancel(); });
}

Resumer::~Resumer() {
    if (link) *link = nullptr;
}

void Resumer::fire() {
    if (_finished) return;
    _finished = true;
    if (link) {
        *link = nullptr;
        link = nullptr;
    }
    disconnect(_guard_conn);
    auto h = _h;
    deleteLater();
    h.resume();
}

void Resumer::cancel() {
    if (_finished) return;
    _finished = true;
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
