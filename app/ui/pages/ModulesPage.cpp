#include "app/ui/pages/ModulesPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Constants.h"
#include "app/globals/Database.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Modules.h"
#include "app/globals/Settings.h"
#include "app/globals/modules/ModuleBaseName.h"
#include "app/home/DownloadRows.h"
#include "app/home/TabPreview.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/ModuleDownloadFlow.h"
#include "app/ui/components/ModulePicture.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/mirrors/ConfirmAsk.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "app/ui/mirrors/ScrollMirror.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include "engine/SceneTreeTimer.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QDesktopServices>
#include <QUrl>
#include <cmath>

VELMO_LAYOUT_PATHS(ScenePaths::MODULES,
                   {"Favorite", "Collections", "Download", "Favorite/Image", "Collections/Image", "Download/Image",
                    "Favorite/Modules/Scroll", "Collections/Modules/Scroll", "Download/Modules/Scroll",
                    "Collections/Modules/Scroll/Rows/Collections", "Download/Modules/Scroll/Rows/Video",
                    "Download/Modules/Scroll/Rows/Photo", "Download/Modules/Scroll/Rows/Games", "Download/Download",
                    "ConfirmSpawner"});

ModulesPage::ModulesPage(QQuickItem* parent)
    : Node(parent),
      _snapshot(new PageSnapshot(this, "_rpc_apply_modules_state", [this] { return _whole_state(); },
                                 [this](const QVariantMap& s) { _take_whole(s); })),
      _scroll(new ScrollMirror(this, "_rpc_set_modules_scroll")) {
    add_to_group(QLatin1String(GROUP));
    for (TabPreview*& p : _previews) p = new TabPreview(this);
    // Packs are the simulator's: what downloads, removes or leaves runs there alone.
    using R = PeerRole;
    peer_table({
        {"_go_to_home", R::ToSimulator, false},
        {"_go_to_favorite", R::AnyPeer, true, &_model, "show_favorite"},
        {"_go_to_collections", R::AnyPeer, true, &_model, "show_collections"},
        {"_go_to_download", R::AnyPeer, true, &_model, "show_download"},
        {"_go_to_new_collection", R::AnyPeer, true},
        {"_confirm_clear_all_favorites", R::AnyPeer, true},
        {"_rpc_download_all", R::ToSimulator, false},
        {"_rpc_download_action_for_module", R::ToSimulator, false},
        {.wire = "_rpc_sync_download_state", .from = R::Simulator, .call_local = false, .reliable = false},
        {"_rpc_restart_all", R::Simulator, true},
        {"_rpc_set_modules_scroll", R::AnyPeer, false, _scroll, "set_at", false},
        {"_rpc_request_modules_scroll", R::ToSimulator, false, _scroll, "request"},
        {"_rpc_request_modules_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_modules_state", R::Simulator, false, _snapshot, "apply"},
    });
    connect(&_model, &ModulesModel::tab_requested, this, &ModulesPage::_swap_to_tab);
    connect(&_model, &ModulesModel::tab_taken, this, &ModulesPage::_take_tab);
}

QQuickItem* ModulesPage::tab(const QString& name) const { return required_node(name); }

Scroll_Container* ModulesPage::tab_list(int index) const {
    if (index < 0 || index >= int(ModulesModel::TABS.size())) return nullptr;
    return required<Scroll_Container>(QLatin1String(ModulesModel::TABS[size_t(index)]) + QStringLiteral("/Modules/Scroll"));
}

HomeModuleRow* ModulesPage::download_row(const QString& name) const {
    return required<HomeModuleRow>(QStringLiteral("Download/Modules/Scroll/Rows/") + name);
}

HomeModuleRow* ModulesPage::collections_row() const {
    return required<HomeModuleRow>(QStringLiteral("Collections/Modules/Scroll/Rows/Collections"));
}

QList<HomeModuleThumbnail*> ModulesPage::download_cards() const {
    QList<HomeModuleThumbnail*> out;
    for (const QString& name : DownloadRows::ROWS)
        if (HomeModuleRow* row = download_row(name)) out += row->cards();
    return out;
}

