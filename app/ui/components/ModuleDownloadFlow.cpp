#include "app/ui/components/ModuleDownloadFlow.h"
#include "app/Main.h"
#include "app/globals/Database.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Modules.h"
#include "app/globals/Network.h"
#include "app/globals/modules/ModuleBaseName.h"
#include "app/globals/modules/ModuleImageCache.h"
#include "app/globals/modules/ModuleInstallInfo.h"
#include "app/globals/modules/ModulePackInstall.h"
#include "app/globals/modules/ModulePackTransfer.h"
#include "app/globals/network/FileHashJob.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/RemoteDownloadCard.h"
#include "app/ui/mirrors/ConfirmAsk.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QFile>
#include <QFileInfo>

static constexpr QLatin1String PART_SUFFIX(".part");

ModuleDownloadFlow::ModuleDownloadFlow(HomeModuleThumbnail* card) : QObject(card), _card(card) {
    // A card that leaves the tree (its tab rebuilt, its page left) ends its
    // run: the answers still on their way find it stale.
    connect(card, &Node::tree_exiting, this, &ModuleDownloadFlow::_pck_abort);
}

void ModuleDownloadFlow::_later(const std::function<void()>& step) {
    SceneTree* tree = _card->tree();
    if (!tree) return;
    const int run = _run;
    tree->call_deferred(this, [this, run, step] {
        if (run == _run && _card->tree()) step();
    });
}

// A card freed mid-transfer: the transfer is dropped, its writer joined and
// its ".part" deleted; no answer comes back.
ModuleDownloadFlow::~ModuleDownloadFlow() { _transfer.reset(); }

// ---- records and names ----

QString ModuleDownloadFlow::_field(const char* key) const {
    const QVariant v = _card->_module_data_get(QLatin1String(key), QString());
    return v.isNull() ? QString() : v.toString();
}

qint64 ModuleDownloadFlow::_size_field(const char* key) const { return qMax<qint64>(0, _card->_module_data_get(QLatin1String(key), 0).toLongLong()); }

bool ModuleDownloadFlow::_is_video() const { return ModuleInstallInfo::is_video(_card->module_record()); }

QString ModuleDownloadFlow::_user_dir() const { return _card->tree() ? _card->tree()->user_data_dir() + QLatin1Char('/') : QString(); }

bool ModuleDownloadFlow::_is_main() const {
    Globals* g = globals_of(_card);
    return g && g->is_main();
}

QString ModuleDownloadFlow::base_name() const {
    const QString file_name = _field("fileName").trimmed();
    if (!file_name.isEmpty()) return ModuleBaseName::from_file_name(file_name);
    return ModuleBaseName::is_plain(_card->module_key) ? _card->module_key : QString();
}

QString ModuleDownloadFlow::pack_path(const QString& suffix) const {
    const QString base = base_name();
    return base.isEmpty() ? QString() : _user_dir() + QLatin1String(MODULES_DIR) + base + suffix;
}

QString ModuleDownloadFlow::version_path() const { return _version_path.isEmpty() ? pack_path(QStringLiteral(".version")) : _version_path; }

void ModuleDownloadFlow::_update_file_names() {
    const QString key = ModuleBaseName::file_key(_field("fileName"), _card->module_key);
    if (key != _file_key) {
        _file_key = key;
        emit file_key_changed();
    }
    const bool error = !_field("fileName").trimmed().isEmpty() && base_name().isEmpty();
    if (error != _catalogue_error) {
        _catalogue_error = error;
        emit controls_changed();
    }
    if (error) qWarning("Module catalogue entry \"%s\" has an unusable fileName: %s", qUtf8Printable(_card->title()), qUtf8Printable(_field("fileName")));
    _version_path = base_name().isEmpty() ? QString() : pack_path(QStringLiteral(".version"));
}

// ---- start-up and tests ----

