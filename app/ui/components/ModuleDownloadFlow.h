#pragma once
// The download flow of a module card on the Download tab: installs,
// updates and removes the module's packs (the main pack and, for a video
// module, its 720p and 1080p packs) from the catalogue's addresses, and
// keeps its thumbnail and cover in the image cache.
//
// Only the simulator downloads. A remote's card routes its buttons through
// `download_action_requested` and shows what the simulator reports through
// `_apply_download_state`. On the simulator every change of state goes out
// as `download_state_reported` while a network peer exists. The page that
// holds the cards connects both signals; the card never calls the page.
//
// Each pack is received as "<pack>.part", checked (size, MD5) and renamed
// over the installed pack, so Stop, a failure, leaving the page or a
// rebuild of the tab only ever delete the ".part" file. The rename and the
// ".version" record are written on a worker, off the frame loop. A card
// that leaves the tree ends its run; no later answer reaches it.
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class Confirm;
class HomeModuleThumbnail;
class ModuleImageCache;
class ModulePackTransfer;
class Node;
struct ModulePackResult;
namespace ModulePackInstall {
struct Placed;
}

class ModuleDownloadFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its module card")
    // Finds the card on every peer: "fileName" trimmed, else the module key + ".pck".
    Q_PROPERTY(QString file_key READ file_key NOTIFY file_key_changed)
    // The last state of the flow: "", "downloading", "progress", "complete",
    // "cancelled" or "removed".
    Q_PROPERTY(QString state READ state NOTIFY state_changed)
    Q_PROPERTY(bool download_shown READ download_shown NOTIFY controls_changed)
    Q_PROPERTY(bool stop_shown READ stop_shown NOTIFY controls_changed)
    Q_PROPERTY(bool progress_shown READ progress_shown NOTIFY controls_changed)
    Q_PROPERTY(bool has_update READ has_update NOTIFY controls_changed)
    // The catalogue's "fileName" is not one plain "<name>.pck": nothing of
    // this module is downloaded, removed or cached.
    Q_PROPERTY(bool catalogue_error READ catalogue_error NOTIFY controls_changed)
    // Why the last Download fetched nothing ("" otherwise).
    Q_PROPERTY(QString status_text READ status_text NOTIFY status_text_changed)
    Q_PROPERTY(double progress READ progress NOTIFY progress_changed)
    Q_PROPERTY(double maximum READ maximum NOTIFY progress_changed)
public:
    static constexpr int MAX_RETRIES = 3;   // four tries in all
    static constexpr qint64 PROGRESS_INTERVAL_MSEC = 500;
    static constexpr const char* MODULES_DIR = "modules/";
    static constexpr const char* REMOVE_QUESTION = "Are you sure you want to remove this module?";
    static constexpr const char* REMOVE_ACTION = "remove_module";
    static constexpr const char* SHIPPED_TEXT = "Nothing to download: this module comes with the program.";
    static constexpr const char* NO_ADDRESS_TEXT = "Nothing to download: no address for this module.";
    static constexpr const char* PRESENT_TEXT = "Nothing to download: the module's packs are already here.";

    explicit ModuleDownloadFlow(HomeModuleThumbnail* card);
    ~ModuleDownloadFlow() override;

    QString file_key() const { return _file_key; }
    QString state() const { return _state; }
    bool download_shown() const { return _download_shown; }
    bool stop_shown() const { return _stop_shown; }
    bool progress_shown() const { return _progress_shown; }
    bool has_update() const { return _has_update; }
    bool catalogue_error() const { return _catalogue_error; }
    QString status_text() const { return _status_text; }
    double progress() const { return _progress; }
    double maximum() const { return _maximum; }

    // The card starts with the flow on (a catalogue card): image cache,
    // version record, update test, controls.
    void start();
    // The flow was switched on after the card started (a card made from a
    // registry record): only the controls, by what is installed.
    void start_registry_card();

    // Operations the Modules page uses.
    Q_INVOKABLE void _start_pck_downloads();
    Q_INVOKABLE void _pck_abort();
    Q_INVOKABLE void _pck_show_download_button(bool sync_remote = true);
    // The module's packs are in the user's folder, or it comes with the program.
    Q_INVOKABLE bool _pck_module_installed() const;
    Q_INVOKABLE bool _pck_has_update() const;
    // On the simulator: asks the removal question on the shown page
    // (ConfirmAsk) with {"text", "action": "remove_module", "thumbnail_path":
    // this card's path}; confirmed, the card of that path is removed.
    Q_INVOKABLE void _confirm_remove_module();
    // The confirmed removal: runs on the simulator; a remote has nothing to do.
    Q_INVOKABLE void _remove_module_pcks();
    void _execute_remove_module_pcks();
    // On a remote: shows a state the simulator reported for this card.
    Q_INVOKABLE void _apply_download_state(const QString& state, double progress, double maximum);
    // What the card shows, as a remote's card takes it whole from the
    // simulator's: Download, Stop, the progress bar, Remove, the update
    // badge, then the bar's value and maximum.
    QVariantList shown_controls() const;
    void _apply_shown_controls(bool download, bool stop, bool progress_bar, bool remove, bool update, double progress, double maximum);

    // For the page's confirmation factory: when `data` is a removal question,
    // connects that dialog's OK to the removal of the card its own
    // "thumbnail_path" names (under `page`), on the simulator. Each dialog
    // carries its card, so two pending removals never swap modules.
    static void connect_remove_confirmation(Confirm* dialog, const QVariantMap& data, Node* page);

    // The layout's handlers.
    Q_INVOKABLE void _on_download_button_up();
    Q_INVOKABLE void _on_stop_button_up();
    void _on_remove_button_up();

    // The base name of every file of the module ("" with none).
    QString base_name() const;
    QString pack_path(const QString& suffix) const;   // "<user>/modules/<base><suffix>"
    QString version_path() const;

