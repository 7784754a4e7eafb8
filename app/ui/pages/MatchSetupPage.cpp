#include "app/ui/pages/MatchSetupPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/setup/ModuleShooterLimits.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/controllers/setup/ShooterRecordKeys.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Modules.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ModulePicture.h"
#include "app/ui/components/PopupPanel.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/mirrors/ConfirmAsk.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSpawner.h"
#include <QDir>
#include <QScopedValueRollback>
#include <algorithm>

VELMO_LAYOUT_PATHS(ScenePaths::MATCH_SETUP, {"Panel/Image", "Panel/Menu/Scroll", "Panel/Menu/Scroll/ShooterList",
                                             "ShooterSettings/ShooterSelect", "ShootersSpawner", "ConfirmSpawner"});

using Records = SetupShooterRecords;
using namespace ShooterRecordKeys;

// A picture path a peer may name: a resource, or a file inside the user data folder.
static bool is_safe_image_path(const QString& path) {
    if (Files::is_resource_path(path)) return true;
    QString p = path;
    if (p.startsWith(QLatin1String("user://"))) p = p.mid(7);
    return !QDir::isAbsolutePath(p) && !p.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

static QVariantList roster_of(const Main* m) {
    return m && m->Shooters ? m->Shooters->shooters : QVariantList();
}

MatchSetupPage::MatchSetupPage(QQuickItem* parent)
    : Node(parent),
      _snapshot(new PageSnapshot(this, "_rpc_apply_shooter_button_state", [this] { return _model.state(); },
                                 [this](const QVariantMap& s) { _model.take_whole(s); })) {
    // Typed and chosen values are taken where they were made before they
    // are sent, so they are never sent back.
    using R = PeerRole;
    peer_table({
        {"_rpc_request_shooter_button_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_shooter_button_state", R::Simulator, false, _snapshot, "apply"},
        {"_rpc_select_shooter", R::AnyPeer, true},
        {"_rpc_open_shooter_select", R::AnyPeer, true},
        {"_rpc_select_shooter_option", R::AnyPeer, true},
        {"_rpc_select_add_new_shooter", R::AnyPeer, true},
        {"_rpc_close_shooter_select", R::ToSimulator, false},
        {"_rpc_shooter_select_closed", R::Simulator, false},
        {"_rpc_done", R::AnyPeer, true},
        {"_rpc_go_home", R::AnyPeer, true},
        {"_rpc_confirm_delete_shooter", R::AnyPeer, true},
        {"_rpc_set_match_setting", R::AnyPeer, false, &_model, "set_value"},
        {"_rpc_set_shooter_field", R::AnyPeer, false, &_model, "set_shooter_field"},
        {"_rpc_set_shooter_name", R::AnyPeer, false, &_model, "set_shooter_name"},
        {"_rpc_finalize_shooter_name", R::AnyPeer, true, &_model, "finalize_shooter_name"},
    });
    connect(&_model, &MatchSetupModel::module_changed, this, &MatchSetupPage::_show_module_picture);
    connect(&_model, &MatchSetupModel::picker_taken, this, &MatchSetupPage::_on_picker_taken);
}

// ---- nodes -----------------------------------------------------------------

PopupPanel* MatchSetupPage::shooter_select() const { return required<PopupPanel>(QLatin1String(PICKER_PATH)); }
MultiplayerSpawner* MatchSetupPage::shooters_spawner() const { return required<MultiplayerSpawner>(QStringLiteral("ShootersSpawner")); }

QString MatchSetupPage::shooter_button_path(const QString& shooter_id) const {
    return get_path() + QLatin1Char('/') + QLatin1String(SHOOTER_LIST_PATH) + QLatin1Char('/') + shooter_id.trimmed();
}

bool MatchSetupPage::is_picker_open() const {
    PopupPanel* p = shooter_select();
    return p && p->is_open();
}

bool MatchSetupPage::is_remote() const {
    MultiplayerAPI* mp = multiplayer();
    return mp && mp->has_multiplayer_peer() && !mp->is_server();
}

void MatchSetupPage::_alert(const QString& text) const {
    if (Main* m = main_of(this)) m->show_alert(text);
}

// ---- start -----------------------------------------------------------------

void MatchSetupPage::_enter_tree() {
    // Set before anything arrives: a remote may be sent shooters right after this page.
    if (MultiplayerSpawner* sp = shooters_spawner()) {
        if (!sp->spawn_function) sp->spawn_function = [this](const QVariant& data) { return _spawn_shooter_button(data); };
        // The entries are the page's own children; the layout puts the
        // spawner first, so when the page goes it leaves before them and
        // sends the remotes no despawns for a page they leave too.
        sp->spawn_path = get_path();
    }
}

void MatchSetupPage::_ready() {
    if (PopupPanel* p = shooter_select()) connect(p, &PopupPanel::popup_hide, this, &MatchSetupPage::_on_shooter_select_popup_hide, Qt::UniqueConnection);
    if (!is_remote()) _apply_module_defaults();
    // A remote shows what the simulator's page holds now, not its copy from joining.
    _snapshot->ask("_rpc_request_shooter_button_state");
}

QVariantMap MatchSetupPage::_find_module_record() const {
    Main* m = main_of(this);
    Modules* mods = m ? m->Modules.data() : nullptr;
    if (!mods) return {};
    if (!mods->selected_module_data().isEmpty()) return mods->selected_module_data();
    QString key = mods->selected_module_key();
    if (key.isEmpty()) key = mods->selected_module().section(QLatin1Char('/'), -1);
    return mods->modules().value(key);
}

void MatchSetupPage::_apply_module_defaults() {
    Main* m = main_of(this);
    if (!m || !m->Modules || m->Modules->selected_module().isEmpty()) return;
    const QVariantMap record = _find_module_record();
    if (record.isEmpty()) return;
    const QVariant scenes = record.value(QStringLiteral("scenes"));
    QString picture = record.value(QStringLiteral("cover")).toString().trimmed();
    if (picture.isEmpty()) picture = record.value(QStringLiteral("thumbnail")).toString().trimmed();
    _model.set_module(record.value(K_NAME).toString().trimmed(), picture,
                      scenes.typeId() == QMetaType::QVariantList ? int(scenes.toList().size()) : -1);
}

// A blank path, or one a peer may not name, keeps the picture the scene has.
void MatchSetupPage::_show_module_picture() {
    Main* m = main_of(this);
    auto* picture = required<ModulePicture>(QStringLiteral("Panel/Image"));
    const QString path = _model.picture();
    if (!m || !m->Files || !picture || path.isEmpty() || !is_safe_image_path(path)) return;
    picture->set_texture(m->Files->load_image_as_texture(path));
}

void MatchSetupPage::_on_scroll_container_scroll_started() {
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = true;
}

void MatchSetupPage::_on_scroll_container_scroll_ended() {
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = false;
}

// ---- shooters --------------------------------------------------------------

bool MatchSetupPage::_is_at_module_shooter_limit() const {
    const QVariantMap record = _find_module_record();
    if (record.isEmpty()) return false;
    const int max = ModuleShooterLimits::max_of(record);
    return max > 0 && _model.shooter_count() >= max;
}

bool MatchSetupPage::_create_shooter_button(const QVariantMap& record) {
    const QVariantMap data = Records::normalize(record, _model.value(MatchSetupModel::ARROWS));
    if (is_remote()) return false;   // the authority's spawn brings it
    if (MultiplayerSpawner* sp = shooters_spawner()) sp->spawn(data);
    else _list(data);
    return _model.shooters()->contains(Records::id_of(data));
}

// On every peer, as the shooter arrives: the arrows rule runs over the same
// list everywhere, and a record marked selected is selected at once.
void MatchSetupPage::_list(const QVariantMap& record) {
    if (!_model.list_shooter(record)) return;
    _model.follow_shooters_arrows();
    if (record.value(K_SELECTED).toBool()) _model.select_shooter(Records::id_of(record));
}

QQuickItem* MatchSetupPage::_spawn_shooter_button(const QVariant& data) {
    const QVariantMap record = Records::normalize(data.typeId() == QMetaType::QVariantMap ? data.toMap() : QVariantMap(), _model.value(MatchSetupModel::ARROWS));
    const QString id = Records::id_of(record);
    _list(record);
    if (_entries.value(id)) return nullptr;
    // The entry stands for the shooter on the spawner: when the authority
    // frees it, every peer's copy goes and takes the row with it.
    auto* entry = new Node;
    entry->set_name(id);
    _entries.insert(id, entry);
    connect(entry, &Node::tree_exiting, this, [this, id, entry] { _on_entry_left(id, entry); });
    return entry;
}

void MatchSetupPage::_on_entry_left(const QString& shooter_id, Node* entry) {
    if (_entries.value(shooter_id) != entry) return;   // the shooter went, or came back with a new entry
    _entries.remove(shooter_id);
    if (!_leaving) _model.remove_shooter(shooter_id);
}

void MatchSetupPage::_on_shooter_button_added(QQuickItem* button) {
    if (button && button->parentItem()) tree_add_child(button->parentItem(), button);
}

void MatchSetupPage::_remove_shooter(const QString& shooter_id) {
    _model.remove_shooter(shooter_id);
    QPointer<Node> entry = _entries.take(shooter_id);
    // A remote's entry waits for the authority's despawn.
    if (entry && !is_remote()) entry->queue_free();
}

void MatchSetupPage::_after_shooter_added(const QString& shooter_id) {
    if (_model.selected_id() != shooter_id) _model.select_shooter(shooter_id);
}

void MatchSetupPage::_on_shooter_button_up(const QString& shooter_id) {
    rpc(QStringLiteral("_rpc_select_shooter"), {shooter_button_path(shooter_id)});
}

void MatchSetupPage::_rpc_select_shooter(const QString& button_path) {
    // Only the list's own buttons: a peer's path may name any node.
    const QString prefix = shooter_button_path(QString());
    if (!button_path.startsWith(prefix)) return;
    const QString id = button_path.mid(prefix.size());
    if (id.contains(QLatin1Char('/')) || !_model.shooters()->contains(id)) return;
    _model.select_shooter(id);
    if (is_picker_open()) shooter_select()->hide_popup();
}

// ---- picker ----------------------------------------------------------------

void MatchSetupPage::_on_add_shooter_button_up() { rpc(QStringLiteral("_rpc_open_shooter_select")); }

void MatchSetupPage::_rpc_open_shooter_select() {
    if (_is_at_module_shooter_limit()) {
        _alert(QLatin1String(MAX_REACHED_TEXT));
        return;
    }
    _populate_shooter_select();
    if (PopupPanel* p = shooter_select()) p->popup_centered();
}

// The picker's rows come from this peer's own roster.
void MatchSetupPage::_populate_shooter_select() {
    QList<QVariantMap> records;
    for (const QVariant& v : roster_of(main_of(this)))
        if (ScoreValue::is_record(v)) records.append(v.toMap());
    std::stable_sort(records.begin(), records.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(K_NAME).toString().toLower() < b.value(K_NAME).toString().toLower();
    });
    // A choice travels as the id alone, so a shooter without one cannot be offered.
    QList<QPair<QVariantMap, QString>> rows;
    for (const QVariantMap& r : std::as_const(records))
        if (!Records::id_of(r).isEmpty())
            rows.append({Records::normalize(r, _model.value(MatchSetupModel::ARROWS)), r.value(K_NAME, QLatin1String(Records::DEFAULT_NAME)).toString()});
    _model.open_picker(rows);
}

