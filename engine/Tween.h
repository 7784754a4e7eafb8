#pragma once
// Property animation on the scene clock. Steps run one after another unless
// set parallel; `kill` stops it without "finished".
#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class Tween : public QObject {
    Q_OBJECT
public:
    explicit Tween(QObject* owner);

    // Animates obj.prop from its value when the step starts (or `from`) to `to`.
    Tween& tween_property(QObject* obj, const char* prop, const QVariant& to, double duration);
    Tween& from(const QVariant& v);
    Tween& set_ease(QEasingCurve::Type t);
    Tween& tween_interval(double duration);
    Tween& tween_callback(std::function<void()> fn);
    Tween& tween_method(std::function<void(double)> fn, double from_v, double to_v, double duration);
    // The next steps run together with the one before them.
    Tween& set_parallel(bool parallel = true);

    void kill();
    bool is_running() const { return _running; }
    // Returns false once it has ended.
    bool step(double delta);

    static QVariant interpolate(const QVariant& a, const QVariant& b, double t);

signals:
    void finished();

private:
    struct Step {
        QPointer<QObject> target;
        QByteArray prop;
        std::optional<QVariant> start;
        QVariant to;
        double duration = 0.0;
        double elapsed = 0.0;
        QEasingCurve curve{QEasingCurve::Linear};
        std::function<void()> callback;
        std::function<void(double)> method;
        double m_from = 0, m_to = 0;
        bool parallel = false;
        bool started = false;
        bool done = false;
    };
    bool run_step(Step& s, double delta);   // true when finished
    std::vector<Step> _steps;
    size_t _current = 0;
    bool _parallel = false;
    bool _running = true;
};
