#include "app/ui/pages/MatchSetupModel.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/controllers/setup/ShooterRecordKeys.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/NumberField.h"
#include "app/ui/mirrors/PeerValue.h"
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

using Records = SetupShooterRecords;
using namespace ShooterRecordKeys;

using PeerValue::is_integer;
using PeerValue::is_number;

const QVector<MatchSetupModel::Field>& MatchSetupModel::fields() {
    static const QVector<Field> all = {
        // The match runner divides the match's shots by the arrows per round.
        {ARROWS, true, Kind::Int, Shooters::DEFAULT_ARROW_COUNT, 1, 20, 1, "Arrows per round", "Each shooter, each round", {}},
        {MAX_ARROWS, true, Kind::Int, 0, 0, 100, 1, "Arrows in the match", "0 plays every scene", {}},
        {MAX_TIME, true, Kind::Int, 0, 0, 180, 5, "Time limit (minutes)", "0 means no limit", {}},
        {NAME, false, Kind::Text, 0, 0, Records::MAX_NAME_LENGTH, 0, "Name", "", {}},
        {"vitals", false, Kind::Option, Shooters::IMPACT, 0, 0, 0, "Show target zones", "", Shooters::VITALS_OPTIONS},
        {"zoom", false, Kind::Option, Shooters::ZOOM_DEFAULT, 0, 0, 0, "Zoom", "", Shooters::ZOOM_OPTIONS},
        {"pause_on_best", false, Kind::Bool, 0, 0, 0, 0, "Pause at best shot", "", {}},
        {"save_shooter", false, Kind::Bool, 1, 0, 0, 0, "Save to roster", "", {}},
    };
    return all;
}

const MatchSetupModel::Field* MatchSetupModel::field(const QString& key) {
    for (const Field& f : fields())
        if (key == QLatin1String(f.key)) return &f;
    return nullptr;
}

MatchSetupModel::MatchSetupModel(QObject* parent)
    : QObject(parent), _limit(field(QLatin1String(MAX_ARROWS))->max), _shooters(this), _picker(this), _text(Records::MAX_NAME_LENGTH) {
    for (const Field& f : fields()) {
        if (f.match) _values.insert(QLatin1String(f.key), f.fallback);
        else if (f.kind == Kind::Text) _form.insert(QLatin1String(f.key), QString());
        else _form.insert(QLatin1String(f.key), f.kind == Kind::Bool ? QVariant(f.fallback != 0) : QVariant(f.fallback));
    }
    _form.insert(K_NEW, false);
    connect(&_text, &TextMirror::caret_requested, this, &MatchSetupModel::caret_requested);
}

QVariantMap MatchSetupModel::definition(const QString& key) const {
    const Field* f = field(key);
    if (!f) return {};
    const int max = key == QLatin1String(MAX_ARROWS) ? _limit : f->max;
    return {{QStringLiteral("label"), QLatin1String(f->label)}, {QStringLiteral("hint"), QLatin1String(f->hint)},
            {QStringLiteral("min_value"), f->min}, {QStringLiteral("max_value"), max},
            {QStringLiteral("step"), f->step}, {QStringLiteral("options"), f->options}};
}

// ---- match settings --------------------------------------------------------

void MatchSetupModel::fit_value(const char* key, int value) {
    const Field* f = field(QLatin1String(key));
    if (!f) return;
    const int max = qstrcmp(key, MAX_ARROWS) == 0 ? _limit : f->max;
    const int v = int(std::lround(NumberField::fit_to(value, f->min, max, f->step)));
    if (_values.value(QLatin1String(key)).toInt() == v) return;
    _values.insert(QLatin1String(key), v);
    emit values_changed();
}

// A user's change, on this peer or from another: once arrows per round was
// set by hand, the shooters no longer change it.
void MatchSetupModel::set_value(const QString& key, const QVariant& value) {
    const Field* f = field(key);
    if (!f || !f->match || !is_number(value)) return;
    if (key == QLatin1String(ARROWS)) _arrows_by_hand = true;
    fit_value(f->key, ScoreValue::whole(value));
}

void MatchSetupModel::set_module(const QString& title, const QString& picture, int scenes) {
    if (!title.isEmpty()) _title = title;
    _picture = picture;
    if (scenes >= 0) {
        _limit = scenes;
        _values.insert(QLatin1String(MAX_ARROWS), scenes);
        emit values_changed();
    }
    emit module_changed();
}

void MatchSetupModel::follow_shooters_arrows() {
    if (_arrows_by_hand || _shooters.count() == 0) return;
    const int current = value(ARROWS);
    int smallest = std::numeric_limits<int>::max();
    for (const QVariantMap& r : _shooters.records()) smallest = std::min(smallest, ScoreValue::whole(r.value(K_ARROWS), current));
    fit_value(ARROWS, smallest);
}

// ---- shown state -----------------------------------------------------------

