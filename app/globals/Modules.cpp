#include "app/globals/Modules.h"
#include "app/globals/Alerts.h"
#include "app/globals/CollectionKeys.h"
#include "app/globals/Files.h"
#include "app/globals/UserLists.h"
#include "app/globals/Globals.h"
#include "app/globals/Network.h"
#include "app/globals/Services.h"
#include "app/globals/modules/ModulePackPlan.h"
#include "engine/Resources.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include <QFile>
#include <QFileInfo>

VELMO_SCENE("app/globals/Modules", Modules);

static const QLatin1String RES_MODULES("res://modules/");
static const QLatin1String TYPE("type");
static const QLatin1String FAVORITE("favorite");

Modules::Modules(QQuickItem* parent) : Node(parent) {
    // The simulator tells its remotes of a collection saved or deleted there.
    using R = PeerRole;
    peer_table({
        {"_rpc_sync_collection", R::Simulator, false},
        {"_rpc_remove_collection", R::Simulator, false},
    });
    auto* sync = new MultiplayerSynchronizer();
    sync->setObjectName(QLatin1String(SYNCHRONIZER_NAME));
    sync->properties = {QStringLiteral("selected_module"), QStringLiteral("selected_module_key")};
    // The network service shows it to a remote once that remote has loaded its packs.
    sync->public_visibility = false;
    add_child(sync);
}

MultiplayerSynchronizer* Modules::synchronizer() const {
    return get<MultiplayerSynchronizer>(QLatin1String(SYNCHRONIZER_NAME));
}

bool Modules::is_collection_key(const QString& key) { return CollectionKeys::is_collection_key(key); }

void Modules::_ready() {
    Services* s = services_of(this);
    if (!s || !s->Files) return;
    s->Files->make_directory(QLatin1String(MODULES_DIR));
    _mount_installed_packs();
    _load_local_modules();
    _load_user_collections();
    _load_favorites();
}

static QStringList manifest_keys(const Node* node, const Services* s) {
    if (!s->Network || !globals_of(node)->is_remote()) return {};
    return s->Network->module_files().keys();
}

void Modules::_mount_installed_packs() {
    Services* s = services_of(this);
    if (!s || !s->Files) return;
    Files* files = s->Files;
    Resources* res = tree()->resources();
    const QString dir = files->user_path(QLatin1String(MODULES_DIR)) + QLatin1Char('/');
    const QStringList names = files->list_files_by_ext(QLatin1String(MODULES_DIR), {QStringLiteral("pck")});
    const QStringList needed = globals_of(this)->is_remote() ? QStringList{QStringLiteral("720p")}
                                                             : QStringList{QStringLiteral("720p"), QStringLiteral("1080p")};
    // A base pack may carry its own definition, so it is looked at as it
    // would be once mounted.
    auto is_video = [&](const QString& key, const QString& pack) {
        const bool peek = res->mount(dir + pack);
        const QString def = RES_MODULES + key + QStringLiteral(".json");
        const bool video = res->exists(def) && files->read_json(def).value(TYPE).toString().toLower() == QLatin1String("video");
        if (peek) res->unmount(dir + pack);
        return video;
    };
    // One mounted before (the remote re-creates its services) stays where it
    // is. A pack the platform cannot mount is passed over, and named.
    QStringList failed;
    for (const QString& name : ModulePackPlan::mountable(names, needed, manifest_keys(this, s), is_video)) {
        if (res->is_mounted(dir + name) || res->mount(dir + name)) continue;
        qWarning("Module pack could not be mounted: %s", qUtf8Printable(dir + name));
        failed.append(name);
    }
    if (!failed.isEmpty()) globals_of(this)->alerts()->show_alert(QString::fromLatin1(PACK_NOT_MOUNTED_TEXT).arg(failed.join(QStringLiteral(", "))));
}

