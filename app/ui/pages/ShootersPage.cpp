#include "app/ui/pages/ShootersPage.h"
#include "app/controllers/setup/ShooterRecordKeys.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "app/ui/components/NumberField.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/pages/ShootersPageRecords.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <algorithm>
#include <array>

VELMO_LAYOUT_PATHS(ScenePaths::SHOOTERS, {ShootersPage::LIST_SCROLL_PATH, ShootersPage::SHOOTER_LIST_PATH,
                                          ShootersPage::ARROW_COUNT_PATH, "ConfirmSpawner"});

using Records = ShootersPageRecords;
using Setup = SetupShooterRecords;

using namespace ShooterRecordKeys;

static bool is_whole_number(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong;
}

static QByteArray system_bytes() {
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), 16);
}

ShootersPage::ShootersPage(QQuickItem* parent) : Node(parent), random_bytes(system_bytes), _shooters(new ShooterListModel(this)), _visible(new ListWindow(this)) {
    _visible->set_source(_shooters);
    for (const char* m : {"_rpc_select_shooter", "_rpc_request_selected_shooter", "_rpc_set_selected_shooter", "_rpc_add_shooter",
                          "_rpc_apply_new_shooter", "_rpc_set_shooter_name", "_rpc_finalize_shooter_name",
                          "_rpc_set_shooter_field", "_rpc_delete_shooter", "_rpc_done"})
        rpc_config(QLatin1String(m), RpcMode::AnyPeer, true, true);
    // The simulator's answer to Done goes to the remotes only.
    rpc_config(QStringLiteral("_rpc_done_answer"), RpcMode::AnyPeer, false, true);
}

QString ShootersPage::_generate_uuid() const { return Setup::uuid_from_bytes(random_bytes ? random_bytes() : system_bytes()); }

// ---- Roles and nodes ----

bool ShootersPage::is_connected_remote() const {
    MultiplayerAPI* mp = multiplayer();
    return mp && mp->has_multiplayer_peer() && !mp->is_server();
}

// A call from the simulator, or this program's own call where it is the simulator.
bool ShootersPage::from_simulator() const {
    const int sender = multiplayer()->get_remote_sender_id();
    return sender == 1 || (sender == 0 && !is_connected_remote());
}

NumberField* ShootersPage::arrow_field() const { return required<NumberField>(QLatin1String(ARROW_COUNT_PATH)); }

QString ShootersPage::shooter_button_path(const QString& shooter_id) const {
    return get_path() + QLatin1Char('/') + QLatin1String(SHOOTER_LIST_PATH) + QLatin1Char('/') + shooter_id.trimmed();
}

QVariantList ShootersPage::vitals_options() const { return Shooters::VITALS_OPTIONS; }
QVariantList ShootersPage::zoom_options() const { return Shooters::ZOOM_OPTIONS; }

void ShootersPage::_alert(const QString& text) const {
    if (Main* m = main_of(this)) m->show_alert(text);
}

// ---- Opening ----

void ShootersPage::_ready() {
    if (auto* cs = required<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"))) {
        cs->page = this;
        // Each peer's dialog names the shooter it would delete.
        cs->on_dialog = [this](Confirm*, const QVariantMap& data) {
            _pending_delete = data.value(QStringLiteral("shooter_id")).toString().trimmed();
        };
    }
    if (NumberField* f = arrow_field()) {
        f->update_on_text_changed = true;
        connect(f, &NumberField::value_changed, this, &ShootersPage::_on_arrow_count_value_changed, Qt::UniqueConnection);
    }
    _load_roster();
    if (is_connected_remote()) tree()->call_deferred(this, [this] { engine::detach(_request_working_list()); });
}

void ShootersPage::_load_roster() {
    Main* m = main_of(this);
    Shooters* roster = m ? m->Shooters.data() : nullptr;
    if (!roster || roster->shooters.isEmpty()) {
        _after_list_changed();
        return;
    }
    // Sorted in place: later readers of the roster see this order too.
    Records::sort_roster(roster->shooters);
    QList<QVariantMap> records;
    for (const QVariant& v : std::as_const(roster->shooters))
        if (ScoreValue::is_record(v)) records.append(Records::normalize(v.toMap(), [this] { return _generate_uuid(); }));
    _fill_list(records, QString());
}

