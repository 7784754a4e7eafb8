#pragma once
// The buttons over a shooting scene: Pause, Redo, Edit and Close. Releases
// become signals for the parent page; quitting asks first, with the shared
// confirmation dialog shown on every connected peer; the Pause button and
// Close follow the parent's paused state.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class PlayerButtons : public Node {
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr const char* QUIT_TEXT = "Are you sure you want to quit to the home screen?";
    static constexpr const char* QUIT_ACTION = "quit";
    // One quit question at a time, at the same path on every peer.
    static constexpr const char* QUIT_DIALOG_NAME = "QuitConfirm";
    static constexpr const char* PAUSE_ICON = "assets/images/icons/Pause";
    static constexpr const char* PLAY_ICON = "assets/images/icons/Play";

    explicit PlayerButtons(QQuickItem* parent = nullptr);

    Q_INVOKABLE void _on_pause_button_up();
    Q_INVOKABLE void _on_redo_button_up();
    Q_INVOKABLE void _on_edit_button_up();
    Q_INVOKABLE void _on_close_button_up();
    // RPC: any peer; also runs locally when broadcast; reliable.
    Q_INVOKABLE void _rpc_open_quit_confirm();
    Q_INVOKABLE void _set_pause_icon();
    // The spawner's handler of an OK: "quit" quits.
    Q_INVOKABLE void _on_confirm_action(const QString& action);

    void _open_quit_confirm();

    void _enter_tree() override;

public slots:
    void _quit();

signals:
    void pause_pressed();
    void redo_pressed();
    void edit_pressed();
    void quit_pressed();
};
