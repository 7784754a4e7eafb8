#pragma once
// What a service must show the user goes out as a signal: the root connects
// it to its alert list, so no service knows the screen.
#include <QObject>

class Alerts : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void show_alert(const QString& message) { emit alert_requested(message); }

signals:
    void alert_requested(const QString& message);
};
