/*
 * Plays a queue of timed steps, moved on by step(delta). The builder calls append to _steps and
 * return *this, so they chain, while from and set_ease change the step added last. step() works on
 * one group at a time, from _current through the parallel steps that follow it, and goes on once
 * the whole group is done. run_step advances one step's clock and hands the eased value to a
 * property or a function.
 */
#include "engine/Tween.h"
#include <QColor>
#include <QPointF>
#include <QSizeF>

Tween::Tween(QObject* owner) : QObject(owner) {}

Tween& Tween::tween_property(QObject* obj, const char* prop, const QVariant& to, double duration) {
    Step s;
    s.target = obj;
    s.prop = prop;
    s.to = to;
    s.duration = duration;
    // The first step can't be parallel, as there is none before it to join.
    s.parallel = _parallel && !_steps.empty();
    _steps.push_back(std::move(s));
    return *this;
}

Tween& Tween::from(const QVariant& v) {
    if (!_steps.empty()) _steps.back().start = v;
    return *this;
}
Tween& Tween::set_ease(QEasingCurve::Type t) {
    if (!_steps.empty()) _steps.back().curve = QEasingCurve(t);
    return *this;
}

Tween& Tween::tween_interval(double duration) {
    Step s;
    s.duration = duration;
    s.parallel = _parallel && !_steps.empty();
    _steps.push_back(std::move(s));
    return *this;
}

Tween& Tween::tween_callback(std::function<void()> fn) {
    Step s;
    s.callback = std::move(fn);
    s.parallel = _parallel && !_steps.empty();
    _steps.push_back(std::move(s));
    return *this;
}

Tween& Tween::tween_method(std::function<void(double)> fn, double from_v, double to_v, double duration) {
    Step s;
    s.method = std::move(fn);
    s.m_from = from_v;
    s.m_to = to_v;
    s.duration = duration;
    s.parallel = _parallel && !_steps.empty();
    _steps.push_back(std::move(s));
    return *this;
}

Tween& Tween::set_parallel(bool parallel) {
    _parallel = parallel;
    return *this;
}

void Tween::kill() { _running = false; }

QVariant Tween::interpolate(const QVariant& a, const QVariant& b, double t) {
    // The end value's type picks the arithmetic. From int 0 to 5 at t = 0.5 gives 2.5, rounded to
    // 3.
    switch (b.metaType().id()) {
    case QMetaType::QPointF: {
        const QPointF pa = a.toPointF(), pb = b.toPointF();
        return pa + (pb - pa) * t;
    }
    case QMetaType::QSizeF: {
        const QSizeF sa = a.toSizeF(), sb = b.toSizeF();
        return QSizeF(sa.width() + (sb.width() - sa.width()) * t, sa.height() + (sb.height() - sa.height()) * t);
    }
    case QMetaType::QColor: {
        const QColor ca = a.value<QColor>(), cb = b.value<QColor>();
        return QColor::fromRgbF(ca.redF() + (cb.redF() - ca.redF()) * t, ca.greenF() + (cb.greenF() - ca.greenF()) * t,
                                ca.blueF() + (cb.blueF() - ca.blueF()) * t, ca.alphaF() + (cb.alphaF() - ca.alphaF()) * t);
    }
    case QMetaType::Int:
        return int(qRound(a.toDouble() + (b.toDouble() - a.toDouble()) * t));
    default:
        return a.toDouble() + (b.toDouble() - a.toDouble()) * t;
    }
}

bool Tween::run_step(Step& s, double delta) {
    if (!s.started) {
        s.started = true;
        // Read on the first run, not when queued, so changes made by earlier steps count; a value
        // given by from() wins.
        if (s.target && !s.prop.isEmpty() && !s.start) s.start = s.target->property(s.prop.constData());
        if (s.callback) {
            s.callback();
            return true;
        }
    }
    s.elapsed += delta;
    // Capped at 1, so 0.6 s into a 0.5 s step gives the curve's end. A zero duration ends on its
    // first run.
    const double t = s.duration > 0 ? qMin(1.0, s.elapsed / s.duration) : 1.0;
    const double k = s.curve.valueForProgress(t);
    // If the target has died, nothing is written, but the step still runs out its time.
    if (s.method) s.method(s.m_from + (s.m_to - s.m_from) * k);
    else if (s.target && !s.prop.isEmpty()) s.target->setProperty(s.prop.constData(), interpolate(*s.start, s.to, k));
    return t >= 1.0;
}

bool Tween::step(double delta) {
    if (!_running) return false;
    // The current group: the step at _current and those parallel to it.
    size_t end = _current + 1;
    while (end < _steps.size() && _steps[end].parallel) ++end;
    bool all_done = true;
    for (size_t i = _current; i < end && i < _steps.size(); ++i) {
        Step& s = _steps[i];
        if (s.done) continue;
        if (run_step(s, delta)) s.done = true;
        else all_done = false;
        if (!_running) return false;   // a callback killed it
    }
    if (!all_done) return true;
    // The next group starts with the next call's delta; time left over from this one is not
    // carried on.
    _current = end;
    if (_current < _steps.size()) return true;
    // Cleared before the signal, so its handlers already see is_running() as false.
    _running = false;
    emit finished();
    return false;
}
