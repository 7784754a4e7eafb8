#include "app/ui/pages/CollectionsPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/collections/CollectionRecord.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Modules.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/ModulePicture.h"
#include "app/ui/components/SceneThumbnail.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/mirrors/ConfirmAsk.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "app/ui/mirrors/ScrollMirror.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QRegularExpression>
#include <algorithm>

VELMO_LAYOUT_PATHS(ScenePaths::COLLECTIONS, {"Scenes", "Preview", "Info", "Scenes/Scroll", "Scenes/Scroll/Rows", "Preview/Row",
                                             "Info/CoverPreview", "Info/Card", "ConfirmSpawner"});

static const QLatin1String TYPE_KEY("type");
static const QLatin1String SCENES_KEY("scenes");
using M = CollectionsModel;

CollectionsPage::CollectionsPage(QQuickItem* parent)
    : Node(parent),
      _snapshot(new PageSnapshot(this, "_rpc_apply_editor_state", [this] { return _model.state(); },
                                 [this](const QVariantMap& s) { _take_whole(s); })),
      _scroll(new ScrollMirror(this, "_rpc_set_scenes_scroll")),
      _swap_point(new QQuickItem(this)) {
    // A keystroke is taken where it was typed before it is sent, so it is
    // never sent back; a tick goes by way of the simulator, so every peer
    // takes the ticks in one order.
    using R = PeerRole;
    peer_table({
        {"_go_to_scenes", R::AnyPeer, true, &_model, "show_scenes"},
        {"_go_to_preview", R::AnyPeer, true, &_model, "show_preview"},
        {"_go_to_info", R::AnyPeer, true, &_model, "show_info"},
        {"_save_collection", R::AnyPeer, true},
        {"_confirm_return_home", R::AnyPeer, true},
        {"_rpc_request_scene_checked", R::ToSimulator, false},
        {"_rpc_set_scene_checked", R::Simulator, true},
        {"_rpc_set_collection_name", R::AnyPeer, false, &_model, "set_name"},
        {"_rpc_set_collection_description", R::AnyPeer, false, &_model, "set_description"},
        {"_rpc_apply_info_state", R::AnyPeer, false},
        {"_rpc_request_info_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_editor_state", R::Simulator, false, _snapshot, "apply"},
        {"_rpc_request_scenes_scroll", R::ToSimulator, false, _scroll, "request"},
        {"_rpc_set_scenes_scroll", R::AnyPeer, false, _scroll, "set", false},
        {"_rpc_collection_saved", R::Simulator, true},
        {"_rpc_save_failed", R::Simulator, true},
    });
    _swap_point->setVisible(false);
    connect(_swap_point, &QQuickItem::visibleChanged, this, [this] {
        if (!_swap_point->isVisible()) return;
        _swap_point->setVisible(false);
        _sync_panel_visibility();
    });
    connect(&_model, &M::swap_started, this, [this] { engine::detach(_swap_panels()); });
    connect(&_model, &M::panel_taken, this, &CollectionsPage::_sync_panel_visibility);
}

QString CollectionsPage::return_home_question() {
    return QStringLiteral("Are you sure you want to return Home?\n\nThis collection will not be saved");
}

bool CollectionsPage::_is_simulator() const {
    const Globals* g = globals_of(this);
    return g && g->is_main();
}

void CollectionsPage::_alert(const QString& text) const {
    if (Main* m = main_of(this)) m->show_alert(text);
}

// ---- start ----

