#include "app/ui/pages/ShootersModel.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/controllers/setup/ShooterRecordKeys.h"
#include "app/globals/Shooters.h"
#include "app/ui/pages/ShootersPageRecords.h"
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <array>

using Records = ShootersPageRecords;
using Setup = SetupShooterRecords;
using namespace ShooterRecordKeys;

static QByteArray system_bytes() {
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), 16);
}

static bool is_whole_number(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong;
}

static const QString STATE_RECORDS = QStringLiteral("records");
static const QString STATE_SELECTED = QStringLiteral("selected");
static const QString STATE_NAME = QStringLiteral("form_name");
static const QString STATE_NEXT = QStringLiteral("next_number");
static const QString STATE_DELETE = QStringLiteral("pending_delete");

ShootersModel::ShootersModel(QObject* parent)
    : QObject(parent), random_bytes(system_bytes), _text(Setup::MAX_NAME_LENGTH) {
    connect(&_text, &TextMirror::caret_requested, this, [this](const QString&, int column) { emit name_caret_requested(column); });
}

QVariantList ShootersModel::vitals_options() const { return Shooters::VITALS_OPTIONS; }
QVariantList ShootersModel::zoom_options() const { return Shooters::ZOOM_OPTIONS; }

QString ShootersModel::mint_id() const {
    QString id;
    do id = Setup::uuid_from_bytes(random_bytes ? random_bytes() : system_bytes());
    while (_list.contains(id));
    return id;
}

// ---- The list ----

void ShootersModel::load(const QVariantList& roster) {
    QList<QVariantMap> records;
    QSet<QString> ids;
    for (const QVariant& v : roster) {
        if (!ScoreValue::is_record(v)) continue;
        QVariantMap r = Records::normalize(v.toMap(), [] { return QString(); });
        // The roster's ids are sound as read; a record that has none, or one
        // met before, still gets an entry of its own.
        QString id = Setup::id_of(r);
        while (id.isEmpty() || ids.contains(id)) id = mint_id();
        ids.insert(id);
        r.insert(K_ID, id);
        records.append(r);
    }
    fill(records, QString());
}

// Rebuilds the list from the records and selects `chosen_id`, else the first
// record marked selected, else the first.
void ShootersModel::fill(const QList<QVariantMap>& records, const QString& chosen_id) {
    const int before = _list.count();
    if (!_selected.isEmpty()) _list.set_chosen(_selected, false);
    _selected.clear();   // what the form showed belongs to the list that goes
    QList<QPair<QVariantMap, QString>> rows;
    QSet<QString> ids;
    QString marked;
    for (const QVariantMap& r : records) {
        const QString id = Setup::id_of(r);
        if (ids.contains(id)) continue;
        ids.insert(id);
        rows.append({r, r.value(K_NAME).toString()});
        if (marked.isEmpty() && r.value(K_SELECTED).toBool()) marked = id;
    }
    _list.reset(rows);
    list_changed(before);
    _next_number = _list.count() + 1;
    QString pick = ids.contains(chosen_id) ? chosen_id : marked;
    if (pick.isEmpty() && !rows.isEmpty()) pick = Setup::id_of(rows.first().first);
    select(pick);
    emit selected_changed();
}

void ShootersModel::list_changed(int count_before) {
    if ((count_before >= SCROLLBAR_HIDE_THRESHOLD) != scroll_bar_shown()) emit scroll_bar_shown_changed();
}

QVariantMap ShootersModel::new_shooter() const {
    QVariantMap record = Records::make(QStringLiteral("Shooter %1").arg(_next_number));
    record.insert(K_ID, mint_id());
    return record;
}

void ShootersModel::apply_new_shooter(const QVariantMap& record) {
    const QVariantMap r = Records::from_peer(record);
    const int before = _list.count();
    if (r.isEmpty() || !_list.append(r, r.value(K_NAME).toString())) return;
    list_changed(before);
    _next_number = _list.count() + 1;
    select(Setup::id_of(r));
    emit shooter_added();
}

// ---- Selection and form ----

void ShootersModel::select_shooter(const QString& id) {
    if (_list.contains(id)) select(id);
}

