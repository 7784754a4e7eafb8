/*
 * Matches types without regard to case, treats an unknown or empty one as a game, and lists the
 * registry's keys by module name.
 */
#include "app/home/DownloadRows.h"
#include <algorithm>

namespace DownloadRows {

QString row_for_type(const QString& type) {
    const QString t = type.toLower();
    if (t == QLatin1String("video")) return QStringLiteral("Video");
    if (t == QLatin1String("photo")) return QStringLiteral("Photo");
    return QStringLiteral("Games");
}

QString card_type_for(const QString& type) {
    const QString t = type.toLower();
    if (t == QLatin1String("video") || t == QLatin1String("photo")) return t;
    return QStringLiteral("game");
}

QStringList local_keys(const QMap<QString, QVariantMap>& modules) {
    QStringList keys;
    for (auto it = modules.cbegin(); it != modules.cend(); ++it)
        if (it->value(QStringLiteral("type")).toString().toLower() != QLatin1String("collection")) keys.append(it.key());
    // The map yields its keys in key order, and a stable sort keeps that for equal names: a "Arc",
    // b "arc", c "Aim" gives c, a, b.
    std::stable_sort(keys.begin(), keys.end(), [&modules](const QString& a, const QString& b) {
        return modules[a].value(QStringLiteral("name")).toString().toLower() < modules[b].value(QStringLiteral("name")).toString().toLower();
    });
    return keys;
}

}   // namespace DownloadRows