bool ModulesPage::on_simulator() const { return globals_of(this)->is_main(); }

double ModulesPage::fade_time() const {
    Main* m = main_of(this);
    const double change = m && m->Constants ? m->Constants->SCENE_CHANGE_TIME : Main::DEFAULT_SCENE_CHANGE_TIME;
    return qMax(0.0, 2.0 * change);
}

QString ModulesPage::shop_url() const {
    Main* m = main_of(this);
    const QString url = m && m->Settings ? m->Settings->get_value(QLatin1String(SHOP_URL_KEY)).toString().trimmed() : QString();
    return url.isEmpty() ? QLatin1String(DEFAULT_SHOP_URL) : url;
}

void ModulesPage::_ready() {
    Main* m = main_of(this);
    for (size_t i = 0; i < ModulesModel::TABS.size(); ++i)
        _previews[i]->set_image(required<ModulePicture>(QLatin1String(ModulesModel::TABS[i]) + QStringLiteral("/Image")));
    if (auto* spawner = required<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"))) {
        spawner->page = this;
        // A removal question carries its own card, so two open questions
        // never swap their modules.
        QPointer<ModulesPage> self(this);
        spawner->on_dialog = [self](Confirm* dialog, const QVariantMap& data) {
            if (self) ModuleDownloadFlow::connect_remove_confirmation(dialog, data, self);
        };
    }
    if (m && m->Files) {
        m->Files->make_directory(QLatin1String(Modules::MODULES_DIR));
        m->Files->make_directory(QStringLiteral("moduleImages"));
    }
    _fill_from_local_records();
    if (m && m->Database) {
        connect(m->Database, &Database::got_modules, this, &ModulesPage::_on_got_modules, Qt::UniqueConnection);
        if (!on_simulator()) {
            const QVariant catalogue = m->Database->Modules;
            if (catalogue.typeId() == QMetaType::QVariantList && !catalogue.toList().isEmpty()) _on_got_modules();
        } else {
            m->Database->get_modules();
        }
    }
    if (m && m->Flags) {
        const QString asked = m->Flags->modules_tab;
        m->Flags->modules_tab.clear();
        if (asked == QLatin1String(ModulesModel::COLLECTIONS)) _on_collections_button_up();
        else if (asked == QLatin1String(ModulesModel::DOWNLOAD)) _on_download_button_up();
    }
    // The tabs' lists travel by their index in ModulesModel::TABS.
    QList<Scroll_Container*> lists;
    for (int i = 0; i < int(ModulesModel::TABS.size()); ++i)
        if (Scroll_Container* list = tab_list(i)) {
            lists << list;
            // As on the home page: a release that ends a drag of the list is no tap.
            connect(list, &Scroll_Container::scroll_started, this, [this] { _set_scrolling(true); });
            connect(list, &Scroll_Container::scroll_ended, this, [this] { _set_scrolling(false); });
        }
    if (lists.size() == int(ModulesModel::TABS.size())) _scroll->follow(lists);
    _scroll->ask("_rpc_request_modules_scroll");
    if (HomeModuleRow* row = collections_row()) {
        connect(row, &HomeModuleRow::remove_requested, this, &ModulesPage::_on_collection_remove_requested, Qt::UniqueConnection);
        connect(row, &HomeModuleRow::edit_requested, this, &ModulesPage::_on_collection_edit_requested, Qt::UniqueConnection);
    }
    set_process(true);
}

// ---- preview ----

TabPreview* ModulesPage::shown_preview() const {
    for (size_t i : {size_t(0), size_t(1), size_t(2)}) {
        QQuickItem* t = tab(QLatin1String(ModulesModel::TABS[i]));
        if (t && t->isVisible()) return _previews[i];
    }
    return nullptr;
}

void ModulesPage::apply_texture(const QString& image_path) {
    TabPreview* preview = shown_preview();
    if (!preview) return;
    QImage picture;
    Main* m = main_of(this);
    if (!image_path.isEmpty() && m && m->Files) picture = m->Files->load_image_as_texture(image_path);
    preview->apply_texture(tree(), picture, fade_time());
}