void ModuleDownloadFlow::start() {
    _update_file_names();
    _images = new ModuleImageCache(_card->tree(), this);
    connect(_images, &ModuleImageCache::thumbnail_ready, _card, &HomeModuleThumbnail::set_art_tex);
    _images->start(_card->module_record(), base_name());
    set_stop_shown(false);
    set_has_update(_pck_has_update());
    _show_controls(_pck_module_installed() && !_has_update);
}

void ModuleDownloadFlow::start_registry_card() {
    _update_file_names();
    set_stop_shown(false);
    _show_controls(_pck_module_installed());
}

void ModuleDownloadFlow::_show_controls(bool installed) {
    set_download_shown(!installed);
    // The program's own modules have nothing to remove.
    _card->set_show_remove(installed && _packs_on_disk());
}

bool ModuleDownloadFlow::_packs_on_disk() const {
    if (_file_key.isEmpty() || base_name().isEmpty()) return false;
    // A remote plays the 720p pack only.
    return ModuleInstallInfo::packs_installed(pack_path(QString()), _is_video(), _is_main());
}

bool ModuleDownloadFlow::_pck_shipped() const {
    Main* m = main_of(_card);
    return m && m->Modules && !base_name().isEmpty() && m->Modules->is_shipped(base_name());
}

bool ModuleDownloadFlow::_pck_module_installed() const { return _packs_on_disk() || _pck_shipped(); }

bool ModuleDownloadFlow::_pck_has_update() const {
    return _pck_module_installed() && ModuleInstallInfo::update_offered(version_path(), _card->module_record());
}

// ---- a run ----

QList<ModuleDownloadFlow::Item> ModuleDownloadFlow::_planned_items() const {
    QList<Item> items;
    const auto add = [&](const char* url, const char* md5, const char* size, const char* suffix) {
        items.append(Item{_field(url).trimmed(), pack_path(QLatin1String(suffix)), _field(md5).trimmed().toLower(), _size_field(size)});
    };
    add("url", "md5", "size", ".pck");
    if (_is_video()) {
        add("sdVideoUrl", "sdVideoMd5", "sdVideoSize", "_video_720p.pck");
        add("hdVideoUrl", "hdVideoMd5", "hdVideoSize", "_video_1080p.pck");
    }
    return items;
}

void ModuleDownloadFlow::_start_pck_downloads() {
    _set_status({});
    set_download_shown(false);
    set_stop_shown(true);
    if (!_is_main()) return;
    // A run that is under way starts over.
    _pck_abort();
    const int run = ++_run;
    if (base_name().isEmpty()) return _pck_show_download_button(true);
    const QList<Item> items = _planned_items();
    // Packs on disk with an MD5 to meet are hashed on a worker before the queue is made.
    QStringList present;
    for (const Item& it : items)
        if (!it.md5.isEmpty() && QFileInfo::exists(it.path)) present.append(it.path);
    _in_progress = true;
    if (present.isEmpty()) return _on_planned(run, items, {});
    FileHashJob::md5_files(this, present, [this, run, items](const QHash<QString, QString>& sums) { _on_planned(run, items, sums); });
}

void ModuleDownloadFlow::_on_planned(int run, const QList<Item>& items, const QHash<QString, QString>& sums) {
    if (run != _run) return;   // stopped or started again meanwhile
    _queue.clear();
    _verified_all = true;
    for (const Item& it : items) {
        const bool exists = QFileInfo::exists(it.path);
        const bool needs = !exists || (!it.md5.isEmpty() && sums.value(it.path) != it.md5);
        if (!exists || it.md5.isEmpty() || needs) _verified_all = false;
        if (needs && !it.url.isEmpty()) _queue.append(it);
    }
    qint64 total = _size_field("size") + _size_field("sdVideoSize") + _size_field("hdVideoSize");
    _total_bytes = total > 0 ? total : 1;
    _finished_bytes = 0;
    _current_bytes = 0;
    _queued_any = !_queue.isEmpty();
    _failed = false;
    if (_queued_any) {
        set_progress(0.0, double(_total_bytes));
        set_progress_shown(true);
    }
    _sync_state_to_remote(QStringLiteral("downloading"), 0.0, double(_total_bytes));
    _request_next_pck();
}

