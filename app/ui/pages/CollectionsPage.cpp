#include "app/ui/pages/CollectionsPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/collections/CollectionRecord.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Modules.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/ModulePicture.h"
#include "app/ui/components/SceneThumbnail.h"
#include "app/ui/components/Scroll_Container.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <algorithm>

VELMO_LAYOUT_PATHS(ScenePaths::COLLECTIONS, {"Scenes", "Preview", "Info", "Scenes/Scroll", "Scenes/Scroll/Rows", "Preview/Row",
                                             "Info/CoverPreview", "Info/Card", "ConfirmSpawner"});

static const QLatin1String TYPE_KEY("type");
static const QLatin1String SCENES_KEY("scenes");

CollectionsPage::CollectionsPage(QQuickItem* parent) : Node(parent), _swap_point(new QQuickItem(this)) {
    _swap_point->setVisible(false);
    connect(_swap_point, &QQuickItem::visibleChanged, this, [this] {
        if (!_swap_point->isVisible()) return;
        _swap_point->setVisible(false);
        _sync_panel_visibility();
    });
    for (const char* m : {"_go_to_scenes", "_go_to_preview", "_go_to_info", "_save_collection", "_confirm_return_home",
                          "_rpc_set_collection_name", "_rpc_set_collection_description"})
        rpc_config(QLatin1String(m), RpcMode::AnyPeer, true, true);
    rpc_config(QStringLiteral("_rpc_request_scene_checked"), RpcMode::AnyPeer, false, true);
    rpc_config(QStringLiteral("_rpc_set_scene_checked"), RpcMode::Authority, true, true);
    rpc_config(QStringLiteral("_rpc_apply_info_state"), RpcMode::AnyPeer, false, true);
    rpc_config(QStringLiteral("_rpc_apply_editor_state"), RpcMode::Authority, false, true);
    rpc_config(QStringLiteral("_rpc_request_info_state"), RpcMode::AnyPeer, false, true);
    rpc_config(QStringLiteral("_rpc_request_scenes_scroll"), RpcMode::AnyPeer, false, true);
    rpc_config(QStringLiteral("_rpc_set_scenes_scroll"), RpcMode::AnyPeer, false, false);
    rpc_config(QStringLiteral("_rpc_collection_saved"), RpcMode::Authority, true, true);
    rpc_config(QStringLiteral("_rpc_save_failed"), RpcMode::Authority, true, true);
}

QString CollectionsPage::return_home_question() {
    return QStringLiteral("Are you sure you want to return Home?\n\nThis collection will not be saved");
}

QString CollectionsPage::done_text() const {
    if (_panel == QLatin1String(SCENES)) return QStringLiteral("Review");
    if (_panel == QLatin1String(PREVIEW)) return QStringLiteral("Info");
    return QStringLiteral("Save");
}

QString CollectionsPage::preview_label() const { return QStringLiteral("%1 Selected Scenes").arg(_selection.count()); }

void CollectionsPage::_alert(const QString& text) const {
    if (Main* m = main_of(this)) m->show_alert(text);
}

bool CollectionsPage::_from_simulator() const { return multiplayer()->get_remote_sender_id() == 1; }

// ---- start ----

