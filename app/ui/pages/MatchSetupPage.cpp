#include "app/ui/pages/MatchSetupPage.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/setup/ModulePicture.h"
#include "app/controllers/setup/ModuleShooterLimits.h"
#include "app/controllers/setup/PopupPanel.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Modules.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "app/ui/components/IconButton.h"
#include "app/ui/components/NumberField.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/components/ToggleButton.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSpawner.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include <QDir>
#include <QScopedValueRollback>
#include <algorithm>

using Records = SetupShooterRecords;

static const QString K_ID = QStringLiteral("id");
static const QString K_NAME = QStringLiteral("name");
static const QString K_NEW = QStringLiteral("is_new");
static const QString K_SELECTED = QStringLiteral("selected");
static const QString K_SAVE = QStringLiteral("save_shooter");
static const char* SHOOTER_DATA = "shooter_data";
// A remote's copy of a deleted shooter waits hidden for the authority's despawn.
static const char* REMOVED = "removed";

static void set_button_data(IconButton* button, const QVariantMap& record) {
    button->setProperty(SHOOTER_DATA, record);
}

static bool in_options(const QVariantList& options, int value) {
    return std::any_of(options.cbegin(), options.cend(),
                       [value](const QVariant& o) { return o.toMap().value(QStringLiteral("value")).toInt() == value; });
}

