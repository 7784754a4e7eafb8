#include "app/ui/components/Alert.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "engine/Timer.h"

Alert::Alert(QQuickItem* parent) : Node(parent), _timer(new Timer(this)) {
    _timer->set_name(QStringLiteral("Timer"));
    _timer->one_shot = true;
    _timer->autostart = true;
    _timer->wait_time = SHOW_SECONDS;
    connect(_timer, &Timer::timeout, this, &Alert::_on_timer_timeout);
}

void Alert::set_alert_text(const QString& text) {
    if (_alert_text == text) return;
    _alert_text = text;
    emit alert_text_changed();
}

void Alert::_on_timer_timeout() { queue_free(); }

void Alert::_on_close_button_up() {
    if (Main* m = main_of(this)) m->clear_alert(_alert_text);
    else queue_free();
}
