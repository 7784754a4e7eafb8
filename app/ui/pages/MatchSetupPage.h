#pragma once
// The match setup page: who shoots (roster shooters from the picker, or new
// ones made here), each shooter's options in the form beside the list, and
// the three match settings. Done checks the list against the module's
// limits, hands the match over to Shooters and saves the new shooters that
// are marked for it; Home goes back.
//
// Every user action is an RPC that runs on every peer. The authority (the
// simulator, or this program with no peer) alone creates shooter buttons
// (through "ShootersSpawner", named by shooter id so paths match on every
// peer) and the delete confirmation; it takes roster records from its own
// roster by id and checks the ids of new shooters. Mirrored edits name the
// shooter they belong to.
#include "app/controllers/setup/ListScrollBarLink.h"
#include "app/controllers/setup/ShooterFormView.h"
#include "engine/Node.h"
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class IconButton;
class MultiplayerSpawner;
class PopupPanel;
class Scroll_Container;
class NumberField;
class ModulePicture;

class MatchSetupPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    // Set on the authority by its own rules; the page's synchronizer carries them to remotes.
    Q_PROPERTY(QString module_title READ module_title WRITE set_module_title NOTIFY settings_changed)
    Q_PROPERTY(int max_arrows_limit READ max_arrows_limit WRITE set_max_arrows_limit NOTIFY settings_changed)
    Q_PROPERTY(int arrows_per_round_value READ arrows_per_round_value WRITE set_arrows_per_round_value NOTIFY settings_changed)
    Q_PROPERTY(int max_arrows_value READ max_arrows_value WRITE set_max_arrows_value NOTIFY settings_changed)
    Q_PROPERTY(int max_time_value READ max_time_value WRITE set_max_time_value NOTIFY settings_changed)
public:
    explicit MatchSetupPage(QQuickItem* parent = nullptr);

    static constexpr const char* SCENE_PATH = "app/ui/pages/MatchSetup";
    static constexpr const char* SHOOTER_BUTTON_SCENE = "app/ui/components/IconButton";
    static constexpr const char* SHOOTER_ICON = "assets/images/icons/square";
    static constexpr const char* SHOOTER_LIST_PATH = "Panel/Menu/Scroll/ShooterList";
    static constexpr const char* SHOOTER_FORM_PATH = "ShooterSettings/ShooterProfile";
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

    // Nodes.
    QQuickItem* shooter_list() const;
    QList<IconButton*> shooter_buttons() const;
    int shooter_count() const { return int(shooter_buttons().size()); }
    IconButton* selected_button() const { return _selected; }
    IconButton* find_shooter_button(const QString& shooter_id) const;
    PopupPanel* shooter_select() const;
    QList<IconButton*> picker_entries() const;
    MultiplayerSpawner* shooters_spawner() const;
    NumberField* match_input(const char* name) const;
    ShooterFormView& form() { return _form; }
    bool is_picker_open() const;
    bool is_remote() const;

    // A button's working record (made from its label when it has none).
    QVariantMap _ensure_button_data(IconButton* button) const;
    QString module_title() const;
    void set_module_title(const QString& title);
    int max_arrows_limit() const;
    void set_max_arrows_limit(int limit);
    int arrows_per_round_value() const { return input_value("ArrowCount"); }
    void set_arrows_per_round_value(int v) { set_input_value("ArrowCount", v); }
    int max_arrows_value() const { return input_value("MaxArrows"); }
    void set_max_arrows_value(int v) { set_input_value("MaxArrows", v); }
    int max_time_value() const { return input_value("Maxtime"); }
    void set_max_time_value(int v) { set_input_value("Maxtime", v); }

    // What the page runs itself.
    QVariantMap _find_module_record() const;
    void _apply_module_defaults();
    bool _is_at_module_shooter_limit() const;
    void _update_match_arrows_per_round_from_shooters();
    void _update_no_shooters_label();
    void _update_scrollbar_visibility();
    QQuickItem* _create_shooter_button(const QVariantMap& record);
    QQuickItem* _spawn_shooter_button(const QVariant& data);
    void _set_selected_shooter(IconButton* button);
    void _apply_shooter_data_to_form(const QVariantMap& record);
    void _store_form_to_selected();
    void _open_shooter_select();
    void _populate_shooter_select();
    void _create_new_shooter(const QString& name, const QString& shooter_id);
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
    void _on_shooter_button_up(IconButton* button);
    void _on_shooter_select_button_up(IconButton* entry);
    void _on_shooter_select_popup_hide();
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
    void _process(double delta) override;

signals:
    void request_start();
    void request_back();
    void settings_changed();

private slots:
    void _on_match_arrows_per_round_value_changed(double value);
    void _on_match_max_arrows_value_changed(double value);
    void _on_match_max_time_value_changed(double value);
    void _on_vitals_item_selected(int index);
    void _on_zoom_item_selected(int index);
    void _on_pause_best_toggled(bool on);
    void _on_save_shooter_toggled(bool on);
    void _on_text_text_changed();
    void _on_name_focus_changed();
    void _on_sync_synchronized();

private:
    void _connect_controls();
    void _fill_drop_downs();
    void _on_name_focus_exited();
    void _send_match_setting(const char* key, double value);
    void _send_shooter_field(const char* field, const QVariant& value);
    void _after_shooter_added(IconButton* button);
    void _set_form_visible(bool on);
    void _remove_button(IconButton* button);
    void _point_spawner_at_list(MultiplayerSpawner* spawner) const;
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
    ModulePicture* module_picture() const;
    Scroll_Container* list_scroller() const;
    QQuickItem* scroll_bar() const;

    QPointer<IconButton> _selected;
    ShooterFormView _form;
    ListScrollBarLink* _scroll_link;
    bool _leaving = false;   // Done or Home has gone through
};
