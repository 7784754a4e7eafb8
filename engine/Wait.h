#pragma once
// Leaf waits for suspended functions: a signal, the scene clock, the next frame.
#include "engine/Task.h"
#include <QObject>
#ifdef Q_MOC_RUN
#include <QtGlobal>
namespace std {
template <typename T = void> struct coroutine_handle;
}
#endif
#include <QPointer>
#include <functional>

namespace engine {

// Bridges one suspension to Qt: resumes on the source's signal, destroys the
// waiting chain when the guard object dies first.
class Resumer : public QObject {
    Q_OBJECT
public:
    Resumer(std::coroutine_handle<> h, PromiseBase* promise, QObject* guard);
    ~Resumer() override;
    void fire();
    void cancel();
    void** link = nullptr;   // the awaiter's pointer to this resumer
private:
    std::coroutine_handle<> _h;
    PromiseBase* _promise;
    QMetaObject::Connection _guard_conn;
    bool _finished = false;   // resumed or cancelled: later signals are ignored
};

#ifndef Q_MOC_RUN
// co_await SignalWait(guard, sender, &Sender::signal)
template <typename Sender, typename Signal>
class SignalWait {
public:
    SignalWait(QObject* guard, Sender* sender, Signal sig) : _guard(guard), _sender(sender), _sig(sig) {}
    SignalWait(const SignalWait&) = delete;
    ~SignalWait() {
        if (_resumer) delete static_cast<Resumer*>(_resumer);
    }
    bool await_ready() const { return !_sender; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto* r = new Resumer(h, &h.promise(), _guard);
        _resumer = r;
        r->link = &_resumer;
        QObject::connect(
            _sender, _sig, r, [r] { r->fire(); }, Qt::SingleShotConnection);
        // A sender destroyed before it signals would strand the wait: end it.
        QObject::connect(_sender, &QObject::destroyed, r, [r] { r->cancel(); });
    }
    void await_resume() {}

private:
    QPointer<QObject> _guard;
    Sender* _sender;
    Signal _sig;
    void* _resumer = nullptr;
};

template <typename Sender, typename Signal>
SignalWait<Sender, Signal> wait_signal(QObject* guard, Sender* sender, Signal sig) {
    return SignalWait<Sender, Signal>(guard, sender, sig);
}

#endif   // Q_MOC_RUN
}   // namespace engine
