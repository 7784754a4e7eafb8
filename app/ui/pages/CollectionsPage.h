#pragma once
// The collections editor: the node that puts its model (CollectionsModel:
// the panel, the ticked scenes, the texts, the mark and the pictures, and
// their rules) in the tree. It builds the Scenes rows (one per installed
// photo and video module) and the Preview row from the selection, fades the
// panels, asks before leaving, and on the simulator writes the collection.
// Opened with `collection_edit_key` of Flags set, it edits that collection.
//
// Every action runs on every peer; ticks travel by scene key in the
// simulator's order. Only the simulator draws pictures at random and writes
// the collection; the remotes follow its Info state and its outcome of the
// save. A remote that arrives, reconnects or opens the page late takes the
// simulator's whole editor state, and its Scenes scroll.
//
// Layout paths C++ reaches: the panels "Scenes", "Preview" and "Info" (for
// the panel swaps), the Scenes list "Scenes/Scroll" with its rows
// "Scenes/Scroll/Rows", the Preview row "Preview/Row", "Info/CoverPreview",
// the thumbnail card "Info/Card" and "ConfirmSpawner".
#include "app/ui/pages/CollectionsModel.h"
#include "engine/Node.h"
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class HomeModuleRow;
class PageSnapshot;
class SceneThumbnail;
class ScrollMirror;
class Scroll_Container;

class CollectionsPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CollectionsModel* model READ model CONSTANT)
    Q_PROPERTY(bool has_scene_rows READ has_scene_rows NOTIFY scene_rows_changed)
    Q_PROPERTY(bool has_cover READ has_cover NOTIFY cover_changed)
public:
    explicit CollectionsPage(QQuickItem* parent = nullptr);

    static constexpr const char* RETURN_HOME_ACTION = "return_home";
    static constexpr const char* SAVE_FAILED_TEXT = "Could not save the collection";
    static QString return_home_question();

    CollectionsModel* model() { return &_model; }
    const CollectionsModel* model() const { return &_model; }
    ScrollMirror* scenes_scroll() const { return _scroll; }
    bool has_scene_rows() const { return !_scene_rows.isEmpty(); }
    bool has_cover() const { return !_cover_art.isNull(); }

    // The Scenes rows, in display order, and their cards.
    QList<HomeModuleRow*> scene_rows() const;
    QList<SceneThumbnail*> scene_cards(const QString& scene_key) const;
    QList<SceneThumbnail*> preview_cards() const;
    Scroll_Container* scenes_list() const;
    // The photo and video modules in row order: video first, then by name.
    static QStringList row_module_keys(const QMap<QString, QVariantMap>& modules);
    // The name of a card: its scene key made a plain node name, or with the
    // card's place in the row when that name is taken there already.
    static QString card_name(const QString& scene_key, int index, const QStringList& taken);

    // The layout's handlers.
    Q_INVOKABLE void _on_scenes_button_up() { rpc(QStringLiteral("_go_to_scenes")); }
    Q_INVOKABLE void _on_preview_button_up() { rpc(QStringLiteral("_go_to_preview")); }
    Q_INVOKABLE void _on_info_button_up() { rpc(QStringLiteral("_go_to_info")); }
    Q_INVOKABLE void _on_done_button_up() { rpc(QStringLiteral("_save_collection")); }
    Q_INVOKABLE void _on_back_button_up() { rpc(QStringLiteral("_confirm_return_home")); }
    Q_INVOKABLE void _on_name_edited(const QString& text, int caret);
    Q_INVOKABLE void _on_description_edited(const QString& text, int caret);
    Q_INVOKABLE void _on_favorite_toggled(bool on);
    Q_INVOKABLE void _on_shuffle_cover_button_up();
    Q_INVOKABLE void _on_shuffle_thumbnail_button_up();
    // OK on the question runs the named action on every peer.
    Q_INVOKABLE void _on_confirm_action(const QString& action);

    // RPCs without a model command (see the peer table).
    Q_INVOKABLE void _save_collection();
    Q_INVOKABLE void _confirm_return_home();
    Q_INVOKABLE void _rpc_request_scene_checked(const QString& scene_key, bool pressed, bool from_preview);
    Q_INVOKABLE void _rpc_set_scene_checked(const QString& scene_key, bool pressed, bool from_preview);
    Q_INVOKABLE void _rpc_apply_info_state(const QVariantMap& state);
    Q_INVOKABLE void _rpc_collection_saved(const QString& key);
    Q_INVOKABLE void _rpc_save_failed();

    void _ready() override;

signals:
    void scene_rows_changed();
    void cover_changed();

private:
    bool _is_simulator() const;
    void _read_edit_context();
    bool _enter_edit_mode(const QString& key);
    void _take_whole(const QVariantMap& state);
    void _build_scene_rows();
    void _wire_card(SceneThumbnail* card, bool preview);
    void _on_card_toggled(SceneThumbnail* card, bool preview, bool is_selected);
    void _show_selection();
    void _rebuild_preview();
    void _show_pictures();
    void _send_info_state();
    engine::Task<> _swap_panels();
    void _sync_panel_visibility();
    void _change_to_home();
    void _alert(const QString& text) const;
    SceneThumbnail* _make_card(const QString& key, const QVariantMap& scene, const QString& media_type, int index,
                               QStringList& taken, QQuickItem* strip);
    QImage _picture(const QString& path);

    CollectionsModel _model;
    PageSnapshot* _snapshot;
    ScrollMirror* _scroll;
    bool _saving = false;
    QImage _cover_art;
    QList<QPointer<HomeModuleRow>> _scene_rows;
    QMultiHash<QString, QPointer<SceneThumbnail>> _scene_cards;
    QList<QPointer<SceneThumbnail>> _preview_cards;
    QHash<QString, QImage> _pictures;
    // Made visible by a panel fade when the cover is full: the moment to swap.
    QQuickItem* _swap_point;
};
