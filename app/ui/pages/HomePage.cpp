#include "app/ui/pages/HomePage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/ui/components/ModulePicture.h"
#include "app/globals/Constants.h"
#include "app/globals/Database.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Modules.h"
#include "app/globals/Shooters.h"
#include "app/home/DownloadsCheck.h"
#include "app/home/TabPreview.h"
#include "app/ui/components/BaseButton.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/QuickShootSelect.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/mirrors/ConfirmAsk.h"
#include "app/ui/mirrors/ScrollMirror.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/RefusalLog.h"

VELMO_SCENE("app/ui/pages/Home", HomePage);
VELMO_LAYOUT_PATHS(ScenePaths::HOME, {"Panel/Image", "Panel/QuickShoot", "Panel/Modules/Scroll", "Panel/Modules/Scroll/Rows/Collections",
                                      "QuickShootSelect", "ConfirmSpawner"});

HomePage::HomePage(QQuickItem* parent)
    : Node(parent), _preview(new TabPreview(this)), _scroll(new ScrollMirror(this, "_rpc_set_modules_scroll")) {
    add_to_group(QLatin1String(GROUP));
    using R = PeerRole;
    peer_table({
        {"_go_to_modules", R::AnyPeer, true},
        {"_go_to_shooters", R::AnyPeer, true},
        {"_go_to_stats", R::AnyPeer, true},
        {"_go_to_settings", R::AnyPeer, true},
        {"_go_to_account", R::AnyPeer, true},
        {"_rpc_show_alert", R::AnyPeer, true},
        {"_rpc_start_button_up", R::AnyPeer, true},
        {"_rpc_quick_shoot_button_up", R::AnyPeer, true},
        {"_rpc_set_modules_scroll", R::AnyPeer, false, _scroll, "set", false},
        {"_rpc_request_modules_scroll", R::ToSimulator, false, _scroll, "request"},
    });
}

Scroll_Container* HomePage::row_list() const { return required<Scroll_Container>(QStringLiteral("Panel/Modules/Scroll")); }
BaseButton* HomePage::quick_shoot_button() const { return required<BaseButton>(QStringLiteral("Panel/QuickShoot")); }
// Asked by the layout's bindings while the page is made, before it is in a tree.
bool HomePage::has_page(const QString& path) { return SceneRegistry::has(path); }

double HomePage::fade_time() const {
    Main* m = main_of(this);
    const double change = m && m->Constants ? m->Constants->SCENE_CHANGE_TIME : Main::DEFAULT_SCENE_CHANGE_TIME;
    return qMax(0.0, 2.0 * change);
}

void HomePage::_ready() {
    qInfo("Home scene loaded");
    Main* m = main_of(this);
    if (globals_of(this)->is_remote()) {
        MultiplayerAPI* mp = multiplayer();
        if (!mp->has_multiplayer_peer() || mp->get_unique_id() == 0) {
            if (m) m->_rpc_go_to_remote_lobby();
            return;
        }
    }
    _take_preview_image();
    if (m && m->Flags) m->Flags->booted = true;
    if (Scroll_Container* list = row_list()) {
        _scroll->follow(list);
        connect(list, &Scroll_Container::scroll_started, this, &HomePage::_on_scroll_container_scroll_started, Qt::UniqueConnection);
        connect(list, &Scroll_Container::scroll_ended, this, &HomePage::_on_scroll_container_scroll_ended, Qt::UniqueConnection);
    }
    if (auto* popup = required<QuickShootSelect>(QStringLiteral("QuickShootSelect")))
        connect(popup, &QuickShootSelect::start_requested, this, &HomePage::_on_quick_shoot_start_requested, Qt::UniqueConnection);
    _update_quick_shoot_button();
    // A remote shows the simulator's offset of the list, not its own start.
    _scroll->ask("_rpc_request_modules_scroll");
    if (m && m->Flags && !m->Flags->last_saved_collection_key.isEmpty()) engine::detach(refresh_module_rows());
    if (m && m->Flags && !m->Flags->downloads_prompt_shown && !globals_of(this)->is_remote()) _start_downloads_check();
}

