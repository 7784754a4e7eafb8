#include "app/ui/pages/MatchSetupPage.h"
#include "app/controllers/setup/ShooterRecordKeys.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/setup/ModuleShooterLimits.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Modules.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "app/ui/components/ModulePicture.h"
#include "app/ui/components/NumberField.h"
#include "app/ui/components/PopupPanel.h"
#include "app/ui/components/Scroll_Container.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSpawner.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include <QDir>
#include <QScopedValueRollback>
#include <algorithm>

VELMO_LAYOUT_PATHS(ScenePaths::MATCH_SETUP,
                   {"MatchSettings/ArrowCount/Text", "MatchSettings/MaxArrows/Text", "MatchSettings/Maxtime/Text",
                    "Panel/Image", "Panel/Menu/Scroll", "Panel/Menu/Scroll/ShooterList", "ShooterSettings/ShooterSelect",
                    "ShootersSpawner", "ConfirmSpawner", "MultiplayerSynchronizer"});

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
    : Node(parent), _shooters(new ShooterListModel(this)), _picker(new ShooterListModel(this)) {
    for (const char* m : {"_rpc_select_shooter", "_rpc_open_shooter_select", "_rpc_select_shooter_option",
                          "_rpc_select_add_new_shooter", "_rpc_done", "_rpc_go_home", "_rpc_confirm_delete_shooter",
                          "_rpc_set_match_setting", "_rpc_set_shooter_field", "_rpc_set_shooter_name",
                          "_rpc_finalize_shooter_name"})
        rpc_config(QLatin1String(m), RpcMode::AnyPeer, true);
    for (const char* m : {"_rpc_request_shooter_button_state", "_rpc_request_module_image_state", "_rpc_close_shooter_select"})
        rpc_config(QLatin1String(m), RpcMode::AnyPeer, false);
    for (const char* m : {"_rpc_apply_shooter_button_state", "_rpc_apply_module_image_state"})
        rpc_config(QLatin1String(m), RpcMode::Authority, false);
}

// ---- Nodes ----

PopupPanel* MatchSetupPage::shooter_select() const { return required<PopupPanel>(QLatin1String(PICKER_PATH)); }
MultiplayerSpawner* MatchSetupPage::shooters_spawner() const { return required<MultiplayerSpawner>(QStringLiteral("ShootersSpawner")); }

NumberField* MatchSetupPage::match_input(const char* name) const {
    return required<NumberField>(QStringLiteral("MatchSettings/%1/Text").arg(QLatin1String(name)));
}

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

bool MatchSetupPage::from_authority() const { return multiplayer()->get_remote_sender_id() == 1; }

void MatchSetupPage::_alert(const QString& text) const {
    if (Main* m = main_of(this)) m->show_alert(text);
}

QVariantList MatchSetupPage::vitals_options() const { return Shooters::VITALS_OPTIONS; }
QVariantList MatchSetupPage::zoom_options() const { return Shooters::ZOOM_OPTIONS; }

// ---- Match settings ----

int MatchSetupPage::input_value(const char* name) const {
    NumberField* f = match_input(name);
    return f ? ScoreValue::whole(f->value()) : 0;
}

void MatchSetupPage::set_input_value(const char* name, int value) {
    NumberField* f = match_input(name);
    if (!f) return;
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    f->set_value(value);
}

int MatchSetupPage::arrows_input() const {
    return match_input("ArrowCount") ? input_value("ArrowCount") : int(Shooters::DEFAULT_ARROW_COUNT);
}

void MatchSetupPage::set_module_title(const QString& title) {
    if (_module_title == title) return;
    _module_title = title;
    emit module_title_changed();
}

int MatchSetupPage::max_arrows_limit() const {
    NumberField* f = match_input("MaxArrows");
    return f ? ScoreValue::whole(f->max_value()) : 0;
}

void MatchSetupPage::set_max_arrows_limit(int limit) {
    NumberField* f = match_input("MaxArrows");
    if (!f) return;
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    f->set_max_value(limit);
}

// ---- Start ----

