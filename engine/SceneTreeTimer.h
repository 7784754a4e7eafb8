#pragma once
#include <QObject>

// A one-shot timer on the scene clock, made by SceneTree::create_timer and
// freed after it fires.
class SceneTreeTimer : public QObject {
    Q_OBJECT
public:
    explicit SceneTreeTimer(double seconds, QObject* parent = nullptr) : QObject(parent), _left(seconds) {}
    double time_left() const { return _left; }
    // Returns true when it fired.
    bool tick(double delta);
signals:
    void timeout();

private:
    double _left;
    bool _fired = false;
};