void MatchSetupPage::_on_shooter_select_button_up(const QString& shooter_id) {
    const QString id = Records::id_of(_model.picker_shooters()->record(shooter_id));
    if (!id.isEmpty()) rpc(QStringLiteral("_rpc_select_shooter_option"), {id});
}

QVariantMap MatchSetupPage::_roster_record(const QString& shooter_id) const {
    for (const QVariant& v : roster_of(main_of(this)))
        if (ScoreValue::is_record(v) && Records::id_of(v.toMap()) == shooter_id) return v.toMap();
    return {};
}

void MatchSetupPage::_rpc_select_shooter_option(const QString& shooter_id) {
    const QString id = shooter_id.trimmed();
    if (id.isEmpty()) return;
    if (_model.shooters()->contains(id)) {
        _model.select_shooter(id);
        return;
    }
    // Each peer takes the record from its own roster; an id it does not know names nobody.
    QVariantMap record = _roster_record(id);
    if (record.isEmpty()) return;
    if (_is_at_module_shooter_limit()) {
        _alert(QLatin1String(MAX_REACHED_TEXT));
        return;
    }
    record.insert(K_ID, id);
    record.insert(K_SELECTED, true);
    if (_create_shooter_button(record)) _after_shooter_added(id);
}

void MatchSetupPage::_on_shooter_select_add_new_button_up() {
    rpc(QStringLiteral("_rpc_select_add_new_shooter"), {_model.next_new_name(), Records::generate_uuid()});
}

