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
// The layout binds the tab buttons, the previews and "Download All" to the
// page's properties. The page reaches the tabs "Favorite", "Collections" and
// "Download", each tab's "Image" and row list "Modules/Scroll", the rows of
// the Download tab, the collections row and "ConfirmSpawner".
#include "engine/Node.h"
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <array>

class HomeModuleRow;
class HomeModuleThumbnail;
class ModuleDownloadFlow;
class Scroll_Container;
class TabPreview;

class ModulesPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    // The tab whose button is disabled: the one shown or being brought in.
    Q_PROPERTY(QString shown_tab READ shown_tab NOTIFY shown_tab_changed)
    // "Download All", or "Stop All" while some card of the Download tab downloads.
    Q_PROPERTY(QString download_all_text READ download_all_text NOTIFY download_running_changed)
    // Whether this build has the collections editor that New Collection and Edit open.
    Q_PROPERTY(bool has_collections_editor READ has_collections_editor CONSTANT)
    Q_PROPERTY(TabPreview* favorite_preview READ favorite_preview CONSTANT)
    Q_PROPERTY(TabPreview* collections_preview READ collections_preview CONSTANT)
    Q_PROPERTY(TabPreview* download_preview READ download_preview CONSTANT)
public:
    explicit ModulesPage(QQuickItem* parent = nullptr);
    static constexpr const char* GROUP = "ModulesPage";
    static constexpr const char* FAVORITE = "Favorite";
    static constexpr const char* COLLECTIONS = "Collections";
    static constexpr const char* DOWNLOAD = "Download";
    // The three tab lists, by the index that names them between peers.
    static constexpr std::array<const char*, 3> TABS{FAVORITE, COLLECTIONS, DOWNLOAD};

    static constexpr const char* CLEAR_FAVORITES_TEXT = "Are you sure you want to clear all favorites?";
    static constexpr const char* DELETE_COLLECTION_TEXT = "Are you sure you want to delete this collection?";
    static constexpr const char* RESTART_TEXT = "A restart is required to complete these changes.";
    static constexpr const char* DOWNLOAD_ALL_TEXT = "Download All";
    static constexpr const char* STOP_ALL_TEXT = "Stop All";
    static constexpr const char* ACTION_CLEAR_FAVORITES = "clear_favorites";
    static constexpr const char* ACTION_DELETE_COLLECTION = "delete_collection";
    static constexpr const char* ACTION_RESTART = "restart";
    // The setting naming the maker's web shop, and the address without it.
    static constexpr const char* SHOP_URL_KEY = "shopUrl";
    static constexpr const char* DEFAULT_SHOP_URL = "https://www.velmoarchery.com/shop";
    static constexpr int MIRROR_QUIET_MSEC = 120;
    // Seconds the simulator waits before its own restart once it has told the remotes.
    static constexpr double RESTART_SEND_DELAY = 0.5;
    // Longest file key or action taken from a peer.
    static constexpr int MAX_KEY_LENGTH = 512;

    QString shown_tab() const { return _shown_tab; }
    QString download_all_text() const { return QLatin1String(_download_running ? STOP_ALL_TEXT : DOWNLOAD_ALL_TEXT); }
    bool download_running() const { return _download_running; }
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
    QVariantMap pending_arguments() const { return _pending; }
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

    // RPCs: any peer, also run on the caller, reliable, unless said otherwise.
    Q_INVOKABLE void _go_to_home();
    Q_INVOKABLE void _go_to_favorite();
    Q_INVOKABLE void _go_to_collections();
    Q_INVOKABLE void _go_to_download();
    Q_INVOKABLE void _go_to_new_collection();
    Q_INVOKABLE void _confirm_clear_all_favorites();
    Q_INVOKABLE void _rpc_download_all();
    Q_INVOKABLE void _rpc_download_action_for_module(const QString& action, const QString& file_key);
    // From the simulator only, to the others; unreliable.
    Q_INVOKABLE void _rpc_sync_download_state(const QString& file_key, const QString& state, double progress, double maximum);
    // A remote asks the simulator for a card's whole state when the card is
    // made (also on the page a reconnected remote receives) or shown again;
    // the simulator answers, and tells the remotes of its own cards once it
    // has made them.
    Q_INVOKABLE void _rpc_request_download_state(const QString& file_key);
    Q_INVOKABLE void _rpc_apply_download_state(const QString& file_key, bool download, bool stop, bool progress_bar, bool remove, bool update,
                                               double progress, double maximum);
    // Only from the simulator's own confirmed restart.
    Q_INVOKABLE void _rpc_restart_all();
    // Runs only on the others; unreliable. `list` indexes TABS.
    Q_INVOKABLE void _rpc_set_modules_scroll(int list, double value);

    Q_INVOKABLE void _on_got_modules();
    // A confirmation's OK, on every peer.
    Q_INVOKABLE void _on_confirm_action(const QString& action);
    Q_INVOKABLE void _on_collection_remove_requested(const QString& module_key, const QVariantMap& module_data);
    Q_INVOKABLE void _on_collection_edit_requested(const QString& module_key, const QVariantMap& module_data);

    void _ready() override;
    void _process(double delta) override;

signals:
    void shown_tab_changed();
    void download_running_changed();

private:
    bool on_simulator() const;
    double fade_time() const;
    TabPreview* shown_preview() const;
    void _ask(const QString& text, const QString& action);
    void _show_tab(const QString& name);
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
    void _on_list_scrolled(int index);
    void _set_scrolling(bool on);
    static void _stop_card(ModuleDownloadFlow* flow);
    // After the Download tab's cards were made: a remote asks for each
    // card's state, the simulator sends them.
    void _share_download_states();
    void _request_download_states();

    QString _shown_tab = QLatin1String(FAVORITE);
    QString _queued_tab;
    bool _swapping = false;
    bool _download_running = false;
    QVariantMap _pending;
    std::array<TabPreview*, 3> _previews{};
    bool _applying_scroll = false;
    qint64 _scroll_quiet_until = 0;
    std::array<double, 3> _last_scroll{};
    bool _restarting = false;
};
