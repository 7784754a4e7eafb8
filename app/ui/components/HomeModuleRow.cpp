#include "app/ui/components/HomeModuleRow.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Modules.h"
#include "app/home/CardPictures.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/HorizontalScrollContainer.h"
#include "app/ui/mirrors/ScrollMirror.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include "engine/Tween.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <algorithm>
#include <cmath>

VELMO_SCENE("app/ui/components/HomeModuleRow", HomeModuleRow);
VELMO_LAYOUT_PATHS(ScenePaths::HOME_MODULE_ROW, {"Scroll", "Scroll/Cards"});

HomeModuleRow::HomeModuleRow(QQuickItem* parent)
    : Node(parent), _modules(new HomeModuleRowModel(this)), _scroll(new ScrollMirror(this, "_rpc_set_row_scroll", ScrollMirror::Axis::Horizontal)) {
    add_to_group(QLatin1String(GROUP));
    using R = PeerRole;
    peer_table({
        {"_rpc_set_row_scroll", R::AnyPeer, false, _scroll, "set", false},
        {"_rpc_request_row_scroll", R::ToSimulator, false, _scroll, "request"},
        {"_rpc_cards_shown", R::AnyPeer, false},
    });
    connect(_modules, &HomeModuleRowModel::shown_changed, this, &HomeModuleRow::_on_strip_changed);
}

HorizontalScrollContainer* HomeModuleRow::scroller() const { return required<HorizontalScrollContainer>(QStringLiteral("Scroll")); }
QQuickItem* HomeModuleRow::card_strip() const { return required_node(QStringLiteral("Scroll/Cards")); }

QList<HomeModuleThumbnail*> HomeModuleRow::cards() const {
    QList<HomeModuleThumbnail*> out;
    if (QQuickItem* strip = card_strip())
        for (QQuickItem* c : strip->childItems())
            if (auto* card = qobject_cast<HomeModuleThumbnail*>(c); card && !card->is_queued_for_deletion()) out.append(card);
    return out;
}

int HomeModuleRow::strip_card_count() const {
    // Module cards are made lazily: the model counts them. Scene cards of
    // the collections editor are all in the strip.
    if (!show_test_modules) return _modules->count();
    int n = 0;
    if (QQuickItem* strip = card_strip())
        for (QQuickItem* c : strip->childItems())
            if (auto* card = qobject_cast<Node*>(c); card && !card->is_queued_for_deletion()) ++n;
    return n;
}

void HomeModuleRow::_ready() {
    _outer = nullptr;
    for (QQuickItem* p = parentItem(); p; p = p->parentItem())
        if (auto* s = qobject_cast<Scroll_Container*>(p)) {
            _outer = s;
            break;
        }
    if (!_scroll_connected) {
        if (HorizontalScrollContainer* sc = scroller()) {
            _scroll->follow(sc);
            connect(sc, &Scroll_Container::scrolled, this, [this] { _show_view_at(scroller()->scroll_horizontal()); });
            connect(sc, &Scroll_Container::scroll_ended, this, &HomeModuleRow::_on_scroll_ended);
            connect(sc, &Node::tree_entered, this, [this] { _strip_leaving = false; });
            connect(sc, &Node::tree_exiting, this, [this] { _strip_leaving = true; });
            connect(sc, &QQuickItem::widthChanged, this, [this] { _show_view_at(scroller()->scroll_horizontal()); });
            _scroll_connected = true;
        }
    }
    if (QQuickItem* strip = card_strip())
        connect(strip, &QQuickItem::childrenChanged, this, &HomeModuleRow::_on_strip_changed, Qt::UniqueConnection);
    connect(CardPictures::of(tree()), &CardPictures::decoded, this, &HomeModuleRow::_on_picture_decoded, Qt::UniqueConnection);
    engine::detach(_fill());
}

engine::Task<> HomeModuleRow::refresh_modules() {
    if (show_test_modules) co_return;
    co_await _fill();
}

engine::Task<> HomeModuleRow::_fill() {
    if (!show_test_modules) {
        const int generation = ++_generation;
        // The model's cards leave the tree at once; any other card at the end of the frame.
        _modules->set_entries({});
        QList<QPointer<HomeModuleThumbnail>> old;
        for (HomeModuleThumbnail* c : cards()) {
            old.append(c);
            c->queue_free();
        }
        auto any_left = [&old] {
            return std::any_of(old.begin(), old.end(), [](const auto& c) { return c && c->is_inside_tree(); });
        };
        while (any_left()) co_await next_frame();
        if (generation != _generation) co_return;
        const QMap<QString, QVariantMap> chosen = _choose_modules();
        if (!chosen.isEmpty()) {
            _add_cards(chosen);
            if (generation != _generation) co_return;
        }
    }
    co_await next_frame();
    if (!is_inside_tree()) co_return;   // its page left within the frame
    _set_next_visibility();
    _set_row_visibility();
    tree()->call_deferred(this, [this] {
        _scroll_to_selected_module();
        // A remote shows the simulator's offset of the strip, not its own.
        _scroll->ask("_rpc_request_row_scroll");
    });
}