void CollectionsPage::_ready() {
    // The thumbnail's card shows what a saved collection's card will show.
    if (auto* card = required<HomeModuleThumbnail>(QStringLiteral("Info/Card"))) card->set_module_data(CollectionRecord::record({}));
    _read_edit_context();
    _build_scene_rows();
    // The panel the layout shows first names the menu state.
    for (const char* p : {M::SCENES, M::INFO, M::PREVIEW})
        if (QQuickItem* item = required_node(QLatin1String(p)); item && item->isVisible()) {
            _model.open_on(QLatin1String(p));
            break;
        }
    connect(&_model, &M::selection_changed, this, &CollectionsPage::_show_selection);
    connect(&_model, &M::pictures_changed, this, &CollectionsPage::_show_pictures);
    _show_pictures();
    _show_selection();
    if (Scroll_Container* list = scenes_list()) {
        _scroll->follow(list);
        auto set_scrolling = [this](bool on) {
            if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = on;
        };
        connect(list, &Scroll_Container::scroll_started, this, [set_scrolling] { set_scrolling(true); });
        connect(list, &Scroll_Container::scroll_ended, this, [set_scrolling] { set_scrolling(false); });
    }
    // A remote shows what the simulator's editor holds now, not its own start.
    _scroll->ask("_rpc_request_scenes_scroll");
    _snapshot->ask("_rpc_request_info_state");
}

static SceneSelection::Registry registry_in_order(const Modules* mods) {
    SceneSelection::Registry out;
    for (const QString& key : mods->ordered_keys()) out.append({key, mods->modules().value(key)});
    return out;
}

void CollectionsPage::_read_edit_context() {
    Main* m = main_of(this);
    if (m && m->Flags && !m->Flags->collection_edit_key.isEmpty()) _enter_edit_mode(std::exchange(m->Flags->collection_edit_key, QString()));
}

bool CollectionsPage::_enter_edit_mode(const QString& key) {
    Main* m = main_of(this);
    const QVariantMap record = m && m->Modules ? m->Modules->modules().value(key) : QVariantMap();
    if (record.isEmpty()) return false;
    _model.enter_edit_mode(key, record, registry_in_order(m->Modules), m->Modules->is_favorite(key));
    return true;
}

// The simulator's whole editor replaces this peer's, whatever it showed or
// was still fading to; a collection it edits that this peer did not open is
// opened first.
void CollectionsPage::_take_whole(const QVariantMap& state) {
    const QString key = state.value(QStringLiteral("edit_key")).toString();
    if (!key.isEmpty() && key != _model.edit_collection_key()) _enter_edit_mode(key);
    _model.take_whole(state);
}

// ---- the Scenes rows ----

QStringList CollectionsPage::row_module_keys(const QMap<QString, QVariantMap>& modules) {
    QStringList keys;
    for (auto it = modules.cbegin(); it != modules.cend(); ++it) {
        const QString type = it->value(TYPE_KEY).toString();
        if (type == QLatin1String("video") || type == QLatin1String("photo")) keys.append(it.key());
    }
    auto sort_name = [&modules](const QString& key) {
        const QString name = modules[key].value(QStringLiteral("name")).toString();
        return name.isEmpty() ? key : name.toLower();
    };
    std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
        const bool va = modules[a].value(TYPE_KEY).toString() == QLatin1String("video");
        const bool vb = modules[b].value(TYPE_KEY).toString() == QLatin1String("video");
        if (va != vb) return va;
        return sort_name(a) < sort_name(b);
    });
    return keys;
}

QString CollectionsPage::card_name(const QString& scene_key, int index, const QStringList& taken) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    QString name = QString(scene_key).replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty() || taken.contains(name)) name = QStringLiteral("Scene_%1").arg(index);
    return name;
}

// Loaded once per path: the Preview row and the Info pictures come back to the same files.
QImage CollectionsPage::_picture(const QString& path) {
    if (path.isEmpty()) return {};
    auto it = _pictures.constFind(path);
    if (it != _pictures.cend()) return *it;
    Main* m = main_of(this);
    const QImage image = m && m->Files ? m->Files->load_image_as_texture(path) : QImage();
    _pictures.insert(path, image);
    return image;
}

SceneThumbnail* CollectionsPage::_make_card(const QString& key, const QVariantMap& scene, const QString& media_type, int index,
                                            QStringList& taken, QQuickItem* strip) {
    auto* card = qobject_cast<SceneThumbnail*>(tree()->instantiate(QLatin1String(ScenePaths::SCENE_THUMBNAIL)));
    if (!card) return nullptr;
    const QString name = card_name(key, index, taken);
    taken.append(name);
    card->set_name(name);
    tree_add_child(strip, card);
    card->set_scene(key, scene);
    card->set_media_type(media_type);
    card->set_art(_picture(scene.value(QStringLiteral("thumbnail")).toString()));
    return card;
}

