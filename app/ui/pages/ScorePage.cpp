#include "app/ui/pages/ScorePage.h"
#include "app/Main.h"
#include "app/globals/Globals.h"
#include "app/globals/Helpers.h"
#include "app/globals/Settings.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/SceneTree.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

ScorePage::ScorePage(ScoreModel::Redo redo, QQuickItem* parent)
    : Node(parent),
      _model(redo),
      _snapshot(new PageSnapshot(this, "_rpc_apply_score_state", [this] { return _model.state(); },
                                 [this](const QVariantMap& s) { _model.take(s); })) {
    // Continue and Redo run on every peer; the seconds are counted on the
    // simulator alone and may be dropped, the next one counts.
    using R = PeerRole;
    peer_table({
        {"_rpc_continue", R::AnyPeer, true, &_model, "continue_match"},
        {"_rpc_redo", R::AnyPeer, true, &_model, "redo"},
        {"_rpc_set_remaining_seconds", R::Simulator, false, &_model, "set_remaining_seconds", false},
        {"_rpc_request_score_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_score_state", R::Simulator, false, _snapshot, "apply"},
    });
    connect(&_model, &ScoreModel::completed, this, &Node::queue_free);
    if (redo == ScoreModel::Redo::FreesPage) connect(&_model, &ScoreModel::redo_requested, this, &Node::queue_free);
    connect(&_model, &ScoreModel::board_changed, this, [this] {
        if (!is_inside_tree()) return;
        rebuild();
        // Content that changes the shown page on the simulator: every peer takes it whole.
        _snapshot->push();
    });
}

void ScorePage::_ready() { _snapshot->ask("_rpc_request_score_state"); }

void ScorePage::make_countdown() {
    _timer = new Timer(this);
    _timer->set_name(QStringLiteral("CountdownTimer"));
    _timer->one_shot = true;
    connect(_timer, &Timer::timeout, this, &ScorePage::_on_timer_timeout);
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
    _model.set_remaining_seconds(int(std::ceil(wait)));
    set_process(true);
}

void ScorePage::_process(double) {
    MultiplayerAPI* mp = multiplayer();
    if (!_timer || _timer->is_stopped() || !mp->is_server()) return;
    const int s = int(std::ceil(_timer->time_left() - 1e-9));
    if (_model.set_remaining_seconds(s) && mp->has_multiplayer_peer()) rpc(QStringLiteral("_rpc_set_remaining_seconds"), {s});
}

void ScorePage::_on_timer_timeout() {
    MultiplayerAPI* mp = multiplayer();
    if (!mp->has_multiplayer_peer()) return _model.continue_match();
    if (mp->is_server()) rpc(QStringLiteral("_rpc_continue"));
}

void ScorePage::_on_continue_button_up() { rpc(QStringLiteral("_rpc_continue")); }

void ScorePage::_on_redo_button_up() { rpc(QStringLiteral("_rpc_redo")); }

void ScorePage::reveal(QQuickItem* board, const QList<QQuickItem*>& rows) {
    if (!board) return;
    if (_board_height < 0) _board_height = board->height();
    if (_reveal) _reveal->kill();
    if (rows.isEmpty() || rows.first()->height() <= 0) return;
    const int n = int(rows.size());
    _reveal = tree()->create_tween(this);
    _reveal->tween_interval(0.1);
    _reveal->tween_property(board, "height", _board_height + n * rows.first()->height(), 0.2 * n).set_ease(QEasingCurve::InOutSine);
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
