#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/ui/components/ModulePicture.h"
#include "app/globals/Flags.h"
#include "app/globals/Modules.h"
#include "app/globals/modules/ModuleBaseName.h"
#include "app/globals/modules/ModuleImageCache.h"
#include "app/ui/components/BaseButton.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/ModuleDownloadFlow.h"
#include "app/ui/components/ToggleButton.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include <QFileInfo>

VELMO_SCENE("app/ui/components/HomeModuleThumbnail", HomeModuleThumbnail);
VELMO_LAYOUT_PATHS(ScenePaths::HOME_MODULE_THUMBNAIL, {"Thumbnail/Art", "Checked"});

HomeModuleThumbnail::HomeModuleThumbnail(QQuickItem* parent) : Node(parent), _download(new ModuleDownloadFlow(this)) {
    add_to_group(QLatin1String(GROUP));
    // A tap, a favourite or a library button runs on every peer; the packs
    // are the simulator's alone.
    using R = PeerRole;
    peer_table({
        {"_rpc_select_button", R::AnyPeer, true},
        {"_rpc_select_module", R::AnyPeer, true},
        {"_rpc_favorite_toggled", R::AnyPeer, true},
        {"_rpc_remove_button_up", R::AnyPeer, true},
        {"_rpc_edit_button_up", R::AnyPeer, true},
        {"_rpc_execute_remove_module_pcks", R::Simulator, true},
    });
}

void HomeModuleThumbnail::_ready() {
    _shooters_text = shooters_label(module_record());
    connect(this, &HomeModuleThumbnail::selected_changed, this, &HomeModuleThumbnail::_handle_selected_changed, Qt::UniqueConnection);
    _sync_selected_visual();
    emit look_changed();
    if (_show_download_flow) _download->start();
}

void HomeModuleThumbnail::set_show_download_flow(bool on) {
    if (_show_download_flow == on) return;
    _show_download_flow = on;
    // Switched on after start-up (a registry card): only its controls follow.
    if (on && is_node_ready()) _download->start_registry_card();
    emit look_changed();
}

ToggleButton* HomeModuleThumbnail::favorite_toggle() const { return required<ToggleButton>(QStringLiteral("Checked")); }

bool HomeModuleThumbnail::scrolling() const {
    Main* m = main_of(this);
    return m && m->Flags && m->Flags->scrolling;
}

// ---- display ----

void HomeModuleThumbnail::set_title(const QString& t) {
    if (_title == t) return;
    _title = t;
    emit look_changed();
}

QString HomeModuleThumbnail::initials() const {
    QString out;
    for (const QString& w : _title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!w.at(0).isLetterOrNumber()) continue;
        out += w.at(0).toUpper();
        if (out.size() == 2) break;
    }
    return out;
}

void HomeModuleThumbnail::set_module_type(const QString& t) {
    if (t == _module_type) return;
    _module_type = t;
    emit look_changed();
}

void HomeModuleThumbnail::set_art_tex(const QImage& image) {
    _art = image;
    // Each card holds its own picture item, so no two cards share an image.
    if (auto* art = required<ModulePicture>(QStringLiteral("Thumbnail/Art"))) art->set_texture(image);
    emit look_changed();
}

void HomeModuleThumbnail::set_show_favorite(bool on) {
    if (on) {
        _connect_favorite();
        _apply_favorite_state();
    }
    if (_show_favorite == on) return;
    _show_favorite = on;
    emit look_changed();
}

void HomeModuleThumbnail::set_show_edit(bool on) {
    if (_show_edit == on) return;
    _show_edit = on;
    emit look_changed();
}

void HomeModuleThumbnail::set_show_remove(bool on) {
    if (_show_remove == on) return;
    _show_remove = on;
    emit look_changed();
}

void HomeModuleThumbnail::set_module_data(const QVariant& data) {
    _module_data = data;
    _shooters_text = shooters_label(module_record());
    emit look_changed();
}

QVariant HomeModuleThumbnail::_module_data_get(const QString& key, const QVariant& fallback) const {
    if (_module_data.typeId() != QMetaType::QVariantMap) return fallback;
    const QVariantMap m = _module_data.toMap();
    const auto it = m.constFind(key);
    return it == m.constEnd() || !it->isValid() ? fallback : *it;
}

