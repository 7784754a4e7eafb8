#pragma once
// A titled sideways strip of module cards. A row that fills itself takes
// the registry's modules that pass its filter, sorted by name, one card per
// module named by its key, and brings back the selected card. Drags scroll
// the strip sideways and the page's list up and down with momentum
// (HorizontalScrollContainer); "Next" pages forward; the sideways position
// is mirrored to the other peers (ScrollMirror), and a remote asks the
// simulator's once the row is filled.
//
// The records live in the row's model (`modules`); the strip "Scroll/Cards"
// shows one card per shown record, named by its key, and hands each new
// card to `_on_card_added`, which puts it in the tree and sets it up. Cards
// are made only near the visible part of the strip, as it scrolls, and for
// the selected module; the pictures are decoded off the frame loop and
// filled in as they arrive. Every peer holds the same cards: a row tells
// the other peers which cards it has made, so the cards' mirrored paths
// name a card on each of them. The layout binds "Next" to `next_visible`.
#include "app/ui/components/HomeModuleRowModel.h"
#include "app/ui/components/Scroll_Container.h"
#include "engine/Node.h"
#include <QImage>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class HorizontalScrollContainer;
class ScrollMirror;
class HomeModuleThumbnail;
class SceneTreeTimer;

class HomeModuleRow : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString filter_type MEMBER filter_type)
    Q_PROPERTY(bool show_test_modules MEMBER show_test_modules)
    Q_PROPERTY(bool show_favorite_toggle MEMBER show_favorite_toggle)
    Q_PROPERTY(bool show_edit_icons MEMBER show_edit_icons)
    Q_PROPERTY(bool show_remove_icons MEMBER show_remove_icons)
    // "Next" pages forward; offered only when the strip holds more than NEXT_THRESHOLD cards.
    Q_PROPERTY(bool next_visible READ next_visible NOTIFY next_visible_changed)
    Q_PROPERTY(HomeModuleRowModel* modules READ modules CONSTANT)
    Q_PROPERTY(int card_count READ card_count NOTIFY card_count_changed)
    Q_PROPERTY(double card_width READ card_width CONSTANT)
    Q_PROPERTY(double card_spacing READ card_spacing CONSTANT)
public:
    explicit HomeModuleRow(QQuickItem* parent = nullptr);
    static constexpr const char* GROUP = "HomeModuleRow";
    static constexpr double SCROLL_END_DELAY = 0.15;
    static constexpr double NEXT_END_MARGIN = 25.0;
    static constexpr double NEXT_ANIMATION = 0.25;
    static constexpr int NEXT_THRESHOLD = 5;
    static constexpr double CARD_WIDTH = 340.0;
    static constexpr double CARD_SPACING = 28.0;
    // Cards made beyond each edge of the view, so a drag never shows a gap.
    static constexpr int SPARE_CARDS = 1;

    QString filter_type = QStringLiteral("none");
    bool show_test_modules = false;
    bool show_favorite_toggle = false;
    bool show_edit_icons = false;
    bool show_remove_icons = false;

    HorizontalScrollContainer* scroller() const;
    QQuickItem* card_strip() const;
    QList<HomeModuleThumbnail*> cards() const;
    // Every card in the strip, also those a page puts there itself.
    int strip_card_count() const;
    Scroll_Container* outer_list() const { return _outer; }
    bool next_visible() const { return _next_visible; }
    HomeModuleRowModel* modules() const { return _modules; }
    int card_count() const { return _card_count; }
    static double card_width() { return CARD_WIDTH; }
    static double card_spacing() { return CARD_SPACING; }
    // The card of a key of the row, made when it has none yet; null for a
    // key the row does not show.
    HomeModuleThumbnail* card_for_key(const QString& key);
    // The card at a node path inside some row, made when needed (a card
    // selected on a peer, that this peer has not made yet).
    static HomeModuleThumbnail* card_at(const Node* from, const QString& path);

    // No record of the row is a favourite any longer: those of the cards to
    // come as well as those of the cards made, whose toggles show it.
    void clear_favorites();
    // Refills the row; ends when the new cards are in place.
    engine::Task<> refresh_modules();
    QMap<QString, QVariantMap> filter_modules(const QMap<QString, QVariantMap>& modules) const;
    QMap<QString, QVariantMap> filter_favorites(const QMap<QString, QVariantMap>& modules) const;
    // Keys ordered by lower-cased name.
    static QStringList sorted_keys(const QMap<QString, QVariantMap>& modules);

    Q_INVOKABLE void _set_next_visibility();
    Q_INVOKABLE void _set_row_visibility();
    Q_INVOKABLE void _on_next_pressed();
    // The strip made or dropped the card of a record.
    Q_INVOKABLE void _on_card_added(QQuickItem* item);
    Q_INVOKABLE void _on_card_removed(QQuickItem* item);
    void _scroll_to_selected_module();
    // Scrolls the strip so that `card` is in view.
    void scroll_card_into_view(QQuickItem* card);
    // Scrolls a vertical list so that `item`, inside its content, is in view.
    static void scroll_item_into_view(Scroll_Container* list, QQuickItem* item);

    // RPCs (see the peer table). The sender has made the
    // cards of the keys first … last (and all between); this row makes them
    // too, and answers with its own when it holds more.
    Q_INVOKABLE void _rpc_cards_shown(const QString& first_key, const QString& last_key);

    void _ready() override;

signals:
    void remove_requested(const QString& module_key, const QVariantMap& module_data);
    void edit_requested(const QString& module_key, const QVariantMap& module_data);
    void next_visible_changed();
    void card_count_changed();

private:
    engine::Task<> _fill();
    QMap<QString, QVariantMap> _choose_modules() const;
    void _add_cards(const QMap<QString, QVariantMap>& modules);
    bool _inside_modules_page() const;
    void _on_scroll_ended();
    void _on_strip_changed();
    void _on_picture_decoded(const QString& path, const QImage& image);
    // Makes the cards in view at horizontal offset x.
    void _show_view_at(double x);
    void _show(int first, int last);
    void _tell_peers_shown(int peer);
    double _view_width() const;
    // The offset that brings the card of a slot into view from the present one.
    double _offset_showing(int slot) const;

    QPointer<Scroll_Container> _outer;
    int _generation = 0;
    bool _scroll_connected = false;
    bool _strip_leaving = false;
    bool _applying_peer_cards = false;
    bool _next_visible = false;
    int _card_count = 0;
    bool _global_selection = true;
    HomeModuleRowModel* _modules;
    ScrollMirror* _scroll;
};
