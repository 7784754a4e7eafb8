#include "app/ui/components/QuickShootSelect.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/setup/ModuleShooterLimits.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/globals/Modules.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/IconButton.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <algorithm>

static const QString K_ID = QStringLiteral("id");
static const QString K_NAME = QStringLiteral("name");
QuickShootSelect::QuickShootSelect(QQuickItem* parent) : PopupPanel(parent) {
    using R = PeerRole;
    peer_table({
        {"_rpc_toggle_shooter", R::ToSimulator, false},
        {"_rpc_apply_selected_shooters", R::Simulator, false},
        {"_rpc_start_pressed", R::AnyPeer, true},
        {"_rpc_cancel_pressed", R::AnyPeer, true},
    });
}

// Above the rest of its page.
void QuickShootSelect::_ready() {
    PopupPanel::_ready();
    setZ(700);
}

void QuickShootSelect::open() {
    _button_by_id.clear();
    _get_module_limits();
    _populate_grid();
    if (_model.shooters()->count() == 0) {
        if (Main* m = main_of(this)) m->show_alert(QLatin1String(NONE_ENABLED_TEXT));
        return;
    }
    popup_centered();
}

void QuickShootSelect::_get_module_limits() {
    Main* m = main_of(this);
    const QVariantMap record = m && m->Modules ? m->Modules->selected_module_data() : QVariantMap();
    _model.set_limits(ModuleShooterLimits::min_of(record), ModuleShooterLimits::max_of(record));
}

QVariantList QuickShootSelect::quick_shoot_roster() const {
    Main* m = main_of(this);
    return m && m->Shooters ? m->Shooters->shooters : QVariantList();
}

void QuickShootSelect::_populate_grid() {
    QList<QVariantMap> offered;
    for (const QVariant& v : quick_shoot_roster())
        if (ScoreValue::is_record(v) && v.toMap().value(QStringLiteral("quick_shoot"), false).toBool()) offered.append(v.toMap());
    std::stable_sort(offered.begin(), offered.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(K_NAME).toString().toLower() < b.value(K_NAME).toString().toLower();
    });
    QList<QPair<QVariantMap, QString>> rows;
    for (const QVariantMap& r : std::as_const(offered))
        rows.append({r, r.value(K_NAME, QLatin1String(SetupShooterRecords::DEFAULT_NAME)).toString()});
    _model.offer(rows);
}

void QuickShootSelect::_on_shooter_button_added(QQuickItem* button) {
    if (!button || !button->parentItem()) return;
    tree_add_child(button->parentItem(), button);
    if (auto* b = qobject_cast<IconButton*>(button)) _button_by_id.insert(b->name(), b);
}

void QuickShootSelect::_on_shooter_button_up(const QString& shooter_id) {
    const QString id = SetupShooterRecords::id_of(_model.shooters()->record(shooter_id));
    if (id.isEmpty()) return;
    rpc(QStringLiteral("_rpc_toggle_shooter"), {id});
}

// The simulator alone decides (taps that cross under the maximum would
// settle differently on each peer) and sends its choice on.
void QuickShootSelect::_rpc_toggle_shooter(const QString& shooter_id) {
    if (!_model.toggle(shooter_id) || !multiplayer()->has_multiplayer_peer()) return;
    rpc(QStringLiteral("_rpc_apply_selected_shooters"), {_model.selected()});
}

void QuickShootSelect::_rpc_apply_selected_shooters(const QStringList& shooter_ids) { _model.take(shooter_ids); }

QVariantList QuickShootSelect::_get_selected_shooters() const {
    const QStringList chosen = _model.selected();
    QVariantList out;
    for (const QVariant& v : quick_shoot_roster())
        if (ScoreValue::is_record(v) && chosen.contains(SetupShooterRecords::id_of(v.toMap()))) out.append(v.toMap());
    return out;
}

void QuickShootSelect::_on_start_button_up() { rpc(QStringLiteral("_rpc_start_pressed")); }
void QuickShootSelect::_on_cancel_button_up() { rpc(QStringLiteral("_rpc_cancel_pressed")); }

void QuickShootSelect::_rpc_start_pressed() {
    if (!is_open()) return;   // a Start that arrives after Cancel starts nothing
    const QVariantList chosen = _get_selected_shooters();
    if (!_model.fits_limits(int(chosen.size()))) return;
    hide_popup();
    emit start_requested(chosen);
}

void QuickShootSelect::_rpc_cancel_pressed() { hide_popup(); }