// Rebuilds the list from the records and selects `chosen_id`, else the first
// record marked selected, else the first.
void ShootersPage::_fill_list(const QList<QVariantMap>& records, const QString& chosen_id) {
    if (!_selected.isEmpty()) _shooters->set_chosen(_selected, false);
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
    _shooters->reset(rows);
    _after_list_changed();
    QString pick = ids.contains(chosen_id) ? chosen_id : marked;
    if (pick.isEmpty() && !rows.isEmpty()) pick = Setup::id_of(rows.first().first);
    _set_selected_shooter(pick);
}

void ShootersPage::_after_list_changed() {
    _next_default_number = _shooters->count() + 1;
    const bool shown = _shooters->count() >= _SCROLLBAR_HIDE_THRESHOLD;
    if (_scroll_bar_shown != shown) {
        _scroll_bar_shown = shown;
        emit scroll_bar_shown_changed();
    }
}

// ---- Shown state ----

void ShootersPage::_set_form_visible(bool on) {
    if (_form_visible == on) return;
    _form_visible = on;
    emit form_visible_changed();
}

void ShootersPage::_set_form_name(const QString& name) {
    if (_form_name == name) return;
    _form_name = name;
    emit form_name_changed();
}

void ShootersPage::_set_form_vitals(int value) {
    if (_form_vitals == value) return;
    _form_vitals = value;
    emit form_vitals_changed();
}

void ShootersPage::_set_form_zoom(int value) {
    if (_form_zoom == value) return;
    _form_zoom = value;
    emit form_zoom_changed();
}

void ShootersPage::_set_form_pause(bool on) {
    if (_form_pause == on) return;
    _form_pause = on;
    emit form_pause_on_best_changed();
}

void ShootersPage::_set_form_quick(bool on) {
    if (_form_quick == on) return;
    _form_quick = on;
    emit form_quick_shoot_changed();
}

int ShootersPage::form_arrow_count() const {
    NumberField* f = arrow_field();
    return f ? ScoreValue::whole(f->value(), Shooters::DEFAULT_ARROW_COUNT) : int(Shooters::DEFAULT_ARROW_COUNT);
}

void ShootersPage::_set_form_arrows(int count) {
    if (NumberField* f = arrow_field()) f->set_value(count);
}

void ShootersPage::_on_scroll_container_scroll_started() {
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = true;
}

void ShootersPage::_on_scroll_container_scroll_ended() {
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = false;
}

void ShootersPage::_on_shooter_button_added(QQuickItem* button) {
    if (button && button->parentItem()) tree_add_child(button->parentItem(), button);
}

// ---- Selection and form ----

void ShootersPage::_set_selected_shooter(const QString& shooter_id) {
    _store_form_to_selected();
    if (!_selected.isEmpty()) _shooters->set_chosen(_selected, false);
    _selected = _shooters->contains(shooter_id) ? shooter_id.trimmed() : QString();
    if (_selected.isEmpty()) {
        _set_form_visible(false);
        return;
    }
    _shooters->set_chosen(_selected, true);
    _set_form_visible(true);
    _apply_shooter_data_to_form(_shooters->record(_selected));
}

void ShootersPage::_apply_shooter_data_to_form(const QVariantMap& record) {
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    _set_form_name(record.value(K_NAME).toString());
    _set_form_pause(record.value(K_PAUSE, false).toBool());
    _set_form_quick(record.value(K_QUICK, false).toBool());
    _set_form_arrows(ScoreValue::whole(record.value(K_ARROWS), Shooters::DEFAULT_ARROW_COUNT));
    // A value no item has leaves the drop-down as it was.
    const int vitals = ScoreValue::whole(record.value(K_VITALS), Shooters::IMPACT);
    if (Setup::in_options(Shooters::VITALS_OPTIONS, vitals)) _set_form_vitals(vitals);
    const int zoom = ScoreValue::whole(record.value(K_ZOOM), Shooters::ZOOM_DEFAULT);
    if (Setup::in_options(Shooters::ZOOM_OPTIONS, zoom)) _set_form_zoom(zoom);
}