signals:
    // A remote's button: the page sends it to the simulator ("download", "stop", "remove").
    void download_action_requested(const QString& action, const QString& file_key);
    // The simulator's state for the remotes (only while a network peer exists).
    void download_state_reported(const QString& file_key, const QString& state, double progress, double maximum);
    void file_key_changed();
    void state_changed();
    void controls_changed();
    void status_text_changed();
    void progress_changed();

private:
    struct Item {
        QString url;
        QString path;
        QString md5;
        qint64 size = 0;
    };
    QList<Item> _planned_items() const;
    void _on_planned(int run, const QList<Item>& items, const QHash<QString, QString>& sums);
    void _request_next_pck();
    void _request_pck_download();
    void _on_pack_result(const ModulePackResult& result);
    void _pck_finish_current(bool success, bool verified);
    // The pack under way is in place (or could not be put there): mounted, and the run goes on.
    void _pck_install_current(const ModulePackInstall::Placed& placed);
    // The run has all its packs: the ".version" record is written on a worker, then the run completes.
    void _pck_write_version_record();
    // The pack under way failed for good: its ".part" goes, the failure is
    // shown, and the run goes on with the next pack.
    void _pck_give_up_current();
    // The run goes on with the next pack on a later frame (unless it is stopped or started again meanwhile).
    void _pck_next_after_current();
    void _pck_show_download_complete();
    // Runs a step of the run on a later frame, unless the run has ended or
    // the card has left the tree meanwhile.
    void _later(const std::function<void()>& step);
    void _on_pack_progress(qint64 bytes);
    void _sync_state_to_remote(const QString& state, double progress = 0.0, double maximum = 1.0);
    void _show_controls(bool installed);
    bool _removal_refused() const;
    bool _packs_on_disk() const;
    bool _pck_shipped() const;
    QString _nothing_to_fetch_reason() const;
    void _set_status(const QString& text);
    void _update_file_names();
    bool _is_main() const;
    bool _catalogue_available() const;
    void _alert(const QString& text) const;
    QString _field(const char* key) const;
    qint64 _size_field(const char* key) const;
    bool _is_video() const;
    QString _user_dir() const;

    void set_state(const QString& s);
    void set_download_shown(bool on);
    void set_stop_shown(bool on);
    void set_progress_shown(bool on);
    void set_has_update(bool on);
    void set_progress(double value, double maximum);

    HomeModuleThumbnail* _card;
    std::unique_ptr<ModulePackTransfer> _transfer;
    ModuleImageCache* _images = nullptr;
    QString _file_key;
    QString _file_name;
    QString _version_path;
    QString _state;
    bool _download_shown = true;
    bool _stop_shown = false;
    bool _progress_shown = false;
    bool _has_update = false;
    bool _catalogue_error = false;
    QString _status_text;
    double _progress = 0.0;
    double _maximum = 1.0;

    // The run: a new run, Stop or the card's end make older answers stale.
    int _run = 0;
    QList<Item> _queue;
    Item _current;
    int _attempts = 0;
    qint64 _total_bytes = 1;
    qint64 _finished_bytes = 0;
    qint64 _current_bytes = 0;
    bool _in_progress = false;
    bool _queued_any = false;
    bool _failed = false;
    bool _verified_all = false;
    qint64 _last_progress_msec = -1;
};