void MatchSetupPage::_enter_tree() {
    // Set before anything arrives: a remote may be sent shooters right after this page.
    if (MultiplayerSpawner* sp = shooters_spawner()) {
        if (!sp->spawn_function) sp->spawn_function = [this](const QVariant& data) { return _spawn_shooter_button(data); };
        // The entries are the page's own children; the layout puts the
        // spawner first, so when the page goes it leaves before them and
        // sends the remotes no despawns for a page they leave too.
        sp->spawn_path = get_path();
    }
    // What the authority sets by its own rules, without an RPC.
    if (auto* sync = required<MultiplayerSynchronizer>(QStringLiteral("MultiplayerSynchronizer")); sync && sync->properties.isEmpty())
        sync->properties = {QStringLiteral("module_title"), QStringLiteral("max_arrows_limit"), QStringLiteral("arrows_per_round_value"),
                            QStringLiteral("max_arrows_value"), QStringLiteral("max_time_value")};
}

void MatchSetupPage::_ready() {
    _connect_controls();
    // The drop-downs show the defaults on the authority; a remote shows a shooter's values once one is selected.
    if (!is_remote()) {
        _set_form_vitals(Shooters::IMPACT);
        _set_form_zoom(Shooters::ZOOM_DEFAULT);
    }
    _shooter_index = shooter_count() + 1;
    if (_selected.isEmpty()) {
        _set_form_visible(false);
        _update_no_shooters_label();
    }
    _update_scrollbar_visibility();
    if (!is_remote()) {
        _apply_module_defaults();
        _update_no_shooters_label();
    } else {
        tree()->call_deferred(this, [this] { engine::detach(_request_late_join_state()); });
    }
}

void MatchSetupPage::_connect_controls() {
    if (PopupPanel* p = shooter_select()) connect(p, &PopupPanel::popup_hide, this, &MatchSetupPage::_on_shooter_select_popup_hide, Qt::UniqueConnection);
    const std::tuple<const char*, void (MatchSetupPage::*)(double), void (MatchSetupPage::*)()> inputs[] = {
        {"ArrowCount", &MatchSetupPage::_on_match_arrows_per_round_value_changed, &MatchSetupPage::arrows_per_round_value_changed},
        {"MaxArrows", &MatchSetupPage::_on_match_max_arrows_value_changed, &MatchSetupPage::max_arrows_value_changed},
        {"Maxtime", &MatchSetupPage::_on_match_max_time_value_changed, &MatchSetupPage::max_time_value_changed}};
    for (const auto& [name, handler, notify] : inputs) {
        NumberField* f = match_input(name);
        if (!f) continue;
        f->update_on_text_changed = true;
        connect(f, &NumberField::value_changed, this, handler, Qt::UniqueConnection);
        connect(f, &NumberField::value_changed, this, notify, Qt::UniqueConnection);
    }
    if (NumberField* f = match_input("MaxArrows"))
        connect(f, &NumberField::range_changed, this, &MatchSetupPage::max_arrows_limit_changed, Qt::UniqueConnection);
    if (auto* sync = required<MultiplayerSynchronizer>(QStringLiteral("MultiplayerSynchronizer")))
        connect(sync, &MultiplayerSynchronizer::synchronized, this, &MatchSetupPage::_on_sync_synchronized, Qt::UniqueConnection);
}

QVariantMap MatchSetupPage::_find_module_record() const {
    Main* m = main_of(this);
    Modules* mods = m ? m->Modules.data() : nullptr;
    if (!mods) return {};
    if (!mods->selected_module_data.isEmpty()) return mods->selected_module_data;
    QString key = mods->selected_module_key();
    if (key.isEmpty()) key = mods->selected_module().section(QLatin1Char('/'), -1);
    return mods->modules.value(key);
}

void MatchSetupPage::_apply_module_defaults() {
    Main* m = main_of(this);
    if (!m || !m->Modules || m->Modules->selected_module().isEmpty()) return;
    const QVariantMap record = _find_module_record();
    if (record.isEmpty()) return;
    const QString name = record.value(K_NAME).toString().trimmed();
    if (!name.isEmpty()) set_module_title(name);
    const QVariant scenes = record.value(QStringLiteral("scenes"));
    if (scenes.typeId() == QMetaType::QVariantList) {
        const int n = int(scenes.toList().size());
        set_max_arrows_limit(n);
        set_max_arrows_value(n);
    }
    QString picture = record.value(QStringLiteral("cover")).toString().trimmed();
    if (picture.isEmpty()) picture = record.value(QStringLiteral("thumbnail")).toString().trimmed();
    if (!picture.isEmpty()) _show_module_picture(picture);
}

