/*
 * Turns nested variants into JSON text by recursion. Lists and maps are put together by hand so
 * that the key order can be chosen, while keys and single values go through QJsonDocument for
 * their quoting and escaping.
 */
#include "app/globals/network/ManifestJson.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>
#include <algorithm>

static const QStringList KEY_ORDER{QStringLiteral("path"), QStringLiteral("hash"), QStringLiteral("version"), QStringLiteral("size"),
                                   QStringLiteral("format"), QStringLiteral("file"), QStringLiteral("video_packs")};

static QByteArray scalar(const QVariant& value) {
    // A lone value as QJsonDocument writes it, without the array around it.
    const QByteArray wrapped = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    // Cuts off the brackets: "[5]" becomes "5".
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray ManifestJson::compact(const QVariant& value) {
    if (value.typeId() == QMetaType::QVariantList) {
        QByteArray out("[");
        const QVariantList list = value.toList();
        for (qsizetype i = 0; i < list.size(); ++i) out += (i ? "," : "") + compact(list.at(i));
        return out + ']';
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        QStringList keys = map.keys();
        std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
            // Unknown keys share the rank 7, one past the last known key. The stable sort then
            // leaves them in the name order that QVariantMap gives: x, size, hash come out as
            // hash, size, x.
            const auto rank = [](const QString& k) { const qsizetype i = KEY_ORDER.indexOf(k); return i < 0 ? KEY_ORDER.size() : i; };
            return rank(a) < rank(b);
        });
        QByteArray out("{");
        for (qsizetype i = 0; i < keys.size(); ++i)
            out += (i ? "," : "") + scalar(keys.at(i)) + ':' + compact(map.value(keys.at(i)));
        return out + '}';
    }
    return scalar(value);
}

bool ManifestJson::write(const QString& path, const QVariant& value) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(compact(value));
    // A failed write needs no check of its own: QSaveFile remembers it, and commit then returns
    // false and leaves the old file in place.
    return f.commit();
}
