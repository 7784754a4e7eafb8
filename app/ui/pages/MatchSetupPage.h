#pragma once
// The match setup page: who shoots (roster shooters from the picker, or new
// ones made here), each shooter's options in the form beside the list, and
// the three match settings. Done checks the list against the module's
// limits, hands the match over to Shooters and saves the new shooters that
// are marked for it; Home goes back.
//
// Every user action is an RPC that runs on every peer. The authority (the
// simulator, or this program with no peer) alone adds shooters: through
// "ShootersSpawner", which mirrors one entry node per shooter (a child of
// the page named by the shooter's id) to every peer; each peer's entry puts
// the record into its `shooters` list, whose buttons are named by the same
// id, so their paths match on every peer. The authority takes roster
// records from its own roster by id and checks the ids of new shooters.
// Mirrored edits name the shooter they belong to.
//
// The layout binds to the properties; the page reaches only the nodes that
// are mirrored or that it drives (the match inputs, the module picture, the
// spawners, the synchronizer, the picker and the list's scroll container).
#include "app/controllers/setup/ShooterListModel.h"
#include "engine/Node.h"
#include <QHash>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class MultiplayerSpawner;
class PopupPanel;
class NumberField;

class MatchSetupPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    // Set on the authority by its own rules; the page's synchronizer carries them to remotes.
    Q_PROPERTY(QString module_title READ module_title WRITE set_module_title NOTIFY module_title_changed)
    Q_PROPERTY(int max_arrows_limit READ max_arrows_limit WRITE set_max_arrows_limit NOTIFY max_arrows_limit_changed)
    Q_PROPERTY(int arrows_per_round_value READ arrows_per_round_value WRITE set_arrows_per_round_value NOTIFY arrows_per_round_value_changed)
    Q_PROPERTY(int max_arrows_value READ max_arrows_value WRITE set_max_arrows_value NOTIFY max_arrows_value_changed)
    Q_PROPERTY(int max_time_value READ max_time_value WRITE set_max_time_value NOTIFY max_time_value_changed)

    Q_PROPERTY(ShooterListModel* shooters READ shooters CONSTANT)
    Q_PROPERTY(ShooterListModel* picker_shooters READ picker_shooters CONSTANT)
    Q_PROPERTY(bool form_visible READ form_visible NOTIFY form_visible_changed)
    Q_PROPERTY(bool no_shooters_visible READ no_shooters_visible NOTIFY no_shooters_visible_changed)
    Q_PROPERTY(bool scroll_bar_shown READ scroll_bar_shown NOTIFY scroll_bar_shown_changed)

    // The shooter form: the selected shooter's record as the controls show it.
    Q_PROPERTY(QVariantList vitals_options READ vitals_options CONSTANT)
    Q_PROPERTY(QVariantList zoom_options READ zoom_options CONSTANT)
    Q_PROPERTY(QString form_name READ form_name NOTIFY form_name_changed)
    Q_PROPERTY(int form_vitals READ form_vitals NOTIFY form_vitals_changed)
    Q_PROPERTY(int form_zoom READ form_zoom NOTIFY form_zoom_changed)
    Q_PROPERTY(bool form_pause_on_best READ form_pause_on_best NOTIFY form_pause_on_best_changed)
    Q_PROPERTY(bool form_save_shooter READ form_save_shooter NOTIFY form_save_shooter_changed)
    Q_PROPERTY(bool form_is_new READ form_is_new NOTIFY form_is_new_changed)