void CollectionsPage::_build_scene_rows() {
    Main* m = main_of(this);
    QQuickItem* rows = required_node(QStringLiteral("Scenes/Scroll/Rows"));
    if (!m || !m->Modules || !rows) return;
    const QMap<QString, QVariantMap>& modules = m->Modules->modules();
    for (const QString& module_key : row_module_keys(modules)) {
        auto* row = qobject_cast<HomeModuleRow*>(tree()->instantiate(QLatin1String(ScenePaths::HOME_MODULE_ROW)));
        if (!row) continue;
        const QVariantMap& record = modules[module_key];
        const QString type = record.value(TYPE_KEY).toString();
        const QString name = record.value(QStringLiteral("name")).toString();
        row->show_test_modules = true;
        row->show_favorite_toggle = false;
        row->set_name(module_key);
        row->setProperty("title", (name.isEmpty() ? module_key : name)
                                      + (type == QLatin1String("video") ? QStringLiteral(" (Video)") : QStringLiteral(" (Photo)")));
        row->setWidth(rows->width());
        tree_add_child(rows, row);
        _scene_rows.append(row);
        QQuickItem* strip = row->card_strip();
        const QVariant scenes = record.value(SCENES_KEY);
        QStringList taken;
        int index = 0;
        for (const QVariant& s : scenes.typeId() == QMetaType::QVariantList ? scenes.toList() : QVariantList()) {
            if (s.typeId() != QMetaType::QVariantMap || !strip) continue;
            const QVariantMap scene = s.toMap();
            const QString key = SceneSelection::scene_key(module_key, scene);
            SceneThumbnail* card = _make_card(key, scene, type, index++, taken, strip);
            if (!card) continue;
            card->module_key = module_key;
            _scene_cards.insert(key, card);
            _wire_card(card, false);
            _model.know_scene(key, {scene, type, card->get_path()});
            _model.place_scene(key, card->get_path());
        }
        QPointer<HomeModuleRow> guard(row);
        tree()->call_deferred(this, [guard] {
            if (!guard) return;
            guard->_set_next_visibility();
            guard->_set_row_visibility();
        });
    }
    emit scene_rows_changed();
}

QList<HomeModuleRow*> CollectionsPage::scene_rows() const {
    QList<HomeModuleRow*> out;
    for (const auto& r : _scene_rows)
        if (r) out.append(r);
    return out;
}

QList<SceneThumbnail*> CollectionsPage::scene_cards(const QString& scene_key) const {
    QList<SceneThumbnail*> out;
    for (const auto& c : _scene_cards.values(scene_key))
        if (c) out.prepend(c);   // values() gives the latest first
    return out;
}

QList<SceneThumbnail*> CollectionsPage::preview_cards() const {
    QList<SceneThumbnail*> out;
    for (const auto& c : _preview_cards)
        if (c) out.append(c);
    return out;
}

Scroll_Container* CollectionsPage::scenes_list() const { return required<Scroll_Container>(QStringLiteral("Scenes/Scroll")); }

// ---- ticking ----

void CollectionsPage::_wire_card(SceneThumbnail* card, bool preview) {
    QPointer<SceneThumbnail> guard(card);
    connect(card, &SceneThumbnail::check_requested, this, [this, guard, preview](bool pressed) {
        if (guard) rpc(QStringLiteral("_rpc_request_scene_checked"), {guard->scene_key, pressed, preview});
    });
    connect(card, &SceneThumbnail::selection_toggled, this, [this, guard, preview](bool on) {
        if (guard) _on_card_toggled(guard, preview, on);
    });
}

// Ticks reach every peer in the simulator's order, so two peers ticking at
// once still end with the same scene order.
void CollectionsPage::_rpc_request_scene_checked(const QString& scene_key, bool pressed, bool from_preview) {
    rpc(QStringLiteral("_rpc_set_scene_checked"), {scene_key, pressed, from_preview});
}