void ModulesPage::apply_description(const QString& text) {
    if (TabPreview* preview = shown_preview()) preview->apply_description(tree(), text, fade_time());
}

// ---- buttons ----

void ModulesPage::_on_done_button_up() { rpc(QStringLiteral("_go_to_home")); }
void ModulesPage::_on_favorite_button_up() { rpc(QStringLiteral("_go_to_favorite")); }
void ModulesPage::_on_collections_button_up() { rpc(QStringLiteral("_go_to_collections")); }
void ModulesPage::_on_download_button_up() { rpc(QStringLiteral("_go_to_download")); }
void ModulesPage::_on_download_all_button_up() { rpc(QStringLiteral("_rpc_download_all")); }
void ModulesPage::_on_clear_all_button_up() { rpc(QStringLiteral("_confirm_clear_all_favorites")); }
void ModulesPage::_on_new_collection_button_up() { rpc(QStringLiteral("_go_to_new_collection")); }

void ModulesPage::_on_shop_button_up() {
    const QUrl url(shop_url());
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        QDesktopServices::openUrl(url);
    else qWarning().noquote() << "Modules: the shop address is not a web address:" << url.toString();
}

void ModulesPage::_change_scene(const QString& path) {
    if (Main* m = main_of(this)) engine::detach(m->change_scene(path));
}

// ---- tabs ----

QQuickItem* ModulesPage::_visible_tab() const {
    for (const char* name : {ModulesModel::FAVORITE, ModulesModel::DOWNLOAD, ModulesModel::COLLECTIONS})
        if (QQuickItem* t = tab(QLatin1String(name)); t && t->isVisible()) return t;
    return nullptr;
}

// Swaps run one after another, each from the tab then shown, so a tab
// asked for during a swap never leaves two tabs visible.
engine::Task<> ModulesPage::_run_tab_swaps() {
    QPointer<ModulesPage> self(this);
    _swapping = true;
    while (self && !self->_queued_tab.isEmpty()) {
        QQuickItem* target = self->tab(self->_queued_tab);
        self->_queued_tab.clear();
        Main* m = main_of(self.data());
        if (!m || !target) break;
        co_await m->change_form(self->_visible_tab(), target, true);
    }
    if (self) self->_swapping = false;
}

void ModulesPage::_swap_to_tab(const QString& name) {
    if (!tab(name)) return;
    // The cards come back into view: a remote takes their states afresh.
    if (name == QLatin1String(ModulesModel::DOWNLOAD)) _snapshot->ask("_rpc_request_modules_state");
    _queued_tab = name;
    if (!_swapping) engine::detach(_run_tab_swaps());
}

// A tab taken whole shows alone at once, ending the swaps still running here.
void ModulesPage::_take_tab(const QString& name) {
    _queued_tab.clear();
    QList<QQuickItem*> tabs;
    for (const char* t : ModulesModel::TABS) tabs << tab(QLatin1String(t));
    if (Main* m = main_of(this)) m->settle_forms(tabs, tab(name));
}

void ModulesPage::_go_to_new_collection() { _open_collections_editor(QString()); }

// Asked by the layout's bindings while the page is made, before it is in a tree.
bool ModulesPage::has_collections_editor() { return SceneRegistry::has(QLatin1String(ScenePaths::COLLECTIONS)); }

// Without the editor in this build the page stays, so the user keeps a page.
void ModulesPage::_open_collections_editor(const QString& key) {
    if (!has_collections_editor()) {
        qWarning("Modules: no collections editor in this build");
        return;
    }
    if (Main* m = main_of(this); m && m->Flags) m->Flags->collection_edit_key = key;
    _change_scene(QLatin1String(ScenePaths::COLLECTIONS));
}

// ---- confirmations ----

// Each of the page's questions is named by its action, so a second tap
// while it is open asks nothing more.
void ModulesPage::_ask(const QString& text, const QString& action) {
    ConfirmAsk::ask(this, {{QStringLiteral("text"), text}, {QStringLiteral("action"), action}, {QStringLiteral("name"), action}});
}

void ModulesPage::_confirm_clear_all_favorites() {
    _ask(QLatin1String(ModulesModel::CLEAR_FAVORITES_TEXT), QLatin1String(ModulesModel::ACTION_CLEAR_FAVORITES));
}