void Modules::_load_local_modules() {
    Services* s = services_of(this);
    if (!s || !s->Files) return;
    const QStringList names = s->Files->list_files_by_ext(QLatin1String("res://modules"), {QStringLiteral("json")});
    qInfo("Module definitions: %s", qUtf8Printable(names.join(QStringLiteral(", "))));
    const QStringList allowed = manifest_keys(this, s);
    for (const QString& name : names) {
        const QString key = name.left(name.size() - 5);
        // The manifest lists installed packs; shipped modules have none.
        if (!allowed.isEmpty() && !allowed.contains(key) && !is_shipped(key)) continue;
        register_module(key, s->Files->read_json(RES_MODULES + name));
    }
}

bool Modules::is_shipped(const QString& key) const {
    if (!tree() || key.isEmpty()) return false;
    const QString pack = tree()->resources()->source_pack(RES_MODULES + key + QStringLiteral(".json"));
    return QFileInfo(pack).fileName() == QLatin1String(Globals::OWN_PACK_NAME);
}

// The collection file names that the simulator's user-file manifest lists;
// empty when it lists none, which means no limit.
static QStringList listed_collections(const Node* node, const Services* s) {
    QStringList out;
    if (!s->Network || !globals_of(node)->is_remote()) return out;
    const QString prefix = QStringLiteral("modules/") + QLatin1String(Modules::COLLECTION_PREFIX);
    for (const QVariant& entry : std::as_const(s->Network->user_files())) {
        QString path = entry.typeId() == QMetaType::QVariantMap ? entry.toMap().value(QStringLiteral("path")).toString()
                                                                : entry.toString();
        while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
        if (path.startsWith(prefix)) out.append(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    }
    return out;
}

void Modules::_load_user_collections() {
    Services* s = services_of(this);
    if (!s || !s->Files) return;
    const QStringList listed = listed_collections(this, s);
    const QString dir = QLatin1String(MODULES_DIR) + QLatin1Char('/');
    for (const QString& path : s->Files->list_user_files_by_prefix(QLatin1String(COLLECTION_PREFIX), QStringLiteral(".json"), dir)) {
        const QString name = path.mid(dir.size());
        if (!listed.isEmpty() && !listed.contains(name)) continue;
        if (!is_collection_key(name.chopped(5))) {
            qWarning("Collection file skipped, its name is no collection key: %s", qUtf8Printable(name));
            continue;
        }
        QVariantMap record = s->Files->read_json(path);
        if (record.isEmpty()) continue;
        if (!record.contains(TYPE)) record.insert(TYPE, QStringLiteral("collection"));
        register_module(name.left(name.size() - 5), record);
    }
}

void Modules::_load_favorites() {
    Services* s = services_of(this);
    if (!s || !s->Files) return;
    _favorite_keys.clear();
    if (QFileInfo(s->Files->user_path(QLatin1String(FAVORITES_PATH))).isFile()) {
        _favorite_keys = UserLists::favorite_keys(s->Files->read_json_array(QLatin1String(FAVORITES_PATH)));
    } else {
        // First start: every module is a favourite.
        _favorite_keys = _modules.keys();
        _save_favorites();
    }
    refresh_favorite_flags();
}

void Modules::refresh_favorite_flags() {
    for (auto it = _modules.begin(); it != _modules.end(); ++it) it->insert(FAVORITE, _favorite_keys.contains(it.key()));
}

void Modules::register_module(const QString& key, const QVariantMap& record) {
    if (key.isEmpty()) return;
    if (!_modules.contains(key)) _registration_order.append(key);
    QVariantMap& stored = _modules[key];
    stored = record;
    stored.insert(FAVORITE, is_favorite(key));
    emit modules_changed();
}

QStringList Modules::ordered_keys() const {
    QStringList out;
    for (const QString& key : _registration_order)
        if (_modules.contains(key)) out.append(key);
    // Records put into the map directly come last, in key order.
    for (auto it = _modules.cbegin(); it != _modules.cend(); ++it)
        if (!_registration_order.contains(it.key())) out.append(it.key());
    return out;
}

bool Modules::is_favorite(const QString& key) const { return _favorite_keys.contains(key); }

void Modules::set_favorite(const QString& key, bool favorite) {
    if (key.isEmpty()) return;
    if (favorite && !_favorite_keys.contains(key)) _favorite_keys.append(key);
    if (!favorite) _favorite_keys.removeAll(key);
    auto it = _modules.find(key);
    if (it != _modules.end()) it->insert(FAVORITE, favorite);
    _save_favorites();
    emit modules_changed();
}

void Modules::clear_favorites() {
    _favorite_keys.clear();
    refresh_favorite_flags();
    _save_favorites();
    emit modules_changed();
}

QVariantMap Modules::forget(const QString& key) {
    _registration_order.removeAll(key);
    _favorite_keys.removeAll(key);
    return _modules.take(key);
}

bool Modules::remove_module(const QString& key) {
    if (!_modules.contains(key)) return false;
    const QVariantMap removed = forget(key);
    _save_favorites();
    if (selection_names(key, removed)) clear_selection();
    emit modules_changed();
    return true;
}

void Modules::_save_favorites() {
    Services* s = services_of(this);
    if (s && s->Files) s->Files->write_json(QLatin1String(FAVORITES_PATH), _favorite_keys);
}

void Modules::reload_modules() {
    _modules.clear();
    _registration_order.clear();
    _load_local_modules();
    _load_user_collections();
    _load_favorites();
    emit modules_changed();
}

bool Modules::selection_names(const QString& key, const QVariantMap& record) const {
    return _selected_module_key == key || (!_selected_module_data.isEmpty() && _selected_module_data == record);
}

void Modules::clear_selection() {
    _selected_module_data.clear();
    set_selected_module(QString());
    set_selected_module_key(QString());
}

bool Modules::delete_collection(const QString& key) {
    if (!is_collection_key(key)) return false;
    const bool was_registered = _modules.contains(key);
    const QVariantMap removed = forget(key);
    _save_favorites();
    // The key's form keeps the name a plain file of the user folder
    // "modules"; on the simulator its removal refreshes the list remotes
    // download through the files service's signal.
    Services* s = services_of(this);
    if (s && s->Files) s->Files->remove_user_file(QLatin1String(MODULES_DIR) + QLatin1Char('/') + key + QStringLiteral(".json"));
    if (was_registered && selection_names(key, removed)) clear_selection();
    emit modules_changed();
    if (globals_of(this)->is_main() && multiplayer()->has_multiplayer_peer()) rpc(QStringLiteral("_rpc_remove_collection"), {key});
    return true;
}

void Modules::_rpc_sync_collection(const QString& key, const QVariantMap& record, bool favorite) {
    if (!is_collection_key(key)) return;
    register_module(key, record);
    set_favorite(key, favorite);
}

void Modules::_rpc_remove_collection(const QString& key) {
    if (!is_collection_key(key)) return;
    const QVariantMap removed = forget(key);
    refresh_favorite_flags();
    if (selection_names(key, removed)) clear_selection();
    emit modules_changed();
}

void Modules::set_selected_module_key(const QString& key) {
    if (key == _selected_module_key) return;
    _selected_module_key = key;
    auto it = _modules.constFind(key);
    if (it != _modules.cend()) _selected_module_data = *it;
    emit selected_module_key_changed();
}

void Modules::set_selected_module(const QString& path) {
    if (path == _selected_module) return;
    _selected_module = path;
    emit selected_module_changed();
    if (!globals_of(this) || !globals_of(this)->is_remote() || path.isEmpty() || !tree()) return;
    const QList<Node*> cards = tree()->get_nodes_in_group(QLatin1String(THUMBNAIL_GROUP));
    if (cards.isEmpty()) return;
    Node* first = cards.first();
    if (first->metaObject()->indexOfMethod("_apply_module_selection(QString)") < 0) return;
    QMetaObject::invokeMethod(first, "_apply_module_selection", Q_ARG(QString, path));
}
