#pragma once
// The Shooters page: the node that puts its model (ShootersModel: the
// working list, the selection, the form and their rules) in the tree, asks
// for confirmations, saves the roster at Done and declares the page's peer
// table. Each entry edits its own copy of the shooter's record; the roster
// changes only at Done.
//
// Every action is an RPC that runs on every peer and names the shooter it
// is about by id. Only the simulator mints new shooters and answers a
// remote's request for the working list; a remote's Done waits for the
// simulator's answer, which it then follows.
#include "app/ui/components/ListWindow.h"
#include "app/ui/pages/ShootersModel.h"
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class PageSnapshot;

class ShootersPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ShootersModel* model READ model CONSTANT)
    // The rows of the model's list the list's view makes buttons for.
    Q_PROPERTY(ListWindow* visible_shooters READ visible_shooters CONSTANT)
public:
    explicit ShootersPage(QQuickItem* parent = nullptr);

    static constexpr const char* LIST_SCROLL_PATH = "List/Scroll";
    static constexpr const char* SHOOTER_LIST_PATH = "List/Scroll/ShooterList";
    static constexpr const char* CONFIRM_NAME = "ConfirmDeleteShooter";
    static constexpr const char* DELETE_ACTION = "delete_shooter";
    static constexpr const char* CONFIRM_TEXT = "Are you sure you want to delete this shooter?";
    static constexpr const char* UNIQUE_TEXT = "Shooter names must be unique.";
    static constexpr const char* SAVE_FAILED_TEXT = "The shooters could not be saved.";
    // The simulator's answer to Done.
    enum DoneOutcome { SAVED = 0,
                       NAMES_NOT_UNIQUE = 1,
                       SAVE_FAILED = 2 };

    ShootersModel* model() { return &_model; }
    ListWindow* visible_shooters() const { return _visible; }
    QString shooter_button_path(const QString& shooter_id) const;

    // Layout handlers, each on the peer where the user acted.
    Q_INVOKABLE void _on_shooter_button_up(const QString& shooter_id);
    Q_INVOKABLE void _on_add_button_up();
    Q_INVOKABLE void _on_delete_button_up();
    Q_INVOKABLE void _on_done_button_up();
    Q_INVOKABLE void _on_name_text_edited(const QString& text, int caret);
    Q_INVOKABLE void _on_name_focus_changed(bool focused);
    // A toggle, the arrow count or a drop-down's value ("vitals", "zoom", "pause_on_best", ...).
    Q_INVOKABLE void _on_field_changed(const QString& field, const QVariant& value);
    Q_INVOKABLE void _on_scroll_container_scroll_started();
    Q_INVOKABLE void _on_scroll_container_scroll_ended();
    Q_INVOKABLE void _on_shooter_button_added(QQuickItem* button);
    Q_INVOKABLE void _on_confirm_action(const QString& action);

    // RPCs without a model command (see the peer table).
    Q_INVOKABLE void _rpc_add_shooter();
    Q_INVOKABLE void _rpc_delete_shooter(const QString& shooter_id);
    Q_INVOKABLE void _rpc_done();
    Q_INVOKABLE void _rpc_done_answer(int outcome, const QString& shooter_id, const QVariantList& roster);

    void _ready() override;

private:
    bool is_connected_remote() const;
    void load_roster();
    void alert(const QString& text) const;
    void go_home();
    engine::Task<> focus_new_shooter();

    ShootersModel _model;
    ListWindow* _visible;
    PageSnapshot* _snapshot;
    bool _leaving = false;
};