void ModuleDownloadFlow::_request_next_pck() {
    if (!_in_progress) return;
    if (_queue.isEmpty()) {
        _in_progress = false;
        // Nothing to fetch and every pack present and verified: a version-only update.
        if (!_failed && (_queued_any || (_verified_all && _pck_module_installed()))) return _pck_write_version_record();
        if (!_failed && !_queued_any) {
            _set_status(_nothing_to_fetch_reason());
            _pck_show_download_button(true);
            // Nothing was fetched: the controls stay as what is installed calls for.
            return _show_controls(_pck_module_installed() && !_has_update);
        }
        return _pck_show_download_button(true);
    }
    _current = _queue.takeFirst();
    if (_current.url.isEmpty() || _current.path.isEmpty()) {
        _current = Item();
        return _later([this] { _request_next_pck(); });
    }
    _attempts = 0;
    _request_pck_download();
}

QString ModuleDownloadFlow::_nothing_to_fetch_reason() const {
    if (_pck_shipped()) return QLatin1String(SHIPPED_TEXT);
    for (const Item& it : _planned_items())
        if (it.url.isEmpty()) return QLatin1String(NO_ADDRESS_TEXT);
    return QLatin1String(PRESENT_TEXT);
}

void ModuleDownloadFlow::_request_pck_download() {
    if (!_in_progress) return;
    _current_bytes = 0;
    if (_progress_shown) set_progress(double(_finished_bytes), _maximum);
    const RemoteDownloadCard::Address a = RemoteDownloadCard::_parse_url(_current.url);
    QUrl url;
    if (a.valid) {
        url.setScheme(a.tls ? QStringLiteral("https") : QStringLiteral("http"));
        url.setHost(a.host);
        url.setPort(a.port);
        // The query travels as part of the path.
        const int query = a.path.indexOf(QLatin1Char('?'));
        url.setPath(query < 0 ? a.path : a.path.left(query), QUrl::TolerantMode);
        if (query >= 0) url.setQuery(a.path.mid(query + 1), QUrl::TolerantMode);
    }
    if (!_transfer) {
        _transfer = std::make_unique<ModulePackTransfer>(_card->tree());
        connect(_transfer.get(), &ModulePackTransfer::progressed, this, &ModuleDownloadFlow::_on_pack_progress);
        connect(_transfer.get(), &ModulePackTransfer::finished, this, &ModuleDownloadFlow::_on_pack_result);
    }
    if (!a.valid || !url.isValid() || url.host().isEmpty() || !_transfer->start(url, _current.path + PART_SUFFIX, _current.size)) {
        qWarning("Module pack address refused: %s", qUtf8Printable(_current.url));
        _later([this] { _pck_finish_current(false, false); });
    }
}

void ModuleDownloadFlow::_on_pack_progress(qint64 bytes) {
    _current_bytes = bytes;
    if (!_progress_shown) return;
    set_progress(qMin(double(_finished_bytes + bytes), _maximum), _maximum);
    SceneTree* tree = _card->tree();
    MultiplayerAPI* mp = _card->multiplayer();
    if (!tree || !mp || !mp->has_multiplayer_peer()) return;
    const qint64 now = tree->ticks_msec();
    if (_last_progress_msec >= 0 && now - _last_progress_msec < PROGRESS_INTERVAL_MSEC) return;
    _last_progress_msec = now;
    _sync_state_to_remote(QStringLiteral("progress"), _progress, _maximum);
}

void ModuleDownloadFlow::_on_pack_result(const ModulePackResult& r) {
    if (!_in_progress) return;
    if (!r.received) qWarning("Module pack try %d failed: %s (%s)", _attempts + 1, qUtf8Printable(_current.url), qUtf8Printable(r.reason));
    const bool verified = r.received && (_current.md5.isEmpty() ? r.length_checked : r.md5 == _current.md5);
    // The body arrived whole by every measure but its MD5 is wrong: not tried again.
    if (r.received && !verified && !_current.md5.isEmpty())
        qWarning("Module pack MD5 mismatch: %s (expected=%s actual=%s)", qUtf8Printable(_current.path), qUtf8Printable(_current.md5), qUtf8Printable(r.md5));
    _pck_finish_current(r.received && (verified || !_current.md5.isEmpty()), verified);
}

