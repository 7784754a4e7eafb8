#pragma once
// The Shooters page's state and rules, apart from any tree, peer or layout:
// the working list (each entry its own copy of a shooter's record), the
// selection, the form of the selected shooter with its fields' ranges, the
// next default number for new names, the shooter a deletion waits to
// remove, and whether a remote's Done waits for the simulator. The roster
// itself changes only at Done, through the page. The page's peer table runs
// the commands here; every command names its shooter by id and changes
// nothing where this peer has no such shooter.
#include "app/controllers/setup/ShooterListModel.h"
#include "app/ui/mirrors/TextMirror.h"
#include <QByteArray>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <utility>

class ShootersModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shooters page")
    Q_PROPERTY(ShooterListModel* shooters READ shooters CONSTANT)
    Q_PROPERTY(QVariantList vitals_options READ vitals_options CONSTANT)
    Q_PROPERTY(QVariantList zoom_options READ zoom_options CONSTANT)
    Q_PROPERTY(QString selected_id READ selected_id NOTIFY selected_changed)
    Q_PROPERTY(bool form_visible READ form_visible NOTIFY selected_changed)
    Q_PROPERTY(bool scroll_bar_shown READ scroll_bar_shown NOTIFY scroll_bar_shown_changed)
    Q_PROPERTY(QString form_name READ form_name NOTIFY form_changed)
    Q_PROPERTY(int form_vitals READ form_vitals NOTIFY form_changed)
    Q_PROPERTY(int form_zoom READ form_zoom NOTIFY form_changed)
    Q_PROPERTY(bool form_pause_on_best READ form_pause_on_best NOTIFY form_changed)
    Q_PROPERTY(bool form_quick_shoot READ form_quick_shoot NOTIFY form_changed)
    Q_PROPERTY(int form_arrow_count READ form_arrow_count NOTIFY form_changed)
    Q_PROPERTY(int arrow_count_min READ arrow_count_min CONSTANT)
    Q_PROPERTY(int arrow_count_max READ arrow_count_max CONSTANT)
    Q_PROPERTY(int max_name_length READ max_name_length CONSTANT)
public:
    explicit ShootersModel(QObject* parent = nullptr);

    static constexpr int SCROLLBAR_HIDE_THRESHOLD = 7;
    static constexpr int ARROW_COUNT_MIN = 1;
    static constexpr int ARROW_COUNT_MAX = 99;
    static constexpr const char* NAME_KEY = "name";   // the name line's key for the text mirror

    // Where new ids take their 16 random bytes (the system's cryptographic source by default).
    std::function<QByteArray()> random_bytes;

    ShooterListModel* shooters() { return &_list; }
    QVariantList vitals_options() const;
    QVariantList zoom_options() const;
    QString selected_id() const { return _selected; }
    bool form_visible() const { return !_selected.isEmpty(); }
    bool scroll_bar_shown() const { return _list.count() >= SCROLLBAR_HIDE_THRESHOLD; }
    QString form_name() const { return _form.name; }
    int form_vitals() const { return _form.vitals; }
    int form_zoom() const { return _form.zoom; }
    bool form_pause_on_best() const { return _form.pause; }
    bool form_quick_shoot() const { return _form.quick; }
    int form_arrow_count() const { return _form.arrows; }
    int arrow_count_min() const { return ARROW_COUNT_MIN; }
    int arrow_count_max() const { return ARROW_COUNT_MAX; }
    int max_name_length() const { return _text.max_length(); }
    bool waiting_for_done() const { return _waiting; }

    // The roster as the page opens: one entry per record that is a
    // dictionary, in its order, each a normalised copy with an id of its own;
    // the first marked "selected", else the first, is selected.
    void load(const QVariantList& roster);
    // A new shooter for the simulator to send: the next default name and an id no entry has.
    QVariantMap new_shooter() const;

    // Edits on this peer, taken before they are sent (so never sent back):
    // false / invalid when nothing is selected, the value does not fit, or
    // it is what the form holds already (a control showing the model's
    // value is no edit). A field's value comes back fitted.
    bool edit_name(const QString& text);
    QVariant edit_field(const QString& field, const QVariant& value);
    Q_INVOKABLE void set_focus(bool focused) { _text.set_focus(QLatin1String(NAME_KEY), focused); }

    // Deleting: the shooter the confirmation is about, then its removal on OK.
    bool ask_delete(const QString& id);
    void delete_pending();

    // Done: stores the form, then tests the names. At a repeated one the later
    // entry is selected with its name ready to be typed over; false then.
    bool check_names();
    // The simulator's refusal: that shooter selected, its name ready to be typed over.
    void refuse_name(const QString& id);
    // The roster made from the entries, in list order.
    QVariantList roster() const;
    void set_waiting_for_done(bool on) { _waiting = on; }
    bool take_waiting_for_done() { return std::exchange(_waiting, false); }

    // The whole state for a late peer (the selected record as the form has
    // it), and taking one whole.
    QVariantMap state() const;
    void take_whole(const QVariantMap& state);

    // Peer commands (the page's peer table).
    Q_INVOKABLE void select_shooter(const QString& id);
    Q_INVOKABLE void apply_new_shooter(const QVariantMap& record);
    Q_INVOKABLE void set_shooter_name(const QString& id, const QString& name, int caret);
    Q_INVOKABLE void finalize_shooter_name(const QString& id);
    Q_INVOKABLE void set_shooter_field(const QString& id, const QString& field, const QVariant& value);

signals:
    void selected_changed();
    void scroll_bar_shown_changed();
    void form_changed();
    // A new shooter was appended and selected; the view scrolls to it.
    void shooter_added();
    // The name line puts its caret there / takes the focus with its whole text selected.
    void name_caret_requested(int column);
    void name_focus_requested();

private:
    struct Form {
        QString name;
        int vitals = 0;
        int zoom = 1;
        bool pause = false;
        bool quick = false;
        int arrows = 5;
        bool operator==(const Form&) const = default;
    };
    QString mint_id() const;
    void fill(const QList<QVariantMap>& records, const QString& chosen_id);
    void select(const QString& id);
    void set_form(const Form& form);
    void load_form(const QVariantMap& record);
    QVariantMap form_record() const;
    void store_form();
    // The fitted value of a field from a peer or a control; invalid when it does not fit.
    static QVariant fit_field(const QString& field, const QVariant& value);
    void set_record_value(const QString& id, const QString& key, const QVariant& value);
    void list_changed(int count_before);

    ShooterListModel _list;
    QString _selected;
    Form _form;
    int _next_number = 1;
    QString _pending_delete;
    bool _waiting = false;
    TextMirror _text;
};
