#pragma once
// The home page: rows of module cards, the preview of the selected module
// (cover and description, cross-faded), Start and Quick Shoot, and the way
// to every other page. It exists on every peer at once; every button runs
// on every peer through the page's RPCs, and the offset of the row list is
// mirrored. On the simulator its first opening in a run compares the cloud
// catalogue with the installed packs and offers the Download tab.
//
// The layout binds the preview text, its fade and the Quick Shoot button's
// state to the page's properties; the page reaches the nodes it declares
// beside its code: the preview picture "Panel/Image", "Panel/QuickShoot",
// the row list "Panel/Modules/Scroll" (content "Rows", holding the row
// "Collections"), "QuickShootSelect" and "ConfirmSpawner".
#include "app/home/PreviewFade.h"
#include "engine/Node.h"
#include <QImage>
#include <QtQml/qqmlregistration.h>

class BaseButton;
class Scroll_Container;

class HomePage : public Node {
    Q_OBJECT
    QML_ELEMENT
    // The preview text "Panel/Description" shows, and its opacity while it cross-fades.
    Q_PROPERTY(QString description READ description NOTIFY description_changed)
    Q_PROPERTY(double description_opacity READ description_opacity WRITE set_description_opacity NOTIFY description_opacity_changed)
    // Quick Shoot is offered only for a module that allows it.
    Q_PROPERTY(bool quick_shoot_enabled READ quick_shoot_enabled NOTIFY quick_shoot_enabled_changed)
public:
    explicit HomePage(QQuickItem* parent = nullptr);
    static constexpr const char* GROUP = "Home";
    static constexpr const char* SELECT_MODULE_TEXT = "Select a module to continue";
    static constexpr const char* GAME_MISSING_SCENES_TEXT = "Game module missing setup or start scene";
    static constexpr const char* GAME_MISSING_START_TEXT = "Game module missing start scene";
    static constexpr const char* DOWNLOADS_TEXT = "Modules or updates are available for download. Do you want to do this now?";
    static constexpr const char* DOWNLOADS_ACTION = "go_to_downloads";
    static constexpr int MIRROR_QUIET_MSEC = 120;

    QString description() const { return _description; }
    double description_opacity() const { return _description_opacity; }
    void set_description_opacity(double value);
    bool quick_shoot_enabled() const { return _quick_shoot_enabled; }

    Scroll_Container* row_list() const;
    BaseButton* quick_shoot_button() const;
    double fade_time() const;
    QImage default_picture() const { return _default_picture; }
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

    // RPCs: any peer, also run on the caller, reliable; the scroll offset
    // runs only on the others, unreliable.
    Q_INVOKABLE void _go_to_modules();
    Q_INVOKABLE void _go_to_shooters();
    Q_INVOKABLE void _go_to_stats();
    Q_INVOKABLE void _go_to_settings();
    Q_INVOKABLE void _go_to_account();
    Q_INVOKABLE void _rpc_show_alert(const QString& message);
    Q_INVOKABLE void _rpc_start_button_up();
    Q_INVOKABLE void _rpc_quick_shoot_button_up();
    Q_INVOKABLE void _rpc_set_modules_scroll(double value);

    Q_INVOKABLE void _on_quick_shoot_start_requested(const QVariantList& shooters);
    // The confirmation's OK, on every peer.
    Q_INVOKABLE void _on_confirm_action(const QString& action);

    void _ready() override;

signals:
    void description_changed();
    void description_opacity_changed();
    void quick_shoot_enabled_changed();

private:
    void _start_downloads_check();
    void _on_got_modules_for_download_check();
    void _show_downloads_prompt();
    void _on_row_list_scrolled();
    engine::Task<> _restore_saved_collection();
    void _change_scene(const QString& path);
    bool has_selection() const;
    void set_description(const QString& text);
    QVariantMap selected_record() const;

    QString _description;
    double _description_opacity = 1.0;
    bool _quick_shoot_enabled = false;
    QImage _default_picture;
    PreviewFade _picture_fade;
    PreviewFade _text_fade;
    bool _applying_scroll = false;
    qint64 _scroll_quiet_until = 0;
    double _last_scroll = 0.0;
    QMetaObject::Connection _got_modules;
};