QVariantMap ShootersPage::_form_record() const {
    if (_selected.isEmpty()) return {};
    QVariantMap record = _shooters->record(_selected);
    record.insert(K_NAME, Setup::shown_name(_form_name));
    record.insert(K_PAUSE, _form_pause);
    record.insert(K_QUICK, _form_quick);
    record.insert(K_ARROWS, form_arrow_count());
    record.insert(K_VITALS, Setup::chosen_or_first(Shooters::VITALS_OPTIONS, _form_vitals));
    record.insert(K_ZOOM, Setup::chosen_or_first(Shooters::ZOOM_OPTIONS, _form_zoom));
    if (record.value(K_SCORES).typeId() != QMetaType::QVariantList) record.insert(K_SCORES, QVariantList());
    return record;
}

void ShootersPage::_store_form_to_selected() {
    if (_selected.isEmpty()) return;
    const QVariantMap record = _form_record();
    _shooters->set_record(_selected, record);
    _shooters->set_label(_selected, record.value(K_NAME).toString());
}

void ShootersPage::_on_shooter_button_up(const QString& shooter_id) {
    if (_shooters->contains(shooter_id)) rpc(QStringLiteral("_rpc_select_shooter"), {shooter_id.trimmed()});
}

void ShootersPage::_rpc_select_shooter(const QString& shooter_id) {
    if (_shooters->contains(shooter_id)) _set_selected_shooter(shooter_id);
}

// ---- A remote that opens the page ----

engine::Task<> ShootersPage::_request_working_list() {
    co_await next_frame();
    if (is_connected_remote()) rpc_id(1, QStringLiteral("_rpc_request_selected_shooter"));
}

void ShootersPage::_rpc_request_selected_shooter() {
    const int sender = multiplayer()->get_remote_sender_id();
    if (is_connected_remote() || sender <= 1) return;
    // The whole working list as this peer has it, the form's state included.
    QVariantList records;
    for (const QVariantMap& r : _shooters->records())
        records.append(Setup::id_of(r) == _selected ? _form_record() : r);
    rpc_id(sender, QStringLiteral("_rpc_set_selected_shooter"), {records, _selected});
}

void ShootersPage::_rpc_set_selected_shooter(const QVariantList& records, const QString& shooter_id) {
    if (!is_connected_remote() || multiplayer()->get_remote_sender_id() != 1) return;
    QList<QVariantMap> list;
    for (const QVariant& v : records)
        if (const QVariantMap r = Records::from_peer(v); !r.isEmpty()) list.append(r);
    const QString id = shooter_id.trimmed();
    _fill_list(list, id);
    if (_selected != id) _set_selected_shooter(QString());   // the simulator has nobody selected
}

// ---- Adding ----

void ShootersPage::_on_add_button_up() { rpc(QStringLiteral("_rpc_add_shooter")); }

void ShootersPage::_rpc_add_shooter() {
    if (is_connected_remote()) return;
    QVariantMap record = Records::make(QStringLiteral("Shooter %1").arg(_next_default_number));
    QString id;
    do id = _generate_uuid();
    while (_shooters->contains(id));
    record.insert(K_ID, id);
    rpc(QStringLiteral("_rpc_apply_new_shooter"), {record});
}

void ShootersPage::_rpc_apply_new_shooter(const QVariantMap& record) {
    if (!from_simulator()) return;
    const QVariantMap r = Records::from_peer(record);
    if (r.isEmpty() || !_shooters->append(r, r.value(K_NAME).toString())) return;
    _after_list_changed();
    _set_selected_shooter(Setup::id_of(r));
    engine::detach(_focus_new_shooter());
}

engine::Task<> ShootersPage::_focus_new_shooter() {
    co_await next_frame();
    if (auto* s = required<Scroll_Container>(QLatin1String(LIST_SCROLL_PATH))) s->set_scroll_vertical(s->max_vertical());
    emit name_focus_requested();
}

// ---- Mirrored edits ----

void ShootersPage::_set_record_value(const QString& shooter_id, const QString& key, const QVariant& value) {
    QVariantMap record = _shooters->record(shooter_id);
    record.insert(key, value);
    _shooters->set_record(shooter_id, record);
    if (key == K_NAME) _shooters->set_label(shooter_id, value.toString());
}

void ShootersPage::_on_name_text_edited(const QString& text, int caret) {
    if (_form_syncing || _selected.isEmpty()) return;
    _set_form_name(text);   // what the field holds already
    rpc(QStringLiteral("_rpc_set_shooter_name"), {_selected, text, caret});
}

