#pragma once
// Shared steps of the match setup tests: a module to play, a roster, the
// setup page opened through its controller, and the page's parts.
#include "TestInstance.h"
#include "app/controllers/MatchSetup.h"
#include "app/globals/Modules.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/IconButton.h"
#include "app/ui/components/ModulePicture.h"
#include "app/ui/components/PopupPanel.h"
#include "app/ui/components/NumberField.h"
#include "app/ui/pages/MatchSetupPage.h"
#include "engine/SceneRegistry.h"
#include <QtTest>

namespace setup_test {

// A plain page to hold a component under test at the same path on every peer.
class StubPage : public Node {};

inline QVariantMap shooter(const QString& id, const QString& name, int arrows = 5, bool quick = true) {
    return {{"id", id}, {"name", name}, {"vitals", 1}, {"zoom", 2}, {"pause_on_best", true}, {"quick_shoot", quick}, {"default_arrow_count", arrows}, {"scores", QVariantList()}};
}

// Three scenes; "shooters" only when limits are given (min or max not -1).
inline QVariantMap module_record(int min = -1, int max = -1, const QString& name = "Meadow Range") {
    QVariantMap r{{"name", name}, {"type", "photo"}, {"cover", "res://modules/demo_still_targets/covers/boss_thirty_metres.jpg"}, {"scenes", QVariantList{QVariantMap{{"file", "a"}}, QVariantMap{{"file", "b"}}, QVariantMap{{"file", "c"}}}}};
    QVariantMap limits;
    if (min >= 0) limits.insert("min", min);
    if (max >= 0) limits.insert("max", max);
    if (min >= 0 || max >= 0) r.insert("shooters", limits);
    return r;
}

inline void select_module(Main* m, const QVariantMap& record, const QString& key = "meadow") {
    m->Modules->register_module(key, record);
    m->Modules->set_selected_module("/root/Main/Home/Cards/" + key);
    m->Modules->set_selected_module_key(key);
    m->Modules->set_selected_module_data(m->Modules->modules().value(key));
}

inline MatchSetupPage* page_of(Main* m) {
    auto* controller = qobject_cast<MatchSetup*>(m->_current_scene.data());
    return controller ? qobject_cast<MatchSetupPage*>(controller->page()) : nullptr;
}

// The names the list's buttons show, in list order.
inline QStringList names_of(MatchSetupPage* page) { return page->model()->shooters()->labels(); }
inline QStringList picker_names(MatchSetupPage* page) { return page->model()->picker_shooters()->labels(); }
inline QVariantMap record_of(MatchSetupPage* page, const QString& id) { return page->model()->shooters()->record(id); }
inline QVariantMap selected_record(MatchSetupPage* page) { return record_of(page, page->model()->selected_id()); }

// The id of the first shooter the picker (or the list) shows under `name`.
inline QString entry_named(MatchSetupPage* page, const QString& name) {
    return page->model()->picker_shooters()->ids().value(picker_names(page).indexOf(name));
}
inline QString listed_named(MatchSetupPage* page, const QString& name) {
    return page->model()->shooters()->ids().value(names_of(page).indexOf(name));
}

// A listed shooter's button, as the list's view shows it.
inline IconButton* button_of(MatchSetupPage* page, const QString& id) {
    return qobject_cast<IconButton*>(page->get_node_or_null(QString(MatchSetupPage::SHOOTER_LIST_PATH) + "/" + id));
}

inline QQuickItem* form_control(MatchSetupPage* page, const QString& path) {
    return page->get_node_or_null("ShooterSettings/ShooterProfile/" + path);
}
inline QQuickItem* name_field(MatchSetupPage* page) { return form_control(page, "Name/Text"); }

inline bool visible(MatchSetupPage* page, const char* path) {
    QQuickItem* item = page->get_node_or_null(QLatin1String(path));
    return item && item->isVisible();
}

inline QStringList alerts(Main* m) {
    QStringList out;
    for (QQuickItem* a : m->alert_list()->childItems())
        if (auto* n = qobject_cast<Node*>(a); n && !n->is_queued_for_deletion()) out << a->property("alert_text").toString();
    return out;
}

}   // namespace setup_test
