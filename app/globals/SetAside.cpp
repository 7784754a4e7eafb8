#include "app/globals/SetAside.h"
#include <QFile>
#include <QFileInfo>

QString SetAside::stamp(const QDateTime& when) { return when.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

QString SetAside::rename(const QString& path, const QString& stamp) {
    const QString base = path + QStringLiteral(".corrupt.") + stamp;
    QString target = base;
    for (int n = 1; QFileInfo::exists(target); ++n) target = base + QStringLiteral("-%1").arg(n);
    return QFile::rename(path, target) ? target : QString();
}