void ShootersPage::_on_name_focus_changed(bool focused) {
    _name_focused = focused;
    if (focused || _form_syncing || _selected.isEmpty() || !_form_name.trimmed().isEmpty()) return;
    rpc(QStringLiteral("_rpc_finalize_shooter_name"), {_selected});
}

void ShootersPage::_rpc_set_shooter_name(const QString& shooter_id, const QString& name, int caret) {
    const QString id = shooter_id.trimmed();
    if (!_shooters->contains(id)) return;
    const QString text = Setup::clean_name(name);   // as typed: trimmed once the form is stored
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    if (id == _selected) {
        // The typist's own field stays as it is; everyone else follows, caret included.
        const bool typed_here = multiplayer()->get_remote_sender_id() == 0 && _name_focused;
        if (!typed_here) {
            _set_form_name(text);
            if (_name_focused) emit name_caret_requested(qBound(0, caret, int(text.size())));
        }
    }
    _set_record_value(id, K_NAME, text);
}

void ShootersPage::_rpc_finalize_shooter_name(const QString& shooter_id) {
    const QString id = shooter_id.trimmed();
    if (!_shooters->contains(id)) return;
    const QString name = QLatin1String(Records::DEFAULT_NAME);
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    if (id == _selected) _set_form_name(name);
    _set_record_value(id, K_NAME, name);
}

void ShootersPage::_send_shooter_field(const char* field, const QVariant& value) {
    if (_form_syncing || _selected.isEmpty()) return;
    rpc(QStringLiteral("_rpc_set_shooter_field"), {_selected, QLatin1String(field), value});
}

void ShootersPage::_on_vitals_item_selected(int index) { _send_shooter_field("vitals", Setup::option_value(Shooters::VITALS_OPTIONS, index)); }
void ShootersPage::_on_zoom_item_selected(int index) { _send_shooter_field("zoom", Setup::option_value(Shooters::ZOOM_OPTIONS, index)); }
void ShootersPage::_on_pause_best_toggled(bool on) { _send_shooter_field("pause_on_best", on); }
void ShootersPage::_on_quick_shoot_toggled(bool on) { _send_shooter_field("quick_shoot", on); }
void ShootersPage::_on_arrow_count_value_changed(double value) {
    _send_shooter_field("default_arrow_count", ScoreValue::whole(value, Shooters::DEFAULT_ARROW_COUNT));
}

void ShootersPage::_rpc_set_shooter_field(const QString& shooter_id, const QString& field, const QVariant& value) {
    const QString id = shooter_id.trimmed();
    if (!_shooters->contains(id)) return;
    const bool shown = id == _selected;
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    if (field == K_VITALS || field == K_ZOOM) {
        const bool vitals = field == K_VITALS;
        if (!is_whole_number(value) || !Setup::in_options(vitals ? Shooters::VITALS_OPTIONS : Shooters::ZOOM_OPTIONS, value.toInt())) return;
        if (shown) vitals ? _set_form_vitals(value.toInt()) : _set_form_zoom(value.toInt());
        _set_record_value(id, field, value.toInt());
    } else if (field == K_PAUSE || field == K_QUICK) {
        if (value.typeId() != QMetaType::Bool) return;
        if (shown) field == K_PAUSE ? _set_form_pause(value.toBool()) : _set_form_quick(value.toBool());
        _set_record_value(id, field, value.toBool());
    } else if (field == K_ARROWS) {
        if (!is_whole_number(value)) return;
        NumberField* f = arrow_field();
        const int count = f ? int(std::clamp(value.toLongLong(), qlonglong(f->min_value()), qlonglong(f->max_value()))) : value.toInt();
        if (shown) _set_form_arrows(count);
        _set_record_value(id, field, count);
    }
}

// ---- Deleting ----

void ShootersPage::_on_delete_button_up() {
    if (!_selected.isEmpty()) rpc(QStringLiteral("_rpc_delete_shooter"), {_selected});
}

