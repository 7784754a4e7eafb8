#pragma once
// The module registry: every content module the program can play (the
// definitions in the program's resources and the user's collections), the
// favourites ("favorites.json"), and the module that a match will play.
//
// When it enters the tree it mounts the complete module packs of the user
// folder "modules", then registers the definitions, the collections and the
// favourites. Records are QVariantMaps, read through `modules()`, the
// favourite keys through `favorite_keys()`; they change only through the
// methods below, which keep records, favourites and "favorites.json" in step
// and emit `modules_changed`. `selected_module_data()` is the selected record
// as plain data (empty: nothing selected).
#include "app/globals/CollectionKeys.h"
#include "engine/Node.h"
#include <QMap>
#include <QStringList>
#include <QVariantMap>

class MultiplayerSynchronizer;

class Modules : public Node {
    Q_OBJECT
    // Replicated to the remotes by the child "MultiplayerSynchronizer".
    Q_PROPERTY(QString selected_module READ selected_module WRITE set_selected_module NOTIFY selected_module_changed)
    Q_PROPERTY(QString selected_module_key READ selected_module_key WRITE set_selected_module_key NOTIFY selected_module_key_changed)
public:
    explicit Modules(QQuickItem* parent = nullptr);

    static constexpr const char* FAVORITES_PATH = "favorites.json";
    static constexpr const char* MODULES_DIR = "modules";
    static constexpr const char* COLLECTION_PREFIX = CollectionKeys::COLLECTION_PREFIX;
    static constexpr const char* THUMBNAIL_GROUP = "ModuleThumbnails";
    static constexpr const char* SYNCHRONIZER_NAME = "MultiplayerSynchronizer";
    // One alert per mounting, naming every pack that failed.
    static constexpr const char* PACK_NOT_MOUNTED_TEXT = "Module pack could not be opened: %1";

    const QMap<QString, QVariantMap>& modules() const { return _modules; }
    // The keys of `modules()` in the order they were first registered: the
    // definitions, then the collections, then later registrations.
    QStringList ordered_keys() const;
    const QStringList& favorite_keys() const { return _favorite_keys; }
    const QVariantMap& selected_module_data() const { return _selected_module_data; }
    // The record a match will play, as the card that selected it holds it.
    void set_selected_module_data(const QVariantMap& record) { _selected_module_data = record; }

    QString selected_module() const { return _selected_module; }
    QString selected_module_key() const { return _selected_module_key; }
    // Equal values do nothing. A registered key also selects its record; on
    // the remote a non-empty path is handed to the module cards.
    void set_selected_module(const QString& path);
    void set_selected_module_key(const QString& key);

    void register_module(const QString& key, const QVariantMap& record);
    // Whether the module's definition comes from the program's own pack:
    // such a module is always there, with no pack of its own to fetch or remove.
    bool is_shipped(const QString& key) const;
    bool is_favorite(const QString& key) const;
    void set_favorite(const QString& key, bool favorite);
    void clear_favorites();
    // Forgets a module whose packs were removed: its record, its favourite
    // (saved) and the selection when it named the module. False for a key
    // not registered.
    bool remove_module(const QString& key);
    // Deletes a user collection; false for a key that is_collection_key refuses.
    bool delete_collection(const QString& key);
    void reload_modules();

    // Simulator to remote, from peer 1 only.
    Q_INVOKABLE void _rpc_sync_collection(const QString& key, const QVariantMap& record, bool favorite = false);
    Q_INVOKABLE void _rpc_remove_collection(const QString& key);

    // The rule of CollectionKeys.
    static bool is_collection_key(const QString& key);
    MultiplayerSynchronizer* synchronizer() const;

    void _mount_installed_packs();
    void _load_local_modules();
    void _load_user_collections();
    void _load_favorites();

    void _ready() override;

signals:
    void selected_module_changed();
    void selected_module_key_changed();
    // A record or a favourite was added, changed or removed.
    void modules_changed();

private:
    void _save_favorites();
    // Drops the record, its place in the order and its favourite; returns the record.
    QVariantMap forget(const QString& key);
    void refresh_favorite_flags();
    bool selection_names(const QString& key, const QVariantMap& record) const;
    void clear_selection();
    QMap<QString, QVariantMap> _modules;
    QStringList _favorite_keys;
    QVariantMap _selected_module_data;
    QString _selected_module;
    QString _selected_module_key;
    QStringList _registration_order;
};