void CollectionsPage::_ready() {
    if (auto* cs = required<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"))) cs->page = this;
    // The thumbnail's card shows what a saved collection's card will show.
    if (auto* card = required<HomeModuleThumbnail>(QStringLiteral("Info/Card"))) card->set_module_data(CollectionRecord::record({}));
    _read_edit_context();
    _build_scene_rows();
    // The panel the layout shows first names the menu state.
    for (const char* p : {SCENES, INFO, PREVIEW})
        if (QQuickItem* item = required_node(QLatin1String(p)); item && item->isVisible()) {
            _panel = QLatin1String(p);
            break;
        }
    emit panel_changed();
    if (_is_edit_mode) _rebuild_preview();
    _pictures_in_line();
    _connect_scroll_mirroring();
    tree()->call_deferred(this, [this] {
        const Globals* g = globals_of(this);
        if (!g || !g->is_remote() || !multiplayer()->has_multiplayer_peer()) return;
        rpc_id(1, QStringLiteral("_rpc_request_scenes_scroll"));
        rpc_id(1, QStringLiteral("_rpc_request_info_state"));
    });
}

static SceneSelection::Registry registry_in_order(const Modules* mods) {
    SceneSelection::Registry out;
    for (const QString& key : mods->ordered_keys()) out.append({key, mods->modules.value(key)});
    return out;
}

void CollectionsPage::_read_edit_context() {
    Main* m = main_of(this);
    if (!m || !m->Flags || m->Flags->collection_edit_key.isEmpty()) return;
    if (_enter_edit_mode(std::exchange(m->Flags->collection_edit_key, QString()))) _fill_info_from_record();
}

bool CollectionsPage::_enter_edit_mode(const QString& key) {
    Main* m = main_of(this);
    const QVariantMap record = m && m->Modules ? m->Modules->modules.value(key) : QVariantMap();
    if (record.isEmpty()) return false;
    _is_edit_mode = true;
    _edit_collection_key = key;
    _edit_collection_data = record;
    emit title_text_changed();
    _selection.seed(record.value(SCENES_KEY).toList(), registry_in_order(m->Modules));
    emit selection_changed();
    return true;
}

void CollectionsPage::_fill_info_from_record() {
    Main* m = main_of(this);
    {
        const QScopedValueRollback<bool> syncing(_form_syncing, true);
        _set_name(_edit_collection_data.value(QStringLiteral("name")).toString());
        _set_description(_edit_collection_data.value(QStringLiteral("description")).toString());
        _set_favorite(m && m->Modules && m->Modules->is_favorite(_edit_collection_key));
        const QString cover = _edit_collection_data.value(QStringLiteral("cover")).toString();
        const QString thumbnail = _edit_collection_data.value(QStringLiteral("thumbnail")).toString();
        if (!cover.isEmpty() && !thumbnail.isEmpty()) _set_pictures(cover, thumbnail);
    }
    _send_info_state();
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
    const QMap<QString, QVariantMap>& modules = m->Modules->modules;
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
            if (SceneSelectionEntry* e = _selection.entry(key)) {
                if (e->origin_path.isEmpty()) e->origin_path = card->get_path();
                card->set_checked(true);
            }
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
        if (guard) _request_scene_checked(guard->scene_key, pressed, preview);
    });
    connect(card, &SceneThumbnail::selection_toggled, this, [this, guard, preview](bool on) {
        if (guard) _on_card_toggled(guard, preview, on);
    });
}

// Ticks reach every peer in the simulator's order, so two peers ticking at
// once still end with the same scene order.
void CollectionsPage::_request_scene_checked(const QString& scene_key, bool pressed, bool from_preview) {
    const Globals* g = globals_of(this);
    if (g && g->is_remote() && multiplayer()->has_multiplayer_peer()) rpc_id(1, QStringLiteral("_rpc_request_scene_checked"), {scene_key, pressed, from_preview});
    else rpc(QStringLiteral("_rpc_set_scene_checked"), {scene_key, pressed, from_preview});
}

void CollectionsPage::_rpc_request_scene_checked(const QString& scene_key, bool pressed, bool from_preview) {
    const Globals* g = globals_of(this);
    if (!g || !g->is_main() || multiplayer()->get_remote_sender_id() <= 0) return;
    rpc(QStringLiteral("_rpc_set_scene_checked"), {scene_key, pressed, from_preview});
}

void CollectionsPage::_rpc_set_scene_checked(const QString& scene_key, bool pressed, bool from_preview) {
    const Globals* g = globals_of(this);
    const int sender = multiplayer()->get_remote_sender_id();
    if (_leaving || !g || (g->is_remote() && sender != 0 && sender != 1)) return;
    if (from_preview) {
        for (SceneThumbnail* card : preview_cards())
            if (card->scene_key == scene_key) {
                card->apply_checked(pressed);
                return;
            }
        return;
    }
    // Every card of the scene shows its tick; the selection takes the scene once.
    const QList<SceneThumbnail*> cards = scene_cards(scene_key);
    for (SceneThumbnail* card : cards) card->apply_checked(pressed);
}