void ModuleDownloadFlow::_pck_finish_current(bool success, bool verified) {
    const QString part = _current.path + PART_SUFFIX;
    if (!success) {
        if (_attempts < MAX_RETRIES) {
            ++_attempts;
            return _later([this] { _request_pck_download(); });
        }
        return _pck_give_up_current();
    }
    if (!verified) return _pck_give_up_current();
    // Renamed into place on a worker; the frames go on meanwhile.
    const int run = _run;
    ModulePackInstall::place(this, part, _current.path, [this, run](const ModulePackInstall::Placed& placed) {
        if (run == _run && _card->tree()) _pck_install_current(placed);
    });
}

void ModuleDownloadFlow::_pck_install_current(const ModulePackInstall::Placed& placed) {
    if (!placed.placed) {
        qWarning("Module pack not put in place: %s (%s)", qUtf8Printable(_current.path), qUtf8Printable(placed.error));
        return _pck_give_up_current();
    }
    if (Main* m = main_of(_card); m && m->Network) m->Network->load_resource_pack(_current.path);
    _finished_bytes += _current_bytes;
    _current_bytes = 0;
    if (_progress_shown) set_progress(qMin(double(_finished_bytes), _maximum), _maximum);
    _pck_next_after_current();
}

void ModuleDownloadFlow::_pck_give_up_current() {
    QFile::remove(_current.path + PART_SUFFIX);
    _failed = true;
    _alert(QStringLiteral("Download failed: %1").arg(_card->title()));
    _pck_next_after_current();
}

void ModuleDownloadFlow::_pck_next_after_current() {
    _current = Item();
    _later([this] { _request_next_pck(); });
}

void ModuleDownloadFlow::_pck_write_version_record() {
    const int run = _run;
    const QString path = version_path();
    ModulePackInstall::record(this, ModuleInstallInfo::from_entry(_card->module_record()), path, [this, run, path](bool written) {
        if (!written) qWarning("Module version record not written: %s", qUtf8Printable(path));
        if (run == _run && _card->tree()) _pck_show_download_complete();
    });
}

void ModuleDownloadFlow::_pck_show_download_complete() {
    set_progress_shown(false);
    set_progress(0.0, _maximum);
    set_stop_shown(false);
    _card->set_show_remove(true);
    set_download_shown(false);
    set_has_update(false);
    if (Main* m = main_of(_card); m && m->Flags) m->Flags->module_download_or_remove_pending_restart = true;
    _sync_state_to_remote(QStringLiteral("complete"));
}

void ModuleDownloadFlow::_pck_show_download_button(bool /*sync_remote*/) {
    set_stop_shown(false);
    set_download_shown(true);
    set_progress_shown(false);
    set_progress(0.0, _maximum);
    // Sent whatever the argument says: the remote's card must leave Stop too.
    _sync_state_to_remote(QStringLiteral("cancelled"));
}

void ModuleDownloadFlow::_pck_abort() {
    ++_run;
    if (_transfer) _transfer->abort();   // deletes only the ".part" of the pack under way
    _queue.clear();
    _current = Item();
    _in_progress = false;
}

// ---- buttons ----

void ModuleDownloadFlow::_on_download_button_up() {
    if (!_is_main()) return emit download_action_requested(QStringLiteral("download"), _file_key);
    _start_pck_downloads();
}

void ModuleDownloadFlow::_on_stop_button_up() {
    if (!_is_main()) return emit download_action_requested(QStringLiteral("stop"), _file_key);
    _pck_abort();
    _pck_show_download_button(true);
}