void ModulesPage::_on_collection_remove_requested(const QString& module_key, const QVariantMap& module_data) {
    if (module_data.value(QStringLiteral("type")).toString() != QLatin1String("collection")) return;
    // While one deletion is asked, another tap must not change which collection it deletes.
    if (auto* spawner = required<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"));
        spawner && spawner->find_dialog(QLatin1String(ModulesModel::ACTION_DELETE_COLLECTION)))
        return;
    _model.set_pending_collection(module_key);
    _ask(QLatin1String(ModulesModel::DELETE_COLLECTION_TEXT), QLatin1String(ModulesModel::ACTION_DELETE_COLLECTION));
}

void ModulesPage::_on_collection_edit_requested(const QString& module_key, const QVariantMap& module_data) {
    if (module_data.value(QStringLiteral("type")).toString() != QLatin1String("collection")) return;
    _open_collections_editor(module_key);
}

void ModulesPage::_on_confirm_action(const QString& action) {
    Main* m = main_of(this);
    if (!m) return;
    if (action == QLatin1String(ModulesModel::ACTION_CLEAR_FAVORITES)) {
        if (m->Modules) m->Modules->clear_favorites();
        // The registry's records no longer say "favorite"; every row holds
        // copies, for its cards made and to come.
        for (Node* n : tree()->get_nodes_in_group(QLatin1String(HomeModuleRow::GROUP)))
            if (auto* row = qobject_cast<HomeModuleRow*>(n); row && is_ancestor_of(row)) row->clear_favorites();
    } else if (action == QLatin1String(ModulesModel::ACTION_DELETE_COLLECTION)) {
        const QString key = _model.take_pending_collection();
        if (key.isEmpty() || !m->Modules) return;
        m->Modules->delete_collection(key);
        for (Node* n : tree()->get_nodes_in_group(QLatin1String(HomeModuleRow::GROUP)))
            if (auto* row = qobject_cast<HomeModuleRow*>(n)) engine::detach(row->refresh_modules());
    } else if (action == QLatin1String(ModulesModel::ACTION_RESTART)) {
        if (!on_simulator()) return;
        if (multiplayer()->has_multiplayer_peer()) rpc(QStringLiteral("_rpc_restart_all"));
        else _rpc_restart_all();
    }
    // "remove_module" is carried out by the question itself (see _ready).
}

// ---- leaving and restarting ----

void ModulesPage::_go_to_home() {
    Main* m = main_of(this);
    if (!m) return;
    if (m->Flags && m->Flags->module_download_or_remove_pending_restart) {
        _ask(QLatin1String(ModulesModel::RESTART_TEXT), QLatin1String(ModulesModel::ACTION_RESTART));
        return;
    }
    _change_scene(QLatin1String(ScenePaths::HOME));
}

void ModulesPage::_rpc_restart_all() {
    if (_restarting) return;
    _restarting = true;
    QPointer<Main> m = main_of(this);
    if (!m) return;
    // The simulator quits last, so its restart message reaches every remote first.
    if (on_simulator() && !multiplayer()->get_peers().isEmpty()) {
        connect(tree()->create_timer(RESTART_SEND_DELAY), &SceneTreeTimer::timeout, m, [m] {
            if (m) m->_restart_exe();
        });
        return;
    }
    m->_restart_exe();
}

// ---- scrolling ----

void ModulesPage::_set_scrolling(bool on) {
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = on;
}

// ---- the Download tab's rows ----

void ModulesPage::_clear_download_rows() {
    for (HomeModuleThumbnail* card : download_cards()) {
        // Out of the strip at once, so the new cards take the same names.
        if (card->is_inside_tree()) card->_propagate_exit();
        card->setParentItem(nullptr);
        card->queue_free();
    }
}

