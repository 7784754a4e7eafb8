#include "app/globals/network/FileRequestPath.h"
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QStringList FileRequestPath::allowed_prefixes() {
    return {QStringLiteral("/exports/"), QStringLiteral("/modules/"), QStringLiteral("/stats/"),
            QStringLiteral("/favorites.json"), QStringLiteral("/shooters.json"), QStringLiteral("/settings.json")};
}

// Never served, even when a link inside an area points at them.
static bool is_private(const QString& relative) {
    return relative == QLatin1String("instance.lock") || relative == QLatin1String("cloud.json") || relative == QLatin1String("auth") || relative.startsWith(QLatin1String("auth/"));
}

// The area a relative path ("stats/x.json") falls in: the folder prefix
// without its slashes, or the file's own name; "" when none.
static QString area_of(const QStringList& segments) {
    for (const QString& prefix : FileRequestPath::allowed_prefixes()) {
        const QString area = prefix.mid(1);
        if (area.endsWith(QLatin1Char('/'))) {
            if (segments.size() == 2 && segments.first() + QLatin1Char('/') == area) return area;
        } else if (segments.size() == 1 && segments.first() == area) {
            return area;
        }
    }
    return {};
}

// The module manifest names every pack "<key>.pck", whatever the case of
// the file's extension on this disk ("X.PCK"): such a pack is served by the
// name the manifest gives it.
static QFileInfo pack_in_any_case(const QFileInfo& wanted) {
    if (wanted.suffix() != QLatin1String("pck")) return wanted;
    const QString stem = wanted.completeBaseName();
    for (const QFileInfo& f : wanted.dir().entryInfoList({stem + QStringLiteral(".*")}, QDir::Files))
        if (f.completeBaseName() == stem && f.suffix().compare(QLatin1String("pck"), Qt::CaseInsensitive) == 0) return f;
    return wanted;
}

QString FileRequestPath::resolve(const QByteArray& encoded_path, const QString& user_dir) {
    const QByteArray route(ROUTE);
    if (!encoded_path.startsWith(route + '/')) return {};
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded_path.mid(route.size())));
    if (path.contains(QLatin1Char('\\')) || path.contains(QChar(0)) || path.contains(QLatin1Char(':'))) return {};
    QStringList segments = path.split(QLatin1Char('/'));
    segments.removeFirst();   // before the leading "/"
    for (const QString& s : segments)
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..")) return {};
    const QString area = area_of(segments);
    if (area.isEmpty() || is_private(segments.join(QLatin1Char('/')))) return {};

    const QString root = QFileInfo(user_dir).canonicalFilePath();
    if (root.isEmpty()) return {};
    QFileInfo target(root + QLatin1Char('/') + segments.join(QLatin1Char('/')));
    if (!target.exists() && area == QLatin1String("modules/")) target = pack_in_any_case(target);
    const QString real = target.canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isFile() || !real.startsWith(root + QLatin1Char('/'))) return {};
    const QString relative = real.mid(root.size() + 1);
    if (is_private(relative)) return {};
    const bool inside_area = area.endsWith(QLatin1Char('/')) ? relative.startsWith(area) && !relative.mid(area.size()).contains(QLatin1Char('/'))
                                                             : relative == area;
    return inside_area ? real : QString();
}