void HomeModuleRow::clear_favorites() {
    static const QString FAVORITE = QStringLiteral("favorite");
    _modules->set_field(FAVORITE, false);
    for (HomeModuleThumbnail* card : cards()) {
        QVariantMap record = card->module_record();
        if (record.contains(FAVORITE)) {
            record.insert(FAVORITE, false);
            card->set_module_data(record);
        }
        card->_apply_favorite_state();
    }
}

QMap<QString, QVariantMap> HomeModuleRow::filter_modules(const QMap<QString, QVariantMap>& modules) const {
    if (filter_type == QLatin1String("none")) return modules;
    if (filter_type == QLatin1String("favorite")) return filter_favorites(modules);
    static const QStringList types{QStringLiteral("photo"), QStringLiteral("video"), QStringLiteral("game"), QStringLiteral("collection")};
    QMap<QString, QVariantMap> out;
    if (!types.contains(filter_type)) return out;
    for (auto it = modules.cbegin(); it != modules.cend(); ++it)
        if (it->value(QStringLiteral("type")).toString() == filter_type) out.insert(it.key(), *it);
    return out;
}

QMap<QString, QVariantMap> HomeModuleRow::filter_favorites(const QMap<QString, QVariantMap>& modules) const {
    QMap<QString, QVariantMap> out;
    for (auto it = modules.cbegin(); it != modules.cend(); ++it)
        if (it->value(QStringLiteral("favorite")).toBool()) out.insert(it.key(), *it);
    return out;
}

QMap<QString, QVariantMap> HomeModuleRow::_choose_modules() const {
    Main* m = main_of(this);
    if (!m || !m->Modules) return {};
    return filter_modules(m->Modules->modules());
}

QStringList HomeModuleRow::sorted_keys(const QMap<QString, QVariantMap>& modules) {
    QStringList keys = modules.keys();
    std::stable_sort(keys.begin(), keys.end(), [&modules](const QString& a, const QString& b) {
        return modules[a].value(QStringLiteral("name")).toString().toLower() < modules[b].value(QStringLiteral("name")).toString().toLower();
    });
    return keys;
}

bool HomeModuleRow::_inside_modules_page() const {
    for (Node* p : tree()->get_nodes_in_group(QStringLiteral("ModulesPage")))
        if (p->is_ancestor_of(this)) return true;
    return false;
}

static bool any_card_selected(SceneTree* tree) {
    for (Node* n : tree->get_nodes_in_group(QLatin1String(HomeModuleThumbnail::GROUP)))
        if (auto* card = qobject_cast<HomeModuleThumbnail*>(n); card && card->selected()) return true;
    return false;
}

void HomeModuleRow::_add_cards(const QMap<QString, QVariantMap>& modules) {
    _global_selection = !_inside_modules_page();
    QList<HomeModuleRowModel::Entry> entries;
    for (const QString& key : sorted_keys(modules)) entries.append({key, modules[key]});
    _modules->set_entries(entries);
    // The row scrolls to the selected module once filled: its cards are made
    // where that leaves the view, not at the start.
    Main* m = main_of(this);
    const int selected = m && m->Modules ? _modules->slot_of(m->Modules->selected_module_key()) : -1;
    if (selected >= 0) _show_view_at(_offset_showing(selected));
    else if (HorizontalScrollContainer* sc = scroller()) _show_view_at(sc->scroll_horizontal());
}

double HomeModuleRow::_view_width() const {
    HorizontalScrollContainer* sc = scroller();
    return sc && sc->width() > 0 ? sc->width() : width();
}

double HomeModuleRow::_offset_showing(int slot) const {
    HorizontalScrollContainer* sc = scroller();
    const double pos = sc ? sc->scroll_horizontal() : 0.0;
    const double left = slot * (CARD_WIDTH + CARD_SPACING);
    if (left < pos) return left;
    if (left + CARD_WIDTH > pos + _view_width()) return left + CARD_WIDTH - _view_width();
    return pos;
}

void HomeModuleRow::_show_view_at(double x) {
    if (_modules->count() == 0) return;
    const double pitch = CARD_WIDTH + CARD_SPACING;
    _show(int(std::floor(x / pitch)) - SPARE_CARDS, int(std::floor((x + _view_width()) / pitch)) + SPARE_CARDS);
}

