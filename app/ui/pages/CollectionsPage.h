#pragma once
// The collections editor: scenes ticked from the installed photo and video
// modules ("Scenes", one row per module), their order ("Preview"), and the
// collection's name, description, favourite mark and pictures ("Info").
// Done steps Scenes -> Preview -> Info -> save; Back asks before leaving.
// Opened with `collection_edit_key` of Flags set, it edits that collection.
//
// Every action runs on every peer, so the selection, the panel, the fields
// and the Scenes scroll stay alike everywhere; ticks travel by scene key.
// Only the simulator draws pictures at random and writes the collection;
// the remotes follow its Info state and its outcome of the save. A remote
// that arrives, reconnects or opens the page late asks the simulator and
// takes its editor state whole (selection, fields, panel), then its Info state.
//
// Layout paths C++ reaches: the panels "Scenes", "Preview" and "Info" (for
// the panel swaps), the Scenes list "Scenes/Scroll" with its rows
// "Scenes/Scroll/Rows", the Preview row "Preview/Row", "Info/CoverPreview",
// the thumbnail card "Info/Card" and "ConfirmSpawner".
#include "app/collections/CollectionPictures.h"
#include "app/collections/SceneSelection.h"
#include "engine/Node.h"
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class HomeModuleRow;
class SceneThumbnail;
class Scroll_Container;

class CollectionsPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title_text READ title_text NOTIFY title_text_changed)
    // "Scenes", "Preview" or "Info": the panel shown; its menu button is disabled.
    Q_PROPERTY(QString panel READ panel NOTIFY panel_changed)
    Q_PROPERTY(QString done_text READ done_text NOTIFY panel_changed)
    Q_PROPERTY(QString preview_label READ preview_label NOTIFY selection_changed)
    Q_PROPERTY(bool has_scene_rows READ has_scene_rows NOTIFY scene_rows_changed)
    Q_PROPERTY(QString collection_name READ collection_name NOTIFY collection_name_changed)
    Q_PROPERTY(QString collection_description READ collection_description NOTIFY collection_description_changed)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favorite_changed)
    Q_PROPERTY(bool has_cover READ has_cover NOTIFY pictures_changed)
    Q_PROPERTY(int name_max_length READ name_max_length CONSTANT)
public:
    explicit CollectionsPage(QQuickItem* parent = nullptr);

    static constexpr const char* NEW_TITLE = "New Collection";
    static constexpr const char* EDIT_TITLE = "Edit Collection";
    static constexpr const char* SCENES = "Scenes";
    static constexpr const char* PREVIEW = "Preview";
    static constexpr const char* INFO = "Info";
    static constexpr const char* RETURN_HOME_ACTION = "return_home";
    static constexpr const char* SELECT_SCENE_TEXT = "Select at least one scene to continue";
    static constexpr const char* ENTER_TITLE_TEXT = "Enter a title to continue";
    static constexpr const char* SAVE_FAILED_TEXT = "Could not save the collection";
    static constexpr int SCROLL_QUIET_MSEC = 120;
    // Longest texts a field takes, and a peer may send, for the name and the description.
    static constexpr int NAME_MAX_LENGTH = 64;
    static constexpr int MAX_TEXT_LENGTH = 4096;
    static QString return_home_question();

    int name_max_length() const { return NAME_MAX_LENGTH; }
    QString title_text() const { return _is_edit_mode ? QLatin1String(EDIT_TITLE) : QLatin1String(NEW_TITLE); }
    QString panel() const { return _panel; }
    QString done_text() const;
    QString preview_label() const;
    bool has_scene_rows() const { return !_scene_rows.isEmpty(); }
    QString collection_name() const { return _name; }
    QString collection_description() const { return _description; }
    bool favorite() const { return _favorite; }
    bool has_cover() const { return !_cover_art.isNull(); }

    const SceneSelection& selection() const { return _selection; }
    bool is_edit_mode() const { return _is_edit_mode; }
    QString edit_collection_key() const { return _edit_collection_key; }
    QVariantMap edit_collection_data() const { return _edit_collection_data; }
    CollectionPictures::Choice chosen_pictures() const { return {_preview_thumb1, _preview_thumb2}; }
    QVariantMap info_state() const;
    // What a peer that arrives late takes from the simulator before the Info
    // state: the edited collection's key, the ticked scene keys in order,
    // the name, the description and the panel shown.
    QVariantMap editor_state() const;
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
    Q_INVOKABLE void _on_name_focus_changed(bool focused) { _name_focused = focused; }
    Q_INVOKABLE void _on_description_focus_changed(bool focused) { _description_focused = focused; }
    Q_INVOKABLE void _on_favorite_toggled(bool on);
    Q_INVOKABLE void _on_shuffle_cover_button_up();
    Q_INVOKABLE void _on_shuffle_thumbnail_button_up();
    // ConfirmSpawner: OK on the question runs the named action on every peer.
    Q_INVOKABLE void _on_confirm_action(const QString& action);

    // RPCs: any peer, also run on the caller, reliable.
    Q_INVOKABLE void _go_to_scenes() { _go_to(QLatin1String(SCENES)); }
    Q_INVOKABLE void _go_to_preview() { _go_to(QLatin1String(PREVIEW)); }
    Q_INVOKABLE void _go_to_info() { _go_to(QLatin1String(INFO)); }
    Q_INVOKABLE void _save_collection();
    Q_INVOKABLE void _confirm_return_home();
    // A tick: a remote asks the simulator, which sends it to every peer.
    Q_INVOKABLE void _rpc_request_scene_checked(const QString& scene_key, bool pressed, bool from_preview);
    Q_INVOKABLE void _rpc_set_scene_checked(const QString& scene_key, bool pressed, bool from_preview);
    Q_INVOKABLE void _rpc_set_collection_name(const QString& name_value, int caret_column);
    Q_INVOKABLE void _rpc_set_collection_description(const QString& text_value, int caret_line, int caret_column);
    // Any peer; runs only on the others.
    Q_INVOKABLE void _rpc_apply_info_state(const QVariantMap& state);
    Q_INVOKABLE void _rpc_request_info_state();
    // The simulator's answer to a request, to the asker alone.
    Q_INVOKABLE void _rpc_apply_editor_state(const QVariantMap& state);
    Q_INVOKABLE void _rpc_request_scenes_scroll();
    Q_INVOKABLE void _rpc_set_scenes_scroll(double value);   // unreliable
    // The simulator's outcome of a save, on every peer.
    Q_INVOKABLE void _rpc_collection_saved(const QString& key);
    Q_INVOKABLE void _rpc_save_failed();

    void _ready() override;