void ModuleDownloadFlow::_on_remove_button_up() {
    if (!_is_main()) return emit download_action_requested(QStringLiteral("remove"), _file_key);
    _confirm_remove_module();
}

// ---- removal ----

// While the module's run goes its packs are being written: no removal.
bool ModuleDownloadFlow::_removal_refused() const {
    if (!_stop_shown) return false;
    qInfo("Module removal refused while its download runs: %s", qUtf8Printable(_file_key));
    return true;
}

void ModuleDownloadFlow::_confirm_remove_module() {
    if (!_is_main() || !_card->is_inside_tree() || _removal_refused()) return;
    Main* m = main_of(_card);
    QQuickItem* shown = m ? m->get_current_scene_root() : nullptr;
    Node* page = shown ? owning_node(shown) : _card->tree()->root();
    const QVariantMap data{{QStringLiteral("text"), QLatin1String(REMOVE_QUESTION)},
                           {QStringLiteral("action"), QLatin1String(REMOVE_ACTION)},
                           {QStringLiteral("thumbnail_path"), _card->get_path()}};
    // The spawner's dialogs are wired by the page (see connect_remove_confirmation).
    if (Confirm* own = ConfirmAsk::ask(page, data)) connect_remove_confirmation(own, data, page);
}

void ModuleDownloadFlow::connect_remove_confirmation(Confirm* dialog, const QVariantMap& data, Node* page) {
    if (!dialog || !page || data.value(QStringLiteral("action")).toString() != QLatin1String(REMOVE_ACTION)) return;
    const QString path = data.value(QStringLiteral("thumbnail_path")).toString();
    if (path.isEmpty()) return;
    QPointer<Node> guard(page);
    QObject::connect(dialog, &Confirm::confirmed, page, [guard, path] {
        if (!guard) return;
        Globals* g = globals_of(guard.data());
        if (!g || !g->is_main()) return;
        auto* card = qobject_cast<HomeModuleThumbnail*>(guard->get_node_or_null(path));
        // Only a card inside this page: a path from the dialog never reaches elsewhere.
        if (card && guard->is_ancestor_of(card)) card->download()->_remove_module_pcks();
    });
}

void ModuleDownloadFlow::_remove_module_pcks() {
    if (_is_main()) _execute_remove_module_pcks();
}

bool ModuleDownloadFlow::_catalogue_available() const {
    Main* m = main_of(_card);
    if (!m || !m->Database) return false;
    const QVariant& list = m->Database->Modules;
    return list.typeId() == QMetaType::QVariantList && !list.toList().isEmpty();
}

void ModuleDownloadFlow::_execute_remove_module_pcks() {
    if (!_is_main() || _removal_refused()) return;
    if (_catalogue_error || base_name().isEmpty()) return _pck_show_download_button(true);
    _pck_abort();
    QStringList files{pack_path(QStringLiteral(".pck"))};
    if (_is_video()) files << pack_path(QStringLiteral("_video_720p.pck")) << pack_path(QStringLiteral("_video_1080p.pck"));
    files << version_path();
    QStringList kept;
    bool removed_any = false;
    for (const QString& f : std::as_const(files)) {
        if (!QFileInfo::exists(f)) continue;
        if (QFile::remove(f)) removed_any = true;
        else kept.append(f);
    }
    set_has_update(false);
    Main* m = main_of(_card);
    if (removed_any && m && m->Flags) m->Flags->module_download_or_remove_pending_restart = true;
    if (!kept.isEmpty()) {
        for (const QString& f : std::as_const(kept)) qWarning("Module file not removed: %s", qUtf8Printable(f));
        _alert(QStringLiteral("Remove failed: %1").arg(_card->title()));
        _card->set_show_remove(true);
        return;
    }
    if (!_catalogue_available()) {
        const QString key = _card->module_key;
        if (!key.isEmpty() && m && m->Modules) {
            m->Modules->remove_module(key);
            for (Node* n : _card->tree()->get_nodes_in_group(QLatin1String(HomeModuleThumbnail::GROUP))) {
                auto* other = qobject_cast<HomeModuleThumbnail*>(n);
                if (other && other != _card && other->module_key == key) other->queue_free();
            }
        }
        _card->queue_free();
        return;
    }
    _card->set_show_remove(false);
    set_download_shown(true);
    _sync_state_to_remote(QStringLiteral("removed"));
}