void CollectionsPage::_rpc_set_scene_checked(const QString& scene_key, bool pressed, bool from_preview) {
    if (_model.leaving()) return;
    if (from_preview) {
        for (SceneThumbnail* card : preview_cards())
            if (card->scene_key == scene_key) {
                card->apply_checked(pressed);
                return;
            }
        return;
    }
    // Every card of the scene shows its tick; the selection takes the scene once.
    for (SceneThumbnail* card : scene_cards(scene_key)) card->apply_checked(pressed);
}

void CollectionsPage::_on_card_toggled(SceneThumbnail* card, bool preview, bool is_selected) {
    if (preview && is_selected) return;
    if (is_selected) _model.tick(card->scene_key, {card->scene_data, card->media_type(), card->get_path()});
    else _model.untick(card->scene_key);
}

// Every card shows the selection, the Preview row holds it in order, and the
// pictures follow it.
void CollectionsPage::_show_selection() {
    for (const auto& card : std::as_const(_scene_cards))
        if (card) card->set_checked(_model.selection().contains(card->scene_key));
    _rebuild_preview();
    if (_model.line_up_pictures(_is_simulator(), tree()->rng())) _send_info_state();
}

void CollectionsPage::_rebuild_preview() {
    auto* row = required<HomeModuleRow>(QStringLiteral("Preview/Row"));
    QQuickItem* strip = row ? row->card_strip() : nullptr;
    if (!strip) return;
    // Gone at once, so the new cards take their names.
    for (SceneThumbnail* card : preview_cards()) {
        card->_propagate_exit();
        card->setParentItem(nullptr);
        card->deleteLater();
    }
    _preview_cards.clear();
    QStringList taken;
    int index = 0;
    const SceneSelection& selection = _model.selection();
    for (const QString& key : selection.order()) {
        const SceneSelectionEntry* e = selection.entry(key);
        if (!e) continue;
        SceneThumbnail* card = _make_card(key, e->scene_data, e->media_type, index++, taken, strip);
        if (!card) continue;
        card->origin_path = e->origin_path;
        card->set_checked(true);
        _wire_card(card, true);
        _preview_cards.append(card);
    }
    row->_set_next_visibility();
}

// ---- the Info panel ----

void CollectionsPage::_show_pictures() {
    const CollectionPictures::Choice chosen = _model.chosen_pictures();
    _cover_art = _picture(chosen.cover);
    if (auto* preview = required<ModulePicture>(QStringLiteral("Info/CoverPreview"))) preview->set_texture(_cover_art);
    if (auto* card = required<HomeModuleThumbnail>(QStringLiteral("Info/Card"))) card->set_art_tex(_picture(chosen.thumbnail));
    emit cover_changed();
}

void CollectionsPage::_send_info_state() {
    if (multiplayer()->has_multiplayer_peer()) rpc(QStringLiteral("_rpc_apply_info_state"), {_model.info_state()});
}

// The simulator holds the state every peer ends with: what it took, or what
// it kept when the state was not one it could take.
void CollectionsPage::_rpc_apply_info_state(const QVariantMap& state) {
    _model.take_info_state(state);
    if (_is_simulator()) _send_info_state();
}

void CollectionsPage::_on_shuffle_cover_button_up() {
    _model.shuffle_cover();
    _send_info_state();
}

void CollectionsPage::_on_shuffle_thumbnail_button_up() {
    _model.shuffle_thumbnail();
    _send_info_state();
}

void CollectionsPage::_on_favorite_toggled(bool on) {
    if (_model.set_favorite(on)) _send_info_state();
}

void CollectionsPage::_on_name_edited(const QString& text, int caret) {
    if (_model.edit_name(text)) rpc(QStringLiteral("_rpc_set_collection_name"), {_model.collection_name(), caret});
}

void CollectionsPage::_on_description_edited(const QString& text, int caret) {
    if (!_model.edit_description(text)) return;
    const QString kept = _model.collection_description();
    const auto [line, column] = M::line_and_column(kept, caret);
    rpc(QStringLiteral("_rpc_set_collection_description"), {kept, line, column});
}

