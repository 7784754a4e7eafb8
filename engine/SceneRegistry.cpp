/*
 * Keeps one process-wide map of scene factories and finds compiled QML layouts by path.
 */
#include "engine/SceneRegistry.h"
#include <QFile>

// Built on first use, so registrations at static-init time work whatever order the source files
// are initialized in.
static QHash<QString, SceneRegistry::Factory>& table() {
    static QHash<QString, SceneRegistry::Factory> t;
    return t;
}

void SceneRegistry::add(const QString& path, const Factory& f) { table().insert(path, f); }
SceneRegistry::Factory SceneRegistry::find(const QString& path) { return table().value(path); }

QString SceneRegistry::qml_url(const QString& path) {
    const QString file = QStringLiteral(":/velmo/") + path + QStringLiteral(".qml");
    return QFile::exists(file) ? QStringLiteral("qrc") + file : QString();
}