void ShootersPage::_rpc_delete_shooter(const QString& shooter_id) {
    const QString id = shooter_id.trimmed();
    if (!_shooters->contains(id)) return;
    if (auto* cs = required<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"))) {
        // Only the simulator spawns; the dialog then exists on every peer.
        cs->ask({{QStringLiteral("text"), QLatin1String(CONFIRM_TEXT)},
                 {QStringLiteral("action"), QLatin1String(DELETE_ACTION)},
                 {QStringLiteral("name"), QLatin1String(CONFIRM_NAME)},
                 {QStringLiteral("shooter_id"), id}});
        return;
    }
    Confirm* dialog = Confirm::create(tree(), QLatin1String(CONFIRM_TEXT));
    if (!dialog) return;
    _pending_delete = id;
    connect(dialog, &Confirm::confirmed, this, [this] { _on_confirm_action(QLatin1String(DELETE_ACTION)); });
    add_child(dialog);
}

void ShootersPage::_on_confirm_action(const QString& action) {
    if (action == QLatin1String(DELETE_ACTION)) _delete_shooter();
}

void ShootersPage::_delete_shooter() {
    const QString id = std::exchange(_pending_delete, QString());
    if (!_shooters->contains(id)) return;
    if (id == _selected) {
        _selected.clear();   // gone without storing the form
        _set_form_visible(false);
    }
    _shooters->remove(id);
    // The default number counts on: a deletion leaves it as it is.
    const int next = _next_default_number;
    _after_list_changed();
    _next_default_number = next;
}

// ---- Done ----

void ShootersPage::_on_done_button_up() { rpc(QStringLiteral("_rpc_done")); }

bool ShootersPage::_validate_unique_shooter_names() {
    const int row = Records::first_repeated_name(_shooters->records());
    if (row < 0) return true;
    _refuse_repeated_name(row);
    _alert(QLatin1String(UNIQUE_TEXT));
    return false;
}

void ShootersPage::_refuse_repeated_name(int row) {
    _set_selected_shooter(_shooters->ids().value(row));
    emit name_focus_requested();
}

QVariantList ShootersPage::_roster_from_entries() const {
    QVariantList roster;
    for (const QVariantMap& r : _shooters->records()) roster.append(Records::for_roster(r));
    return roster;
}

void ShootersPage::_rpc_done() {
    if (_leaving) return;
    _store_form_to_selected();
    const bool remote = is_connected_remote();
    if (!_validate_unique_shooter_names()) {
        if (!remote) rpc(QStringLiteral("_rpc_done_answer"), {int(NAMES_NOT_UNIQUE), _selected, QVariantList()});
        return;
    }
    if (remote) {
        _done_pending = true;   // the simulator decides
        return;
    }
    const QVariantList roster = _roster_from_entries();
    Main* m = main_of(this);
    Shooters* shooters = m ? m->Shooters.data() : nullptr;
    if (!shooters) return;
    const Globals* g = globals_of(this);
    bool saved = true;
    if (g && g->is_main()) {
        saved = shooters->set_shooters(roster);
    } else {
        shooters->shooters = roster;
    }
    // A roster that could not be written stays as edited for this run, and
    // Done still leads home: the page has no other way out.
    if (!saved) _alert(QLatin1String(SAVE_FAILED_TEXT));
    rpc(QStringLiteral("_rpc_done_answer"), {int(saved ? SAVED : SAVE_FAILED), QString(), roster});
    _go_home();
}

void ShootersPage::_rpc_done_answer(int outcome, const QString& shooter_id, const QVariantList& roster) {
    if (!is_connected_remote() || multiplayer()->get_remote_sender_id() != 1 || _leaving) return;
    const bool waiting = std::exchange(_done_pending, false);
    if (outcome == SAVED || outcome == SAVE_FAILED) {
        if (outcome == SAVE_FAILED && waiting) _alert(QLatin1String(SAVE_FAILED_TEXT));
        // The simulator's roster, whatever this peer made of its own list.
        QVariantList checked;
        for (const QVariant& v : roster)
            if (const QVariantMap r = Records::from_peer(v); !r.isEmpty()) checked.append(Records::for_roster(r));
        if (Main* m = main_of(this); m && m->Shooters) m->Shooters->shooters = checked;
        _go_home();
        return;
    }
    if (!waiting) return;   // this peer refused by itself and has said so
    if (outcome == NAMES_NOT_UNIQUE) {
        if (_shooters->contains(shooter_id)) _set_selected_shooter(shooter_id);
        emit name_focus_requested();
        _alert(QLatin1String(UNIQUE_TEXT));
    }
}

void ShootersPage::_go_home() {
    _leaving = true;
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}
