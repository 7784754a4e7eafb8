#pragma once
// The Shooters page: the roster as a list of buttons (named by shooter id),
// the selected shooter's settings in a form, Add, Delete (confirmed on every
// peer) and Done, which checks that the names are unique, saves the roster
// and goes home. Each entry edits its own copy of the shooter's record; the
// roster changes only at Done.
//
// Every action is an RPC that runs on every peer and names the shooter it
// is about by id. Only the simulator mints new shooters and answers a
// remote's request for the working list; a remote's Done waits for the
// simulator's answer, which it then follows.
#include "app/controllers/setup/ShooterListModel.h"
#include "app/ui/components/ListWindow.h"
#include "engine/Node.h"
#include <QByteArray>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class NumberField;

class ShootersPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ShooterListModel* shooters READ shooters CONSTANT)
    // The rows of `shooters` the list's view makes buttons for.
    Q_PROPERTY(ListWindow* visible_shooters READ visible_shooters CONSTANT)
    Q_PROPERTY(QVariantList vitals_options READ vitals_options CONSTANT)
    Q_PROPERTY(QVariantList zoom_options READ zoom_options CONSTANT)
    Q_PROPERTY(bool form_visible READ form_visible NOTIFY form_visible_changed)
    Q_PROPERTY(bool scroll_bar_shown READ scroll_bar_shown NOTIFY scroll_bar_shown_changed)
    Q_PROPERTY(QString form_name READ form_name NOTIFY form_name_changed)
    Q_PROPERTY(int form_vitals READ form_vitals NOTIFY form_vitals_changed)
    Q_PROPERTY(int form_zoom READ form_zoom NOTIFY form_zoom_changed)
    Q_PROPERTY(bool form_pause_on_best READ form_pause_on_best NOTIFY form_pause_on_best_changed)
    Q_PROPERTY(bool form_quick_shoot READ form_quick_shoot NOTIFY form_quick_shoot_changed)
