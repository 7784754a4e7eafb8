#pragma once
// Suspended functions on the scene clock.
//
// A Task starts at once (eager) and runs until its first wait. A caller may
// co_await it; a Task that nobody keeps runs on by itself and frees its frame
// when it ends. Leaf waits (clock, frame, signal) carry an owner object, and
// so does every frame of a member function of a QObject (or of a function
// whose first parameter is a QObject). A frame whose owner is gone is never
// resumed: a chain suspended in it is destroyed then, and a chain that
// awaits another object's task from it ends when that task does (the task
// itself runs on), so a coroutine never runs on into a freed node.
// moc cannot parse the coroutine headers; it needs nothing from here.
#ifndef Q_MOC_RUN
#include <QObject>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

class Resumer;

struct PromiseBase {
    std::coroutine_handle<> continuation;   // frame awaiting this one
    PromiseBase* parent = nullptr;          // promise of that frame
    Resumer* leaf = nullptr;                // the leaf wait this frame is suspended on
    std::coroutine_handle<> self;
    bool detached = false;   // no Task object holds the frame
    bool done = false;
    bool orphaned = false;   // its owner is gone: never resumed
    bool stopped = false;    // outermost frame of a chain that ended suspended
    QMetaObject::Connection owner_conn;

    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() { QObject::disconnect(owner_conn); }

    // The outermost frame of the chain this frame belongs to.
    PromiseBase* top() {
        PromiseBase* p = this;
        while (p->parent) p = p->parent;
        return p;
    }
    // Marks the frame orphaned when `owner` is destroyed, and ends its chain
    // when it is suspended on a leaf wait (Wait.cpp).
    void watch_owner(const QObject* owner);
};

// Destroys the waiting chain that `inner` belongs to (an owner is gone).
// A detached outermost frame is destroyed, which takes the inner frames with
// it; a frame still held by a Task object is left suspended for its holder,
// which frees it.
inline void cancel_chain(PromiseBase* inner) {
    PromiseBase* t = inner->top();
    if (t->detached) t->self.destroy();
    else t->stopped = true;
}

template <typename T> class Task;

namespace detail {
struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        PromiseBase& p = h.promise();
        p.done = true;
        if (p.continuation) {
            // The awaiting frame has lost its owner: end the chain instead.
            if (p.parent->orphaned) {
                cancel_chain(p.parent);
                return std::noop_coroutine();
            }
            return p.continuation;
        }
        if (p.detached) h.destroy();
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

template <typename Derived, typename T>
struct PromiseCommon : PromiseBase {
    PromiseCommon() = default;
    // Made with the coroutine's arguments, the object first for a member
    // function: a QObject there owns the frame.
    template <typename First, typename... Rest>
    explicit PromiseCommon(First& first, Rest&... /*rest*/) {
        if constexpr (std::is_base_of_v<QObject, std::remove_cv_t<First>>) watch_owner(&first);
    }
    Task<T> get_return_object() {
        auto h = std::coroutine_handle<Derived>::from_promise(static_cast<Derived&>(*this));
        self = h;
        return Task<T>(h);
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { std::terminate(); }
};

template <typename T>
struct TaskPromise : PromiseCommon<TaskPromise<T>, T> {
    using PromiseCommon<TaskPromise<T>, T>::PromiseCommon;
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
};

template <>
struct TaskPromise<void> : PromiseCommon<TaskPromise<void>, void> {
    using PromiseCommon<TaskPromise<void>, void>::PromiseCommon;
    void return_void() {}
};
}   // namespace detail

template <typename T = void>
class [[nodiscard("keep or discard explicitly")]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _h(h) {}
    Task(Task && o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            release();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Task() { release(); }

    bool is_done() const { return !_h || _h.promise().done; }
    // Result of a finished task (default value when it has none).
    T result() const requires(!std::is_void_v<T>) { return (_h && _h.promise().value) ? *_h.promise().value : T{}; }

    bool await_ready() const noexcept { return is_done(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        _h.promise().continuation = awaiting;
        _h.promise().parent = &awaiting.promise();
    }
    T await_resume() {
        if constexpr (!std::is_void_v<T>) return result();
    }

private:
    void release() {
        if (!_h) return;
        auto& p = _h.promise();
        if (p.done || p.continuation || p.stopped) _h.destroy();   // finished, ended, or its awaiter is being destroyed
        else p.detached = true;                       // runs on by itself
        _h = {};
    }
    Handle _h;
};

// Starts a task and lets it run on by itself.
template <typename T>
inline void detach(Task<T>&& t) { Task<T> dropped(std::move(t)); }

}   // namespace engine
#endif   // Q_MOC_RUN
