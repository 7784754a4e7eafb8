/*
 * Assembles a scene tree in dependency order: the context comes first because it supplies the last
 * part of the data folder's path, and the data pack is mounted once both are set.
 */
#include "app/AppInstance.h"
#include "app/globals/Globals.h"
#include "engine/Resources.h"
#include "engine/SceneTree.h"
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

std::unique_ptr<SceneTree> make_app_instance(const AppOptions& options) {
    auto tree = std::make_unique<SceneTree>();
    auto* globals = new Globals(tree.get(), options);
    tree->set_context(globals);
    QString root = options.user_data_root;
    if (root.isEmpty()) root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    tree->set_user_data_dir(root + QLatin1Char('/') + QLatin1String(globals->user_data_name()));
    QString pack = options.own_pack_path;
    if (pack.isEmpty()) pack = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(Globals::OWN_PACK_NAME);
    // A pack file that does not exist is skipped, and the tree is returned without it.
    if (QFile::exists(pack)) tree->resources()->mount(pack);
    return tree;
}
