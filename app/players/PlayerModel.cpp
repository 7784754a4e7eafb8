#include "app/players/PlayerModel.h"
#include <cmath>

static const QString K_PAUSED = QStringLiteral("paused");
static const QString K_CLOCK = QStringLiteral("clock");

void PlayerModel::set_paused(bool on) {
    if (on == _paused) return;
    _paused = on;
    set_overlay(on);
    emit paused_changed();
}

void PlayerModel::set_clock(double seconds) {
    if (!std::isfinite(seconds) || seconds == _clock) return;
    _clock = seconds;
    emit clock_changed();
}

void PlayerModel::show_shot() {
    set_after_shot(true);
    set_overlay(true);
}

void PlayerModel::open_edit() {
    set_after_shot(false);
    set_overlay(false);
}

QVariantMap PlayerModel::state() const { return {{K_PAUSED, _paused}, {K_CLOCK, _clock}}; }

void PlayerModel::take_whole(const QVariantMap& state) {
    if (state.contains(K_PAUSED)) set_paused(state.value(K_PAUSED).toBool());
    if (state.contains(K_CLOCK)) set_clock(state.value(K_CLOCK).toDouble());
}

void PlayerModel::set_after_shot(bool on) {
    if (on == _after_shot) return;
    _after_shot = on;
    emit after_shot_changed();
}

void PlayerModel::set_overlay(bool on) {
    if (on == _overlay) return;
    _overlay = on;
    emit overlay_visible_changed();
}