void CollectionsPage::_on_card_toggled(SceneThumbnail* card, bool preview, bool is_selected) {
    const QString key = card->scene_key;
    if (preview) {
        if (is_selected || !_selection.remove(key)) return;
        for (SceneThumbnail* origin : scene_cards(key)) origin->set_checked(false);
    } else if (is_selected) {
        if (_selection.contains(key)) return;
        _selection.add(key, {card->scene_data, card->media_type(), card->get_path()});
    } else if (!_selection.remove(key)) {
        return;
    }
    emit selection_changed();
    _rebuild_preview();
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
    for (const QString& key : _selection.order()) {
        const SceneSelectionEntry* e = _selection.entry(key);
        if (!e) continue;
        SceneThumbnail* card = _make_card(key, e->scene_data, e->media_type, index++, taken, strip);
        if (!card) continue;
        card->origin_path = e->origin_path;
        card->set_checked(true);
        _wire_card(card, true);
        _preview_cards.append(card);
    }
    row->_set_next_visibility();
    emit selection_changed();
    _pictures_in_line();
}

// ---- pictures ----

void CollectionsPage::_pictures_in_line() {
    const QList<QVariantMap> scenes = _scene_records();
    const QStringList covers = CollectionPictures::covers(scenes);
    const QStringList thumbnails = CollectionPictures::thumbnails(scenes);
    // Only the simulator draws and tells; the remotes take its choice from
    // the Info state, so a remote's own clearing is sent to nobody.
    const Globals* g = globals_of(this);
    const bool simulator = g && g->is_main();
    if (covers.isEmpty() || thumbnails.isEmpty()) {
        const QScopedValueRollback<bool> syncing(_form_syncing, _form_syncing || !simulator);
        _set_pictures({}, {});
        return;
    }
    if (!simulator) return;
    QRandomGenerator& rng = tree()->rng();
    const CollectionPictures::Choice choice = _is_edit_mode
                                                  ? CollectionPictures::keep_or_draw(chosen_pictures(), covers, thumbnails, rng)
                                                  : CollectionPictures::draw_pair(covers, thumbnails, rng);
    _set_pictures(choice.cover, choice.thumbnail);
}

void CollectionsPage::_set_pictures(const QString& cover, const QString& thumbnail) {
    _preview_thumb1 = cover;
    _preview_thumb2 = thumbnail;
    _cover_art = _picture(cover);
    if (auto* preview = required<ModulePicture>(QStringLiteral("Info/CoverPreview"))) preview->set_texture(_cover_art);
    if (auto* card = required<HomeModuleThumbnail>(QStringLiteral("Info/Card"))) card->set_art_tex(_picture(thumbnail));
    emit pictures_changed();
    _send_info_state();
}

QVariantMap CollectionsPage::info_state() const {
    return {{QStringLiteral("favorite"), _favorite}, {QStringLiteral("thumb1"), _preview_thumb1}, {QStringLiteral("thumb2"), _preview_thumb2}};
}

void CollectionsPage::_send_info_state() {
    if (_form_syncing || !multiplayer()->has_multiplayer_peer()) return;
    rpc(QStringLiteral("_rpc_apply_info_state"), {info_state()});
}

