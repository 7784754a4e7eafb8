/*
 * Chooses which address to offer, steps through the alternatives and builds the download URL.
 */
#include "app/settings/InstallerAddress.h"

QString InstallerAddress::choose(const QString& current, const QStringList& ips, const QString& best) {
    if (!current.isEmpty() && ips.contains(current)) return current;
    for (const QString& ip : ips)
        if (ip.startsWith(QLatin1String(PREFERRED_PREFIX))) return ip;
    return best;
}

QString InstallerAddress::cycle(const QString& current, const QStringList& ips) {
    if (ips.isEmpty()) return current;
    const qsizetype at = ips.indexOf(current);
    // An address no longer listed restarts at the first; the last of three goes to (2 + 1) % 3 =
    // 0.
    return at < 0 ? ips.first() : ips.at((at + 1) % ips.size());
}

QString InstallerAddress::url(const QString& ip, int port) {
    return QString::fromLatin1(URL_FORMAT).arg(ip).arg(port);
}