signals:
    void title_text_changed();
    void panel_changed();
    void selection_changed();
    void scene_rows_changed();
    void collection_name_changed();
    void collection_description_changed();
    void favorite_changed();
    void pictures_changed();
    // The layout puts the caret of a focused field there.
    void name_caret_requested(int position);
    void description_caret_requested(int position);

private:
    void _read_edit_context();
    bool _enter_edit_mode(const QString& key);
    void _fill_info_from_record();
    void _build_scene_rows();
    void _wire_card(SceneThumbnail* card, bool preview);
    void _request_scene_checked(const QString& scene_key, bool pressed, bool from_preview);
    void _on_card_toggled(SceneThumbnail* card, bool preview, bool is_selected);
    void _rebuild_preview();
    void _pictures_in_line();
    void _set_pictures(const QString& cover, const QString& thumbnail);
    void _send_info_state();
    void _set_name(const QString& name);
    void _set_description(const QString& text);
    void _set_favorite(bool on);
    void _go_to(const QString& target);
    engine::Task<> _swap_panels(QString target);
    void _sync_panel_visibility();
    void _connect_scroll_mirroring();
    void _on_scenes_scrolled();
    void _change_to_home();
    void _alert(const QString& text) const;
    bool _from_simulator() const;
    SceneThumbnail* _make_card(const QString& key, const QVariantMap& scene, const QString& media_type, int index,
                               QStringList& taken, QQuickItem* strip);
    QImage _picture(const QString& path);
    QList<QVariantMap> _scene_records() const { return _selection.scene_records(); }

    SceneSelection _selection;
    bool _is_edit_mode = false;
    QString _edit_collection_key;
    QVariantMap _edit_collection_data;
    bool _scroll_syncing = false;
    qint64 _scroll_send_suppressed_until_msec = 0;
    bool _form_syncing = false;
    QString _preview_thumb1;
    QString _preview_thumb2;

    QString _panel = QLatin1String(SCENES);
    QString _name;
    QString _description;
    bool _favorite = false;
    bool _name_focused = false;
    bool _description_focused = false;
    bool _saving = false;
    bool _leaving = false;
    QImage _cover_art;
    QList<QPointer<HomeModuleRow>> _scene_rows;
    QMultiHash<QString, QPointer<SceneThumbnail>> _scene_cards;
    QList<QPointer<SceneThumbnail>> _preview_cards;
    QHash<QString, QImage> _pictures;
    // Made visible by a panel fade when the cover is full: the moment to swap.
    QQuickItem* _swap_point;
};
