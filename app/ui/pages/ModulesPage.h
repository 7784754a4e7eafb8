#pragma once
// The module library: three tabs, Favorite (favourite toggles, Clear All),
// Collections (new, edit, delete) and Download (every catalogue module, or
// the installed ones without a catalogue, each card with its own download,
// stop and remove, and "Download All" / "Stop All"). Each tab previews the
// module tapped in it. Shop opens the maker's web shop.
//
// Packs are downloaded and removed on the simulator only: a remote's card
// actions reach the simulator's card with the same file key, and every
// change of that card's state comes back to the remote's card. After a
// download or removal, Done asks for a restart of every peer.
//
// The page's state and rules are its model (ModulesModel); the layout binds
// the tab buttons and "Download All" to it and the previews to the page.
// The page reaches the tabs "Favorite", "Collections" and
// "Download", each tab's "Image" and row list "Modules/Scroll", the rows of
// the Download tab, the collections row and "ConfirmSpawner".
#include "app/ui/pages/ModulesModel.h"
#include "engine/Node.h"
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <array>

class HomeModuleRow;
class HomeModuleThumbnail;
class ModuleDownloadFlow;
class PageSnapshot;
class Scroll_Container;
class ScrollMirror;
class TabPreview;

class ModulesPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ModulesModel* model READ model CONSTANT)
    // Whether this build has the collections editor that New Collection and Edit open.
    Q_PROPERTY(bool has_collections_editor READ has_collections_editor CONSTANT)
    Q_PROPERTY(TabPreview* favorite_preview READ favorite_preview CONSTANT)
    Q_PROPERTY(TabPreview* collections_preview READ collections_preview CONSTANT)
    Q_PROPERTY(TabPreview* download_preview READ download_preview CONSTANT)
public:
    explicit ModulesPage(QQuickItem* parent = nullptr);
    static constexpr const char* GROUP = "ModulesPage";
    // The setting naming the maker's web shop, and the address without it.
    static constexpr const char* SHOP_URL_KEY = "shopUrl";
    static constexpr const char* DEFAULT_SHOP_URL = "https://www.velmoarchery.com/shop";
    // Seconds the simulator waits before its own restart once it has told the remotes.
    static constexpr double RESTART_SEND_DELAY = 0.5;

    ModulesModel* model() { return &_model; }
    static bool has_collections_editor();
    TabPreview* favorite_preview() const { return _previews[0]; }
    TabPreview* collections_preview() const { return _previews[1]; }
    TabPreview* download_preview() const { return _previews[2]; }

    QQuickItem* tab(const QString& name) const;
    Scroll_Container* tab_list(int index) const;
    HomeModuleRow* download_row(const QString& name) const;
    HomeModuleRow* collections_row() const;
    // The cards of the rows Video, Photo and Games, in that order, each in row order.
    QList<HomeModuleThumbnail*> download_cards() const;
    HomeModuleThumbnail* find_card_by_file_key(const QString& file_key) const;
    QString shop_url() const;

    // A card of this page was tapped: its preview goes to the tab shown.
    Q_INVOKABLE void apply_texture(const QString& image_path = {});
    Q_INVOKABLE void apply_description(const QString& text);
    // A remote's card: its Download, Stop or Remove goes to the simulator.
    Q_INVOKABLE void rpc_download_action_for_module(const QString& action, const QString& file_key);
    // The simulator's card: its new download state goes to the remotes.
    Q_INVOKABLE void sync_download_state_to_remote(const QString& file_key, const QString& state, double progress = 0.0,
                                                   double maximum = 1.0);

    // Button handlers (on release).
    Q_INVOKABLE void _on_done_button_up();
    Q_INVOKABLE void _on_favorite_button_up();
    Q_INVOKABLE void _on_collections_button_up();
    Q_INVOKABLE void _on_download_button_up();
    Q_INVOKABLE void _on_download_all_button_up();
    Q_INVOKABLE void _on_clear_all_button_up();
    Q_INVOKABLE void _on_new_collection_button_up();
    Q_INVOKABLE void _on_shop_button_up();

    // RPCs without a model command (see the peer table).
    Q_INVOKABLE void _go_to_home();
    Q_INVOKABLE void _go_to_new_collection();
    Q_INVOKABLE void _confirm_clear_all_favorites();
    Q_INVOKABLE void _rpc_download_all();
    Q_INVOKABLE void _rpc_download_action_for_module(const QString& action, const QString& file_key);
    Q_INVOKABLE void _rpc_sync_download_state(const QString& file_key, const QString& state, double progress, double maximum);
    Q_INVOKABLE void _rpc_restart_all();

    Q_INVOKABLE void _on_got_modules();
    // A confirmation's OK, on every peer.
    Q_INVOKABLE void _on_confirm_action(const QString& action);
    Q_INVOKABLE void _on_collection_remove_requested(const QString& module_key, const QVariantMap& module_data);
    Q_INVOKABLE void _on_collection_edit_requested(const QString& module_key, const QVariantMap& module_data);

    void _ready() override;
    void _process(double delta) override;

private:
    bool on_simulator() const;
    double fade_time() const;
    TabPreview* shown_preview() const;
    void _ask(const QString& text, const QString& action);
    void _swap_to_tab(const QString& name);
    void _take_tab(const QString& name);
    engine::Task<> _run_tab_swaps();
    QQuickItem* _visible_tab() const;
    void _change_scene(const QString& path);
    void _open_collections_editor(const QString& key);
    void _clear_download_rows();
    void _fill_from_local_records();
    void _fill_from_catalogue(const QVariantList& catalogue);
    HomeModuleThumbnail* _make_download_card(QQuickItem* strip, const QString& name) const;
    void _connect_download_card(HomeModuleThumbnail* card);
    void _update_download_running();
    void _set_scrolling(bool on);
    static void _stop_card(ModuleDownloadFlow* flow);
    // The whole page for a late peer: the model's part and every card's
    // shown controls by file key; taking one replaces this peer's.
    QVariantMap _whole_state() const;
    void _take_whole(const QVariantMap& state);
    // After the Download tab's cards were made: a remote asks for the whole
    // state, the simulator sends it to every remote.
    void _share_download_states();

    ModulesModel _model;
    PageSnapshot* _snapshot;
    ScrollMirror* _scroll;
    QString _queued_tab;
    bool _swapping = false;
    std::array<TabPreview*, 3> _previews{};
    bool _restarting = false;
};
