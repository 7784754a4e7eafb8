#include "app/globals/UserLists.h"

QVariantList UserLists::roster(QVariantList entries) {
    for (QVariant& v : entries) {
        if (v.typeId() != QMetaType::QVariantMap) continue;
        QVariantMap& rec = *static_cast<QVariantMap*>(v.data());
        rec.remove(QStringLiteral("selected"));
    }
    return entries;
}

QStringList UserLists::favorite_keys(const QVariantList& entries) {
    QStringList out;
    for (const QVariant& v : entries)
        if (v.typeId() == QMetaType::QString) out.append(v.toString());
    return out;
}
