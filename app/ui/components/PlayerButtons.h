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
    // The after-shot group shows instead of the during-shot group.
    Q_PROPERTY(bool after_shot READ after_shot WRITE set_after_shot NOTIFY after_shot_changed)
    // The Pause button's icon and whether Close shows: the parent's paused state.
    Q_PROPERTY(QString pause_icon READ pause_icon NOTIFY pause_icon_changed)
    Q_PROPERTY(bool close_visible READ close_visible NOTIFY close_visible_changed)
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
    QString pause_icon() const { return _pause_icon; }
    bool close_visible() const { return _close_visible; }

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
    void after_shot_changed();
    void pause_icon_changed();
    void close_visible_changed();

private:
    void set_pause_icon(const QString& icon);
    void set_close_visible(bool on);
    bool _after_shot = false;
    QString _pause_icon = QLatin1String(PAUSE_ICON);
    bool _close_visible = false;
};