QVariantMap HomeModuleThumbnail::module_record() const {
    return _module_data.typeId() == QMetaType::QVariantMap ? _module_data.toMap() : QVariantMap();
}

QString HomeModuleThumbnail::shooters_label(const QVariantMap& record) {
    int lo = record.value(QStringLiteral("shooterMin")).toInt();
    int hi = record.value(QStringLiteral("shooterMax")).toInt();
    const QVariant shooters = record.value(QStringLiteral("shooters"), QVariantMap());
    if ((lo <= 0 || hi <= 0) && shooters.typeId() == QMetaType::QVariantMap) {
        const QVariantMap s = shooters.toMap();
        lo = s.value(QStringLiteral("min"), 1).toInt();
        hi = s.value(QStringLiteral("max"), 0).toInt();
    }
    if (lo == hi || hi <= 0) return QString::number(lo);
    return QStringLiteral("%1-%2").arg(lo).arg(hi);
}

// ---- tap and selection ----

void HomeModuleThumbnail::_on_button_up() {
    if (scrolling()) return;
    rpc(QStringLiteral("_rpc_select_button"));
}

void HomeModuleThumbnail::_rpc_select_button() {
    if (!_selected) set_selected(true);
}

void HomeModuleThumbnail::set_selected(bool on) {
    if (_selected == on) return;
    _selected = on;
    emit selected_changed(on);
}

void HomeModuleThumbnail::_handle_selected_changed(bool is_selected) { engine::detach(_on_selected_changed(is_selected)); }

engine::Task<> HomeModuleThumbnail::_on_selected_changed(bool is_selected) {
    if (!is_selected) co_return;
    if (!is_inside_tree()) co_await wait_for(this, &Node::ready);
    if (_selecting) co_return;
    if (!sync_global_selection) _local_selection();
    else rpc(QStringLiteral("_rpc_select_module"), {get_path()});
}

void HomeModuleThumbnail::_rpc_select_module(const QString& path) { _apply_module_selection(path); }

static QList<HomeModuleThumbnail*> all_cards(SceneTree* tree) {
    QList<HomeModuleThumbnail*> out;
    for (Node* n : tree->get_nodes_in_group(QLatin1String(HomeModuleThumbnail::GROUP)))
        if (auto* card = qobject_cast<HomeModuleThumbnail*>(n)) out.append(card);
    return out;
}

void HomeModuleThumbnail::_apply_module_selection(const QString& path) {
    if (!sync_global_selection || !is_inside_tree()) return;
    auto* target = qobject_cast<HomeModuleThumbnail*>(get_node_or_null(path));
    if (!target) target = HomeModuleRow::card_at(this, path);   // a row makes its cards as they come into view
    if (!target) return;
    const QVariantMap record = target->module_record();
    _selecting = true;
    for (HomeModuleThumbnail* card : all_cards(tree())) {
        if (!card->sync_global_selection) continue;
        card->set_selected(card == target);
        card->_sync_selected_visual();
    }
    if (Main* m = main_of(this)) {
        if (m->Modules) m->Modules->set_selected_module(path);
        if (m->Flags) m->Flags->last_selected_module_path = path;
        if (m->Modules) {
            if (!target->module_key.isEmpty()) m->Modules->set_selected_module_key(target->module_key);
            m->Modules->set_selected_module_data(record);
        }
    }
    _update_preview(record);
    _selecting = false;
}

void HomeModuleThumbnail::_local_selection() {
    QQuickItem* scope = parentItem();
    const QList<Node*> pages = tree()->get_nodes_in_group(QStringLiteral("ModulesPage"));
    if (!pages.isEmpty() && pages.first()->is_ancestor_of(this)) {
        for (QQuickItem* p = parentItem(); p && p != pages.first(); p = p->parentItem()) {
            const QString n = p->objectName();
            if (n == QLatin1String("Favorite") || n == QLatin1String("Collections") || n == QLatin1String("Download")) {
                scope = p;
                break;
            }
        }
    }
    _selecting = true;
    for (HomeModuleThumbnail* card : all_cards(tree())) {
        if (!scope || !scope->isAncestorOf(card)) continue;
        card->set_selected(card == this);
        card->_sync_selected_visual();
    }
    _update_preview(module_record());
    _selecting = false;
}