// A new card for the end of a row, named the same on every peer.
HomeModuleThumbnail* ModulesPage::_make_download_card(QQuickItem* strip, const QString& name) const {
    QQuickItem* item = tree()->instantiate(QLatin1String(ScenePaths::HOME_MODULE_THUMBNAIL));
    auto* card = qobject_cast<HomeModuleThumbnail*>(item);
    if (!card) {
        delete item;
        return nullptr;
    }
    QSet<QString> taken;
    for (QQuickItem* c : strip->childItems()) taken.insert(c->objectName());
    card->set_name(ModulesModel::card_name(name, taken));
    card->sync_global_selection = false;
    return card;
}

void ModulesPage::_fill_from_local_records() {
    Main* m = main_of(this);
    if (!m || !m->Modules) return;
    const QMap<QString, QVariantMap>& modules = m->Modules->modules();
    for (const QString& key : DownloadRows::local_keys(modules)) {
        const QVariantMap record = modules.value(key);
        const QString type = record.value(QStringLiteral("type")).toString();
        HomeModuleRow* row = download_row(DownloadRows::row_for_type(type));
        QQuickItem* strip = row ? row->card_strip() : nullptr;
        HomeModuleThumbnail* card = strip ? _make_download_card(strip, key) : nullptr;
        if (!card) continue;
        card->set_title(record.value(QStringLiteral("name")).toString());
        card->module_key = key;
        card->set_module_data(record);
        card->set_module_type(DownloadRows::card_type_for(type));
        card->description = record.value(QStringLiteral("description")).toString();
        const QString thumbnail = record.value(QStringLiteral("thumbnail")).toString();
        if (!thumbnail.isEmpty() && m->Files) card->set_art_tex(m->Files->load_image_as_texture(thumbnail));
        tree_add_child(strip, card);
        // Switched on once the card stands: a registry card has no addresses,
        // only the controls that what is installed calls for.
        _connect_download_card(card);
        card->set_show_download_flow(true);
    }
    _share_download_states();
}

void ModulesPage::_fill_from_catalogue(const QVariantList& catalogue) {
    for (const QVariant& entry : catalogue) {
        const QVariantMap doc = entry.toMap();
        const QString type = doc.value(QStringLiteral("type")).toString();
        HomeModuleRow* row = download_row(DownloadRows::row_for_type(type));
        QQuickItem* strip = row ? row->card_strip() : nullptr;
        HomeModuleThumbnail* card =
            strip ? _make_download_card(strip, ModuleBaseName::file_key(doc.value(QStringLiteral("fileName")).toString(), QString())) : nullptr;
        if (!card) continue;
        card->set_title(doc.value(QStringLiteral("name")).toString());
        card->set_module_data(entry);
        card->set_module_type(DownloadRows::card_type_for(type));
        card->description = doc.value(QStringLiteral("description")).toString();
        card->set_show_download_flow(true);
        _connect_download_card(card);
        tree_add_child(strip, card);
    }
    _share_download_states();
}

void ModulesPage::_on_got_modules() {
    Main* m = main_of(this);
    _clear_download_rows();
    const QVariant catalogue = m && m->Database ? m->Database->Modules : QVariant();
    if (catalogue.typeId() == QMetaType::QVariantList && !catalogue.toList().isEmpty()) _fill_from_catalogue(catalogue.toList());
    else _fill_from_local_records();
}

// ---- downloads ----

void ModulesPage::_connect_download_card(HomeModuleThumbnail* card) {
    ModuleDownloadFlow* flow = card->download();
    if (!flow) return;
    connect(flow, &ModuleDownloadFlow::download_action_requested, this, &ModulesPage::rpc_download_action_for_module, Qt::UniqueConnection);
    connect(flow, &ModuleDownloadFlow::download_state_reported, this, &ModulesPage::sync_download_state_to_remote, Qt::UniqueConnection);
}

HomeModuleThumbnail* ModulesPage::find_card_by_file_key(const QString& file_key) const {
    if (file_key.isEmpty()) return nullptr;
    for (HomeModuleThumbnail* card : download_cards())
        if (ModuleDownloadFlow* flow = card->download(); flow && flow->file_key() == file_key) return card;
    return nullptr;
}

void ModulesPage::_process(double) { _update_download_running(); }

void ModulesPage::_update_download_running() {
    bool running = false;
    for (HomeModuleThumbnail* card : download_cards())
        if (ModuleDownloadFlow* flow = card->download(); flow && flow->stop_shown()) {
            running = true;
            break;
        }
    _model.set_download_running(running);
}