void MatchSetupPage::_show_module_picture(const QString& path) {
    Main* m = main_of(this);
    auto* picture = required<ModulePicture>(QStringLiteral("Panel/Image"));
    if (!m || !m->Files || !picture) return;
    picture->set_texture(m->Files->load_image_as_texture(path));
}

// ---- Shown state ----

void MatchSetupPage::_set_form_visible(bool on) {
    if (_form_visible == on) return;
    _form_visible = on;
    emit form_visible_changed();
}

void MatchSetupPage::_update_no_shooters_label() {
    const bool on = !is_picker_open() && !_form_visible && shooter_count() == 0;
    if (_no_shooters_visible == on) return;
    _no_shooters_visible = on;
    emit no_shooters_visible_changed();
}

void MatchSetupPage::_update_scrollbar_visibility() {
    const bool on = shooter_count() >= _SCROLLBAR_HIDE_THRESHOLD;
    if (_scroll_bar_shown == on) return;
    _scroll_bar_shown = on;
    emit scroll_bar_shown_changed();
}

void MatchSetupPage::_on_sync_synchronized() {
    _update_no_shooters_label();
    _update_scrollbar_visibility();
}

void MatchSetupPage::_on_scroll_container_scroll_started() {
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = true;
}

void MatchSetupPage::_on_scroll_container_scroll_ended() {
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = false;
}

// ---- Form ----

void MatchSetupPage::_set_form_name(const QString& name) {
    if (_form_name == name) return;
    _form_name = name;
    emit form_name_changed();
}

void MatchSetupPage::_set_form_vitals(int id) {
    if (_form_vitals == id) return;
    _form_vitals = id;
    emit form_vitals_changed();
}

void MatchSetupPage::_set_form_zoom(int id) {
    if (_form_zoom == id) return;
    _form_zoom = id;
    emit form_zoom_changed();
}

void MatchSetupPage::_set_form_pause(bool on) {
    if (_form_pause == on) return;
    _form_pause = on;
    emit form_pause_on_best_changed();
}

void MatchSetupPage::_set_form_save(bool on) {
    if (_form_save == on) return;
    _form_save = on;
    emit form_save_shooter_changed();
}

void MatchSetupPage::_set_form_is_new(bool on) {
    if (_form_is_new == on) return;
    _form_is_new = on;
    emit form_is_new_changed();
}

// ---- Shooters ----

bool MatchSetupPage::_is_at_module_shooter_limit() const {
    const QVariantMap record = _find_module_record();
    if (record.isEmpty()) return false;
    const int max = ModuleShooterLimits::max_of(record);
    return max > 0 && shooter_count() >= max;
}

void MatchSetupPage::_update_match_arrows_per_round_from_shooters() {
    if (_preserve_manual_match_arrows_for_first_shooter || shooter_count() == 0) return;
    const int current = arrows_input();
    int smallest = std::numeric_limits<int>::max();
    for (const QVariantMap& r : _shooters->records())
        smallest = std::min(smallest, ScoreValue::whole(r.value(QStringLiteral("default_arrow_count")), current));
    set_arrows_per_round_value(smallest);
}

bool MatchSetupPage::_create_shooter_button(const QVariantMap& record) {
    const QVariantMap data = Records::normalize(record, arrows_input());
    if (is_remote()) return false;   // the authority's spawn brings it
    if (MultiplayerSpawner* sp = shooters_spawner()) sp->spawn(data);
    return _shooters->contains(Records::id_of(data)) || _list_shooter(data);
}

bool MatchSetupPage::_list_shooter(const QVariantMap& record) {
    const QString id = Records::id_of(record);
    if (!_shooters->append(record, record.value(K_NAME).toString())) return false;
    const bool select = record.value(K_SELECTED).toBool();
    tree()->call_deferred(this, [this, id, select] {
        if (select && _selected != id && _shooters->contains(id)) _set_selected_shooter(id);
        _update_scrollbar_visibility();   // also where the shooter arrived from the authority
    });
    return true;
}

