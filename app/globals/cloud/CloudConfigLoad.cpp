// CloudConfig::load, apart from the parsing so that the parsing builds
// without the engine (the fuzz target of the configuration links it alone).
#include "app/globals/cloud/CloudConfig.h"
#include "engine/Resources.h"
#include "engine/SceneTree.h"
#include <QDir>
#include <QFile>

std::optional<CloudConfig> CloudConfig::load(const SceneTree* tree) {
    QFile user(QDir(tree->user_data_dir()).filePath(QLatin1String(USER_PATH)));
    const QByteArray user_text = user.open(QIODevice::ReadOnly) ? user.readAll() : QByteArray();
    return from_texts(tree->resources()->read(QLatin1String(PACK_PATH)), user_text, user.fileName());
}
