/*
 * Keeps the ticked scenes in a hash for lookup by key and a list of keys for their order. add(),
 * remove() and clear() change both together, so each key in one is in the other exactly once.
 * seed() rebuilds the selection from a stored collection by matching its scenes against the
 * registry, and scene_records() turns it back into an ordered list.
 */
#include "app/collections/SceneSelection.h"

static const QLatin1String FILE_KEY("file");
static const QLatin1String NAME_KEY("name");

// The name stands in only when the file is empty, the same preference as in same_scene().
static QString scene_id(const QVariantMap& scene) {
    const QString file = scene.value(FILE_KEY).toString();
    return file.isEmpty() ? scene.value(NAME_KEY).toString() : file;
}

QString SceneSelection::scene_key(const QString& module_key, const QVariantMap& scene) {
    return module_key + QLatin1Char('|') + scene_id(scene);
}

QString SceneSelection::stored_scene_key(const QVariantMap& scene) { return scene_key(QStringLiteral("collection"), scene); }

bool SceneSelection::add(const QString& key, const SceneSelectionEntry& entry) {
    // Returning before the append keeps a repeated key from entering the order twice.
    if (_entries.contains(key)) return false;
    _entries.insert(key, entry);
    _order.append(key);
    return true;
}

std::optional<SceneSelectionEntry> SceneSelection::remove(const QString& key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return std::nullopt;
    SceneSelectionEntry out = *it;
    _entries.erase(it);
    _order.removeAll(key);
    return out;
}

// The pointer leads into the hash, so it must not be kept across a later add, remove or clear.
SceneSelectionEntry* SceneSelection::entry(const QString& key) {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &*it;
}

const SceneSelectionEntry* SceneSelection::entry(const QString& key) const {
    auto it = _entries.constFind(key);
    return it == _entries.cend() ? nullptr : &*it;
}

void SceneSelection::clear() {
    _entries.clear();
    _order.clear();
}

static bool same_scene(const QVariantMap& candidate, const QString& file, const QString& name) {
    // A stored scene that has a file is matched by file alone, even if a candidate has the same
    // name. With neither file nor name nothing matches, so two blank records are not taken for the
    // same scene.
    if (!file.isEmpty()) return candidate.value(FILE_KEY).toString() == file;
    return !name.isEmpty() && candidate.value(NAME_KEY).toString() == name;
}

void SceneSelection::seed(const QVariantList& stored_scenes, const Registry& registry) {
    clear();
    for (const QVariant& v : stored_scenes) {
        // Values that are not records are skipped, as hand-edited or damaged files may hold them.
        if (v.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap stored = v.toMap();
        const QString file = stored.value(FILE_KEY).toString();
        const QString name = stored.value(NAME_KEY).toString();
        bool found = false;
        for (const auto& [module_key, record] : registry) {
            const QVariant scenes = record.value(QStringLiteral("scenes"));
            if (scenes.typeId() != QMetaType::QVariantList) continue;
            for (const QVariant& s : scenes.toList()) {
                if (s.typeId() != QMetaType::QVariantMap || !same_scene(s.toMap(), file, name)) continue;
                const QVariantMap scene = s.toMap();
                // The key is built from the module's own record, so it equals the one made when
                // that scene is ticked directly. A stored scene that occurs twice is added once
                // and keeps its first place.
                add(scene_key(module_key, scene), {scene, record.value(QStringLiteral("type")).toString(), {}});
                found = true;
                break;
            }
            // Leaves the registry loop too, so the module loaded first wins when several hold the
            // scene.
            if (found) break;
        }
        if (!found) add(stored_scene_key(stored), {stored, {}, {}});
    }
}

QList<QVariantMap> SceneSelection::scene_records() const {
    QList<QVariantMap> out;
    for (const QString& key : _order)
        if (const SceneSelectionEntry* e = entry(key); e && !e->scene_data.isEmpty()) out.append(e->scene_data);
    return out;
}
