/*
 * Gathers the declared paths per scene in a function-local table, made on first use, so static
 * declarations can register in whatever order they are initialized.
 */
#include "engine/LayoutPaths.h"

static QHash<QString, QStringList>& table() {
    static QHash<QString, QStringList> t;
    return t;
}

LayoutPaths::LayoutPaths(const char* scene_path, std::initializer_list<const char*> paths) {
    QStringList& list = table()[QString::fromUtf8(scene_path)];
    for (const char* p : paths) list.append(QString::fromUtf8(p));
}

const QHash<QString, QStringList>& LayoutPaths::all() { return table(); }
