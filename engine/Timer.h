#pragma once
#include <QtQml/qqmlregistration.h>
#include "engine/Node.h"

// A timer node on the scene clock: one-shot or repeating, pausable.
class Timer : public Node {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Timer(QQuickItem* parent = nullptr);
    ~Timer() override;
    double wait_time = 1.0;
    bool one_shot = false;
    bool autostart = false;

    void start(double seconds = -1.0);
    void stop();
    bool is_stopped() const { return !_running; }
    double time_left() const { return _running ? _left : 0.0; }
    void set_paused(bool p) { _paused = p; }
    bool is_paused() const { return _paused; }
    void tick(double delta);
    // Counts the tree's monotonic clock in place of the frame deltas, firing
    // once for every period passed, so a stalled frame drops no ticks.
    void set_monotonic(bool on) { _monotonic = on; }

    void _enter_tree() override;
    void _exit_tree() override;
    void _ready() override;
signals:
    void timeout();

private:
    bool _running = false;
    bool _paused = false;
    double _left = 0.0;
    bool _monotonic = false;
    qint64 _last_msec = 0;
};
