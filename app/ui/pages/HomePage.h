#pragma once
// The home page: rows of module cards, the preview of the selected module
// (cover and description, cross-faded), Start and Quick Shoot, and the way
// to every other page. It exists on every peer at once; every button runs
// on every peer through the page's RPCs, and the offset of the row list is
// mirrored (ScrollMirror: a late remote takes the simulator's). On the simulator its first opening in a run compares the cloud
// catalogue with the installed packs and offers the Download tab.
//
// The page's state and rules are its model (HomeModel), which the layout
// binds to; the page runs the fades, the pages and the peer table, and reaches the nodes it declares
// beside its code: the preview picture "Panel/Image", "Panel/QuickShoot",
// the row list "Panel/Modules/Scroll" (content "Rows", holding the row
// "Collections"), "QuickShootSelect" and "ConfirmSpawner".
#include "app/ui/pages/HomeModel.h"
#include "engine/Node.h"
#include <QImage>
#include <QtQml/qqmlregistration.h>

class BaseButton;
class ScrollMirror;
class TabPreview;
class Scroll_Container;

class HomePage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeModel* model READ model CONSTANT)
    // The preview's text and its cross-fades, as each tab of the Modules page has one.
    Q_PROPERTY(TabPreview* preview READ preview CONSTANT)
public:
    explicit HomePage(QQuickItem* parent = nullptr);
    static constexpr const char* GROUP = "Home";

    HomeModel* model() { return &_model; }
    TabPreview* preview() const { return _preview; }

    Scroll_Container* row_list() const;
    BaseButton* quick_shoot_button() const;
    double fade_time() const;
    QImage default_picture() const;
    // Whether a page of this build exists, so its button is shown.
    Q_INVOKABLE static bool has_page(const QString& path);

    Q_INVOKABLE void apply_texture(const QString& image_path = {});
    Q_INVOKABLE void apply_description(const QString& text);
    engine::Task<> refresh_module_rows();
    void _update_quick_shoot_button();

    // Button handlers (on release).
    Q_INVOKABLE void _on_start_button_up();
    Q_INVOKABLE void _on_quick_shoot_button_up();
    Q_INVOKABLE void _on_modules_button_up();
    Q_INVOKABLE void _on_shooters_button_up();
    Q_INVOKABLE void _on_stats_button_up();
    Q_INVOKABLE void _on_settings_button_up();
    Q_INVOKABLE void _on_account_button_up();
    Q_INVOKABLE void _on_scroll_container_scroll_started();
    Q_INVOKABLE void _on_scroll_container_scroll_ended();

    // RPCs (see the peer table).
    Q_INVOKABLE void _go_to_modules();
    Q_INVOKABLE void _go_to_shooters();
    Q_INVOKABLE void _go_to_stats();
    Q_INVOKABLE void _go_to_settings();
    Q_INVOKABLE void _go_to_account();
    Q_INVOKABLE void _rpc_show_alert(const QString& message);
    Q_INVOKABLE void _rpc_start_button_up();
    Q_INVOKABLE void _rpc_quick_shoot_button_up();

    Q_INVOKABLE void _on_quick_shoot_start_requested(const QVariantList& shooters);
    // The confirmation's OK, on every peer.
    Q_INVOKABLE void _on_confirm_action(const QString& action);

    void _ready() override;

private:
    void _start_downloads_check();
    void _on_got_modules_for_download_check();
    void _show_downloads_prompt();
    engine::Task<> _restore_saved_collection();
    void _change_scene(const QString& path);
    void _take_step(const HomeModel::Step& step);
    void _take_preview_image();
    bool has_selection() const;
    QVariantMap selected_record() const;

    HomeModel _model;
    TabPreview* _preview;
    ScrollMirror* _scroll;
    QMetaObject::Connection _got_modules;
};