QQuickItem* MatchSetupPage::_spawn_shooter_button(const QVariant& data) {
    const QVariantMap record = Records::normalize(data.typeId() == QMetaType::QVariantMap ? data.toMap() : QVariantMap(), arrows_input());
    if (!_list_shooter(record)) return nullptr;
    // The entry stands for the shooter on the spawner: when the authority
    // frees it, every peer's copy goes and takes the row with it.
    const QString id = Records::id_of(record);
    auto* entry = new Node;
    entry->set_name(id);
    _entries.insert(id, entry);
    connect(entry, &Node::tree_exiting, this, [this, id, entry] { _on_entry_left(id, entry); });
    return entry;
}

void MatchSetupPage::_on_entry_left(const QString& shooter_id, Node* entry) {
    if (_entries.value(shooter_id) != entry) return;   // the shooter went, or came back with a new entry
    _entries.remove(shooter_id);
    if (_leaving || !_shooters->contains(shooter_id)) return;
    if (_selected == shooter_id) _set_selected_shooter(QString());
    _shooters->remove(shooter_id);
    _update_no_shooters_label();
    _update_scrollbar_visibility();
}

void MatchSetupPage::_on_shooter_button_added(QQuickItem* button) {
    if (button && button->parentItem()) tree_add_child(button->parentItem(), button);
}

void MatchSetupPage::_remove_shooter(const QString& shooter_id) {
    _shooters->remove(shooter_id);
    QPointer<Node> entry = _entries.take(shooter_id);
    // A remote's entry waits for the authority's despawn.
    if (entry && !is_remote()) entry->queue_free();
}

// ---- Selection and form ----

void MatchSetupPage::_set_selected_shooter(const QString& shooter_id) {
    if (!is_remote()) _store_form_to_selected();
    if (!_selected.isEmpty()) _shooters->set_chosen(_selected, false);
    _selected = _shooters->contains(shooter_id) ? shooter_id.trimmed() : QString();
    if (_selected.isEmpty()) {
        _set_form_visible(false);
        _update_no_shooters_label();
        return;
    }
    _shooters->set_chosen(_selected, true);
    _set_form_visible(!is_picker_open());
    _apply_shooter_data_to_form(_shooters->record(_selected));
    _update_no_shooters_label();
}

void MatchSetupPage::_apply_shooter_data_to_form(const QVariantMap& record) {
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    _set_form_name(record.value(K_NAME).toString());
    _set_form_pause(record.value(K_PAUSE, false).toBool());
    _set_form_save(record.value(K_SAVE, true).toBool());
    _set_form_is_new(record.value(K_NEW, false).toBool());
    const int vitals = record.value(K_VITALS, int(Shooters::IMPACT)).toInt();
    if (Records::in_options(Shooters::VITALS_OPTIONS, vitals)) _set_form_vitals(vitals);
    const int zoom = record.value(K_ZOOM, int(Shooters::ZOOM_DEFAULT)).toInt();
    if (Records::in_options(Shooters::ZOOM_OPTIONS, zoom)) _set_form_zoom(zoom);
}

void MatchSetupPage::_store_form_to_selected() {
    if (_selected.isEmpty()) return;
    QVariantMap record = _shooters->record(_selected);
    record.insert(K_NAME, Records::shown_name(_form_name));
    if (Records::id_of(record).isEmpty()) record.insert(K_ID, _selected);
    record.insert(K_PAUSE, _form_pause);
    record.insert(K_SAVE, _form_save);
    record.insert(K_VITALS, Records::chosen_or_first(Shooters::VITALS_OPTIONS, _form_vitals));
    record.insert(K_ZOOM, Records::chosen_or_first(Shooters::ZOOM_OPTIONS, _form_zoom));
    if (record.value(QStringLiteral("scores")).typeId() != QMetaType::QVariantList) record.insert(QStringLiteral("scores"), QVariantList());
    _shooters->set_record(_selected, record);
    _shooters->set_label(_selected, record.value(K_NAME).toString());
}

void MatchSetupPage::_on_shooter_button_up(const QString& shooter_id) {
    rpc(QStringLiteral("_rpc_select_shooter"), {shooter_button_path(shooter_id)});
}