void MatchSetupModel::update_shown() {
    const bool note = !_picker_open && !_form_visible && _shooters.count() == 0;
    const bool bar = _shooters.count() >= SCROLLBAR_HIDE_THRESHOLD;
    if (note == _no_shooters_visible && bar == _scroll_bar_shown) return;
    _no_shooters_visible = note;
    _scroll_bar_shown = bar;
    emit shown_changed();
}

// ---- shooters --------------------------------------------------------------

QString MatchSetupModel::take_new_name() {
    const QString name = next_new_name();
    ++_shooter_index;
    return name;
}

bool MatchSetupModel::list_shooter(const QVariantMap& record) {
    if (!_shooters.append(record, record.value(K_NAME).toString())) return false;
    update_shown();
    return true;
}

// Gone without storing the form.
void MatchSetupModel::remove_shooter(const QString& shooter_id) {
    if (shooter_id == _selected) {
        _selected.clear();
        _form_visible = false;
    }
    _shooters.remove(shooter_id);
    update_shown();
    emit shown_changed();
}

void MatchSetupModel::select_shooter(const QString& shooter_id) {
    store_form();
    if (!_selected.isEmpty()) _shooters.set_chosen(_selected, false);
    const QString id = shooter_id.trimmed();
    _selected = _shooters.contains(id) ? id : QString();
    _form_visible = !_selected.isEmpty() && !_picker_open;
    if (!_selected.isEmpty()) {
        _shooters.set_chosen(_selected, true);
        load_form(_shooters.record(_selected));
    }
    update_shown();
    emit shown_changed();
}

void MatchSetupModel::set_form(const QString& key, const QVariant& value) {
    if (_form.value(key) == value) return;
    _form.insert(key, value);
    emit form_changed();
}

void MatchSetupModel::load_form(const QVariantMap& record) {
    set_form(QLatin1String(NAME), record.value(K_NAME).toString());
    set_form(K_PAUSE, record.value(K_PAUSE, false).toBool());
    set_form(K_SAVE, record.value(K_SAVE, true).toBool());
    set_form(K_NEW, record.value(K_NEW, false).toBool());
    for (const QString& key : {K_VITALS, K_ZOOM}) {
        const Field* f = field(key);
        const int v = record.value(key, f->fallback).toInt();
        if (Records::in_options(f->options, v)) set_form(key, v);
    }
}

void MatchSetupModel::store_form() {
    if (_selected.isEmpty()) return;
    QVariantMap record = _shooters.record(_selected);
    record.insert(K_NAME, Records::shown_name(_form.value(QLatin1String(NAME)).toString()));
    if (Records::id_of(record).isEmpty()) record.insert(K_ID, _selected);
    record.insert(K_PAUSE, _form.value(K_PAUSE).toBool());
    record.insert(K_SAVE, _form.value(K_SAVE).toBool());
    for (const QString& key : {K_VITALS, K_ZOOM}) record.insert(key, Records::chosen_or_first(field(key)->options, _form.value(key).toInt()));
    if (record.value(K_SCORES).typeId() != QMetaType::QVariantList) record.insert(K_SCORES, QVariantList());
    _shooters.set_record(_selected, record);
    _shooters.set_label(_selected, record.value(K_NAME).toString());
}

void MatchSetupModel::set_shooter_field(const QString& shooter_id, const QString& key, const QVariant& value) {
    const QString id = shooter_id.trimmed();
    const Field* f = field(key);
    if (!_shooters.contains(id) || !f || f->match) return;
    QVariant v;
    if (f->kind == Kind::Option && is_integer(value) && Records::in_options(f->options, value.toInt())) v = value.toInt();
    else if (f->kind == Kind::Bool && value.typeId() == QMetaType::Bool) v = value;
    else return;
    QVariantMap record = _shooters.record(id);
    record.insert(key, v);
    _shooters.set_record(id, record);
    if (id == _selected) set_form(key, v);
}

void MatchSetupModel::set_record_name(const QString& shooter_id, const QString& name) {
    QVariantMap record = _shooters.record(shooter_id);
    record.insert(K_NAME, name);
    _shooters.set_record(shooter_id, record);
    _shooters.set_label(shooter_id, name);
}

QString MatchSetupModel::edit_name(const QString& text) {
    const QString name = Records::clean_name(_text.bounded(text));
    set_form(QLatin1String(NAME), name);
    if (!_selected.isEmpty()) set_record_name(_selected, name);
    return name;
}

// Another peer's keystroke: its text, untrimmed, and its caret where the line has the focus.
void MatchSetupModel::set_shooter_name(const QString& shooter_id, const QString& name, const QVariant& caret) {
    const QString id = shooter_id.trimmed();
    if (!_shooters.contains(id) || !is_integer(caret)) return;
    const QString text = Records::clean_name(name);
    set_record_name(id, text);
    if (id != _selected) return;
    set_form(QLatin1String(NAME), text);
    _text.taken(QLatin1String(NAME), int(text.size()), caret.toInt());
}

void MatchSetupModel::finalize_shooter_name(const QString& shooter_id) {
    const QString id = shooter_id.trimmed();
    if (!_shooters.contains(id)) return;
    const QString name = QLatin1String(Records::DEFAULT_NAME);
    set_record_name(id, name);
    if (id == _selected) set_form(QLatin1String(NAME), name);
}

