#pragma once
// One line of the root node's alert list: shows a text, goes away by itself,
// and Close removes every line with its text on every peer.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class Timer;

class Alert : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString alert_text READ alert_text WRITE set_alert_text NOTIFY alert_text_changed)
public:
    explicit Alert(QQuickItem* parent = nullptr);
    static constexpr double SHOW_SECONDS = 8.0;
    // A text beyond this is cut (with an ellipsis): an alert is a line or
    // two, and a huge one would stall the display.
    static constexpr int MAX_TEXT_CHARS = 300;
    // Alerts standing at once; a new one beyond them replaces the oldest.
    static constexpr int MAX_STANDING = 5;
    // Frees the oldest lines of `list` (new lines go first) so that one more fits.
    static void make_room(QQuickItem* list);

    QString alert_text() const { return _alert_text; }
    void set_alert_text(const QString& text);

    Q_INVOKABLE void _on_timer_timeout();
    Q_INVOKABLE void _on_close_button_up();

signals:
    void alert_text_changed();

private:
    QString _alert_text;
    Timer* _timer;
};