void MatchSetupPage::_rpc_select_shooter(const QString& button_path) {
    // Only the list's own buttons: a peer's path may name any node.
    const QString prefix = shooter_button_path(QString());
    if (!button_path.startsWith(prefix)) return;
    const QString id = button_path.mid(prefix.size());
    if (id.contains(QLatin1Char('/')) || !_shooters->contains(id)) return;
    _set_selected_shooter(id);
    if (is_picker_open()) shooter_select()->hide_popup();
}

// ---- Picker ----

void MatchSetupPage::_on_add_shooter_button_up() { rpc(QStringLiteral("_rpc_open_shooter_select")); }

void MatchSetupPage::_rpc_open_shooter_select() { _open_shooter_select(); }

void MatchSetupPage::_open_shooter_select() {
    if (_is_at_module_shooter_limit()) {
        _alert(QLatin1String(MAX_REACHED_TEXT));
        return;
    }
    _set_form_visible(false);
    _update_no_shooters_label();
    _populate_shooter_select();
    if (PopupPanel* p = shooter_select()) p->popup_centered();
    _update_no_shooters_label();
}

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
            rows.append({Records::normalize(r, arrows_input()), r.value(K_NAME, QLatin1String(Records::DEFAULT_NAME)).toString()});
    _picker->reset(rows);
}

void MatchSetupPage::_on_shooter_select_button_up(const QString& shooter_id) {
    const QString id = Records::id_of(_picker->record(shooter_id));
    if (id.isEmpty()) return;
    rpc(QStringLiteral("_rpc_select_shooter_option"), {id});
}

QVariantMap MatchSetupPage::_roster_record(const QString& shooter_id) const {
    for (const QVariant& v : roster_of(main_of(this)))
        if (ScoreValue::is_record(v) && Records::id_of(v.toMap()) == shooter_id) return v.toMap();
    return {};
}

