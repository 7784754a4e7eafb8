#include "app/ui/components/PlayerButtons.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "app/ui/mirrors/ConfirmAsk.h"
#include "engine/LayoutPaths.h"

VELMO_LAYOUT_PATHS(ScenePaths::PLAYER_BUTTONS, {"ConfirmSpawner"});

PlayerButtons::PlayerButtons(QQuickItem* parent) : Node(parent) {
    peer_table({{"_rpc_open_quit_confirm", PeerRole::ToSimulator, false}});
}

void PlayerButtons::set_after_shot(bool on) {
    if (on == _after_shot) return;
    _after_shot = on;
    emit after_shot_changed();
}

void PlayerButtons::set_paused(bool on) {
    if (on == _paused) return;
    _paused = on;
    emit paused_changed();
}

// Confirmations are children of the root node on every peer.
void PlayerButtons::_enter_tree() {
    auto* spawner = get<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"));   // optional: without it, questions stay local
    if (!spawner) return;
    spawner->page = this;
    spawner->use_name = true;
    if (Main* m = main_of(this)) spawner->spawn_path = m->get_path();
}

void PlayerButtons::_on_pause_button_up() {
    emit pause_pressed();
    _set_pause_icon();
}

void PlayerButtons::_on_redo_button_up() { emit redo_pressed(); }
void PlayerButtons::_on_edit_button_up() { emit edit_pressed(); }

// On the simulator (or without peers) it opens here; a remote's goes to the simulator.
void PlayerButtons::_on_close_button_up() { rpc(QStringLiteral("_rpc_open_quit_confirm")); }

void PlayerButtons::_rpc_open_quit_confirm() { _open_quit_confirm(); }

// Without a spawner the question shows on this peer only.
void PlayerButtons::_open_quit_confirm() {
    ConfirmAsk::ask(this, {{QStringLiteral("text"), QLatin1String(QUIT_TEXT)},
                           {QStringLiteral("action"), QLatin1String(QUIT_ACTION)},
                           {QStringLiteral("name"), QLatin1String(QUIT_DIALOG_NAME)}});
}

void PlayerButtons::_on_confirm_action(const QString& action) {
    if (action == QLatin1String(QUIT_ACTION)) _quit();
}

void PlayerButtons::_quit() { emit quit_pressed(); }

void PlayerButtons::_set_pause_icon() {
    QQuickItem* page = parentItem();
    if (!page || page->metaObject()->indexOfMethod("is_paused()") < 0) return;
    bool paused = false;
    QMetaObject::invokeMethod(page, "is_paused", Qt::DirectConnection, Q_RETURN_ARG(bool, paused));
    set_paused(paused);
}