void HomeModuleRow::_show(int first, int last) {
    if (!_modules->show(first, last) || _applying_peer_cards) return;
    _tell_peers_shown(0);
}

void HomeModuleRow::_tell_peers_shown(int peer) {
    MultiplayerAPI* mp = multiplayer();
    const HomeModuleRowModel::Entry* first = _modules->entry_at(_modules->first_shown());
    const HomeModuleRowModel::Entry* last = _modules->entry_at(_modules->last_shown());
    if (!mp || !mp->has_multiplayer_peer() || !first || !last) return;
    if (peer > 0) rpc_id(peer, QStringLiteral("_rpc_cards_shown"), {first->key, last->key});
    else rpc(QStringLiteral("_rpc_cards_shown"), {first->key, last->key});
}

void HomeModuleRow::_rpc_cards_shown(const QString& first_key, const QString& last_key) {
    int a = _modules->slot_of(first_key), b = _modules->slot_of(last_key);
    if (a < 0 && b < 0) return;   // keys of another fill, or of modules this peer lacks
    if (a < 0) a = b;
    if (b < 0) b = a;
    if (a > b) std::swap(a, b);
    _applying_peer_cards = true;
    _modules->show(a, b);
    _applying_peer_cards = false;
    // Cards this row has and the sender lacks: the sender makes them too.
    if (_modules->first_shown() < a || _modules->last_shown() > b) _tell_peers_shown(multiplayer()->get_remote_sender_id());
}

HomeModuleThumbnail* HomeModuleRow::card_for_key(const QString& key) {
    const int slot = _modules->slot_of(key);
    if (slot < 0) return nullptr;
    _show(slot, slot);
    for (HomeModuleThumbnail* card : cards())
        if (card->name() == key) return card;
    return nullptr;
}

HomeModuleThumbnail* HomeModuleRow::card_at(const Node* from, const QString& path) {
    if (!from) return nullptr;
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    QQuickItem* strip = cut > 0 ? from->get_node_or_null(path.left(cut)) : nullptr;
    for (QQuickItem* p = strip; p; p = p->parentItem())
        if (auto* row = qobject_cast<HomeModuleRow*>(p)) return row->card_strip() == strip ? row->card_for_key(path.mid(cut + 1)) : nullptr;
    return nullptr;
}

void HomeModuleRow::_on_card_added(QQuickItem* item) {
    auto* card = qobject_cast<HomeModuleThumbnail*>(item);
    const HomeModuleRowModel::Entry* entry = card ? _modules->entry(card->name()) : nullptr;
    QQuickItem* strip = card_strip();
    Main* m = main_of(this);
    if (!entry || !strip || !m) return;
    const QString key = entry->key;
    const QVariantMap record = entry->record;
    // Named by the strip before it enters, so its path is the same on every peer from the start.
    tree_add_child(strip, card);
    card->sync_global_selection = _global_selection;
    card->set_module_data(record);
    card->module_key = key;
    card->set_title(record.value(QStringLiteral("name")).toString());
    if (_global_selection && m->Modules && key == m->Modules->selected_module_key()) {
        if (m->Flags && m->Flags->last_selected_module_path == card->get_path()) {
            card->set_selected(true);
        } else {
            // The selection follows the key: with no card at the stored path
            // the first card made for the module takes it. Looked at once
            // every row of the page has made its cards, so the card at the
            // stored path wins over a twin made earlier.
            QPointer<HomeModuleThumbnail> twin(card);
            tree()->call_deferred(card, [twin, this] {
                if (twin && !any_card_selected(tree())) twin->set_selected(true);
            });
        }
    }
    card->set_module_type(record.value(QStringLiteral("type")).toString());
    card->description = record.value(QStringLiteral("description")).toString();
    const QString thumb = record.value(QStringLiteral("thumbnail")).toString();
    if (CardPictures* pictures = thumb.isEmpty() ? nullptr : CardPictures::of(tree()))
        if (const QImage art = pictures->picture(thumb, m->Files); !art.isNull()) card->set_art_tex(art);
    card->set_show_favorite(show_favorite_toggle);
    card->set_show_edit(show_edit_icons);
    card->set_show_remove(show_remove_icons);
    connect(card, &HomeModuleThumbnail::remove_pressed, this, &HomeModuleRow::remove_requested);
    connect(card, &HomeModuleThumbnail::edit_pressed, this, &HomeModuleRow::edit_requested);
}

void HomeModuleRow::_on_picture_decoded(const QString& path, const QImage& image) {
    if (image.isNull()) return;
    for (HomeModuleThumbnail* card : cards())
        if (card->_module_data_get(QStringLiteral("thumbnail")).toString() == path) card->set_art_tex(image);
}