// A state's text, or nothing when the key holds something else.
static std::optional<QString> state_text(const QVariantMap& state, const char* key) {
    const QVariant v = state.value(QLatin1String(key), QString());
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

void CollectionsPage::_rpc_apply_info_state(const QVariantMap& state) {
    const QVariant fav = state.value(QStringLiteral("favorite"), false);
    const std::optional<QString> cover = state_text(state, "thumb1");
    const std::optional<QString> thumbnail = state_text(state, "thumb2");
    const QList<QVariantMap> scenes = _scene_records();
    const bool usable = fav.typeId() == QMetaType::Bool && cover && thumbnail
                        && CollectionPictures::acceptable({*cover, *thumbnail}, CollectionPictures::covers(scenes),
                                                          CollectionPictures::thumbnails(scenes));
    if (usable) {
        const QScopedValueRollback<bool> syncing(_form_syncing, true);
        _set_favorite(fav.toBool());
        _set_pictures(*cover, *thumbnail);
    }
    // The simulator holds the state every peer ends with: what it took, or
    // what it kept when the state was not one it could take.
    const Globals* g = globals_of(this);
    if (g && g->is_main()) _send_info_state();
}

void CollectionsPage::_rpc_request_info_state() {
    const int sender = multiplayer()->get_remote_sender_id();
    const Globals* g = globals_of(this);
    if (!g || !g->is_main() || sender <= 0) return;
    // The editor first, so the pictures arrive at a selection that offers them.
    rpc_id(sender, QStringLiteral("_rpc_apply_editor_state"), {editor_state()});
    rpc_id(sender, QStringLiteral("_rpc_apply_info_state"), {info_state()});
}

QVariantMap CollectionsPage::editor_state() const {
    QVariantList order;
    for (const QString& key : _selection.order()) order.append(key);
    return {{QStringLiteral("edit_key"), _edit_collection_key}, {QStringLiteral("scenes"), order}, {QStringLiteral("name"), _name},
            {QStringLiteral("description"), _description}, {QStringLiteral("panel"), _panel}};
}

// Taken whole: the simulator's selection, fields and panel replace this
// peer's, whatever it showed or was still fading to.
void CollectionsPage::_rpc_apply_editor_state(const QVariantMap& state) {
    const Globals* g = globals_of(this);
    if (_leaving || !g || !g->is_remote() || !_from_simulator()) return;
    const std::optional<QString> edit_key = state_text(state, "edit_key");
    const std::optional<QString> name = state_text(state, "name");
    const std::optional<QString> description = state_text(state, "description");
    const std::optional<QString> panel = state_text(state, "panel");
    const QVariant scenes = state.value(QStringLiteral("scenes"));
    if (!edit_key || !name || !description || !panel || scenes.typeId() != QMetaType::QVariantList || name->size() > NAME_MAX_LENGTH
        || description->size() > MAX_TEXT_LENGTH || !QStringList({SCENES, PREVIEW, INFO}).contains(*panel))
        return;
    if (!edit_key->isEmpty() && *edit_key != _edit_collection_key) _enter_edit_mode(*edit_key);
    // Each scene as this peer knows it: its Scenes card, else the stored scene.
    SceneSelection taken;
    for (const QVariant& v : scenes.toList()) {
        const QString key = v.toString();
        if (v.typeId() != QMetaType::QString || taken.contains(key)) continue;
        if (const QList<SceneThumbnail*> cards = scene_cards(key); !cards.isEmpty())
            taken.add(key, {cards.first()->scene_data, cards.first()->media_type(), cards.first()->get_path()});
        else if (const SceneSelectionEntry* e = _selection.entry(key))
            taken.add(key, *e);
    }
    _selection = taken;
    for (const auto& card : std::as_const(_scene_cards))
        if (card) card->set_checked(_selection.contains(card->scene_key));
    {
        const QScopedValueRollback<bool> syncing(_form_syncing, true);
        _set_name(*name);
        _set_description(*description);
        _rebuild_preview();
    }
    if (_panel != *panel) {
        _panel = *panel;
        emit panel_changed();
    }
    _sync_panel_visibility();
}

void CollectionsPage::_on_shuffle_cover_button_up() {
    _set_pictures(CollectionPictures::next_after(CollectionPictures::covers(_scene_records()), _preview_thumb1), _preview_thumb2);
}

void CollectionsPage::_on_shuffle_thumbnail_button_up() {
    _set_pictures(_preview_thumb1, CollectionPictures::next_after(CollectionPictures::thumbnails(_scene_records()), _preview_thumb2));
}

// ---- the Info fields ----

void CollectionsPage::_set_name(const QString& name) {
    if (_name == name) return;
    _name = name;
    emit collection_name_changed();
}

void CollectionsPage::_set_description(const QString& text) {
    if (_description == text) return;
    _description = text;
    emit collection_description_changed();
}

void CollectionsPage::_set_favorite(bool on) {
    if (_favorite == on) return;
    _favorite = on;
    emit favorite_changed();
}

void CollectionsPage::_on_favorite_toggled(bool on) {
    if (_form_syncing) return;
    _set_favorite(on);
    _send_info_state();
}

// Line and column of a caret position in a text.
static QPair<int, int> line_and_column(const QString& text, int caret) {
    const int pos = qBound(0, caret, int(text.size()));
    const int line = int(QStringView(text).left(pos).count(QLatin1Char('\n')));
    const int line_start = pos == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), pos - 1)) + 1;
    return {line, pos - line_start};
}

// The caret position of a line and column, each clamped into the text.
static int caret_position(const QString& text, int line, int column) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int l = qBound(0, line, int(std::max<qsizetype>(lines.size(), 1)) - 1);
    int pos = 0;
    for (int i = 0; i < l; ++i) pos += int(lines.at(i).size()) + 1;
    return pos + qBound(0, column, int(lines.value(l).size()));
}

