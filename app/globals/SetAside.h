#pragma once
// A user file that its reader cannot use is renamed beside itself before
// anything replaces it, so what the user had is never lost silently:
// "<name>.corrupt.<stamp>", with "-<n>" added when that name is taken.
#include <QDateTime>
#include <QString>

namespace SetAside {
// "yyyyMMdd-HHmmss" in UTC.
QString stamp(const QDateTime& when);
// The new path, or "" when the file could not be renamed.
QString rename(const QString& path, const QString& stamp);
}