// ---- picker ----------------------------------------------------------------

void MatchSetupModel::open_picker(const QList<QPair<QVariantMap, QString>>& rows) {
    _picker.reset(rows);
    _picker_open = true;
    _form_visible = false;
    update_shown();
    emit shown_changed();
}

void MatchSetupModel::picker_closed() {
    _picker_open = false;
    if (_shooters.count() > 0) {
        if (_selected.isEmpty()) select_shooter(_shooters.ids().first());
        _form_visible = true;
    }
    update_shown();
    emit shown_changed();
}

// ---- Done ------------------------------------------------------------------

MatchSetupModel::Handover MatchSetupModel::handover(const QVariantList& roster) const {
    QSet<QString> roster_ids;
    for (const QVariant& v : roster)
        if (ScoreValue::is_record(v))
            if (const QString id = Records::id_of(v.toMap()); !id.isEmpty()) roster_ids.insert(id);
    Handover out;
    for (const QVariantMap& listed : _shooters.records()) {
        const QVariantMap record = Records::for_match(listed, value(ARROWS));
        out.match.append(record);
        if (!roster_ids.contains(Records::id_of(record)) && record.value(K_SAVE).toBool()) out.added.append(Records::for_roster(record));
    }
    return out;
}

// ---- whole state -----------------------------------------------------------

QVariantMap MatchSetupModel::state() const {
    QVariantList rows;
    for (const QVariantMap& r : _shooters.records()) rows.append(QVariantMap{{QStringLiteral("record"), r}, {QStringLiteral("label"), _shooters.label(Records::id_of(r))}});
    return {{QStringLiteral("values"), _values},
            {QStringLiteral("limit"), _limit},
            {QStringLiteral("title"), _title},
            {QStringLiteral("picture"), _picture},
            {QStringLiteral("shooters"), rows},
            {QStringLiteral("selected"), _selected},
            {QStringLiteral("form"), _form},
            {QStringLiteral("picker_open"), _picker_open},
            {QStringLiteral("shooter_index"), _shooter_index},
            {QStringLiteral("arrows_by_hand"), _arrows_by_hand}};
}

// The simulator's page replaces this one: its shooters (in its order), their
// records and names, the selection and the form, the settings and the picker.
void MatchSetupModel::take_whole(const QVariantMap& s) {
    const auto text = [&](const char* key) { return s.value(QLatin1String(key)).toString(); };
    if (is_integer(s.value(QStringLiteral("limit")))) _limit = qMax(0, s.value(QStringLiteral("limit")).toInt());
    const QVariantMap values = s.value(QStringLiteral("values")).toMap();
    for (const Field& f : fields())
        if (f.match && is_number(values.value(QLatin1String(f.key)))) fit_value(f.key, ScoreValue::whole(values.value(QLatin1String(f.key))));
    emit values_changed();
    _title = text("title").isEmpty() ? _title : Records::clean_name(text("title"));
    _picture = text("picture").trimmed();
    emit module_changed();
    QStringList wanted;
    for (const QVariant& v : s.value(QStringLiteral("shooters")).toList()) {
        const QVariantMap row = v.toMap();
        const QVariantMap record = row.value(QStringLiteral("record")).toMap();
        const QString id = Records::id_of(record);
        if (id.isEmpty() || wanted.contains(id)) continue;
        wanted << id;
        const QString label = Records::clean_name(row.value(QStringLiteral("label")).toString());
        if (!_shooters.contains(id)) _shooters.append(record, label);
        _shooters.set_record(id, record);
        _shooters.set_label(id, label);
    }
    for (const QString& id : _shooters.ids())
        if (!wanted.contains(id)) _shooters.remove(id);
    if (!_selected.isEmpty()) _shooters.set_chosen(_selected, false);
    _selected = _shooters.contains(text("selected")) ? text("selected") : QString();
    if (!_selected.isEmpty()) _shooters.set_chosen(_selected, true);
    const QVariantMap form = s.value(QStringLiteral("form")).toMap();
    set_form(QLatin1String(NAME), Records::clean_name(form.value(QLatin1String(NAME)).toString()));
    for (const QString& key : {K_PAUSE, K_SAVE, K_NEW}) set_form(key, form.value(key, _form.value(key)).toBool());
    for (const QString& key : {K_VITALS, K_ZOOM})
        if (const int v = form.value(key, -1).toInt(); Records::in_options(field(key)->options, v)) set_form(key, v);
    if (is_integer(s.value(QStringLiteral("shooter_index")))) _shooter_index = s.value(QStringLiteral("shooter_index")).toInt();
    _arrows_by_hand = s.value(QStringLiteral("arrows_by_hand")).toBool();
    _picker_open = s.value(QStringLiteral("picker_open")).toBool();
    _form_visible = !_selected.isEmpty() && !_picker_open;
    update_shown();
    emit shown_changed();
    emit picker_taken(_picker_open);
}