void MatchSetupPage::_rpc_select_shooter_option(const QString& shooter_id) {
    const QString id = shooter_id.trimmed();
    if (id.isEmpty()) return;
    if (_shooters->contains(id)) {
        _set_selected_shooter(id);
        _update_no_shooters_label();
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

void MatchSetupPage::_after_shooter_added(const QString& shooter_id) {
    _update_scrollbar_visibility();
    _update_match_arrows_per_round_from_shooters();
    _set_selected_shooter(shooter_id);
    _update_no_shooters_label();
}

void MatchSetupPage::_on_shooter_select_add_new_button_up() {
    rpc(QStringLiteral("_rpc_select_add_new_shooter"),
        {QStringLiteral("Shooter %1").arg(_shooter_index), Records::generate_uuid()});
}

// The name a peer proposes is its own count, which a remote that joined
// late starts at 1 again: the simulator names the shooter by its own count.
void MatchSetupPage::_rpc_select_add_new_shooter(const QString& /*proposed_name*/, const QString& shooter_id) {
    if (PopupPanel* p = shooter_select()) p->hide_popup();
    _update_no_shooters_label();
    _create_new_shooter(shooter_id);
}

void MatchSetupPage::_create_new_shooter(const QString& shooter_id) {
    if (_is_at_module_shooter_limit()) {
        _alert(QLatin1String(MAX_REACHED_TEXT));
        return;
    }
    const QString name = QStringLiteral("Shooter %1").arg(_shooter_index++);
    if (is_remote()) return;
    // The authority keeps ids unique and well formed, whoever sent them.
    QString id = shooter_id.trimmed();
    if (!Records::is_uuid_v4(id) || _shooters->contains(id)) id = Records::generate_uuid();
    QVariantMap record = Records::make(name, arrows_input());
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

void MatchSetupPage::_on_shooter_select_popup_hide() {
    // Closed here, closed everywhere: a remote tells the simulator, which
    // closes its own and every remote's picker; a close the simulator
    // ordered is not sent back.
    if (!_closing_for_authority) {
        if (is_remote()) rpc_id(1, QStringLiteral("_rpc_close_shooter_select"));
        else if (multiplayer()->has_multiplayer_peer()) rpc(QStringLiteral("_rpc_close_shooter_select"));
    }
    if (shooter_count() == 0) {
        _update_no_shooters_label();
        return;
    }
    if (_selected.isEmpty()) _set_selected_shooter(_shooters->ids().first());
    _set_form_visible(true);
    _update_no_shooters_label();
}

void MatchSetupPage::_rpc_close_shooter_select() {
    if (!is_picker_open() || (is_remote() && !from_authority())) return;
    const QScopedValueRollback<bool> ordered(_closing_for_authority, is_remote());
    shooter_select()->hide_popup();
}

// ---- Done and Home ----

void MatchSetupPage::_on_done_button_up() { rpc(QStringLiteral("_rpc_done")); }
void MatchSetupPage::_on_home_button_up() { rpc(QStringLiteral("_rpc_go_home")); }

void MatchSetupPage::_rpc_done() {
    if (_leaving) return;
    _store_form_to_selected();
    if (shooter_count() == 0) {
        _alert(QLatin1String(NO_SHOOTERS_TEXT));
        return;
    }
    Main* m = main_of(this);
    const int minimum = m && m->Modules ? ModuleShooterLimits::min_of(m->Modules->selected_module_data) : ModuleShooterLimits::DEFAULT_MIN;
    if (shooter_count() < minimum) {
        _alert(QString::fromLatin1(TOO_FEW_TEXT).arg(minimum));
        return;
    }
    Shooters* shooters = m ? m->Shooters.data() : nullptr;
    if (!shooters) return;
    const int arrows = arrows_input();
    shooters->arrows_per_round = arrows;
    shooters->max_arrows = input_value("MaxArrows");
    shooters->shooting_time = input_value("Maxtime");
    const QVariantList roster = shooters->shooters;
    QSet<QString> roster_ids;
    for (const QVariant& v : roster)
        if (ScoreValue::is_record(v))
            if (const QString id = Records::id_of(v.toMap()); !id.isEmpty()) roster_ids.insert(id);
    QVariantList match, added;
    for (const QVariantMap& listed : _shooters->records()) {
        const QVariantMap record = Records::for_match(listed, arrows);
        match.append(record);
        if (!roster_ids.contains(Records::id_of(record)) && record.value(K_SAVE).toBool()) added.append(Records::for_roster(record));
    }
    if (!added.isEmpty()) shooters->set_shooters(roster + added);
    shooters->match_shooters = match;
    _leaving = true;
    emit request_start();
}

void MatchSetupPage::_rpc_go_home() {
    if (_leaving) return;
    if (is_picker_open()) shooter_select()->hide_popup();
    _leaving = true;
    emit request_back();
}

// ---- Delete ----

void MatchSetupPage::_on_delete_button_up() { rpc(QStringLiteral("_rpc_confirm_delete_shooter")); }

void MatchSetupPage::_rpc_confirm_delete_shooter() {
    if (_selected.isEmpty()) return;
    if (auto* open = get<Confirm>(QLatin1String(CONFIRM_NAME)); open && !open->is_queued_for_deletion()) return;
    if (auto* cs = required<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"))) {
        cs->ask({{QStringLiteral("text"), QLatin1String(CONFIRM_TEXT)},
                 {QStringLiteral("action"), QLatin1String(DELETE_ACTION)},
                 {QStringLiteral("name"), QLatin1String(CONFIRM_NAME)}});
        return;
    }
    _add_own_confirm();
}

void MatchSetupPage::_add_own_confirm() {
    Confirm* dialog = Confirm::create(tree(), QLatin1String(CONFIRM_TEXT));
    if (!dialog) return;
    dialog->set_name(QLatin1String(CONFIRM_NAME));
    connect(dialog, &Confirm::confirmed, this, [this] { _on_confirm_action(QLatin1String(DELETE_ACTION)); });
    add_child(dialog);
}

void MatchSetupPage::_on_confirm_action(const QString& action) {
    if (action == QLatin1String(DELETE_ACTION)) _delete_shooter();
}

void MatchSetupPage::_delete_shooter() {
    const QString id = _selected;
    if (id.isEmpty()) return;
    _selected.clear();   // gone without storing the form
    _remove_shooter(id);
    _set_form_visible(false);
    _update_no_shooters_label();
    _update_scrollbar_visibility();
    _update_match_arrows_per_round_from_shooters();
}

// ---- Mirrored changes ----

void MatchSetupPage::_send_match_setting(const char* key, double value) {
    if (_form_syncing) return;
    rpc(QStringLiteral("_rpc_set_match_setting"), {QLatin1String(key), ScoreValue::whole(value)});
}

void MatchSetupPage::_on_match_arrows_per_round_value_changed(double value) { _send_match_setting("arrows_per_round", value); }
void MatchSetupPage::_on_match_max_arrows_value_changed(double value) { _send_match_setting("max_arrows", value); }
void MatchSetupPage::_on_match_max_time_value_changed(double value) { _send_match_setting("max_time", value); }

void MatchSetupPage::_rpc_set_match_setting(const QString& key, int value) {
    if (key == QLatin1String("arrows_per_round")) {
        set_arrows_per_round_value(value);
        _preserve_manual_match_arrows_for_first_shooter = true;
    } else if (key == QLatin1String("max_arrows")) {
        set_max_arrows_value(value);
    } else if (key == QLatin1String("max_time")) {
        set_max_time_value(value);
    }
}

void MatchSetupPage::_send_shooter_field(const char* field, const QVariant& value) {
    if (_form_syncing || _selected.isEmpty()) return;
    rpc(QStringLiteral("_rpc_set_shooter_field"), {_selected, QLatin1String(field), value});
}

void MatchSetupPage::_on_vitals_item_selected(int index) { _send_shooter_field("vitals", Records::option_value(Shooters::VITALS_OPTIONS, index)); }
void MatchSetupPage::_on_zoom_item_selected(int index) { _send_shooter_field("zoom", Records::option_value(Shooters::ZOOM_OPTIONS, index)); }
void MatchSetupPage::_on_pause_best_toggled(bool on) { _send_shooter_field("pause_on_best", on); }
void MatchSetupPage::_on_save_shooter_toggled(bool on) { _send_shooter_field("save_shooter", on); }

static bool is_whole_number(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong;
}

void MatchSetupPage::_rpc_set_shooter_field(const QString& shooter_id, const QString& field, const QVariant& value) {
    const QString id = shooter_id.trimmed();
    if (!_shooters->contains(id)) return;
    const bool shown = id == _selected;
    QVariantMap record = _shooters->record(id);
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    if (field == K_VITALS || field == K_ZOOM) {
        const bool vitals = field == K_VITALS;
        if (!is_whole_number(value) || !Records::in_options(vitals ? Shooters::VITALS_OPTIONS : Shooters::ZOOM_OPTIONS, value.toInt())) return;
        if (shown) vitals ? _set_form_vitals(value.toInt()) : _set_form_zoom(value.toInt());
        record.insert(field, value.toInt());
    } else if (field == K_PAUSE || field == K_SAVE) {
        if (value.typeId() != QMetaType::Bool) return;
        if (shown) field == K_PAUSE ? _set_form_pause(value.toBool()) : _set_form_save(value.toBool());
        record.insert(field, value.toBool());
    } else {
        return;
    }
    _shooters->set_record(id, record);
}

void MatchSetupPage::_on_text_text_changed(const QString& text, int caret) {
    if (_form_syncing || _selected.isEmpty()) return;
    _set_form_name(text);   // what the field holds already
    rpc(QStringLiteral("_rpc_set_shooter_name"), {_selected, text, caret});
}

void MatchSetupPage::_on_name_focus_changed(bool focused) {
    _name_focused = focused;
    if (!focused) _on_name_focus_exited();
}

void MatchSetupPage::_on_name_focus_exited() {
    if (_form_syncing || _selected.isEmpty() || !_form_name.trimmed().isEmpty()) return;
    rpc(QStringLiteral("_rpc_finalize_shooter_name"), {_selected});
}

void MatchSetupPage::_set_record_name(const QString& shooter_id, const QString& name) {
    QVariantMap record = _shooters->record(shooter_id);
    record.insert(K_NAME, name);
    _shooters->set_record(shooter_id, record);
    _shooters->set_label(shooter_id, name);
}

void MatchSetupPage::_rpc_set_shooter_name(const QString& shooter_id, const QString& name, int caret) {
    const QString id = shooter_id.trimmed();
    if (!_shooters->contains(id)) return;
    const QString text = Records::clean_name(name);
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    if (id == _selected) {
        // The typist's own field stays as it is; everyone else follows, caret included.
        const bool typed_here = multiplayer()->get_remote_sender_id() == 0 && _name_focused;
        if (!typed_here) {
            _set_form_name(text);
            if (_name_focused) emit name_caret_requested(qBound(0, caret, int(text.size())));
        }
    }
    _set_record_name(id, text);
}

void MatchSetupPage::_rpc_finalize_shooter_name(const QString& shooter_id) {
    const QString id = shooter_id.trimmed();
    if (!_shooters->contains(id)) return;
    const QString name = QLatin1String(Records::DEFAULT_NAME);
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    if (id == _selected) _set_form_name(name);
    _set_record_name(id, name);
}

// ---- Late join ----

engine::Task<> MatchSetupPage::_request_late_join_state() {
    co_await next_frame();
    if (!is_remote()) co_return;
    rpc_id(1, QStringLiteral("_rpc_request_shooter_button_state"));
    rpc_id(1, QStringLiteral("_rpc_request_module_image_state"));
}

void MatchSetupPage::_rpc_request_shooter_button_state() {
    const int sender = multiplayer()->get_remote_sender_id();
    if (is_remote() || sender <= 0) return;
    QVariantList states;
    for (const QVariantMap& record : _shooters->records()) {
        const QString id = record.value(K_ID).toString();
        states.append(QVariantMap{{K_ID, id}, {K_NAME, record.value(K_NAME).toString()}, {K_SELECTED, Records::id_of(record) == _selected}});
    }
    rpc_id(sender, QStringLiteral("_rpc_apply_shooter_button_state"), {QVariant(states)});
}

void MatchSetupPage::_rpc_apply_shooter_button_state(const QVariantList& states) {
    if (!is_remote() || !from_authority()) return;
    QString chosen;
    for (const QVariant& v : states) {
        if (!ScoreValue::is_record(v)) continue;
        const QVariantMap entry = v.toMap();
        const QString id = entry.value(K_ID).toString().trimmed();
        if (!_shooters->contains(id)) continue;
        _set_record_name(id, Records::clean_name(entry.value(K_NAME).toString()));
        if (entry.value(K_SELECTED).toBool()) chosen = id;
    }
    if (!chosen.isEmpty()) _set_selected_shooter(chosen);
}

void MatchSetupPage::_rpc_request_module_image_state() {
    const int sender = multiplayer()->get_remote_sender_id();
    if (is_remote() || sender <= 0) return;
    Main* m = main_of(this);
    const QVariantMap record = m && m->Modules ? m->Modules->selected_module_data : QVariantMap();
    QString path = record.value(QStringLiteral("cover")).toString().trimmed();
    if (path.isEmpty()) path = record.value(QStringLiteral("thumbnail")).toString().trimmed();
    rpc_id(sender, QStringLiteral("_rpc_apply_module_image_state"), {path});
}

void MatchSetupPage::_rpc_apply_module_image_state(const QString& path) {
    if (!is_remote() || !from_authority()) return;
    const QString p = path.trimmed();
    if (p.isEmpty() || !is_safe_image_path(p)) return;
    _show_module_picture(p);
}

// ---- Roster fill ----

bool MatchSetupPage::_load_shooters_from_globals() {
    const QVariantList roster = roster_of(main_of(this));
    if (roster.isEmpty()) return false;
    _selected.clear();
    for (const QString& id : _shooters->ids()) _remove_shooter(id);
    QString first_selected, first;
    for (const QVariant& v : roster) {
        if (!ScoreValue::is_record(v)) continue;
        const QVariantMap record = Records::normalize(v.toMap(), arrows_input());
        if (!_create_shooter_button(record)) continue;
        const QString id = Records::id_of(record);
        if (first.isEmpty()) first = id;
        if (first_selected.isEmpty() && record.value(K_SELECTED).toBool()) first_selected = id;
    }
    if (const QString pick = first_selected.isEmpty() ? first : first_selected; !pick.isEmpty()) _set_selected_shooter(pick);
    return true;
}
