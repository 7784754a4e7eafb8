#include "app/ui/components/PlayerButtons.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"

VELMO_LAYOUT_PATHS(ScenePaths::PLAYER_BUTTONS, {"ConfirmSpawner"});

PlayerButtons::PlayerButtons(QQuickItem* parent) : Node(parent) {
    rpc_config(QStringLiteral("_rpc_open_quit_confirm"), RpcMode::AnyPeer, true, true);
}

void PlayerButtons::set_after_shot(bool on) {
    if (on == _after_shot) return;
    _after_shot = on;
    emit after_shot_changed();
}

void PlayerButtons::set_pause_icon(const QString& icon) {
    if (icon == _pause_icon) return;
    _pause_icon = icon;
    emit pause_icon_changed();
}

void PlayerButtons::set_close_visible(bool on) {
    if (on == _close_visible) return;
    _close_visible = on;
    emit close_visible_changed();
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

void PlayerButtons::_on_close_button_up() {
    MultiplayerAPI* mp = multiplayer();
    if (mp && mp->has_multiplayer_peer() && !mp->is_server()) {
        // A remote asks the simulator, whose spawn shows the question everywhere.
        rpc_id(1, QStringLiteral("_rpc_open_quit_confirm"));
        return;
    }
    _open_quit_confirm();
}

void PlayerButtons::_rpc_open_quit_confirm() { _open_quit_confirm(); }

void PlayerButtons::_open_quit_confirm() {
    if (auto* spawner = get<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"))) {
        spawner->ask({{QStringLiteral("text"), QLatin1String(QUIT_TEXT)},
                      {QStringLiteral("action"), QLatin1String(QUIT_ACTION)},
                      {QStringLiteral("name"), QLatin1String(QUIT_DIALOG_NAME)}});
        return;
    }
    // Without a spawner the question shows on this peer only.
    Confirm* dialog = Confirm::create(tree(), QLatin1String(QUIT_TEXT));
    if (!dialog) return;
    connect(dialog, &Confirm::confirmed, this, &PlayerButtons::_quit);
    if (Main* m = main_of(this)) m->add_child(dialog);
    else tree()->root()->add_child(dialog);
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
    set_pause_icon(QLatin1String(paused ? PLAY_ICON : PAUSE_ICON));
    set_close_visible(paused);
}