// A peer's proposed name is left aside: a remote that joined late would
// count from 1 again, so every peer names the shooter by the page's count.
void MatchSetupPage::_rpc_select_add_new_shooter(const QString& /*proposed_name*/, const QString& shooter_id) {
    if (is_picker_open()) shooter_select()->hide_popup();
    if (_is_at_module_shooter_limit()) {
        _alert(QLatin1String(MAX_REACHED_TEXT));
        return;
    }
    const QString name = _model.take_new_name();
    if (is_remote()) return;
    // The authority keeps ids unique and well formed, whoever sent them.
    QString id = shooter_id.trimmed();
    if (!Records::is_uuid_v4(id) || _model.shooters()->contains(id)) id = Records::generate_uuid();
    QVariantMap record = Records::make(name, _model.value(MatchSetupModel::ARROWS));
    record.insert(K_ID, id);
    record.insert(K_SELECTED, true);
    if (!_create_shooter_button(record)) return;
    _after_shooter_added(id);
    engine::detach(_focus_new_shooter());
}

engine::Task<> MatchSetupPage::_focus_new_shooter() {
    co_await next_frame();
    // The list places its new button only when it is next polished.
    if (QQuickItem* list = required_node(QLatin1String(SHOOTER_LIST_PATH))) list->ensurePolished();
    if (auto* s = required<Scroll_Container>(QLatin1String(LIST_SCROLL_PATH))) s->set_scroll_vertical(s->max_vertical());
    emit name_focus_requested();
}