public:
    explicit MatchSetupPage(QQuickItem* parent = nullptr);

    static constexpr const char* SHOOTER_ICON = "assets/images/icons/square";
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
    static constexpr int _SCROLLBAR_HIDE_THRESHOLD = 7;

    // Page state.
    int _shooter_index = 1;
    bool _preserve_manual_match_arrows_for_first_shooter = false;
    bool _form_syncing = false;

    ShooterListModel* shooters() const { return _shooters; }
    ShooterListModel* picker_shooters() const { return _picker; }
    int shooter_count() const { return _shooters->count(); }
    // The selected shooter's id; empty with none.
    QString selected_id() const { return _selected; }
    // The node path of a listed shooter's button.
    QString shooter_button_path(const QString& shooter_id) const;
    PopupPanel* shooter_select() const;
    MultiplayerSpawner* shooters_spawner() const;
    NumberField* match_input(const char* name) const;
    bool is_picker_open() const;
    bool is_remote() const;

    QString module_title() const { return _module_title; }
    void set_module_title(const QString& title);
    int max_arrows_limit() const;
    void set_max_arrows_limit(int limit);
    int arrows_per_round_value() const { return input_value("ArrowCount"); }
    void set_arrows_per_round_value(int v) { set_input_value("ArrowCount", v); }
    int max_arrows_value() const { return input_value("MaxArrows"); }
    void set_max_arrows_value(int v) { set_input_value("MaxArrows", v); }
    int max_time_value() const { return input_value("Maxtime"); }
    void set_max_time_value(int v) { set_input_value("Maxtime", v); }

    bool form_visible() const { return _form_visible; }
    bool no_shooters_visible() const { return _no_shooters_visible; }
    bool scroll_bar_shown() const { return _scroll_bar_shown; }
    QVariantList vitals_options() const;
    QVariantList zoom_options() const;
    QString form_name() const { return _form_name; }
    int form_vitals() const { return _form_vitals; }
    int form_zoom() const { return _form_zoom; }
    bool form_pause_on_best() const { return _form_pause; }
    bool form_save_shooter() const { return _form_save; }
    bool form_is_new() const { return _form_is_new; }
    bool name_has_focus() const { return _name_focused; }

    // What the page runs itself.
    QVariantMap _find_module_record() const;
    void _apply_module_defaults();
    bool _is_at_module_shooter_limit() const;
    void _update_match_arrows_per_round_from_shooters();
    void _update_no_shooters_label();
    void _update_scrollbar_visibility();
    // Adds a shooter (authority only); false when nothing was added.
    bool _create_shooter_button(const QVariantMap& record);
    // The spawn function: lists the record on this peer and gives the
    // spawner the shooter's entry node.
    QQuickItem* _spawn_shooter_button(const QVariant& data);
    void _set_selected_shooter(const QString& shooter_id);
    void _apply_shooter_data_to_form(const QVariantMap& record);
    void _store_form_to_selected();
    void _open_shooter_select();
    void _populate_shooter_select();
    void _create_new_shooter(const QString& shooter_id);
    void _delete_shooter();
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
    Q_INVOKABLE void _on_match_arrows_per_round_value_changed(double value);
    Q_INVOKABLE void _on_match_max_arrows_value_changed(double value);
    Q_INVOKABLE void _on_match_max_time_value_changed(double value);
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

    // RPCs (any peer; the handlers check the roles themselves).
    Q_INVOKABLE void _rpc_request_shooter_button_state();
    Q_INVOKABLE void _rpc_apply_shooter_button_state(const QVariantList& states);
    Q_INVOKABLE void _rpc_request_module_image_state();
    Q_INVOKABLE void _rpc_apply_module_image_state(const QString& path);
    Q_INVOKABLE void _rpc_select_shooter(const QString& button_path);
    Q_INVOKABLE void _rpc_open_shooter_select();
    Q_INVOKABLE void _rpc_select_shooter_option(const QString& shooter_id);
    Q_INVOKABLE void _rpc_select_add_new_shooter(const QString& name, const QString& shooter_id);
    Q_INVOKABLE void _rpc_close_shooter_select();
    Q_INVOKABLE void _rpc_done();
    Q_INVOKABLE void _rpc_go_home();
    Q_INVOKABLE void _rpc_confirm_delete_shooter();
    Q_INVOKABLE void _rpc_set_match_setting(const QString& key, int value);
    Q_INVOKABLE void _rpc_set_shooter_field(const QString& shooter_id, const QString& field, const QVariant& value);
    Q_INVOKABLE void _rpc_set_shooter_name(const QString& shooter_id, const QString& name, int caret);
    Q_INVOKABLE void _rpc_finalize_shooter_name(const QString& shooter_id);

    void _enter_tree() override;
    void _ready() override;

signals:
    void request_start();
    void request_back();
    void module_title_changed();
    void max_arrows_limit_changed();
    void arrows_per_round_value_changed();
    void max_arrows_value_changed();
    void max_time_value_changed();
    void form_visible_changed();
    void no_shooters_visible_changed();
    void scroll_bar_shown_changed();
    void form_name_changed();
    void form_vitals_changed();
    void form_zoom_changed();
    void form_pause_on_best_changed();
    void form_save_shooter_changed();
    void form_is_new_changed();
    // View glue: the name field's caret goes to `column`; the name field
    // takes the focus with its whole text selected.
    void name_caret_requested(int column);
    void name_focus_requested();

private slots:
    void _on_sync_synchronized();

private:
    void _connect_controls();
    void _on_shooter_select_popup_hide();
    void _on_name_focus_exited();
    void _send_match_setting(const char* key, double value);
    void _send_shooter_field(const char* field, const QVariant& value);
    void _after_shooter_added(const QString& shooter_id);
    void _set_form_visible(bool on);
    void _set_form_name(const QString& name);
    void _set_form_vitals(int id);
    void _set_form_zoom(int id);
    void _set_form_pause(bool on);
    void _set_form_save(bool on);
    void _set_form_is_new(bool on);
    void _set_record_name(const QString& shooter_id, const QString& name);
    void _remove_shooter(const QString& shooter_id);
    bool _list_shooter(const QVariantMap& record);
    void _on_entry_left(const QString& shooter_id, Node* entry);
    void _show_module_picture(const QString& path);
    void _add_own_confirm();
    void _alert(const QString& text) const;
    QVariantMap _roster_record(const QString& shooter_id) const;
    engine::Task<> _request_late_join_state();
    engine::Task<> _focus_new_shooter();
    int input_value(const char* name) const;
    void set_input_value(const char* name, int value);
    int arrows_input() const;
    bool from_authority() const;

    ShooterListModel* _shooters;
    ShooterListModel* _picker;
    bool _closing_for_authority = false;   // a remote closing its picker at the simulator's word
    QString _selected;
    QHash<QString, QPointer<Node>> _entries;   // the spawner's entry of each listed shooter
    QString _module_title = QStringLiteral("Match Setup");
    bool _form_visible = false;
    bool _no_shooters_visible = true;
    bool _scroll_bar_shown = false;
    QString _form_name;
    int _form_vitals = -1;   // -1: nothing chosen
    int _form_zoom = -1;
    bool _form_pause = false;
    bool _form_save = true;
    bool _form_is_new = false;
    bool _name_focused = false;
    bool _leaving = false;   // Done or Home has gone through
};
