#pragma once
// The scenes ticked on the collections page, in the order of ticking, which
// is the scene order of the collection. A scene is known by its scene key:
// the module key, "|", then the scene's "file" (its "name" when the file is
// empty); a stored scene that no module holds any more is "collection|" and
// its file (or name).
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantMap>
#include <optional>

struct SceneSelectionEntry {
    // The scene's record as its source module holds it; the stored record
    // when no module holds the scene.
    QVariantMap scene_data;
    // "video" or "photo"; "collection" when found only in a collection; ""
    // without a source module.
    QString media_type;
    // The node path of the Scenes card that stands for the scene; "" when none.
    QString origin_path;
};

class SceneSelection {
public:
    // The registry's records with their keys, in the order of loading.
    using Registry = QList<QPair<QString, QVariantMap>>;

    static QString scene_key(const QString& module_key, const QVariantMap& scene);
    static QString stored_scene_key(const QVariantMap& scene);

    // False when the key is ticked already (it keeps its place).
    bool add(const QString& key, const SceneSelectionEntry& entry);
    // The removed entry; nothing when the key was not ticked.
    std::optional<SceneSelectionEntry> remove(const QString& key);
    bool contains(const QString& key) const { return _entries.contains(key); }
    SceneSelectionEntry* entry(const QString& key);
    const SceneSelectionEntry* entry(const QString& key) const;
    const QStringList& order() const { return _order; }
    int count() const { return int(_order.size()); }
    void clear();

    // Ticks the scenes of a stored collection. Each scene's source is the
    // first record of the registry, of any type, whose "scenes" hold a
    // record with the same "file" (or, for a stored scene without a file,
    // the same "name"); without one the stored scene stands for itself.
    void seed(const QVariantList& stored_scenes, const Registry& registry);

    // The scene records of the ticked scenes, in order; empty records passed over.
    QList<QVariantMap> scene_records() const;

private:
    QHash<QString, SceneSelectionEntry> _entries;
    QStringList _order;
};
