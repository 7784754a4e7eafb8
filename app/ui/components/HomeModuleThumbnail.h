#pragma once
// A module card: the module's picture (initials when it has none), a type
// badge, the number of shooters it takes, and as the placing row asks, a
// favourite toggle and Edit and Remove. A tap selects the module: on the
// Home page for the whole system and every peer (Modules service), inside
// the Modules page only within the tab that holds the card.
//
// The layout binds the card's look to its properties (type badges
// "Thumbnail/PhotoIcon", "VideoIcon", "SkillIcon", "CollectionIcon", the
// shooters "Thumbnail/Players/Label", the selection mark "Thumbnail/Selected"
// with its label, "Checked", "Edit" and "Remove") and wires the releases of
// "Button" (the tap), "Edit" and "Remove" to the handlers. The card reaches
// its picture "Thumbnail/Art" and the favourite toggle "Checked".
#include "engine/Node.h"
#include <QImage>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ModuleDownloadFlow;
class ToggleButton;
Q_MOC_INCLUDE("app/ui/components/ModuleDownloadFlow.h")

class HomeModuleThumbnail : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE set_title NOTIFY look_changed)
    Q_PROPERTY(QString description MEMBER description NOTIFY look_changed)
    Q_PROPERTY(QString module_type READ module_type WRITE set_module_type NOTIFY look_changed)
    Q_PROPERTY(bool show_favorite READ show_favorite WRITE set_show_favorite NOTIFY look_changed)
    Q_PROPERTY(bool show_edit READ show_edit WRITE set_show_edit NOTIFY look_changed)
    Q_PROPERTY(bool show_remove READ show_remove WRITE set_show_remove NOTIFY look_changed)
    Q_PROPERTY(bool sync_global_selection MEMBER sync_global_selection)
    Q_PROPERTY(bool selected READ selected WRITE set_selected NOTIFY selected_changed)
    Q_PROPERTY(QString module_key MEMBER module_key)
    Q_PROPERTY(QVariant module_data READ module_data WRITE set_module_data NOTIFY look_changed)
    Q_PROPERTY(bool show_download_flow READ show_download_flow WRITE set_show_download_flow NOTIFY look_changed)
    // The download, update and removal of the module's packs (ModuleDownloadFlow.h).
    Q_PROPERTY(ModuleDownloadFlow* download READ download CONSTANT)
    Q_PROPERTY(QString initials READ initials NOTIFY look_changed)
    Q_PROPERTY(QString shooters_text READ shooters_text NOTIFY look_changed)
    Q_PROPERTY(bool has_art READ has_art NOTIFY look_changed)
    // Whether the selection mark shows: it follows the last selection pass.
    Q_PROPERTY(bool mark_visible READ mark_visible NOTIFY look_changed)
public:
    explicit HomeModuleThumbnail(QQuickItem* parent = nullptr);
    static constexpr const char* GROUP = "ModuleThumbnails";

    QString description;
    bool sync_global_selection = true;
    QString module_key;

    QString title() const { return _title; }
    void set_title(const QString& t);
    QString module_type() const { return _module_type; }
    void set_module_type(const QString& t);
    QImage art_tex() const { return _art; }
    void set_art_tex(const QImage& image);
    bool has_art() const { return !_art.isNull(); }
    bool show_favorite() const { return _show_favorite; }
    void set_show_favorite(bool on);
    bool show_edit() const { return _show_edit; }
    void set_show_edit(bool on);
    bool show_remove() const { return _show_remove; }
    void set_show_remove(bool on);
    bool selected() const { return _selected; }
    void set_selected(bool on);
    QVariant module_data() const { return _module_data; }
    void set_module_data(const QVariant& data);
    QString initials() const;
    bool show_download_flow() const { return _show_download_flow; }
    void set_show_download_flow(bool on);
    ModuleDownloadFlow* download() const { return _download; }
    QString shooters_text() const { return _shooters_text; }
    bool mark_visible() const { return _mark_visible; }

    // One field of the record, or `fallback`.
    Q_INVOKABLE QVariant _module_data_get(const QString& key, const QVariant& fallback = {}) const;
    QVariantMap module_record() const;
    // "2-4", "3" or "1": the shooters a record takes.
    static QString shooters_label(const QVariantMap& record);
    // The picture the preview shows for a record: the cached cover, else its "cover".
    static QString preview_picture(const QVariantMap& record, const QString& user_dir);

    Q_INVOKABLE void _apply_module_selection(const QString& path);
    Q_INVOKABLE void _apply_favorite_state();
    Q_INVOKABLE void _sync_selected_visual();

    // RPCs (see the peer table).
    Q_INVOKABLE void _rpc_select_button();
    Q_INVOKABLE void _rpc_select_module(const QString& path);
    Q_INVOKABLE void _rpc_favorite_toggled(bool pressed);
    Q_INVOKABLE void _rpc_remove_button_up();
    Q_INVOKABLE void _rpc_edit_button_up();
    Q_INVOKABLE void _rpc_execute_remove_module_pcks();

    // The layout's handlers.
    Q_INVOKABLE void _on_button_up();
    Q_INVOKABLE void _on_remove_button_up();
    Q_INVOKABLE void _on_edit_button_up();

    void _ready() override;

signals:
    void selected_changed(bool is_selected);
    void remove_pressed(const QString& module_key, const QVariantMap& module_data);
    void edit_pressed(const QString& module_key, const QVariantMap& module_data);
    void look_changed();

private:
    void _handle_selected_changed(bool is_selected);
    engine::Task<> _on_selected_changed(bool is_selected);
    void _local_selection();
    void _update_preview(const QVariantMap& record);
    void _on_favorite_toggled(bool pressed);
    ToggleButton* favorite_toggle() const;
    void _connect_favorite();
    void _show_favorite_state(bool on);
    bool scrolling() const;

    QString _title;
    QString _module_type = QStringLiteral("photo");
    QImage _art;
    QVariant _module_data;
    QString _shooters_text = QStringLiteral("1");
    bool _show_favorite = false, _show_edit = false, _show_remove = false;
    bool _selected = false;
    bool _mark_visible = false;
    bool _selecting = false;
    bool _favorite_syncing = false;
    bool _favorite_connected = false;
    bool _show_download_flow = false;
    ModuleDownloadFlow* _download;
};