// ---- states ----

void ModuleDownloadFlow::_sync_state_to_remote(const QString& state, double progress, double maximum) {
    set_state(state);
    if (!_is_main()) return;
    MultiplayerAPI* mp = _card->multiplayer();
    if (!mp || !mp->has_multiplayer_peer()) return;
    emit download_state_reported(_file_key, state, progress, maximum);
}

void ModuleDownloadFlow::_apply_download_state(const QString& state, double progress, double maximum) {
    Main* m = main_of(_card);
    const auto pending_restart = [m] {
        if (m && m->Flags) m->Flags->module_download_or_remove_pending_restart = true;
    };
    if (state == QLatin1String("downloading")) {
        set_download_shown(false);
        set_stop_shown(true);
        set_progress(progress, maximum);
        set_progress_shown(true);
    } else if (state == QLatin1String("progress")) {
        set_progress(progress, maximum);
    } else if (state == QLatin1String("complete")) {
        set_download_shown(false);
        set_stop_shown(false);
        set_progress_shown(false);
        set_progress(0.0, _maximum);
        _card->set_show_remove(true);
        set_has_update(false);
        pending_restart();
    } else if (state == QLatin1String("cancelled")) {
        set_download_shown(true);
        set_stop_shown(false);
        set_progress_shown(false);
        set_progress(0.0, _maximum);
    } else if (state == QLatin1String("removed")) {
        set_download_shown(true);
        _card->set_show_remove(false);
        set_has_update(false);
        pending_restart();
    } else {
        return;
    }
    set_state(state);
}

QVariantList ModuleDownloadFlow::shown_controls() const {
    return {_download_shown, _stop_shown, _progress_shown, _card->show_remove(), _has_update, _progress, _maximum};
}

// The packs are the simulator's: its card's controls replace whatever this
// remote made of its own folder (it has no version records).
void ModuleDownloadFlow::_apply_shown_controls(bool download, bool stop, bool progress_bar, bool remove, bool update, double progress,
                                               double maximum) {
    set_download_shown(download);
    set_stop_shown(stop);
    set_progress_shown(progress_bar);
    set_progress(progress, maximum);
    _card->set_show_remove(remove);
    set_has_update(update);
}

void ModuleDownloadFlow::_alert(const QString& text) const {
    if (!_is_main()) return;
    if (Main* m = main_of(_card)) m->show_alert(text);
}

// ---- guarded setters ----

void ModuleDownloadFlow::_set_status(const QString& text) {
    if (_status_text == text) return;
    _status_text = text;
    emit status_text_changed();
}

void ModuleDownloadFlow::set_state(const QString& s) {
    if (_state == s) return;
    _state = s;
    emit state_changed();
}

void ModuleDownloadFlow::set_download_shown(bool on) {
    if (_download_shown == on) return;
    _download_shown = on;
    emit controls_changed();
}

void ModuleDownloadFlow::set_stop_shown(bool on) {
    if (_stop_shown == on) return;
    _stop_shown = on;
    emit controls_changed();
}

void ModuleDownloadFlow::set_progress_shown(bool on) {
    if (_progress_shown == on) return;
    _progress_shown = on;
    emit controls_changed();
}

void ModuleDownloadFlow::set_has_update(bool on) {
    if (_has_update == on) return;
    _has_update = on;
    emit controls_changed();
}

void ModuleDownloadFlow::set_progress(double value, double maximum) {
    maximum = maximum > 0.0 ? maximum : 1.0;
    if (qFuzzyCompare(_progress + 1.0, value + 1.0) && qFuzzyCompare(_maximum, maximum)) return;
    _progress = value;
    _maximum = maximum;
    emit progress_changed();
}