void CollectionsPage::_on_name_edited(const QString& text, int caret) {
    if (_form_syncing) return;
    _set_name(text);   // what the field holds already
    rpc(QStringLiteral("_rpc_set_collection_name"), {text, caret});
}

// The text cut to what the peers take, a character pair never split.
static QString bounded(const QString& text, int length) {
    if (text.size() <= length) return text;
    return text.left(text.at(length - 1).isHighSurrogate() ? length - 1 : length);
}

void CollectionsPage::_on_description_edited(const QString& text, int caret) {
    if (_form_syncing) return;
    const QString kept = bounded(text, MAX_TEXT_LENGTH);
    if (kept == _description) {
        if (kept != text) emit collection_description_changed();   // the box takes back what it may hold
        return;
    }
    _description = kept;
    emit collection_description_changed();
    const auto [line, column] = line_and_column(kept, caret);
    rpc(QStringLiteral("_rpc_set_collection_description"), {kept, line, column});
}

void CollectionsPage::_rpc_set_collection_name(const QString& name_value, int caret_column) {
    // The typist's own field stays as it is.
    if (multiplayer()->get_remote_sender_id() == 0 || name_value.size() > NAME_MAX_LENGTH) return;
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    _set_name(name_value);
    if (_name_focused) emit name_caret_requested(qBound(0, caret_column, int(name_value.size())));
}

void CollectionsPage::_rpc_set_collection_description(const QString& text_value, int caret_line, int caret_column) {
    if (multiplayer()->get_remote_sender_id() == 0 || text_value.size() > MAX_TEXT_LENGTH) return;
    const QScopedValueRollback<bool> syncing(_form_syncing, true);
    _set_description(text_value);
    if (_description_focused) emit description_caret_requested(caret_position(text_value, caret_line, caret_column));
}

// ---- panels ----

void CollectionsPage::_go_to(const QString& target) {
    if (_leaving) return;
    if (_panel != target) {
        _panel = target;
        emit panel_changed();
    }
    engine::detach(_swap_panels(target));
}

engine::Task<> CollectionsPage::_swap_panels(QString target) {
    QPointer<CollectionsPage> self(this);
    Main* m = main_of(this);
    QQuickItem* shown = nullptr;
    for (const char* p : {SCENES, INFO, PREVIEW})
        if (QQuickItem* item = required_node(QLatin1String(p)); item && item->isVisible()) {
            shown = item;
            break;
        }
    QQuickItem* next = required_node(target);
    // The fade shows the stand-in under the full cover; the panel shown then
    // is the latest one asked for or taken from the simulator, never a
    // target this swap held since it began.
    if (m && next && shown != next) co_await m->change_form(nullptr, _swap_point, true);
    if (self) self->_sync_panel_visibility();
}

void CollectionsPage::_sync_panel_visibility() {
    for (const char* p : {SCENES, PREVIEW, INFO})
        if (QQuickItem* item = required_node(QLatin1String(p))) {
            item->setVisible(_panel == QLatin1String(p));
            item->setOpacity(1.0);
        }
}

// ---- Done ----

void CollectionsPage::_save_collection() {
    if (_leaving) return;
    if (_panel == QLatin1String(SCENES)) {
        _go_to(QLatin1String(PREVIEW));
        return;
    }
    if (_panel == QLatin1String(PREVIEW)) {
        _go_to(QLatin1String(INFO));
        return;
    }
    QVariantList scenes;
    for (const QVariantMap& s : _scene_records()) scenes.append(CollectionRecord::scene_entry(s));
    if (_selection.order().isEmpty() || scenes.isEmpty()) {
        _alert(QLatin1String(SELECT_SCENE_TEXT));
        return;
    }
    const QString name = _name.trimmed();
    if (name.isEmpty()) {
        _alert(QLatin1String(ENTER_TITLE_TEXT));
        return;
    }
    // A remote waits for the simulator's outcome; only the simulator writes.
    Main* m = main_of(this);
    const Globals* g = globals_of(this);
    if (!m || !g || !g->is_main() || _saving) return;
    _saving = true;
    const QString key = _is_edit_mode ? _edit_collection_key : CollectionRecord::new_key();
    QList<QVariantMap> records;
    for (const QVariant& s : scenes) records.append(s.toMap());
    const QStringList covers = CollectionPictures::covers(records);
    const QStringList thumbnails = CollectionPictures::thumbnails(records);
    CollectionPictures::Choice pictures = chosen_pictures();
    if (pictures.cover.isEmpty() || pictures.thumbnail.isEmpty() || !CollectionPictures::acceptable(pictures, covers, thumbnails))
        pictures = CollectionPictures::draw_pair(covers, thumbnails, tree()->rng());
    const CollectionRecord::Fields fields{name, _description.trimmed(), pictures.cover, pictures.thumbnail, scenes};
    if (!CollectionRecord::write(m->Files, key, CollectionRecord::json(fields))) {
        _saving = false;
        rpc(QStringLiteral("_rpc_save_failed"));
        return;
    }
    const QVariantMap record = CollectionRecord::record(fields);
    if (m->Modules) {
        m->Modules->register_module(key, record);
        m->Modules->set_favorite(key, _favorite);
    }
    if (m->Flags) m->Flags->last_saved_collection_key = key;
    if (m->Modules && multiplayer()->has_multiplayer_peer())
        for (int peer : multiplayer()->get_peers()) m->Modules->rpc_id(peer, QStringLiteral("_rpc_sync_collection"), {key, record, _favorite});
    rpc(QStringLiteral("_rpc_collection_saved"), {key});
}

