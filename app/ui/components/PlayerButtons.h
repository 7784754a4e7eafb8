#pragma once
// The buttons over a shooting scene: Pause, Redo, Edit and Close. Releases
// become signals for the parent page; quitting asks first, with the shared
// confirmation dialog shown on every connected peer; the Pause button and
// Close follow `paused`, which the players bind to their model and the
// Loading page sets from its own state (`_set_pause_icon`).
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class PlayerButtons : public Node {
    Q_OBJECT
    QML_ELEMENT
    // The after-shot group shows instead of the during-shot group.
    Q_PROPERTY(bool after_shot READ after_shot WRITE set_after_shot NOTIFY after_shot_changed)
    Q_PROPERTY(bool paused READ paused WRITE set_paused NOTIFY paused_changed)
    // The Pause button's icon and whether Close shows: Play and Close while paused.
    Q_PROPERTY(QString pause_icon READ pause_icon NOTIFY paused_changed)
    Q_PROPERTY(bool close_visible READ paused NOTIFY paused_changed)
public:
    static constexpr const char* QUIT_TEXT = "Are you sure you want to quit to the home screen?";
    static constexpr const char* QUIT_ACTION = "quit";
    // One quit question at a time, at the same path on every peer.
    static constexpr const char* QUIT_DIALOG_NAME = "QuitConfirm";
    static constexpr const char* PAUSE_ICON = "assets/images/icons/Pause";
    static constexpr const char* PLAY_ICON = "assets/images/icons/Play";

    explicit PlayerButtons(QQuickItem* parent = nullptr);

    bool after_shot() const { return _after_shot; }
    void set_after_shot(bool on);
    bool paused() const { return _paused; }
    void set_paused(bool on);
    QString pause_icon() const { return QLatin1String(_paused ? PLAY_ICON : PAUSE_ICON); }

    Q_INVOKABLE void _on_pause_button_up();
    Q_INVOKABLE void _on_redo_button_up();
    Q_INVOKABLE void _on_edit_button_up();
    Q_INVOKABLE void _on_close_button_up();
    // RPC to the simulator, whose spawn shows the question on every peer.
    Q_INVOKABLE void _rpc_open_quit_confirm();
    // `paused` from the parent's is_paused(), for a parent that binds none.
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
    void after_shot_changed();
    void paused_changed();

private:
    bool _after_shot = false;
    bool _paused = false;
};