void HomeModuleRow::_on_card_removed(QQuickItem* item) {
    if (auto* card = qobject_cast<Node*>(item); card && card->is_inside_tree()) card->_propagate_exit();
}

void HomeModuleRow::_on_strip_changed() {
    _set_next_visibility();
    const int n = strip_card_count();
    if (_card_count == n) return;
    _card_count = n;
    emit card_count_changed();
}

void HomeModuleRow::_set_next_visibility() {
    const bool on = strip_card_count() > NEXT_THRESHOLD;
    if (_next_visible == on) return;
    _next_visible = on;
    emit next_visible_changed();
}

void HomeModuleRow::_set_row_visibility() {
    const int n = strip_card_count();
    setVisible(!(filter_type == QLatin1String("favorite") && n == 0));
    if (filter_type != QLatin1String("collection") || !parentItem()) return;
    QQuickItem* parent = parentItem();
    if (n == 0) {
        move_item_child(parent, this, -1);
        return;
    }
    const QList<QQuickItem*> siblings = parent->childItems();
    for (int i = 0; i < siblings.size(); ++i) {
        auto* row = qobject_cast<HomeModuleRow*>(siblings[i]);
        if (row && row != this && row->filter_type == QLatin1String("favorite")) {
            const int mine = int(siblings.indexOf(this));
            move_item_child(parent, this, mine < i ? i : i + 1);
            return;
        }
    }
    move_item_child(parent, this, 0);
}

void HomeModuleRow::_on_next_pressed() {
    HorizontalScrollContainer* sc = scroller();
    if (!sc) return;
    const double end = sc->max_horizontal();
    const double pos = sc->scroll_horizontal();
    const double target = pos < end - NEXT_END_MARGIN ? pos + sc->width() : 0.0;
    tree()->create_tween(sc)->tween_property(sc, "scroll_horizontal", target, NEXT_ANIMATION);
}

void HomeModuleRow::scroll_card_into_view(QQuickItem* card) {
    HorizontalScrollContainer* sc = scroller();
    QQuickItem* strip = card_strip();
    if (!sc || !strip || !card) return;
    // Laid out now, so the strip's width allows the offset.
    strip->ensurePolished();
    const int slot = _modules->slot_of(card->objectName());
    if (slot >= 0) {
        sc->set_scroll_horizontal(_offset_showing(slot));
        return;
    }
    const double left = card->mapToItem(strip, QPointF(0, 0)).x();
    const double pos = sc->scroll_horizontal();
    if (left < pos) sc->set_scroll_horizontal(left);
    else if (left + card->width() > pos + sc->width()) sc->set_scroll_horizontal(left + card->width() - sc->width());
}

void HomeModuleRow::scroll_item_into_view(Scroll_Container* list, QQuickItem* item) {
    QQuickItem* content = list ? list->content() : nullptr;
    if (!content || !item) return;
    const double top = item->mapToItem(content, QPointF(0, 0)).y();
    const double pos = list->scroll_vertical();
    if (top < pos) list->set_scroll_vertical(top);
    else if (top + item->height() > pos + list->height()) list->set_scroll_vertical(top + item->height() - list->height());
}

void HomeModuleRow::_scroll_to_selected_module() {
    Main* m = main_of(this);
    if (!m || !m->Modules) return;
    const QString key = m->Modules->selected_module_key();
    if (key.isEmpty()) return;
    if (HomeModuleThumbnail* card = card_for_key(key)) {
        scroll_card_into_view(card);
        if (filter_type == QLatin1String("favorite") || !m->Modules->is_favorite(key)) scroll_item_into_view(_outer, this);
    }
}

// A drag or coast has ended: taps stay blocked a moment longer, so the
// release that ended it never selects a card. A strip that stops because it
// leaves the tree (its page is replaced) blocks nothing: the next page's
// taps count at once.
void HomeModuleRow::_on_scroll_ended() {
    Main* m = main_of(this);
    if (!m || !m->Flags) return;
    if (_strip_leaving) {
        m->Flags->scrolling = false;
        return;
    }
    m->Flags->scrolling = true;
    QPointer<HorizontalScrollContainer> sc = scroller();
    QPointer<::Flags> flags = m->Flags;
    // Tied to the flags, not the row: a row freed meanwhile must not leave the flag set.
    connect(tree()->create_timer(SCROLL_END_DELAY), &SceneTreeTimer::timeout, flags, [sc, flags] {
        if (flags && (!sc || !sc->is_inside_tree() || (!sc->is_dragging() && !sc->is_scrolling()))) flags->scrolling = false;
    });
}
