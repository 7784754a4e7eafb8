/*
 * Queues the line for freeing when its one-shot timer runs out; Close instead hands the text to
 * Main, or frees just this line if no Main is found.
 */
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
    // Bounded before the comparison, so setting the same long text twice emits once. 301
    // characters become 299 plus the ellipsis, exactly 300.
    const QString bounded = text.size() > MAX_TEXT_CHARS ? text.left(MAX_TEXT_CHARS - 1) + QChar(0x2026) : text;
    if (_alert_text == bounded) return;
    _alert_text = bounded;
    emit alert_text_changed();
}

void Alert::make_room(QQuickItem* list) {
    if (!list) return;
    int standing = 0;
    for (QQuickItem* item : list->childItems()) {
        auto* line = qobject_cast<Alert*>(item);
        if (!line || line->is_queued_for_deletion()) continue;
        // The fifth line counted and those after it go, leaving four and room for one.
        if (++standing >= MAX_STANDING) line->queue_free();
    }
}

void Alert::_on_timer_timeout() { queue_free(); }

void Alert::_on_close_button_up() {
    if (Main* m = main_of(this)) m->clear_alert(_alert_text);
    else queue_free();
}
