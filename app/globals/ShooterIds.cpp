#include "app/globals/ShooterIds.h"
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

static const QLatin1String ID_KEY("id");

bool ShooterIds::is_uuid_v4(const QString& id) {
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return form.match(id).hasMatch();
}

QString ShooterIds::uuid_from_bytes(QByteArray bytes) {
    if (bytes.size() < 16) bytes.append(16 - bytes.size(), '\0');
    bytes.truncate(16);
    bytes[6] = char((quint8(bytes[6]) & 0x0F) | 0x40);
    bytes[8] = char((quint8(bytes[8]) & 0x3F) | 0x80);
    const QString hex = QString::fromLatin1(bytes.toHex());
    return QStringList{hex.mid(0, 8), hex.mid(8, 4), hex.mid(12, 4), hex.mid(16, 4), hex.mid(20, 12)}.join(QLatin1Char('-'));
}

QVariantList ShooterIds::unique_ids(QVariantList roster) {
    QSet<QString> taken;
    for (qsizetype i = 0; i < roster.size(); ++i) {
        QVariant& v = roster[i];
        if (v.typeId() != QMetaType::QVariantMap) continue;
        QVariantMap& rec = *static_cast<QVariantMap*>(v.data());
        const QString stored = rec.value(ID_KEY).toString();
        if (stored.trimmed().isEmpty()) continue;
        QString id = stored.trimmed().toLower();
        for (int round = 0; !is_uuid_v4(id) || taken.contains(id); ++round)
            id = uuid_from_bytes(QCryptographicHash::hash(QStringLiteral("%1:%2:%3").arg(stored).arg(i).arg(round).toUtf8(),
                                                          QCryptographicHash::Sha256));
        taken.insert(id);
        if (id != stored) rec.insert(ID_KEY, id);
    }
    return roster;
}
