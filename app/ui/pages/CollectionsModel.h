#pragma once
// The collections editor's state and rules, apart from any tree, peer or
// file: the panel shown and where Done leads, the edit mode, the ticked
// scenes in order, the name and description with their bounds and carets,
// the favourite mark, the chosen cover and thumbnail and how they follow the
// selection, and the checks before saving. The page builds the cards, fades
// the panels and saves; its peer table runs the commands here.
#include "app/collections/CollectionPictures.h"
#include "app/collections/SceneSelection.h"
#include "app/ui/mirrors/TextMirror.h"
#include <QObject>
#include <QRandomGenerator>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class CollectionsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the collections page")
    Q_PROPERTY(QString title_text READ title_text NOTIFY edit_mode_changed)
    // "Scenes", "Preview" or "Info": the panel shown; its menu button is disabled.
    Q_PROPERTY(QString panel READ panel NOTIFY panel_changed)
    Q_PROPERTY(QString done_text READ done_text NOTIFY panel_changed)
    Q_PROPERTY(QString preview_label READ preview_label NOTIFY selection_changed)
    Q_PROPERTY(QString collection_name READ collection_name NOTIFY collection_name_changed)
    Q_PROPERTY(QString collection_description READ collection_description NOTIFY collection_description_changed)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favorite_changed)
    Q_PROPERTY(int name_max_length READ name_max_length CONSTANT)
public:
    explicit CollectionsModel(QObject* parent = nullptr);

    static constexpr const char* NEW_TITLE = "New Collection";
    static constexpr const char* EDIT_TITLE = "Edit Collection";
    static constexpr const char* SCENES = "Scenes";
    static constexpr const char* PREVIEW = "Preview";
    static constexpr const char* INFO = "Info";
    static constexpr const char* NAME_KEY = "name";
    static constexpr const char* DESCRIPTION_KEY = "description";
    static constexpr const char* SELECT_SCENE_TEXT = "Select at least one scene to continue";
    static constexpr const char* ENTER_TITLE_TEXT = "Enter a title to continue";
    // Longest texts a field takes, and a peer may send, for the name and the description.
    static constexpr int NAME_MAX_LENGTH = 64;
    static constexpr int MAX_TEXT_LENGTH = 4096;

    QString title_text() const { return _is_edit_mode ? QLatin1String(EDIT_TITLE) : QLatin1String(NEW_TITLE); }
    QString panel() const { return _panel; }
    QString done_text() const;
    QString preview_label() const { return QStringLiteral("%1 Selected Scenes").arg(_selection.count()); }
    QString collection_name() const { return _name; }
    QString collection_description() const { return _description; }
    bool favorite() const { return _favorite; }
    int name_max_length() const { return NAME_MAX_LENGTH; }
    const SceneSelection& selection() const { return _selection; }
    bool is_edit_mode() const { return _is_edit_mode; }
    QString edit_collection_key() const { return _edit_collection_key; }
    QVariantMap edit_collection_data() const { return _edit_collection_data; }
    CollectionPictures::Choice chosen_pictures() const { return _pictures; }
    bool leaving() const { return _leaving; }

    // The panel the layout shows first.
    void open_on(const QString& panel);
    // A fade to the panel, on any peer.
    void go_to(const QString& panel);
    // Edit mode for a stored collection: its scenes ticked (each found in the
    // registry), its texts, its mark and its pair of pictures when it has both.
    void enter_edit_mode(const QString& key, const QVariantMap& record, const SceneSelection::Registry& registry, bool favorite);
    // Once leaving, the page takes nothing more.
    void leave() { _leaving = true; }

    // A Scenes card of the scene: what a key from a peer stands for here.
    void know_scene(const QString& key, const SceneSelectionEntry& entry);
    // A ticked scene's Scenes card, once the rows are built.
    void place_scene(const QString& key, const QString& origin_path);
    // Ticks and unticks; false when nothing changed.
    bool tick(const QString& key, const SceneSelectionEntry& entry);
    bool untick(const QString& key);

    // Done: on Scenes and Preview it leads on; on Info it says whether to
    // save or which alert stops the save.
    struct Done {
        bool save = false;
        QString alert;
    };
    Done done();
    QString save_check() const;
    // The ticked scenes as the file stores them, in order.
    QVariantList scene_entries() const;

    // The pair brought in line with the selection. Only the simulator draws;
    // true when the pair is this peer's to tell the others.
    bool line_up_pictures(bool simulator, QRandomGenerator& rng);
    void shuffle_cover();
    void shuffle_thumbnail();
    bool set_favorite(bool on);

    // A keystroke on this peer, cut to what the peers take; false when the
    // text stays as it was (nothing to send). A cut text is given back to the box.
    bool edit_name(const QString& text);
    bool edit_description(const QString& text);
    // The line on this peer that has the focus ("name", "description").
    Q_INVOKABLE void set_focus(const QString& key, bool focused);

    // The Info state sent between peers, and taking one from a peer: only a
    // favourite mark and a pair the selection offers; false otherwise.
    QVariantMap info_state() const;
    bool take_info_state(const QVariantMap& state);
    // The whole state for a late peer, and taking one whole (false and
    // nothing taken when it does not fit).
    QVariantMap state() const;
    bool take_whole(const QVariantMap& state);

    // A caret's line and column in a text, and back, clamped into the text.
    static QPair<int, int> line_and_column(const QString& text, int caret);
    static int caret_position(const QString& text, int line, int column);

    // Peer commands (the page's peer table): a menu button on any peer, and
    // text from another peer.
    Q_INVOKABLE void show_scenes() { go_to(QLatin1String(SCENES)); }
    Q_INVOKABLE void show_preview() { go_to(QLatin1String(PREVIEW)); }
    Q_INVOKABLE void show_info() { go_to(QLatin1String(INFO)); }
    Q_INVOKABLE void set_name(const QString& name_value, int caret_column);
    Q_INVOKABLE void set_description(const QString& text_value, int caret_line, int caret_column);

signals:
    void edit_mode_changed();
    void panel_changed();
    // The page fades to the panel / shows it at once.
    void swap_started(const QString& panel);
    void panel_taken(const QString& panel);
    void selection_changed();
    void collection_name_changed();
    void collection_description_changed();
    void favorite_changed();
    void pictures_changed();
    // The layout puts the caret of a focused field there.
    void name_caret_requested(int position);
    void description_caret_requested(int position);

private:
    void set_panel(const QString& panel);
    void set_name_text(const QString& name);
    void set_description_text(const QString& text);
    void set_pictures(const CollectionPictures::Choice& choice);
    QStringList covers() const { return CollectionPictures::covers(_selection.scene_records()); }
    QStringList thumbnails() const { return CollectionPictures::thumbnails(_selection.scene_records()); }

    QString _panel = QLatin1String(SCENES);
    bool _is_edit_mode = false;
    QString _edit_collection_key;
    QVariantMap _edit_collection_data;
    SceneSelection _selection;
    QHash<QString, SceneSelectionEntry> _known;
    QString _name;
    QString _description;
    bool _favorite = false;
    CollectionPictures::Choice _pictures;
    bool _leaving = false;
    TextMirror _name_text;
    TextMirror _description_text;
};