// ---- preview ----

QImage HomePage::default_picture() const { return _preview->default_picture(); }

// The rows' cards restore the selection as they get ready, before the page
// does: whichever comes first takes the image's picture as the default.
void HomePage::_take_preview_image() {
    if (!_preview->image()) _preview->set_image(required<ModulePicture>(QStringLiteral("Panel/Image")));
}

void HomePage::apply_texture(const QString& image_path) {
    _take_preview_image();
    QImage picture;
    Main* m = main_of(this);
    if (!image_path.isEmpty() && m && m->Files) picture = m->Files->load_image_as_texture(image_path);
    _preview->apply_texture(tree(), picture, fade_time());
}

void HomePage::apply_description(const QString& text) {
    _preview->apply_description(tree(), text, fade_time());
    _update_quick_shoot_button();
}

// The registry's record of the selected key, as it is now (a favourite
// toggled since the selection, say); the stored copy only for a record the
// registry does not hold.
QVariantMap HomePage::selected_record() const {
    Main* m = main_of(this);
    if (!m || !m->Modules) return {};
    return m->Modules->modules().value(m->Modules->selected_module_key(), m->Modules->selected_module_data());
}

bool HomePage::has_selection() const {
    Main* m = main_of(this);
    return m && m->Modules && !m->Modules->selected_module_key().isEmpty();
}

void HomePage::_update_quick_shoot_button() { _model.set_record(selected_record()); }

// ---- buttons ----

void HomePage::_on_start_button_up() {
    if (!has_selection()) rpc(QStringLiteral("_rpc_show_alert"), {QLatin1String(HomeModel::SELECT_MODULE_TEXT)});
    else rpc(QStringLiteral("_rpc_start_button_up"));
}

void HomePage::_on_quick_shoot_button_up() {
    if (!has_selection()) rpc(QStringLiteral("_rpc_show_alert"), {QLatin1String(HomeModel::SELECT_MODULE_TEXT)});
    else rpc(QStringLiteral("_rpc_quick_shoot_button_up"));
}

void HomePage::_on_modules_button_up() { rpc(QStringLiteral("_go_to_modules")); }
void HomePage::_on_shooters_button_up() { rpc(QStringLiteral("_go_to_shooters")); }
void HomePage::_on_stats_button_up() { rpc(QStringLiteral("_go_to_stats")); }
void HomePage::_on_settings_button_up() { rpc(QStringLiteral("_go_to_settings")); }
void HomePage::_on_account_button_up() { rpc(QStringLiteral("_go_to_account")); }

void HomePage::_on_scroll_container_scroll_started() {
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = true;
}

void HomePage::_on_scroll_container_scroll_ended() {
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = false;
}

void HomePage::_change_scene(const QString& path) {
    if (Main* m = main_of(this)) engine::detach(m->change_scene(path));
}

void HomePage::_go_to_modules() { _change_scene(QLatin1String(ScenePaths::MODULES)); }
void HomePage::_go_to_shooters() { _change_scene(QLatin1String(ScenePaths::SHOOTERS)); }
void HomePage::_go_to_stats() { _change_scene(QLatin1String(ScenePaths::STATISTICS)); }
void HomePage::_go_to_settings() { _change_scene(QLatin1String(ScenePaths::SETTINGS)); }
void HomePage::_go_to_account() { _change_scene(QLatin1String(ScenePaths::ACCOUNT)); }

// Only what this page itself shows on its peers, bounded alike on both sides.
void HomePage::_rpc_show_alert(const QString& message) {
    if (!HomeModel::is_page_alert(message)) {
        RefusalLog::warn(QStringLiteral("RPC dropped: _rpc_show_alert with a text Home does not send (%1 characters)").arg(message.size()));
        return;
    }
    if (Main* m = main_of(this)) m->show_alert(message);
}