void ShootersModel::select(const QString& id) {
    store_form();
    if (!_selected.isEmpty()) _list.set_chosen(_selected, false);
    const QString was = std::exchange(_selected, _list.contains(id) ? id.trimmed() : QString());
    if (!_selected.isEmpty()) {
        _list.set_chosen(_selected, true);
        load_form(_list.record(_selected));
    }
    if (was != _selected) emit selected_changed();
}

void ShootersModel::set_form(const Form& form) {
    if (_form == form) return;
    _form = form;
    emit form_changed();
}

// A value that no option has leaves that drop-down as it was.
void ShootersModel::load_form(const QVariantMap& record) {
    Form f = _form;
    f.name = record.value(K_NAME).toString();
    f.pause = record.value(K_PAUSE, false).toBool();
    f.quick = record.value(K_QUICK, false).toBool();
    f.arrows = std::clamp(ScoreValue::whole(record.value(K_ARROWS), Shooters::DEFAULT_ARROW_COUNT), ARROW_COUNT_MIN, ARROW_COUNT_MAX);
    const int vitals = ScoreValue::whole(record.value(K_VITALS), Shooters::IMPACT);
    if (Setup::in_options(Shooters::VITALS_OPTIONS, vitals)) f.vitals = vitals;
    const int zoom = ScoreValue::whole(record.value(K_ZOOM), Shooters::ZOOM_DEFAULT);
    if (Setup::in_options(Shooters::ZOOM_OPTIONS, zoom)) f.zoom = zoom;
    set_form(f);
}

// The selected record as storing the form would leave it; empty with nothing selected.
QVariantMap ShootersModel::form_record() const {
    if (_selected.isEmpty()) return {};
    QVariantMap record = _list.record(_selected);
    record.insert(K_NAME, Setup::shown_name(_form.name));
    record.insert(K_PAUSE, _form.pause);
    record.insert(K_QUICK, _form.quick);
    record.insert(K_ARROWS, _form.arrows);
    record.insert(K_VITALS, Setup::chosen_or_first(Shooters::VITALS_OPTIONS, _form.vitals));
    record.insert(K_ZOOM, Setup::chosen_or_first(Shooters::ZOOM_OPTIONS, _form.zoom));
    if (record.value(K_SCORES).typeId() != QMetaType::QVariantList) record.insert(K_SCORES, QVariantList());
    return record;
}

void ShootersModel::store_form() {
    if (_selected.isEmpty()) return;
    const QVariantMap record = form_record();
    _list.set_record(_selected, record);
    _list.set_label(_selected, record.value(K_NAME).toString());
}

void ShootersModel::set_record_value(const QString& id, const QString& key, const QVariant& value) {
    QVariantMap record = _list.record(id);
    record.insert(key, value);
    _list.set_record(id, record);
    if (key == K_NAME) _list.set_label(id, value.toString());
}

// ---- Edits ----

bool ShootersModel::edit_name(const QString& text) {
    if (_selected.isEmpty() || !_text.fits(text) || text == _form.name) return false;
    Form f = _form;
    f.name = text;   // what the line holds already
    set_form(f);
    set_record_value(_selected, K_NAME, Setup::clean_name(text));   // as typed: trimmed once the form is stored
    return true;
}

// The name as typed on another peer; the line focused here moves its caret to the sender's.
void ShootersModel::set_shooter_name(const QString& id, const QString& name, int caret) {
    const QString key = id.trimmed();
    if (!_list.contains(key) || !_text.fits(name)) return;
    const QString text = Setup::clean_name(name);
    if (key == _selected) {
        Form f = _form;
        f.name = text;
        set_form(f);
        _text.taken(QLatin1String(NAME_KEY), int(text.size()), caret);
    }
    set_record_value(key, K_NAME, text);
}

void ShootersModel::finalize_shooter_name(const QString& id) {
    const QString key = id.trimmed();
    if (!_list.contains(key)) return;
    const QString name = QLatin1String(Records::DEFAULT_NAME);
    if (key == _selected) {
        Form f = _form;
        f.name = name;
        set_form(f);
    }
    set_record_value(key, K_NAME, name);
}