// Closed here, closed everywhere: a remote asks the simulator, which closes
// its own picker and tells every remote.
void MatchSetupPage::_on_shooter_select_popup_hide() {
    if (_taking_picker) return;
    _model.picker_closed();
    MultiplayerAPI* mp = multiplayer();
    if (is_remote()) rpc(QStringLiteral("_rpc_close_shooter_select"));
    else if (mp && mp->has_multiplayer_peer()) rpc(QStringLiteral("_rpc_shooter_select_closed"));
}

void MatchSetupPage::_rpc_close_shooter_select() {
    if (is_picker_open()) shooter_select()->hide_popup();
}

void MatchSetupPage::_rpc_shooter_select_closed() {
    if (!is_picker_open()) return;
    const QScopedValueRollback<bool> taking(_taking_picker, true);
    shooter_select()->hide_popup();
    _model.picker_closed();
}

// The simulator's picker state, taken whole.
void MatchSetupPage::_on_picker_taken(bool open) {
    PopupPanel* p = shooter_select();
    if (!p || p->is_open() == open) return;
    const QScopedValueRollback<bool> taking(_taking_picker, true);
    if (open) {
        _populate_shooter_select();
        p->popup_centered();
    } else {
        p->hide_popup();
    }
}

// ---- Done and Home ---------------------------------------------------------

void MatchSetupPage::_on_done_button_up() { rpc(QStringLiteral("_rpc_done")); }
void MatchSetupPage::_on_home_button_up() { rpc(QStringLiteral("_rpc_go_home")); }

void MatchSetupPage::_rpc_done() {
    if (_leaving) return;
    _model.store_form();
    if (_model.shooter_count() == 0) {
        _alert(QLatin1String(NO_SHOOTERS_TEXT));
        return;
    }
    Main* m = main_of(this);
    const int minimum = m && m->Modules ? ModuleShooterLimits::min_of(m->Modules->selected_module_data()) : ModuleShooterLimits::DEFAULT_MIN;
    if (_model.shooter_count() < minimum) {
        _alert(QString::fromLatin1(TOO_FEW_TEXT).arg(minimum));
        return;
    }
    Shooters* shooters = m ? m->Shooters.data() : nullptr;
    if (!shooters) return;
    shooters->arrows_per_round = _model.value(MatchSetupModel::ARROWS);
    shooters->max_arrows = _model.value(MatchSetupModel::MAX_ARROWS);
    shooters->shooting_time = _model.value(MatchSetupModel::MAX_TIME);
    const MatchSetupModel::Handover out = _model.handover(shooters->shooters);
    if (!out.added.isEmpty()) shooters->set_shooters(shooters->shooters + out.added);
    shooters->match_shooters = out.match;
    _leaving = true;
    emit request_start();
}