void HomePage::_take_step(const HomeModel::Step& step) {
    if (!step.alert.isEmpty()) _rpc_show_alert(step.alert);
    else _change_scene(step.scene);
}

void HomePage::_rpc_start_button_up() { _take_step(HomeModel::start_step(selected_record())); }

void HomePage::_rpc_quick_shoot_button_up() {
    if (auto* popup = required<QuickShootSelect>(QStringLiteral("QuickShootSelect"))) popup->open();
}

void HomePage::_on_quick_shoot_start_requested(const QVariantList& shooters) {
    const QVariantMap record = selected_record();
    Main* m = main_of(this);
    if (m && m->Shooters) m->Shooters->quick_shoot_setup_with_list(shooters);
    _take_step(HomeModel::quick_shoot_step(record));
}

// ---- downloads-available check ----

void HomePage::_start_downloads_check() {
    Main* m = main_of(this);
    if (!m || !m->Database) return;
    _got_modules = connect(m->Database, &Database::got_modules, this, &HomePage::_on_got_modules_for_download_check);
    m->Database->get_modules();
}

void HomePage::_on_got_modules_for_download_check() {
    disconnect(_got_modules);
    Main* m = main_of(this);
    if (!m || !m->Flags || !m->Database) return;
    m->Flags->downloads_prompt_shown = true;
    const QVariant catalogue = m->Database->Modules;
    if (!catalogue.isValid() || catalogue.isNull()) return;
    const QString dir = tree()->user_data_dir() + QLatin1Char('/') + QLatin1String(Modules::MODULES_DIR);
    if (DownloadsCheck::downloads_available(catalogue.toList(), dir)) _show_downloads_prompt();
}

void HomePage::_show_downloads_prompt() {
    Main* m = main_of(this);
    if (m && m->Flags) m->Flags->downloads_prompt_shown = true;
    ConfirmAsk::ask(this, {{QStringLiteral("text"), QLatin1String(HomeModel::DOWNLOADS_TEXT)},
                           {QStringLiteral("action"), QLatin1String(HomeModel::DOWNLOADS_ACTION)}});
}

void HomePage::_on_confirm_action(const QString& action) {
    if (action != QLatin1String(HomeModel::DOWNLOADS_ACTION)) return;
    Main* m = main_of(this);
    if (m && m->Flags) m->Flags->modules_tab = QStringLiteral("Download");
    _change_scene(QLatin1String(ScenePaths::MODULES));
}

// ---- rows ----

engine::Task<> HomePage::refresh_module_rows() {
    Scroll_Container* list = row_list();
    QQuickItem* rows = list ? list->content() : nullptr;
    if (rows) {
        QList<QPointer<HomeModuleRow>> all;
        for (QQuickItem* c : rows->childItems())
            if (auto* row = qobject_cast<HomeModuleRow*>(c)) all.append(row);
        for (const QPointer<HomeModuleRow>& row : all)
            if (row) co_await row->refresh_modules();
    }
    co_await next_frame();
    co_await _restore_saved_collection();
}

engine::Task<> HomePage::_restore_saved_collection() {
    Main* m = main_of(this);
    if (!m || !m->Flags) co_return;
    const QString key = m->Flags->last_saved_collection_key;
    if (key.isEmpty()) co_return;
    m->Flags->last_saved_collection_key.clear();
    auto* row = required<HomeModuleRow>(QStringLiteral("Panel/Modules/Scroll/Rows/Collections"));
    if (!row || !row->card_strip()) co_return;
    HomeModuleThumbnail* card = row->card_for_key(key);
    if (!card) co_return;
    QPointer<HomeModuleThumbnail> guard(card);
    QPointer<HomeModuleRow> row_guard(row);
    card->set_selected(true);
    co_await next_frame();
    if (!guard || !row_guard) co_return;
    row->scroll_card_into_view(card);
    HomeModuleRow::scroll_item_into_view(row_list(), row);
}
