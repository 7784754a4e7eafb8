#include "app/ui/pages/ScorePage.h"
#include "app/Main.h"
#include "app/globals/Globals.h"
#include "app/globals/Helpers.h"
#include "app/globals/Settings.h"
#include "engine/SceneTree.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

ScorePage::ScorePage(QQuickItem* parent) : Node(parent) {
    rpc_config(QStringLiteral("_rpc_continue"), RpcMode::AnyPeer, true);
}

void ScorePage::make_countdown() {
    _timer = new Timer(this);
    _timer->set_name(QStringLiteral("CountdownTimer"));
    _timer->one_shot = true;
    connect(_timer, &Timer::timeout, this, &ScorePage::_on_timer_timeout);
    // Only the simulator counts down; the remotes' seconds follow it.
    auto* sync = new MultiplayerSynchronizer(this);
    sync->set_name(QStringLiteral("MultiplayerSynchronizer"));
    sync->properties = {QStringLiteral("remaining_seconds")};
}

void ScorePage::offer_redo(bool frees_page) {
    _redo_frees_page = frees_page;
    rpc_config(QStringLiteral("_rpc_redo"), RpcMode::AnyPeer, true);
}

void ScorePage::set_remaining_seconds(int s) {
    s = std::max(0, s);
    if (_remaining_seconds == s) return;
    _remaining_seconds = s;
    emit remaining_seconds_changed();
}

void ScorePage::set_announcement(const QString& text) {
    if (_announcement == text) return;
    _announcement = text;
    emit announcement_changed();
}

double ScorePage::setting_seconds(const char* key, double fallback) const {
    double secs = fallback;
    Main* m = main_of(this);
    if (m && m->Settings) {
        bool ok = false;
        const double v = m->Settings->get_value(QLatin1String(key), fallback).toDouble(&ok);
        if (ok) secs = v;
    }
    return std::max(secs, 0.1);
}

void ScorePage::start_countdown(double wait) {
    if (!_timer) return;
    _timer->stop();
    _timer->start(wait);
    set_remaining_seconds(int(std::ceil(wait)));
    set_process(true);
}

void ScorePage::_process(double) {
    MultiplayerAPI* mp = multiplayer();
    if (!_timer || _timer->is_stopped() || (mp->has_multiplayer_peer() && !mp->is_server())) return;
    set_remaining_seconds(int(std::ceil(_timer->time_left() - 1e-9)));
}

void ScorePage::_on_timer_timeout() {
    MultiplayerAPI* mp = multiplayer();
    if (mp->has_multiplayer_peer()) {
        if (mp->is_server()) rpc(QStringLiteral("_rpc_continue"));
        return;
    }
    if (!finish()) return;
    emit completed();
    queue_free();
}

void ScorePage::_on_continue_button_up() { rpc(QStringLiteral("_rpc_continue")); }

void ScorePage::_rpc_continue() {
    if (!finish()) return;
    emit completed();
    queue_free();
}

void ScorePage::_on_redo_button_up() { rpc(QStringLiteral("_rpc_redo")); }

void ScorePage::_rpc_redo() {
    if (!finish()) return;
    emit redo_requested();
    if (_redo_frees_page) queue_free();
}

bool ScorePage::finish() {
    if (_finished) return false;
    _finished = true;
    return true;
}

void ScorePage::reveal(QQuickItem* board, const QList<QQuickItem*>& rows) {
    if (!board || rows.isEmpty() || rows.first()->height() <= 0) return;
    const int n = int(rows.size());
    Tween* tw = tree()->create_tween(this);
    tw->tween_interval(0.1);
    tw->tween_property(board, "height", board->height() + n * rows.first()->height(), 0.2 * n).set_ease(QEasingCurve::InOutSine);
}

bool ScorePage::text_fits(const QQuickItem* label, const QString& text) {
    const QVariant f = label ? label->property("font") : QVariant();
    if (!f.isValid() || !f.canConvert<QFont>()) return true;
    return QFontMetricsF(f.value<QFont>()).horizontalAdvance(text) <= label->width();
}

void ScorePage::announce(const QString& label_path, const QString& name) {
    tree()->call_deferred(this, [this, label_path, name] {
        QQuickItem* label = required_node(label_path);
        if (!label) return;
        const QString shown = name.isEmpty() ? QStringLiteral("Name") : name;
        QString text = shown + QStringLiteral(" Get Ready");
        if (!text_fits(label, text)) text = text_fits(label, shown) ? shown : Helpers::truncate_to_label(label, shown);
        set_announcement(text);
    });
}
