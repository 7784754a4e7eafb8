#include "app/ui/pages/MatchSetupModel.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/controllers/setup/ShooterRecordKeys.h"
#include "app/globals/Shooters.h"
#include "app/ui/mirrors/PeerValue.h"
#include <QSet>
#include <algorithm>
#include <limits>

using Records = SetupShooterRecords;
using namespace ShooterRecordKeys;

using PeerValue::is_integer;

const QVector<PageField>& MatchSetupModel::fields() {
    using K = PageField::Kind;
    static const QVector<PageField> all = {
        // The match runner divides the match's shots by the arrows per round.
        {ARROWS, MATCH, K::Int, Shooters::DEFAULT_ARROW_COUNT, 1, 20, 1, "Arrows per round", {}, "Each shooter, each round"},
        {MAX_ARROWS, MATCH, K::Int, 0, 0, 100, 1, "Arrows in the match", {}, "0 plays every scene"},
        {MAX_TIME, MATCH, K::Int, 0, 0, 180, 5, "Time limit (minutes)", {}, "0 means no limit"},
        // A blank name is the default name.
        {NAME, SHOOTER, K::Text, QString(), 0, Records::MAX_NAME_LENGTH, 0, "Name", {}, Records::DEFAULT_NAME},
        {"vitals", SHOOTER, K::Option, Shooters::IMPACT, 0, 0, 0, "Show target zones", Shooters::VITALS_OPTIONS},
        {"zoom", SHOOTER, K::Option, Shooters::ZOOM_DEFAULT, 0, 0, 0, "Zoom", Shooters::ZOOM_OPTIONS},
        {"pause_on_best", SHOOTER, K::Bool, false, 0, 0, 0, "Pause at best shot"},
        {"save_shooter", SHOOTER, K::Bool, true, 0, 0, 0, "Save to roster"},
    };
    return all;
}

MatchSetupModel::MatchSetupModel(QObject* parent)
    : QObject(parent), _limit(int(field(QLatin1String(MAX_ARROWS))->max)), _shooters(this), _picker(this), _text(int(field(QLatin1String(NAME))->max)) {
    for (const PageField& f : fields()) (is_match(f) ? _values : _form).insert(QLatin1String(f.key), f.default_value());
    _form.insert(K_NEW, false);
    connect(&_text, &TextMirror::caret_requested, this, &MatchSetupModel::caret_requested);
}

PageField MatchSetupModel::current(const PageField& f) const {
    PageField now = f;
    if (qstrcmp(f.key, MAX_ARROWS) == 0) now.max = _limit;
    return now;
}

// Before the value that fits the new bound, so a row never clamps it to the old one.
void MatchSetupModel::set_limit(int scenes) {
    if (scenes == _limit) return;
    _limit = scenes;
    emit definitions_changed();
}

QVariantMap MatchSetupModel::definitions() const {
    QVariantMap out;
    for (const PageField& f : fields()) out.insert(QLatin1String(f.key), current(f).definition());
    return out;
}

// ---- match settings --------------------------------------------------------

void MatchSetupModel::fit_value(const PageField& f, const QVariant& value) {
    const QVariant v = current(f).fit(value);
    if (!v.isValid() || _values.value(QLatin1String(f.key)) == v) return;
    _values.insert(QLatin1String(f.key), v);
    emit values_changed();
}

// A user's change, on this peer or from another: once arrows per round was
// set by hand, the shooters no longer change it.
void MatchSetupModel::set_value(const QString& key, const QVariant& value) {
    const PageField* f = field(key);
    if (!f || !is_match(*f) || !current(*f).fit(value).isValid()) return;
    if (key == QLatin1String(ARROWS)) _arrows_by_hand = true;
    fit_value(*f, value);
}

void MatchSetupModel::set_module(const QString& title, const QString& picture, int scenes) {
    if (!title.isEmpty()) _title = title;
    _picture = picture;
    if (scenes >= 0) {
        set_limit(scenes);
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
    fit_value(*field(QLatin1String(ARROWS)), smallest);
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
    for (const QString& key : {K_VITALS, K_ZOOM})
        if (const QVariant v = field(key)->fit(record.value(key, field(key)->fallback)); v.isValid()) set_form(key, v);
}

void MatchSetupModel::store_form() {
    if (_selected.isEmpty()) return;
    QVariantMap record = _shooters.record(_selected);
    record.insert(K_NAME, Records::shown_name(_form.value(QLatin1String(NAME)).toString()));
    if (Records::id_of(record).isEmpty()) record.insert(K_ID, _selected);
    record.insert(K_PAUSE, _form.value(K_PAUSE).toBool());
    record.insert(K_SAVE, _form.value(K_SAVE).toBool());
    for (const QString& key : {K_VITALS, K_ZOOM}) record.insert(key, field(key)->fit_or_default(_form.value(key)));
    if (record.value(K_SCORES).typeId() != QMetaType::QVariantList) record.insert(K_SCORES, QVariantList());
    _shooters.set_record(_selected, record);
    _shooters.set_label(_selected, record.value(K_NAME).toString());
}

// The name goes by its own command, with its caret.
bool MatchSetupModel::set_shooter_field(const QString& shooter_id, const QString& key, const QVariant& value) {
    const QString id = shooter_id.trimmed();
    const PageField* f = field(key);
    if (!_shooters.contains(id) || !f || is_match(*f) || f->kind == PageField::Kind::Text || !f->check(value).isEmpty()) return false;
    const QVariant v = f->fit(value);
    QVariantMap record = _shooters.record(id);
    record.insert(key, v);
    _shooters.set_record(id, record);
    if (id == _selected) set_form(key, v);
    return true;
}

void MatchSetupModel::set_record_name(const QString& shooter_id, const QString& name) {
    QVariantMap record = _shooters.record(shooter_id);
    record.insert(K_NAME, name);
    _shooters.set_record(shooter_id, record);
    _shooters.set_label(shooter_id, name);
}

QString MatchSetupModel::edit_name(const QString& text) {
    const QString name = Records::clean_name(field(QLatin1String(NAME))->fit(text).toString());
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
    if (is_integer(s.value(QStringLiteral("limit")))) set_limit(qMax(0, s.value(QStringLiteral("limit")).toInt()));
    const QVariantMap values = s.value(QStringLiteral("values")).toMap();
    for (const PageField& f : fields())
        if (is_match(f)) fit_value(f, values.value(QLatin1String(f.key)));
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
        if (const QVariant v = field(key)->fit(form.value(key)); v.isValid()) set_form(key, v);
    if (is_integer(s.value(QStringLiteral("shooter_index")))) _shooter_index = s.value(QStringLiteral("shooter_index")).toInt();
    _arrows_by_hand = s.value(QStringLiteral("arrows_by_hand")).toBool();
    _picker_open = s.value(QStringLiteral("picker_open")).toBool();
    _form_visible = !_selected.isEmpty() && !_picker_open;
    update_shown();
    emit shown_changed();
    emit picker_taken(_picker_open);
}
