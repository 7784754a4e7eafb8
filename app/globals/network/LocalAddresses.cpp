/*
 * Filters and ranks address texts by prefix alone; all() supplies the raw list, usable() thins it
 * and best() picks one from the result.
 */
#include "app/globals/network/LocalAddresses.h"
#include <QNetworkInterface>

QStringList LocalAddresses::usable(const QStringList& all) {
    QStringList out;
    for (const QString& a : all)
        if (!a.startsWith(QLatin1String("127.")) && !a.startsWith(QLatin1String("169.254.")) && !a.contains(QLatin1Char(':')))
            out.append(a);
    return out;
}

static int score(const QString& a) {
    int s = -1;
    if (a.startsWith(QLatin1String("192.168."))) s = 2;
    else if (a.startsWith(QLatin1String("10.")) || a.startsWith(QLatin1String("172."))) s = 1;
    else return -1;
    for (const char* bridge : {"192.168.122.", "192.168.56.", "192.168.100."})
        if (a.startsWith(QLatin1String(bridge))) s -= 2;
    return s;
}

QString LocalAddresses::best(const QStringList& usable) {
    QString best;
    int best_score = -1;
    for (const QString& a : usable) {
        const int s = score(a);
        // Strictly greater keeps the first of equals, and starting from -1 keeps unranked
        // addresses out.
        if (s > best_score) {
            best = a;
            best_score = s;
        }
    }
    return best;
}

QStringList LocalAddresses::all() {
    QStringList out;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) out.append(a.toString());
    return out;
}