void MatchSetupPage::_rpc_go_home() {
    if (_leaving) return;
    if (is_picker_open()) shooter_select()->hide_popup();
    _leaving = true;
    emit request_back();
}

// ---- Delete ----------------------------------------------------------------

void MatchSetupPage::_on_delete_button_up() { rpc(QStringLiteral("_rpc_confirm_delete_shooter")); }

void MatchSetupPage::_rpc_confirm_delete_shooter() {
    if (_model.selected_id().isEmpty()) return;
    if (auto* open = get<Confirm>(QLatin1String(CONFIRM_NAME)); open && !open->is_queued_for_deletion()) return;
    ConfirmAsk::ask(this, {{QStringLiteral("text"), QLatin1String(CONFIRM_TEXT)},
                           {QStringLiteral("action"), QLatin1String(DELETE_ACTION)},
                           {QStringLiteral("name"), QLatin1String(CONFIRM_NAME)}});
}

void MatchSetupPage::_on_confirm_action(const QString& action) {
    if (action == QLatin1String(DELETE_ACTION)) _delete_shooter();
}

void MatchSetupPage::_delete_shooter() {
    const QString id = _model.selected_id();
    if (id.isEmpty()) return;
    _remove_shooter(id);
    _model.follow_shooters_arrows();
}

// ---- edits -----------------------------------------------------------------

void MatchSetupPage::_on_match_value_edited(const QString& key, double value) {
    const PageField* f = MatchSetupModel::field(key);
    if (!f || !MatchSetupModel::is_match(*f) || _model.values().value(key).toDouble() == value) return;
    _model.set_value(key, value);
    rpc(QStringLiteral("_rpc_set_match_setting"), {key, _model.values().value(key)});
}

void MatchSetupPage::_send_shooter_field(const QString& key, const QVariant& value) {
    const QString id = _model.selected_id();
    if (!id.isEmpty() && _model.set_shooter_field(id, key, value)) rpc(QStringLiteral("_rpc_set_shooter_field"), {id, key, value});
}

void MatchSetupPage::_on_vitals_item_selected(int index) { _send_shooter_field(K_VITALS, MatchSetupModel::field(K_VITALS)->option_at(index)); }
void MatchSetupPage::_on_zoom_item_selected(int index) { _send_shooter_field(K_ZOOM, MatchSetupModel::field(K_ZOOM)->option_at(index)); }
void MatchSetupPage::_on_pause_best_toggled(bool on) { _send_shooter_field(K_PAUSE, on); }
void MatchSetupPage::_on_save_shooter_toggled(bool on) { _send_shooter_field(K_SAVE, on); }

void MatchSetupPage::_on_text_text_changed(const QString& text, int caret) {
    const QString id = _model.selected_id();
    if (id.isEmpty()) return;
    rpc(QStringLiteral("_rpc_set_shooter_name"), {id, _model.edit_name(text), caret});
}

void MatchSetupPage::_on_name_focus_changed(bool focused) {
    _model.set_focus(focused);
    const QString id = _model.selected_id();
    if (!focused && !id.isEmpty() && _model.form().value(QLatin1String(MatchSetupModel::NAME)).toString().trimmed().isEmpty())
        rpc(QStringLiteral("_rpc_finalize_shooter_name"), {id});
}

// ---- roster fill -----------------------------------------------------------

bool MatchSetupPage::_load_shooters_from_globals() {
    const QVariantList roster = roster_of(main_of(this));
    if (roster.isEmpty()) return false;
    _model.select_shooter(QString());
    for (const QString& id : _model.shooters()->ids()) _remove_shooter(id);
    QString first_selected, first;
    for (const QVariant& v : roster) {
        if (!ScoreValue::is_record(v)) continue;
        QVariantMap record = Records::normalize(v.toMap(), _model.value(MatchSetupModel::ARROWS));
        const bool selected = record.value(K_SELECTED).toBool();
        record.insert(K_SELECTED, false);
        if (!_create_shooter_button(record)) continue;
        const QString id = Records::id_of(record);
        if (first.isEmpty()) first = id;
        if (first_selected.isEmpty() && selected) first_selected = id;
    }
    if (const QString pick = first_selected.isEmpty() ? first : first_selected; !pick.isEmpty()) _model.select_shooter(pick);
    return true;
}
