#pragma once
// Opening the settings page on a test instance and reading what it stored.
#include "TestInstance.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/ui/pages/SettingsPage.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace settings_test {

inline SettingsPage* live_page(TestInstance& t) {
    if (!t.main()) return nullptr;
    for (QQuickItem* c : t.main()->childItems())
        if (auto* p = qobject_cast<SettingsPage*>(c); p && !p->is_queued_for_deletion() && p->is_node_ready()) return p;
    return nullptr;
}

// Waits for the first page, then shows the settings page without a fade.
inline SettingsPage* open(TestInstance& t) {
    t.run_until([&] { return !t.main()->get_current_scene_path().isEmpty(); });
    engine::detach(t.main()->change_scene(QLatin1String(ScenePaths::SETTINGS), false));
    SettingsPage* page = nullptr;
    t.run_until([&] { return (page = live_page(t)) != nullptr; });
    return page;
}

inline QVariantMap read_json(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object().toVariantMap();
}

inline void write_json(const QString& path, const QVariantMap& map) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson());
}

// Puts a stand-in installer where the file server serves it.
inline void add_installer(const QString& user_dir) {
    QDir().mkpath(user_dir + "/exports");
    QFile f(user_dir + "/exports/VelmoArcheryRemote.apk");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("apk");
}

}   // namespace settings_test