// A picture path a peer may name: a resource, or a file inside the user data folder.
static bool is_safe_image_path(const QString& path) {
    if (Files::is_resource_path(path)) return true;
    QString p = path;
    if (p.startsWith(QLatin1String("user://"))) p = p.mid(7);
    return !QDir::isAbsolutePath(p) && !p.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

MatchSetupPage::MatchSetupPage(QQuickItem* parent) : Node(parent), _scroll_link(new ListScrollBarLink(this)) {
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

QQuickItem* MatchSetupPage::shooter_list() const { return get_node_or_null(QLatin1String(SHOOTER_LIST_PATH)); }
Scroll_Container* MatchSetupPage::list_scroller() const { return get<Scroll_Container>(QStringLiteral("Panel/Menu/Scroll")); }
QQuickItem* MatchSetupPage::scroll_bar() const { return get_node_or_null(QStringLiteral("Panel/Menu/LeftScrollBar")); }
PopupPanel* MatchSetupPage::shooter_select() const { return get<PopupPanel>(QLatin1String(PICKER_PATH)); }
MultiplayerSpawner* MatchSetupPage::shooters_spawner() const { return get<MultiplayerSpawner>(QStringLiteral("ShootersSpawner")); }
ModulePicture* MatchSetupPage::module_picture() const { return get<ModulePicture>(QStringLiteral("Panel/Image")); }

NumberField* MatchSetupPage::match_input(const char* name) const {
    return get<NumberField>(QStringLiteral("MatchSettings/%1/Text").arg(QLatin1String(name)));
}

static QList<IconButton*> live_buttons(const QQuickItem* parent) {
    QList<IconButton*> out;
    if (!parent) return out;
    for (QQuickItem* c : parent->childItems())
        if (auto* b = qobject_cast<IconButton*>(c); b && !b->is_queued_for_deletion() && !b->property(REMOVED).toBool())
            out.append(b);
    return out;
}

QList<IconButton*> MatchSetupPage::shooter_buttons() const { return live_buttons(shooter_list()); }
QList<IconButton*> MatchSetupPage::picker_entries() const { return live_buttons(get_node_or_null(QLatin1String(PICKER_GRID_PATH))); }

IconButton* MatchSetupPage::find_shooter_button(const QString& shooter_id) const {
    const QString id = shooter_id.trimmed();
    if (id.isEmpty()) return nullptr;
    for (IconButton* b : shooter_buttons())
        if (Records::id_of(_ensure_button_data(b)) == id) return b;
    return nullptr;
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

QVariantMap MatchSetupPage::_ensure_button_data(IconButton* button) const {
    if (!button) return {};
    const QVariant data = button->property(SHOOTER_DATA);
    QVariantMap record;
    if (data.typeId() == QMetaType::QVariantMap) {
        record = data.toMap();
    } else {
        record = Records::make(button->label_text(), arrows_input());
        button->setProperty("is_new", true);
        set_button_data(button, record);
    }
    if (!record.contains(K_NEW)) record.insert(K_NEW, button->property("is_new").toBool());
    return record;
}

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
    emit settings_changed();
}

int MatchSetupPage::arrows_input() const {
    return match_input("ArrowCount") ? input_value("ArrowCount") : int(Shooters::DEFAULT_ARROW_COUNT);
}

QString MatchSetupPage::module_title() const {
    QQuickItem* label = get_node_or_null(QStringLiteral("Panel/Label"));
    return label ? label->property("text").toString() : QString();
}

void MatchSetupPage::set_module_title(const QString& title) {
    QQuickItem* label = get_node_or_null(QStringLiteral("Panel/Label"));
    if (!label || label->property("text").toString() == title) return;
    label->setProperty("text", title);
    emit settings_changed();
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
    emit settings_changed();
}

// ---- Start ----

void MatchSetupPage::_enter_tree() {
    // Set before anything arrives: a remote may be sent buttons right after this page.
    if (MultiplayerSpawner* sp = shooters_spawner()) {
        if (!sp->spawn_function) sp->spawn_function = [this](const QVariant& data) { return _spawn_shooter_button(data); };
        _point_spawner_at_list(sp);
    }
    // What the authority sets by its own rules, without an RPC.
    if (auto* sync = get<MultiplayerSynchronizer>(QStringLiteral("MultiplayerSynchronizer")); sync && sync->properties.isEmpty())
        sync->properties = {QStringLiteral("module_title"), QStringLiteral("max_arrows_limit"), QStringLiteral("arrows_per_round_value"),
                            QStringLiteral("max_arrows_value"), QStringLiteral("max_time_value")};
    _form.attach(this, QLatin1String(SHOOTER_FORM_PATH));
}

void MatchSetupPage::_ready() {
    _connect_controls();
    _fill_drop_downs();
    _shooter_index = shooter_count() + 1;
    for (IconButton* b : shooter_buttons())
        connect(b, &BaseButton::button_up, this, [this, b] { _on_shooter_button_up(b); });
    if (!_selected) {
        _set_form_visible(false);
        _update_no_shooters_label();
    }
    _scroll_link->attach(list_scroller(), scroll_bar());
    _update_scrollbar_visibility();
    if (!is_remote()) {
        _apply_module_defaults();
        _update_no_shooters_label();
    } else {
        tree()->call_deferred(this, [this] { engine::detach(_request_late_join_state()); });
    }
    set_process(true);
}

void MatchSetupPage::_connect_controls() {
    if (PopupPanel* p = shooter_select()) connect(p, &PopupPanel::popup_hide, this, &MatchSetupPage::_on_shooter_select_popup_hide, Qt::UniqueConnection);
    const std::pair<const char*, void (MatchSetupPage::*)(double)> inputs[] = {
        {"ArrowCount", &MatchSetupPage::_on_match_arrows_per_round_value_changed},
        {"MaxArrows", &MatchSetupPage::_on_match_max_arrows_value_changed},
        {"Maxtime", &MatchSetupPage::_on_match_max_time_value_changed}};
    for (const auto& [name, handler] : inputs) {
        NumberField* f = match_input(name);
        if (!f) continue;
        f->update_on_text_changed = true;
        connect(f, &NumberField::value_changed, this, handler, Qt::UniqueConnection);
    }
    if (QQuickItem* name = _form.name_field()) {
        connect(name, SIGNAL(textEdited()), this, SLOT(_on_text_text_changed()), Qt::UniqueConnection);
        connect(name, SIGNAL(activeFocusChanged(bool)), this, SLOT(_on_name_focus_changed()), Qt::UniqueConnection);
    }
    if (QQuickItem* c = _form.vitals()) connect(c, SIGNAL(activated(int)), this, SLOT(_on_vitals_item_selected(int)), Qt::UniqueConnection);
    if (QQuickItem* c = _form.zoom()) connect(c, SIGNAL(activated(int)), this, SLOT(_on_zoom_item_selected(int)), Qt::UniqueConnection);
    if (ToggleButton* t = _form.pause_toggle()) connect(t, &BaseButton::toggled, this, &MatchSetupPage::_on_pause_best_toggled, Qt::UniqueConnection);
    if (ToggleButton* t = _form.save_toggle()) connect(t, &BaseButton::toggled, this, &MatchSetupPage::_on_save_shooter_toggled, Qt::UniqueConnection);
    if (auto* sync = get<MultiplayerSynchronizer>(QStringLiteral("MultiplayerSynchronizer")))
        connect(sync, &MultiplayerSynchronizer::synchronized, this, &MatchSetupPage::_on_sync_synchronized, Qt::UniqueConnection);
}

void MatchSetupPage::_fill_drop_downs() {
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    ShooterFormView::fill(_form.vitals(), Shooters::VITALS_OPTIONS);
    ShooterFormView::fill(_form.zoom(), Shooters::ZOOM_OPTIONS);
    if (is_remote()) return;
    ShooterFormView::select_id(_form.vitals(), Shooters::IMPACT);
    ShooterFormView::select_id(_form.zoom(), Shooters::ZOOM_DEFAULT);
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
    ModulePicture* picture = module_picture();
    if (!m || !m->Files || !picture) return;
    picture->set_texture(m->Files->load_image_as_texture(path));
}

// ---- Shown state ----

void MatchSetupPage::_set_form_visible(bool on) {
    if (QQuickItem* f = _form.form()) f->setVisible(on);
}

void MatchSetupPage::_update_no_shooters_label() {
    QQuickItem* note = get_node_or_null(QStringLiteral("ShooterSettings/NoShootersLabel"));
    if (!note) return;
    QQuickItem* f = _form.form();
    note->setVisible(!is_picker_open() && !(f && f->isVisible()) && shooter_count() == 0);
}

void MatchSetupPage::_update_scrollbar_visibility() {
    if (QQuickItem* bar = scroll_bar()) bar->setOpacity(shooter_count() < _SCROLLBAR_HIDE_THRESHOLD ? 0.0 : 1.0);
}

void MatchSetupPage::_process(double) { _scroll_link->update(); }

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

// ---- Shooter buttons ----

bool MatchSetupPage::_is_at_module_shooter_limit() const {
    const QVariantMap record = _find_module_record();
    if (record.isEmpty()) return false;
    const int max = ModuleShooterLimits::max_of(record);
    return max > 0 && shooter_count() >= max;
}

void MatchSetupPage::_update_match_arrows_per_round_from_shooters() {
    if (_preserve_manual_match_arrows_for_first_shooter) return;
    const QList<IconButton*> buttons = shooter_buttons();
    if (buttons.isEmpty()) return;
    const int current = arrows_input();
    int smallest = std::numeric_limits<int>::max();
    for (IconButton* b : buttons)
        smallest = std::min(smallest, ScoreValue::whole(_ensure_button_data(b).value(QStringLiteral("default_arrow_count")), current));
    set_arrows_per_round_value(smallest);
}

void MatchSetupPage::_point_spawner_at_list(MultiplayerSpawner* spawner) const {
    spawner->spawn_path = get_path() + QLatin1Char('/') + QLatin1String(SHOOTER_LIST_PATH);
}

QQuickItem* MatchSetupPage::_create_shooter_button(const QVariantMap& record) {
    const QVariantMap data = Records::normalize(record, arrows_input());
    if (is_remote()) return nullptr;   // the authority's spawn brings it
    QQuickItem* button = nullptr;
    if (MultiplayerSpawner* sp = shooters_spawner()) {
        _point_spawner_at_list(sp);
        button = sp->spawn(data);
    }
    if (!button) {
        button = _spawn_shooter_button(data);
        if (button) tree_add_child(shooter_list(), button);
    }
    return button;
}

QQuickItem* MatchSetupPage::_spawn_shooter_button(const QVariant& data) {
    const QVariantMap record = Records::normalize(data.typeId() == QMetaType::QVariantMap ? data.toMap() : QVariantMap(), arrows_input());
    auto* b = qobject_cast<IconButton*>(tree()->instantiate(QLatin1String(SHOOTER_BUTTON_SCENE)));
    if (!b) return nullptr;
    b->set_name(Records::id_of(record));
    b->set_label_text(record.value(K_NAME).toString());
    b->set_icon_path(QLatin1String(SHOOTER_ICON));
    b->set_show_initial(true);
    b->set_radio_button(true);
    set_button_data(b, record);
    b->setProperty("is_new", record.value(K_NEW).toBool());
    if (QQuickItem* list = shooter_list()) {
        b->setWidth(list->width());
        connect(list, &QQuickItem::widthChanged, b, [b, list] { b->setWidth(list->width()); });
    }
    const bool select = record.value(K_SELECTED).toBool();
    tree()->call_deferred(b, [this, b, select] {
        if (select && _selected != b) _set_selected_shooter(b);
        b->refresh_initial_color();
        _update_scrollbar_visibility();   // also where the button arrived from the authority
    });
    connect(b, &BaseButton::button_up, this, [this, b] { _on_shooter_button_up(b); });
    return b;
}

void MatchSetupPage::_remove_button(IconButton* button) {
    if (!is_remote()) {
        button->queue_free();   // the spawner removes the copies
        return;
    }
    button->setVisible(false);
    button->setProperty(REMOVED, true);
}

// ---- Selection and form ----

void MatchSetupPage::_set_selected_shooter(IconButton* button) {
    if (!is_remote()) _store_form_to_selected();
    if (_selected) {
        _selected->set_disabled(false);
        _selected->refresh_initial_color();
    }
    _selected = button;
    if (!button) {
        _set_form_visible(false);
        _update_no_shooters_label();
        return;
    }
    button->set_disabled(true);
    button->refresh_initial_color();
    _set_form_visible(!is_picker_open());
    _apply_shooter_data_to_form(_ensure_button_data(button));
    _update_no_shooters_label();
}

void MatchSetupPage::_apply_shooter_data_to_form(const QVariantMap& record) {
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    _form.load(record);
}

void MatchSetupPage::_store_form_to_selected() {
    if (!_selected) return;
    QVariantMap record = _ensure_button_data(_selected);
    _form.store(record);
    _selected->setProperty("is_new", record.value(K_NEW).toBool());
    set_button_data(_selected, record);
    _selected->set_label_text(record.value(K_NAME).toString());
}

void MatchSetupPage::_on_shooter_button_up(IconButton* button) { rpc(QStringLiteral("_rpc_select_shooter"), {button->get_path()}); }

void MatchSetupPage::_rpc_select_shooter(const QString& button_path) {
    // Only the list's own buttons: a peer's path may name any node.
    auto* b = qobject_cast<IconButton*>(get_node_or_null(button_path));
    if (!b || !shooter_buttons().contains(b)) return;
    _set_selected_shooter(b);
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

static QVariantList roster_of(const Main* m) {
    return m && m->Shooters ? m->Shooters->shooters : QVariantList();
}

void MatchSetupPage::_populate_shooter_select() {
    QQuickItem* grid = get_node_or_null(QLatin1String(PICKER_GRID_PATH));
    if (!grid) return;
    for (IconButton* old : picker_entries()) {
        old->setVisible(false);
        old->queue_free();
    }
    QList<QVariantMap> records;
    for (const QVariant& v : roster_of(main_of(this)))
        if (ScoreValue::is_record(v)) records.append(v.toMap());
    std::stable_sort(records.begin(), records.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(K_NAME).toString().toLower() < b.value(K_NAME).toString().toLower();
    });
    const double cell = grid->property("cell_width").toDouble();
    for (const QVariantMap& r : std::as_const(records)) {
        // A choice travels as the id alone, so a shooter without one cannot be offered.
        const QString id = Records::id_of(r);
        if (id.isEmpty()) continue;
        auto* entry = qobject_cast<IconButton*>(tree()->instantiate(QLatin1String(SHOOTER_BUTTON_SCENE)));
        if (!entry) continue;
        entry->set_name(id);
        entry->set_label_text(r.value(K_NAME, QLatin1String(Records::DEFAULT_NAME)).toString());
        entry->set_icon_path(QLatin1String(SHOOTER_ICON));
        entry->set_show_initial(true);
        entry->set_radio_button(false);
        set_button_data(entry, Records::normalize(r, arrows_input()));
        if (cell > 0) entry->setWidth(cell);
        connect(entry, &BaseButton::button_up, this, [this, entry] { _on_shooter_select_button_up(entry); });
        tree_add_child(grid, entry);
    }
}

void MatchSetupPage::_on_shooter_select_button_up(IconButton* entry) {
    const QString id = Records::id_of(_ensure_button_data(entry));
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
    if (IconButton* listed = find_shooter_button(id)) {
        _set_selected_shooter(listed);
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
    auto* button = qobject_cast<IconButton*>(_create_shooter_button(record));
    if (button) _after_shooter_added(button);
}

void MatchSetupPage::_after_shooter_added(IconButton* button) {
    _update_scrollbar_visibility();
    _update_match_arrows_per_round_from_shooters();
    _set_selected_shooter(button);
    _update_no_shooters_label();
}

void MatchSetupPage::_on_shooter_select_add_new_button_up() {
    rpc(QStringLiteral("_rpc_select_add_new_shooter"),
        {QStringLiteral("Shooter %1").arg(_shooter_index), Records::generate_uuid()});
}

void MatchSetupPage::_rpc_select_add_new_shooter(const QString& name, const QString& shooter_id) {
    if (PopupPanel* p = shooter_select()) p->hide_popup();
    _update_no_shooters_label();
    _create_new_shooter(name, shooter_id);
}

void MatchSetupPage::_create_new_shooter(const QString& name, const QString& shooter_id) {
    if (_is_at_module_shooter_limit()) {
        _alert(QLatin1String(MAX_REACHED_TEXT));
        return;
    }
    ++_shooter_index;
    if (is_remote()) return;
    // The authority keeps ids unique and well formed, whoever sent them.
    QString id = shooter_id.trimmed();
    if (!Records::is_uuid_v4(id) || find_shooter_button(id)) id = Records::generate_uuid();
    QVariantMap record = Records::make(name, arrows_input());
    record.insert(K_ID, id);
    record.insert(K_SELECTED, true);
    auto* button = qobject_cast<IconButton*>(_create_shooter_button(record));
    if (!button) return;
    _after_shooter_added(button);
    engine::detach(_focus_new_shooter());
}

engine::Task<> MatchSetupPage::_focus_new_shooter() {
    co_await next_frame();
    // The list places its new button only when it is next polished.
    if (QQuickItem* list = shooter_list()) list->ensurePolished();
    if (Scroll_Container* s = list_scroller()) s->set_scroll_vertical(s->max_vertical());
    _form.focus_name();
}

void MatchSetupPage::_on_shooter_select_popup_hide() {
    if (is_remote()) rpc_id(1, QStringLiteral("_rpc_close_shooter_select"));
    const QList<IconButton*> buttons = shooter_buttons();
    if (buttons.isEmpty()) {
        _update_no_shooters_label();
        return;
    }
    if (!_selected) _set_selected_shooter(buttons.first());
    _set_form_visible(true);
    _update_no_shooters_label();
}

void MatchSetupPage::_rpc_close_shooter_select() {
    if (is_remote() || !is_picker_open()) return;
    shooter_select()->hide_popup();
}

// ---- Done and Home ----

void MatchSetupPage::_on_done_button_up() { rpc(QStringLiteral("_rpc_done")); }
void MatchSetupPage::_on_home_button_up() { rpc(QStringLiteral("_rpc_go_home")); }

void MatchSetupPage::_rpc_done() {
    if (_leaving) return;
    _store_form_to_selected();
    const QList<IconButton*> buttons = shooter_buttons();
    if (buttons.isEmpty()) {
        _alert(QLatin1String(NO_SHOOTERS_TEXT));
        return;
    }
    Main* m = main_of(this);
    const int minimum = m && m->Modules ? ModuleShooterLimits::min_of(m->Modules->selected_module_data) : ModuleShooterLimits::DEFAULT_MIN;
    if (buttons.size() < minimum) {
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
    for (IconButton* b : buttons) {
        const QVariantMap record = Records::for_match(_ensure_button_data(b), arrows);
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
    if (!_selected) return;
    if (auto* open = get<Confirm>(QLatin1String(CONFIRM_NAME)); open && !open->is_queued_for_deletion()) return;
    if (auto* cs = get<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"))) {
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
    IconButton* button = _selected;
    if (!button) return;
    _selected = nullptr;   // gone without storing the form
    _remove_button(button);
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
    if (_form_syncing || !_selected) return;
    rpc(QStringLiteral("_rpc_set_shooter_field"), {Records::id_of(_ensure_button_data(_selected)), QLatin1String(field), value});
}

void MatchSetupPage::_on_vitals_item_selected(int index) { _send_shooter_field("vitals", ShooterFormView::id_at(_form.vitals(), index)); }
void MatchSetupPage::_on_zoom_item_selected(int index) { _send_shooter_field("zoom", ShooterFormView::id_at(_form.zoom(), index)); }
void MatchSetupPage::_on_pause_best_toggled(bool on) { _send_shooter_field("pause_on_best", on); }
void MatchSetupPage::_on_save_shooter_toggled(bool on) { _send_shooter_field("save_shooter", on); }

static bool is_whole_number(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong;
}

void MatchSetupPage::_rpc_set_shooter_field(const QString& shooter_id, const QString& field, const QVariant& value) {
    IconButton* b = find_shooter_button(shooter_id);
    if (!b) return;
    const bool shown = b == _selected;
    QVariantMap record = _ensure_button_data(b);
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    if (field == QLatin1String("vitals") || field == QLatin1String("zoom")) {
        const bool vitals = field == QLatin1String("vitals");
        if (!is_whole_number(value) || !in_options(vitals ? Shooters::VITALS_OPTIONS : Shooters::ZOOM_OPTIONS, value.toInt())) return;
        if (shown) ShooterFormView::select_id(vitals ? _form.vitals() : _form.zoom(), value.toInt());
        record.insert(field, value.toInt());
    } else if (field == QLatin1String("pause_on_best") || field == QLatin1String("save_shooter")) {
        if (value.typeId() != QMetaType::Bool) return;
        if (shown) ShooterFormView::set_toggle(field == QLatin1String("pause_on_best") ? _form.pause_toggle() : _form.save_toggle(), value.toBool());
        record.insert(field, value.toBool());
    } else {
        return;
    }
    set_button_data(b, record);
}

void MatchSetupPage::_on_text_text_changed() {
    if (_form_syncing || !_selected) return;
    rpc(QStringLiteral("_rpc_set_shooter_name"), {Records::id_of(_ensure_button_data(_selected)), _form.name_text(), _form.caret()});
}

void MatchSetupPage::_on_name_focus_changed() {
    if (!_form.name_has_focus()) _on_name_focus_exited();
}

void MatchSetupPage::_on_name_focus_exited() {
    if (_form_syncing || !_selected || !_form.name_text().trimmed().isEmpty()) return;
    rpc(QStringLiteral("_rpc_finalize_shooter_name"), {Records::id_of(_ensure_button_data(_selected))});
}

void MatchSetupPage::_rpc_set_shooter_name(const QString& shooter_id, const QString& name, int caret) {
    IconButton* b = find_shooter_button(shooter_id);
    if (!b) return;
    const QString text = Records::clean_name(name);
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    if (b == _selected) {
        // The typist's own field stays as it is; everyone else follows, caret included.
        const bool typed_here = multiplayer()->get_remote_sender_id() == 0 && _form.name_has_focus();
        if (!typed_here) {
            _form.set_name_text(text);
            if (_form.name_has_focus()) _form.set_caret(caret);
        }
    }
    QVariantMap record = _ensure_button_data(b);
    record.insert(K_NAME, text);
    set_button_data(b, record);
    b->set_label_text(text);
}

void MatchSetupPage::_rpc_finalize_shooter_name(const QString& shooter_id) {
    IconButton* b = find_shooter_button(shooter_id);
    if (!b) return;
    const QString name = QLatin1String(Records::DEFAULT_NAME);
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    if (b == _selected) _form.set_name_text(name);
    QVariantMap record = _ensure_button_data(b);
    record.insert(K_NAME, name);
    set_button_data(b, record);
    b->set_label_text(name);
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
    for (IconButton* b : shooter_buttons()) {
        const QVariantMap record = _ensure_button_data(b);
        states.append(QVariantMap{{K_ID, record.value(K_ID).toString()},
                                  {K_NAME, record.value(K_NAME).toString()},
                                  {K_SELECTED, b == _selected}});
    }
    rpc_id(sender, QStringLiteral("_rpc_apply_shooter_button_state"), {QVariant(states)});
}

void MatchSetupPage::_rpc_apply_shooter_button_state(const QVariantList& states) {
    if (!is_remote() || !from_authority()) return;
    IconButton* chosen = nullptr;
    for (const QVariant& v : states) {
        if (!ScoreValue::is_record(v)) continue;
        const QVariantMap entry = v.toMap();
        IconButton* b = find_shooter_button(entry.value(K_ID).toString());
        if (!b) continue;
        const QString name = Records::clean_name(entry.value(K_NAME).toString());
        QVariantMap record = _ensure_button_data(b);
        record.insert(K_NAME, name);
        set_button_data(b, record);
        b->set_label_text(name);
        b->refresh_initial_color();
        if (entry.value(K_SELECTED).toBool()) chosen = b;
    }
    if (chosen) _set_selected_shooter(chosen);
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
    _selected = nullptr;
    for (IconButton* b : shooter_buttons()) _remove_button(b);
    IconButton* first_selected = nullptr;
    IconButton* first = nullptr;
    for (const QVariant& v : roster) {
        if (!ScoreValue::is_record(v)) continue;
        auto* b = qobject_cast<IconButton*>(_create_shooter_button(v.toMap()));
        if (!b) continue;
        if (!first) first = b;
        if (!first_selected && v.toMap().value(K_SELECTED).toBool()) first_selected = b;
    }
    if (IconButton* pick = first_selected ? first_selected : first) _set_selected_shooter(pick);
    return true;
}