void HomeModuleThumbnail::_sync_selected_visual() {
    if (_mark_visible == _selected) return;
    _mark_visible = _selected;
    emit look_changed();
}

QString HomeModuleThumbnail::preview_picture(const QVariantMap& record, const QString& user_dir) {
    // The name the image cache gives the module's cover (none for an unusable "fileName").
    const QString base = ModuleBaseName::from_file_name(record.value(QStringLiteral("fileName")).toString());
    if (!base.isEmpty()) {
        const QString cached = user_dir + QLatin1String(ModuleImageCache::COVER_DIR) + base + QStringLiteral(".png");
        if (QFileInfo::exists(cached)) return cached;
    }
    return record.value(QStringLiteral("cover")).toString();
}

static void send_preview(Node* page, const QString& text, const QString& picture) {
    QMetaObject::invokeMethod(page, "apply_description", Q_ARG(QString, text));
    if (picture.isEmpty()) QMetaObject::invokeMethod(page, "apply_texture", Q_ARG(QString, QString()));
    else QMetaObject::invokeMethod(page, "apply_texture", Q_ARG(QString, picture));
}

void HomeModuleThumbnail::_update_preview(const QVariantMap& record) {
    const QString text = record.value(QStringLiteral("description")).toString();
    const QString picture = preview_picture(record, tree()->user_data_dir() + QLatin1Char('/'));
    const QList<Node*> homes = tree()->get_nodes_in_group(QStringLiteral("Home"));
    if (!homes.isEmpty() && homes.first()->metaObject()->indexOfMethod("apply_description(QString)") >= 0)
        send_preview(homes.first(), text, picture);
    const QList<Node*> pages = tree()->get_nodes_in_group(QStringLiteral("ModulesPage"));
    if (!pages.isEmpty() && pages.first()->metaObject()->indexOfMethod("apply_description(QString)") >= 0)
        send_preview(pages.first(), text, picture);
}

// ---- favourites ----

void HomeModuleThumbnail::_connect_favorite() {
    ToggleButton* toggle = favorite_toggle();
    if (!toggle || _favorite_connected) return;
    _favorite_connected = true;
    connect(toggle, &BaseButton::toggled, this, &HomeModuleThumbnail::_on_favorite_toggled);
    _apply_favorite_state();
}

void HomeModuleThumbnail::_show_favorite_state(bool on) {
    if (ToggleButton* t = favorite_toggle()) {
        t->set_pressed_no_signal(on);
        t->_apply_icon(on);
    }
}

void HomeModuleThumbnail::_apply_favorite_state() { _show_favorite_state(_module_data_get(QStringLiteral("favorite"), false).toBool()); }

void HomeModuleThumbnail::_on_favorite_toggled(bool pressed) {
    if (_favorite_syncing) return;
    rpc(QStringLiteral("_rpc_favorite_toggled"), {pressed});
}

void HomeModuleThumbnail::_rpc_favorite_toggled(bool pressed) {
    _favorite_syncing = true;
    _show_favorite_state(pressed);
    if (!module_key.isEmpty()) {
        if (Main* m = main_of(this); m && m->Modules) m->Modules->set_favorite(module_key, pressed);
        if (_module_data.typeId() == QMetaType::QVariantMap) {
            QVariantMap record = _module_data.toMap();
            record.insert(QStringLiteral("favorite"), pressed);
            _module_data = record;
        }
    }
    _favorite_syncing = false;
}

// ---- library buttons ----

void HomeModuleThumbnail::_on_remove_button_up() {
    if (_show_download_flow) return _download->_on_remove_button_up();
    rpc(QStringLiteral("_rpc_remove_button_up"));
}
void HomeModuleThumbnail::_on_edit_button_up() { rpc(QStringLiteral("_rpc_edit_button_up")); }

void HomeModuleThumbnail::_rpc_remove_button_up() {
    if (scrolling() || module_key.isEmpty()) return;
    emit remove_pressed(module_key, module_record());
}

void HomeModuleThumbnail::_rpc_edit_button_up() {
    if (scrolling() || module_key.isEmpty()) return;
    emit edit_pressed(module_key, module_record());
}

void HomeModuleThumbnail::_rpc_execute_remove_module_pcks() { _download->_execute_remove_module_pcks(); }
