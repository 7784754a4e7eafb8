#pragma once
// The match setup page's state and rules, apart from any tree, peer or
// service: the fields defined once (the three match settings and the
// shooter form's fields: key, kind, default, range, step, options, label),
// their values, the listed shooters with their working records, the
// selection and the form, the picker's rows and whether it is open, what is
// shown, and the page's counters. The layout binds to it; the page forwards
// peers' calls here through its peer table.
#include "app/controllers/setup/ShooterListModel.h"
#include "app/ui/mirrors/PageField.h"
#include "app/ui/mirrors/TextMirror.h"
#include <QObject>
#include <QVariantMap>
#include <QVector>
#include <QtQml/qqmlregistration.h>

class MatchSetupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the match setup page")
    // The match settings by key.
    Q_PROPERTY(QVariantMap values READ values NOTIFY values_changed)
    // Every field's definition by its key, for its row: label, hint,
    // min_value, max_value, step, options. The most arrows a match may have
    // are the module's number of scenes.
    Q_PROPERTY(QVariantMap definitions READ definitions NOTIFY definitions_changed)
    Q_PROPERTY(QString module_title READ module_title NOTIFY module_changed)
    Q_PROPERTY(ShooterListModel* shooters READ shooters CONSTANT)
    Q_PROPERTY(ShooterListModel* picker_shooters READ picker_shooters CONSTANT)
    // The selected shooter's record as the form shows it, by the shooter fields' keys and "is_new".
    Q_PROPERTY(QVariantMap form READ form NOTIFY form_changed)
    Q_PROPERTY(bool form_visible READ form_visible NOTIFY shown_changed)
    Q_PROPERTY(bool no_shooters_visible READ no_shooters_visible NOTIFY shown_changed)
    Q_PROPERTY(bool scroll_bar_shown READ scroll_bar_shown NOTIFY shown_changed)
public:
    explicit MatchSetupModel(QObject* parent = nullptr);

    static const QVector<PageField>& fields();
    static const PageField* field(const QString& key) { return PageField::find(fields(), key); }
    // The groups of the fields: the match settings and the shooter form.
    static constexpr const char* MATCH = "match";
    static constexpr const char* SHOOTER = "shooter";
    static bool is_match(const PageField& f) { return qstrcmp(f.group, MATCH) == 0; }
    static constexpr const char* ARROWS = "arrows_per_round";
    static constexpr const char* MAX_ARROWS = "max_arrows";
    static constexpr const char* MAX_TIME = "max_time";
    static constexpr const char* NAME = "name";
    static constexpr const char* TITLE_DEFAULT = "Match Setup";
    static constexpr int SCROLLBAR_HIDE_THRESHOLD = 7;

    QVariantMap definitions() const;
    // The name line has the focus on this peer.
    Q_INVOKABLE void set_focus(bool focused) { _text.set_focus(QLatin1String(NAME), focused); }

    QVariantMap values() const { return _values; }
    int value(const char* key) const { return _values.value(QLatin1String(key)).toInt(); }
    // The most arrows a match may have: the module's number of scenes.
    int max_arrows_limit() const { return _limit; }
    QString module_title() const { return _title; }
    QString picture() const { return _picture; }
    ShooterListModel* shooters() { return &_shooters; }
    const ShooterListModel* shooters() const { return &_shooters; }
    ShooterListModel* picker_shooters() { return &_picker; }
    int shooter_count() const { return _shooters.count(); }
    QString selected_id() const { return _selected; }
    QVariantMap form() const { return _form; }
    bool form_visible() const { return _form_visible; }
    bool no_shooters_visible() const { return _no_shooters_visible; }
    bool scroll_bar_shown() const { return _scroll_bar_shown; }
    bool picker_open() const { return _picker_open; }
    int max_name_length() const { return _text.max_length(); }
    bool arrows_set_by_hand() const { return _arrows_by_hand; }

    // The module's defaults: its name (blank keeps the title), picture and scenes (-1: none).
    void set_module(const QString& title, const QString& picture, int scenes);
    // The name of the next shooter made with Add New; taking it counts it.
    QString next_new_name() const { return QStringLiteral("Shooter %1").arg(_shooter_index); }
    QString take_new_name();
    // Lists a shooter (false when its id is blank or listed), and forgets one.
    bool list_shooter(const QVariantMap& record);
    void remove_shooter(const QString& shooter_id);
    // The arrows rule: the smallest default arrow count of the listed
    // shooters, until a user set arrows per round.
    void follow_shooters_arrows();
    void store_form();
    // The picker shows these rows and hides the form / has closed.
    void open_picker(const QList<QPair<QVariantMap, QString>>& rows);
    void picker_closed();
    // The name line's own keystroke on this peer (bounded, as it is sent).
    QString edit_name(const QString& text);

    // What Done hands on: the match list and the new shooters for the roster.
    struct Handover {
        QVariantList match;
        QVariantList added;
    };
    Handover handover(const QVariantList& roster) const;

    // The whole state for a late peer, and taking one whole.
    QVariantMap state() const;
    void take_whole(const QVariantMap& state);

    // Peer commands (the page's peer table), also this peer's own edits.
    Q_INVOKABLE void select_shooter(const QString& shooter_id);
    Q_INVOKABLE void set_value(const QString& key, const QVariant& value);
    // Whether the value was taken.
    Q_INVOKABLE bool set_shooter_field(const QString& shooter_id, const QString& key, const QVariant& value);
    Q_INVOKABLE void set_shooter_name(const QString& shooter_id, const QString& name, const QVariant& caret);
    Q_INVOKABLE void finalize_shooter_name(const QString& shooter_id);

signals:
    void values_changed();
    void module_changed();
    void definitions_changed();
    void form_changed();
    void shown_changed();
    // The picker's open state was taken whole from the simulator.
    void picker_taken(bool open);
    // The name line puts its caret at the column when it has the focus.
    void caret_requested(const QString& key, int column);

private:
    // The field as it stands: the most arrows follow the module.
    PageField current(const PageField& f) const;
    void set_limit(int scenes);
    // A match setting by the page's own rule: fitted, and no user's change.
    void fit_value(const PageField& f, const QVariant& value);
    void load_form(const QVariantMap& record);
    void set_form(const QString& key, const QVariant& value);
    void set_record_name(const QString& shooter_id, const QString& name);
    void update_shown();

    QVariantMap _values;
    int _limit;
    QString _title = QLatin1String(TITLE_DEFAULT);
    QString _picture;
    ShooterListModel _shooters;
    ShooterListModel _picker;
    QString _selected;
    QVariantMap _form;
    bool _form_visible = false;
    bool _no_shooters_visible = true;
    bool _scroll_bar_shown = false;
    bool _picker_open = false;
    int _shooter_index = 1;
    bool _arrows_by_hand = false;
    TextMirror _text;
};
