#pragma once
// The Shooters page in tests: a roster file written before the services
// read it, the page opened through the page change, and what it saved.
#include "TestInstance.h"
#include "app/ScenePaths.h"
#include "app/ui/pages/ShootersPage.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/Confirm.h"
#include <memory>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace shooters_test {

inline void write_roster(const QString& user_dir, const QJsonArray& roster) {
    QDir().mkpath(user_dir);
    QFile f(user_dir + "/shooters.json");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(roster).toJson());
}

// The roster file as JSON; an empty document when there is none.
inline QJsonDocument saved_roster(const QString& user_dir) {
    QFile f(user_dir + "/shooters.json");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll());
}

inline ShootersPage* live_page(TestInstance& t) {
    for (QQuickItem* c : t.main()->childItems())
        if (auto* p = qobject_cast<ShootersPage*>(c); p && !p->is_queued_for_deletion() && p->is_node_ready()) return p;
    return nullptr;
}

// Reads the roster again (as a start would) and opens the page.
inline ShootersPage* open(TestInstance& t) {
    t.run_until([&] { return !t.main()->get_current_scene_path().isEmpty(); });
    t.main()->Shooters->shooters.clear();
    t.main()->Shooters->load_shooters();
    engine::detach(t.main()->change_scene(QLatin1String(ScenePaths::SHOOTERS), false));
    ShootersPage* page = nullptr;
    t.run_until([&] { return (page = live_page(t)) != nullptr; });
    if (page) new QAbstractItemModelTester(page->model()->shooters(), QAbstractItemModelTester::FailureReportingMode::QtTest, page->model()->shooters());
    return page;
}

inline QStringList names(ShootersPage* page) { return page->model()->shooters()->labels(); }

}   // namespace shooters_test

namespace shooters_test {

// The page's open confirmation, if any.
inline Confirm* open_confirm(ShootersPage* page) {
    for (QQuickItem* c : page->childItems())
        if (auto* d = qobject_cast<Confirm*>(c); d && !d->is_decided() && !d->is_queued_for_deletion()) return d;
    return nullptr;
}

// Counts 16-byte blocks 1, 2, 3, ... for the page's new ids.
inline std::function<QByteArray()> counting_bytes() {
    auto n = std::make_shared<int>(0);
    return [n] { return QByteArray(15, '\0') + char(++*n); };
}

}   // namespace shooters_test
