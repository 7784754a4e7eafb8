#pragma once
// Shared by the Modules page tests: bringing an instance to the page, its
// rows and cards, the open confirmations.
#include "TestInstance.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/pages/ModulesPage.h"
#include "engine/SceneTree.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace modules_test {

inline const QString COLLECTION = QStringLiteral("Collection_1b4e28ba-2fa1-41d2-883f-0016d3cca427");

inline ModulesPage* page_of(TestInstance& t) {
    for (Node* n : t.tree()->get_nodes_in_group(QLatin1String(ModulesPage::GROUP)))
        if (auto* p = qobject_cast<ModulesPage*>(n); p && !p->is_queued_for_deletion() && p->is_node_ready()) return p;
    return nullptr;
}

// The simulator reaches its first page by itself; the test then opens the
// Modules page, as the home page's button does.
inline ModulesPage* open_modules(TestInstance& t) {
    Main* m = t.main();
    t.run_until([&] { return !m->get_current_scene_path().isEmpty(); }, 5.0);
    engine::detach(m->change_scene(QLatin1String(ScenePaths::MODULES), false));
    t.run_until([&] { return page_of(t) != nullptr; }, 3.0);
    t.run(0.1);   // the rows fill over a frame or two
    return page_of(t);
}

inline HomeModuleRow* row(ModulesPage* page, const QString& tab, const QString& name) {
    return page ? page->get<HomeModuleRow>(tab + QStringLiteral("/Modules/Scroll/Rows/") + name) : nullptr;
}

inline QStringList titles(HomeModuleRow* r) {
    QStringList out;
    if (r)
        for (HomeModuleThumbnail* c : r->cards()) out << c->title();
    return out;
}

inline HomeModuleThumbnail* card(ModulesPage* page, const QString& tab, const QString& row_name, const QString& key) {
    HomeModuleRow* r = row(page, tab, row_name);
    if (r)
        for (HomeModuleThumbnail* c : r->cards())
            if (c->module_key == key) return c;
    return nullptr;
}

// The undecided confirmations of an instance with this question.
inline QList<Confirm*> questions(TestInstance& t, const QString& text) {
    QList<Confirm*> out;
    for (Confirm* c : t.main()->findChildren<Confirm*>())
        if (!c->is_decided() && !c->is_queued_for_deletion() && c->confirm_text() == text) out << c;
    return out;
}

// A collection file in a user data folder, as the collections editor saves it.
inline void write_collection(const QString& user_dir, const QString& key, const QString& name, const QString& description = {}) {
    QDir().mkpath(user_dir + QStringLiteral("/modules"));
    QFile f(user_dir + QStringLiteral("/modules/") + key + QStringLiteral(".json"));
    if (f.open(QIODevice::WriteOnly))
        f.write(QJsonDocument(QJsonObject{{"name", name}, {"description", description}, {"type", "collection"}, {"scenes", QJsonArray()}})
                    .toJson());
}

}   // namespace modules_test
