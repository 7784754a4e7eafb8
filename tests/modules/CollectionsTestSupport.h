#pragma once
// Shared by the collections tests: a registry with a few small modules, the
// page opened as the Modules page opens it, cards found by scene key.
#include "TestInstance.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Flags.h"
#include "app/globals/Modules.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/SceneThumbnail.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/mirrors/ScrollMirror.h"
#include "app/ui/pages/CollectionsPage.h"
#include "engine/SceneTree.h"

namespace collections_test {

inline QVariantMap scene(const QString& file, const QString& name, const QString& cover, const QString& thumbnail) {
    return {{"file", file}, {"name", name}, {"cover", cover}, {"thumbnail", thumbnail}};
}

// A = vid_a|a/1.json, B = vid_a|a/2.json, N = pho_b|Named only.
inline const QString A = QStringLiteral("vid_a|a/1.json");
inline const QString B = QStringLiteral("vid_a|a/2.json");
inline const QString C = QStringLiteral("vid_a|a/3.json");
inline const QString N = QStringLiteral("pho_b|Named only");
inline const QString T = QStringLiteral("pho_b|b/1.json");

inline void register_test_modules(Modules* mods) {
    mods->register_module("vid_a", {{"name", "Alpha Video"},
                                    {"type", "video"},
                                    {"scenes", QVariantList{scene("a/1.json", "One", "c1", "t1"), scene("a/2.json", "Two", "c2", "t2"),
                                                            scene("a/3.json", "Three", "c3", "t3")}}});
    mods->register_module("pho_b", {{"name", "beta photos"},
                                    {"type", "photo"},
                                    {"scenes", QVariantList{scene("b/1.json", "", "", "t4"), QString("not a record"),
                                                            scene("", "Named only", "c5", "t5")}}});
    mods->register_module("zz_vid", {{"type", "video"}, {"scenes", QString("not a list")}});
    mods->register_module("dup", {{"name", "Dup"}, {"type", "photo"}, {"scenes", QVariantList{scene("d.json", "Same", "cd", "td"), scene("d.json", "Same", "cd", "td")}}});
    mods->register_module("game_g", {{"name", "A game"}, {"type", "game"}, {"scenes", QVariantList{scene("g.json", "G", "", "")}}});
}

// The live page; on a remote that joined late, the copy the simulator's spawn made.
inline CollectionsPage* page_of(TestInstance& t) {
    for (QQuickItem* c : t.main()->childItems())
        if (auto* p = qobject_cast<CollectionsPage*>(c); p && !p->is_queued_for_deletion() && p->is_node_ready()) return p;
    return nullptr;
}

// Past the splash, as the Modules page would: the edit key, then the page change.
inline CollectionsPage* open(TestInstance& t, const QString& edit_key = {}) {
    Main* m = t.main();
    t.run_until([&] { return !m->get_current_scene_path().isEmpty() && !m->get_current_scene_path().contains("Splash"); }, 5.0);
    m->Flags->collection_edit_key = edit_key;
    engine::detach(m->change_scene(QLatin1String(ScenePaths::COLLECTIONS), false));
    t.run_until([&] { return page_of(t) != nullptr; }, 3.0);
    t.run(0.1);
    return page_of(t);
}

inline SceneThumbnail* card(CollectionsPage* page, const QString& key, int i = 0) {
    const QList<SceneThumbnail*> cards = page ? page->scene_cards(key) : QList<SceneThumbnail*>();
    return i < cards.size() ? cards.at(i) : nullptr;
}

inline SceneThumbnail* preview_card(CollectionsPage* page, const QString& key) {
    for (SceneThumbnail* c : page->preview_cards())
        if (c->scene_key == key) return c;
    return nullptr;
}

inline QStringList collection_keys(Modules* mods) {
    QStringList out;
    for (const QString& k : mods->modules().keys())
        if (k.startsWith("Collection_")) out << k;
    return out;
}

}   // namespace collections_test