public:
    explicit ShootersPage(QQuickItem* parent = nullptr);

    static constexpr const char* LIST_SCROLL_PATH = "List/Scroll";
    static constexpr const char* SHOOTER_LIST_PATH = "List/Scroll/ShooterList";
    static constexpr const char* ARROW_COUNT_PATH = "ShooterSettings/ArrowCount/Text";
    static constexpr const char* CONFIRM_NAME = "ConfirmDeleteShooter";
    static constexpr const char* DELETE_ACTION = "delete_shooter";
    static constexpr const char* CONFIRM_TEXT = "Are you sure you want to delete this shooter?";
    static constexpr const char* UNIQUE_TEXT = "Shooter names must be unique.";
    static constexpr const char* SAVE_FAILED_TEXT = "The shooters could not be saved.";
    static constexpr int _SCROLLBAR_HIDE_THRESHOLD = 7;
    // The simulator's answer to Done.
    enum DoneOutcome { SAVED = 0,
                       NAMES_NOT_UNIQUE = 1,
                       SAVE_FAILED = 2 };

    // Where new ids take their 16 random bytes (the system's cryptographic source by default).
    std::function<QByteArray()> random_bytes;
    QString _generate_uuid() const;

    int _next_default_number = 1;
    bool _form_syncing = false;

    ShooterListModel* shooters() const { return _shooters; }
    ListWindow* visible_shooters() const { return _visible; }
    QString selected_id() const { return _selected; }
    QString shooter_button_path(const QString& shooter_id) const;
    bool form_visible() const { return _form_visible; }
    bool scroll_bar_shown() const { return _scroll_bar_shown; }
    QVariantList vitals_options() const;
    QVariantList zoom_options() const;
    QString form_name() const { return _form_name; }
    int form_vitals() const { return _form_vitals; }
    int form_zoom() const { return _form_zoom; }
    bool form_pause_on_best() const { return _form_pause; }
    bool form_quick_shoot() const { return _form_quick; }
    int form_arrow_count() const;
    bool is_waiting_for_done() const { return _done_pending; }

    void _set_selected_shooter(const QString& shooter_id);
    void _apply_shooter_data_to_form(const QVariantMap& record);
    void _store_form_to_selected();
    // The selected record as storing the form would leave it; empty with nothing selected.
    QVariantMap _form_record() const;
    bool _validate_unique_shooter_names();
    QVariantList _roster_from_entries() const;
    void _delete_shooter();

    // User actions, each on the peer where the user acted.
    Q_INVOKABLE void _on_shooter_button_up(const QString& shooter_id);
    Q_INVOKABLE void _on_add_button_up();
    Q_INVOKABLE void _on_delete_button_up();
    Q_INVOKABLE void _on_done_button_up();
    Q_INVOKABLE void _on_name_text_edited(const QString& text, int caret);
    Q_INVOKABLE void _on_name_focus_changed(bool focused);
    Q_INVOKABLE void _on_vitals_item_selected(int index);
    Q_INVOKABLE void _on_zoom_item_selected(int index);
    Q_INVOKABLE void _on_pause_best_toggled(bool on);
    Q_INVOKABLE void _on_quick_shoot_toggled(bool on);
    Q_INVOKABLE void _on_arrow_count_value_changed(double value);
    Q_INVOKABLE void _on_scroll_container_scroll_started();
    Q_INVOKABLE void _on_scroll_container_scroll_ended();
    Q_INVOKABLE void _on_shooter_button_added(QQuickItem* button);
    Q_INVOKABLE void _on_confirm_action(const QString& action);

    // RPCs (any peer; the handlers check where they came from).
    Q_INVOKABLE void _rpc_select_shooter(const QString& shooter_id);
    Q_INVOKABLE void _rpc_request_selected_shooter();
    Q_INVOKABLE void _rpc_set_selected_shooter(const QVariantList& records, const QString& shooter_id);
    Q_INVOKABLE void _rpc_add_shooter();
    Q_INVOKABLE void _rpc_apply_new_shooter(const QVariantMap& record);
    Q_INVOKABLE void _rpc_set_shooter_name(const QString& shooter_id, const QString& name, int caret);
    Q_INVOKABLE void _rpc_finalize_shooter_name(const QString& shooter_id);
    Q_INVOKABLE void _rpc_set_shooter_field(const QString& shooter_id, const QString& field, const QVariant& value);
    Q_INVOKABLE void _rpc_delete_shooter(const QString& shooter_id);
    Q_INVOKABLE void _rpc_done();
    Q_INVOKABLE void _rpc_done_answer(int outcome, const QString& shooter_id, const QVariantList& roster);

    void _ready() override;

signals:
    void form_visible_changed();
    void scroll_bar_shown_changed();
    void form_name_changed();
    void form_vitals_changed();
    void form_zoom_changed();
    void form_pause_on_best_changed();
    void form_quick_shoot_changed();
    // View glue: the name field's caret goes to `column`; the name field
    // takes the focus with its whole text selected.
    void name_caret_requested(int column);
    void name_focus_requested();

private:
    bool is_connected_remote() const;
    bool from_simulator() const;
    NumberField* arrow_field() const;
    void _fill_list(const QList<QVariantMap>& records, const QString& chosen_id);
    void _load_roster();
    void _after_list_changed();
    void _send_shooter_field(const char* field, const QVariant& value);
    void _set_record_value(const QString& shooter_id, const QString& key, const QVariant& value);
    void _set_form_visible(bool on);
    void _set_form_name(const QString& name);
    void _set_form_vitals(int value);
    void _set_form_zoom(int value);
    void _set_form_pause(bool on);
    void _set_form_quick(bool on);
    void _set_form_arrows(int count);
    void _refuse_repeated_name(int row);
    void _go_home();
    void _alert(const QString& text) const;
    engine::Task<> _request_working_list();
    engine::Task<> _focus_new_shooter();

    ShooterListModel* _shooters;
    ListWindow* _visible;
    QString _selected;
    QString _pending_delete;   // the shooter the open confirmation is about
    QString _form_name;
    int _form_vitals = 0;
    int _form_zoom = 1;
    bool _form_pause = false;
    bool _form_quick = false;
    bool _form_visible = false;
    bool _scroll_bar_shown = false;
    bool _name_focused = false;
    bool _done_pending = false;   // a remote whose Done passed waits for the simulator
    bool _leaving = false;
};