void CollectionsPage::_rpc_collection_saved(const QString& key) {
    const Globals* g = globals_of(this);
    if (!g || (g->is_remote() && !_from_simulator())) return;
    Main* m = main_of(this);
    if (g->is_remote() && m && m->Flags && m->Modules && m->Modules->modules.contains(key)) m->Flags->last_saved_collection_key = key;
    _change_to_home();
}

void CollectionsPage::_rpc_save_failed() {
    const Globals* g = globals_of(this);
    if (!g || (g->is_remote() && !_from_simulator())) return;
    _alert(QLatin1String(SAVE_FAILED_TEXT));
}

// ---- Back ----

void CollectionsPage::_confirm_return_home() {
    if (_leaving) return;
    if (auto* cs = required<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"))) {
        cs->ask(return_home_question(), QLatin1String(RETURN_HOME_ACTION));   // only the simulator spawns
        return;
    }
    Confirm* dialog = Confirm::create(tree(), return_home_question());
    if (!dialog) return;
    connect(dialog, &Confirm::confirmed, this, [this] { _on_confirm_action(QLatin1String(RETURN_HOME_ACTION)); });
    add_child(dialog);
}

void CollectionsPage::_on_confirm_action(const QString& action) {
    if (action == QLatin1String(RETURN_HOME_ACTION)) _change_to_home();
}

void CollectionsPage::_change_to_home() {
    if (_leaving) return;
    _leaving = true;
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}

// ---- scroll mirroring of the Scenes list ----

void CollectionsPage::_connect_scroll_mirroring() {
    Scroll_Container* list = scenes_list();
    if (!list) return;
    auto set_scrolling = [this](bool on) {
        if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = on;
    };
    connect(list, &Scroll_Container::scroll_started, this, [set_scrolling] { set_scrolling(true); });
    connect(list, &Scroll_Container::scroll_ended, this, [set_scrolling] { set_scrolling(false); });
    connect(list, &Scroll_Container::scrolled, this, &CollectionsPage::_on_scenes_scrolled);
}

void CollectionsPage::_on_scenes_scrolled() {
    Scroll_Container* list = scenes_list();
    if (!list || _scroll_syncing || tree()->ticks_msec() < _scroll_send_suppressed_until_msec || !multiplayer()->has_multiplayer_peer())
        return;
    rpc(QStringLiteral("_rpc_set_scenes_scroll"), {list->scroll_vertical()});
}

void CollectionsPage::_rpc_set_scenes_scroll(double value) {
    Scroll_Container* list = scenes_list();
    if (!list || !std::isfinite(value)) return;
    const QScopedValueRollback<bool> syncing(_scroll_syncing, true);
    _scroll_send_suppressed_until_msec = tree()->ticks_msec() + SCROLL_QUIET_MSEC;
    list->set_scroll_vertical(value);
}

void CollectionsPage::_rpc_request_scenes_scroll() {
    const int sender = multiplayer()->get_remote_sender_id();
    const Globals* g = globals_of(this);
    Scroll_Container* list = scenes_list();
    if (!g || !g->is_main() || sender <= 0 || !list) return;
    rpc_id(sender, QStringLiteral("_rpc_set_scenes_scroll"), {list->scroll_vertical()});
}