void ModulesPage::_rpc_download_all() {
    const QList<HomeModuleThumbnail*> cards = download_cards();
    if (_model.download_running()) {
        for (HomeModuleThumbnail* card : cards)
            if (ModuleDownloadFlow* flow = card->download(); flow && flow->stop_shown()) _stop_card(flow);
        return;
    }
    for (HomeModuleThumbnail* card : cards) {
        ModuleDownloadFlow* flow = card->download();
        if (!flow) continue;
        // A card already under way keeps its transfer: a second start would begin it again.
        if (flow->stop_shown() || (flow->_pck_module_installed() && !flow->has_update())) continue;
        flow->_start_pck_downloads();
    }
}

void ModulesPage::_stop_card(ModuleDownloadFlow* flow) {
    flow->_pck_abort();
    flow->_pck_show_download_button(true);
}

void ModulesPage::rpc_download_action_for_module(const QString& action, const QString& file_key) {
    rpc(QStringLiteral("_rpc_download_action_for_module"), {action, file_key});
}

void ModulesPage::_rpc_download_action_for_module(const QString& action, const QString& file_key) {
    if (!ModulesModel::key_fits(file_key)) return;
    HomeModuleThumbnail* card = find_card_by_file_key(file_key);
    ModuleDownloadFlow* flow = card ? card->download() : nullptr;
    if (!flow) return;
    if (action == QLatin1String("download")) {
        if (!flow->stop_shown()) flow->_start_pck_downloads();
    } else if (action == QLatin1String("stop")) {
        if (flow->stop_shown()) _stop_card(flow);
    } else if (action == QLatin1String("remove")) {
        flow->_confirm_remove_module();   // refused while the card's run goes
    }
}

void ModulesPage::sync_download_state_to_remote(const QString& file_key, const QString& state, double progress, double maximum) {
    if (!multiplayer()->has_multiplayer_peer()) return;
    rpc(QStringLiteral("_rpc_sync_download_state"), {file_key, state, progress, maximum});
}

void ModulesPage::_rpc_sync_download_state(const QString& file_key, const QString& state, double progress, double maximum) {
    if (!ModulesModel::key_fits(file_key) || !std::isfinite(progress) || !std::isfinite(maximum)) return;
    HomeModuleThumbnail* card = find_card_by_file_key(file_key);
    if (ModuleDownloadFlow* flow = card ? card->download() : nullptr) flow->_apply_download_state(state, progress, maximum);
}

// ---- the whole page for late peers ----

QVariantMap ModulesPage::_whole_state() const {
    QVariantMap cards;
    for (HomeModuleThumbnail* card : download_cards())
        if (ModuleDownloadFlow* flow = card->download(); flow && !flow->file_key().isEmpty()) cards.insert(flow->file_key(), flow->shown_controls());
    QVariantMap state = _model.state();
    state.insert(QStringLiteral("cards"), cards);
    return state;
}

// The packs are the simulator's: its cards' controls replace whatever this
// remote made of its own folder (it has no version records).
void ModulesPage::_take_whole(const QVariantMap& state) {
    _model.take_whole(state);
    const QVariantMap cards = state.value(QStringLiteral("cards")).toMap();
    for (HomeModuleThumbnail* card : download_cards()) {
        ModuleDownloadFlow* flow = card->download();
        if (!flow) continue;
        const QVariantList c = cards.value(flow->file_key()).toList();
        if (!ModulesModel::controls_fit(c)) continue;
        flow->_apply_shown_controls(c[0].toBool(), c[1].toBool(), c[2].toBool(), c[3].toBool(), c[4].toBool(), c[5].toDouble(), c[6].toDouble());
    }
}

void ModulesPage::_share_download_states() {
    MultiplayerAPI* mp = multiplayer();
    if (!mp->has_multiplayer_peer()) return;
    if (!on_simulator()) return _snapshot->ask("_rpc_request_modules_state");
    if (!mp->get_peers().isEmpty()) rpc(QStringLiteral("_rpc_apply_modules_state"), {_whole_state()});
}
