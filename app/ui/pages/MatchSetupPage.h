#pragma once
// The match setup page: the node that puts its model (MatchSetupModel: the
// shooters, the form, the match settings and their rules) in the tree and
// declares the page's peer table. Done checks the list against the module's
// limits, hands the match over to Shooters and saves the new shooters that
// are marked for it; Home goes back.
//
// The authority (the simulator, or this program with no peer) alone adds
// shooters: through "ShootersSpawner", which mirrors one entry node per
// shooter (a child of the page named by the shooter's id) to every peer;
// each peer's entry lists the record in the model, whose buttons are named
// by the same id, so their paths match on every peer. Each peer takes
// roster records from its own roster by id; the authority checks the ids of
// new shooters. An edit is taken where it was made and then sent to the
// others; a remote that opens the page asks for the whole state.
#include "app/ui/pages/MatchSetupModel.h"
#include "engine/Node.h"
#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MultiplayerSpawner;
class PageSnapshot;
class PopupPanel;

class MatchSetupPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MatchSetupModel* model READ model CONSTANT)
public:
    explicit MatchSetupPage(QQuickItem* parent = nullptr);

    static constexpr const char* SHOOTER_LIST_PATH = "Panel/Menu/Scroll/ShooterList";
    static constexpr const char* LIST_SCROLL_PATH = "Panel/Menu/Scroll";
    static constexpr const char* PICKER_PATH = "ShooterSettings/ShooterSelect";
    static constexpr const char* PICKER_GRID_PATH = "ShooterSettings/ShooterSelect/Panel/Scroll/Grid";
    static constexpr const char* CONFIRM_NAME = "ConfirmDeleteShooter";
    static constexpr const char* DELETE_ACTION = "delete_shooter";
    static constexpr const char* CONFIRM_TEXT = "Are you sure you want to delete this shooter?";
    static constexpr const char* NO_SHOOTERS_TEXT = "Add a shooter to continue";
    static constexpr const char* TOO_FEW_TEXT = "At least %1 shooters required";
    static constexpr const char* MAX_REACHED_TEXT = "Maximum shooters reached";

    MatchSetupModel* model() { return &_model; }
    // The node path of a listed shooter's button.
    QString shooter_button_path(const QString& shooter_id) const;
    PopupPanel* shooter_select() const;
    MultiplayerSpawner* shooters_spawner() const;
    bool is_picker_open() const;

    QVariantMap _find_module_record() const;
    bool _is_at_module_shooter_limit() const;
    // Fills the list from the roster: offered, not run when the page opens.
    bool _load_shooters_from_globals();

    // User actions, each on the peer where the user acted.
    Q_INVOKABLE void _on_add_shooter_button_up();
    Q_INVOKABLE void _on_shooter_select_add_new_button_up();
    Q_INVOKABLE void _on_done_button_up();
    Q_INVOKABLE void _on_home_button_up();
    Q_INVOKABLE void _on_delete_button_up();
    Q_INVOKABLE void _on_scroll_container_scroll_started();
    Q_INVOKABLE void _on_scroll_container_scroll_ended();
    Q_INVOKABLE void _on_shooter_button_up(const QString& shooter_id);
    Q_INVOKABLE void _on_shooter_select_button_up(const QString& shooter_id);
    Q_INVOKABLE void _on_match_value_edited(const QString& key, double value);
    Q_INVOKABLE void _on_vitals_item_selected(int index);
    Q_INVOKABLE void _on_zoom_item_selected(int index);
    Q_INVOKABLE void _on_pause_best_toggled(bool on);
    Q_INVOKABLE void _on_save_shooter_toggled(bool on);
    Q_INVOKABLE void _on_text_text_changed(const QString& text, int caret);
    Q_INVOKABLE void _on_name_focus_changed(bool focused);
    // A button the list's view made: it joins the scene tree.
    Q_INVOKABLE void _on_shooter_button_added(QQuickItem* button);
    // The delete confirmation's OK, on every peer.
    Q_INVOKABLE void _on_confirm_action(const QString& action);

    // RPCs without a model command (see the peer table).
    Q_INVOKABLE void _rpc_select_shooter(const QString& button_path);
    Q_INVOKABLE void _rpc_open_shooter_select();
    Q_INVOKABLE void _rpc_select_shooter_option(const QString& shooter_id);
    Q_INVOKABLE void _rpc_select_add_new_shooter(const QString& name, const QString& shooter_id);
    Q_INVOKABLE void _rpc_close_shooter_select();
    Q_INVOKABLE void _rpc_shooter_select_closed();
    Q_INVOKABLE void _rpc_done();
    Q_INVOKABLE void _rpc_go_home();
    Q_INVOKABLE void _rpc_confirm_delete_shooter();

    void _enter_tree() override;
    void _ready() override;

signals:
    void request_start();
    void request_back();
    // View glue: the name field takes the focus with its whole text selected.
    void name_focus_requested();

private:
    void _apply_module_defaults();
    bool _create_shooter_button(const QVariantMap& record);
    void _list(const QVariantMap& record);
    // The spawn function: lists the record on this peer and gives the
    // spawner the shooter's entry node.
    QQuickItem* _spawn_shooter_button(const QVariant& data);
    void _after_shooter_added(const QString& shooter_id);
    void _on_entry_left(const QString& shooter_id, Node* entry);
    void _remove_shooter(const QString& shooter_id);
    void _delete_shooter();
    void _populate_shooter_select();
    void _on_shooter_select_popup_hide();
    void _on_picker_taken(bool open);
    void _show_module_picture();
    void _send_shooter_field(const QString& key, const QVariant& value);
    void _alert(const QString& text) const;
    QVariantMap _roster_record(const QString& shooter_id) const;
    engine::Task<> _focus_new_shooter();
    bool is_remote() const;

    MatchSetupModel _model;
    PageSnapshot* _snapshot;
    QHash<QString, QPointer<Node>> _entries;   // the spawner's entry of each listed shooter
    bool _taking_picker = false;               // the picker follows the simulator's state
    bool _leaving = false;                     // Done or Home has gone through
};