QVariant ShootersModel::fit_field(const QString& field, const QVariant& value) {
    if (field == K_VITALS || field == K_ZOOM) {
        const QVariantList& options = field == K_VITALS ? Shooters::VITALS_OPTIONS : Shooters::ZOOM_OPTIONS;
        return is_whole_number(value) && Setup::in_options(options, value.toInt()) ? QVariant(value.toInt()) : QVariant();
    }
    if (field == K_PAUSE || field == K_QUICK) return value.typeId() == QMetaType::Bool ? value : QVariant();
    if (field == K_ARROWS && is_whole_number(value))
        return int(std::clamp(value.toLongLong(), qlonglong(ARROW_COUNT_MIN), qlonglong(ARROW_COUNT_MAX)));
    return {};
}

QVariant ShootersModel::edit_field(const QString& field, const QVariant& value) {
    if (_selected.isEmpty()) return {};
    // A control's number may come as a real: cut to a whole number.
    const bool toggle = field == K_PAUSE || field == K_QUICK;
    const QVariant fitted = fit_field(field, toggle ? QVariant(value.toBool()) : QVariant(ScoreValue::whole(value, -1)));
    if (!fitted.isValid() || _list.record(_selected).value(field) == fitted) return {};
    set_shooter_field(_selected, field, fitted);
    return fitted;
}

void ShootersModel::set_shooter_field(const QString& id, const QString& field, const QVariant& value) {
    const QString key = id.trimmed();
    const QVariant v = fit_field(field, value);
    if (!_list.contains(key) || !v.isValid()) return;
    if (key == _selected) {
        Form f = _form;
        if (field == K_VITALS) f.vitals = v.toInt();
        else if (field == K_ZOOM) f.zoom = v.toInt();
        else if (field == K_PAUSE) f.pause = v.toBool();
        else if (field == K_QUICK) f.quick = v.toBool();
        else f.arrows = v.toInt();
        set_form(f);
    }
    set_record_value(key, field, v);
}

// ---- Deleting ----

bool ShootersModel::ask_delete(const QString& id) {
    if (!_list.contains(id)) return false;
    _pending_delete = id.trimmed();
    return true;
}

// The default number counts on: a deletion leaves it as it is.
void ShootersModel::delete_pending() {
    const QString id = std::exchange(_pending_delete, QString());
    if (!_list.contains(id)) return;
    if (id == _selected) {
        _selected.clear();   // gone without storing the form
        emit selected_changed();
    }
    const int before = _list.count();
    _list.remove(id);
    list_changed(before);
}

// ---- Done ----

bool ShootersModel::check_names() {
    store_form();
    const int row = Records::first_repeated_name(_list.records());
    if (row < 0) return true;
    refuse_name(_list.ids().value(row));
    return false;
}

void ShootersModel::refuse_name(const QString& id) {
    select_shooter(id);
    emit name_focus_requested();
}

QVariantList ShootersModel::roster() const {
    QVariantList roster;
    for (const QVariantMap& r : _list.records()) roster.append(Records::for_roster(r));
    return roster;
}

// ---- Whole state ----

QVariantMap ShootersModel::state() const {
    QVariantList records;
    for (const QVariantMap& r : _list.records()) records.append(Setup::id_of(r) == _selected ? form_record() : r);
    // The name as typed: it is trimmed only once the form is stored.
    return {{STATE_RECORDS, records}, {STATE_SELECTED, _selected}, {STATE_NAME, _form.name}, {STATE_NEXT, _next_number},
            {STATE_DELETE, _pending_delete}};
}

void ShootersModel::take_whole(const QVariantMap& state) {
    QList<QVariantMap> records;
    for (const QVariant& v : state.value(STATE_RECORDS).toList())
        if (const QVariantMap r = Records::from_peer(v); !r.isEmpty()) records.append(r);
    const QString id = state.value(STATE_SELECTED).toString().trimmed();
    fill(records, id);
    if (_selected != id) select(QString());   // the simulator has nobody selected
    const QString name = state.value(STATE_NAME, _form.name).toString();
    if (!_selected.isEmpty()) set_shooter_name(_selected, name, int(name.size()));
    const QVariant next = state.value(STATE_NEXT);
    if (is_whole_number(next) && next.toInt() > 0) _next_number = next.toInt();
    const QString pending = state.value(STATE_DELETE).toString();
    _pending_delete = _list.contains(pending) ? pending.trimmed() : QString();
}