// ---- panels ----

// The fade shows the stand-in under the full cover; the panel shown then is
// the latest one asked for or taken from the simulator, never a target this
// swap held since it began.
engine::Task<> CollectionsPage::_swap_panels() {
    QPointer<CollectionsPage> self(this);
    Main* m = main_of(this);
    QQuickItem* shown = nullptr;
    for (const char* p : {M::SCENES, M::INFO, M::PREVIEW})
        if (QQuickItem* item = required_node(QLatin1String(p)); item && item->isVisible()) {
            shown = item;
            break;
        }
    QQuickItem* next = required_node(_model.panel());
    if (m && next && shown != next) co_await m->change_form(nullptr, _swap_point, true);
    if (self) self->_sync_panel_visibility();
}

void CollectionsPage::_sync_panel_visibility() {
    for (const char* p : {M::SCENES, M::PREVIEW, M::INFO})
        if (QQuickItem* item = required_node(QLatin1String(p))) {
            item->setVisible(_model.panel() == QLatin1String(p));
            item->setOpacity(1.0);
        }
}

// ---- Done ----

void CollectionsPage::_save_collection() {
    const M::Done step = _model.done();
    if (!step.alert.isEmpty()) _alert(step.alert);
    // A remote waits for the simulator's outcome; only the simulator writes.
    Main* m = main_of(this);
    if (!step.save || !m || !_is_simulator() || _saving) return;
    _saving = true;
    const QString key = _model.is_edit_mode() ? _model.edit_collection_key() : CollectionRecord::new_key();
    const QVariantList scenes = _model.scene_entries();
    QList<QVariantMap> records;
    for (const QVariant& s : scenes) records.append(s.toMap());
    const QStringList covers = CollectionPictures::covers(records);
    const QStringList thumbnails = CollectionPictures::thumbnails(records);
    CollectionPictures::Choice pictures = _model.chosen_pictures();
    if (pictures.cover.isEmpty() || pictures.thumbnail.isEmpty() || !CollectionPictures::acceptable(pictures, covers, thumbnails))
        pictures = CollectionPictures::draw_pair(covers, thumbnails, tree()->rng());
    const CollectionRecord::Fields fields{_model.collection_name().trimmed(), _model.collection_description().trimmed(),
                                          pictures.cover, pictures.thumbnail, scenes};
    if (!CollectionRecord::write(m->Files, key, CollectionRecord::json(fields))) {
        _saving = false;
        rpc(QStringLiteral("_rpc_save_failed"));
        return;
    }
    const QVariantMap record = CollectionRecord::record(fields);
    const bool favorite = _model.favorite();
    if (m->Modules) {
        m->Modules->register_module(key, record);
        m->Modules->set_favorite(key, favorite);
    }
    if (m->Flags) m->Flags->last_saved_collection_key = key;
    if (m->Modules && multiplayer()->has_multiplayer_peer())
        for (int peer : multiplayer()->get_peers()) m->Modules->rpc_id(peer, QStringLiteral("_rpc_sync_collection"), {key, record, favorite});
    rpc(QStringLiteral("_rpc_collection_saved"), {key});
}

void CollectionsPage::_rpc_collection_saved(const QString& key) {
    Main* m = main_of(this);
    if (!_is_simulator() && m && m->Flags && m->Modules && m->Modules->modules().contains(key)) m->Flags->last_saved_collection_key = key;
    _change_to_home();
}

void CollectionsPage::_rpc_save_failed() { _alert(QLatin1String(SAVE_FAILED_TEXT)); }

// ---- Back ----

void CollectionsPage::_confirm_return_home() {
    if (_model.leaving()) return;
    ConfirmAsk::ask(this, {{QStringLiteral("text"), return_home_question()}, {QStringLiteral("action"), QLatin1String(RETURN_HOME_ACTION)}});
}

void CollectionsPage::_on_confirm_action(const QString& action) {
    if (action == QLatin1String(RETURN_HOME_ACTION)) _change_to_home();
}

void CollectionsPage::_change_to_home() {
    if (_model.leaving()) return;
    _model.leave();
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}
