/*
 * Splits a resource path at its slashes, drops empty and "." parts, and joins the rest again or
 * refuses the path. module_root() supplies the prefix that check() compares against, and both use
 * the same split, so the two sides are spelled alike. A refusal returns an empty string, the same
 * result as for an empty input, and only the warning tells them apart.
 */
#include "app/scene/SceneMediaPath.h"
#include <QDebug>
#include <QRegularExpression>
#include <QStringList>

static QStringList segments(const QString& path) {
    QStringList out;
    for (const QString& s : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (s != QLatin1String(".")) out.append(s);
    return out;
}

QString SceneMediaPath::module_root(const QString& scene_file) {
    QString p = scene_file;
    if (p.startsWith(QLatin1String("res://"))) p = p.mid(6);
    QStringList parts = segments(p);
    // Three parts are needed so that a file lies below the module: "modules/demo/a.json" gives
    // "modules/demo", while "modules/a.json" gives its folder, "modules".
    if (parts.size() >= 3 && parts[0] == QLatin1String("modules")) return parts[0] + QLatin1Char('/') + parts[1];
    if (parts.isEmpty()) return {};
    parts.removeLast();
    return parts.join(QLatin1Char('/'));
}

QString SceneMediaPath::check(const QString& raw, const QString& module_root, const QString& what, const QString& scene_file) {
    if (raw.isEmpty()) return {};
    auto refuse = [&](const QString& why) {
        qWarning().noquote() << QStringLiteral("[Scene] %1: refused %2 path \"%3\": %4.")
                                    .arg(scene_file.isEmpty() ? QStringLiteral("scene") : scene_file, what, raw, why);
        return QString();
    };
    QString p = raw;
    if (p.startsWith(QLatin1String("res://"))) {
        p = p.mid(6);
    } else {
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
        if (scheme.match(p).hasMatch() || p.startsWith(QLatin1Char(':'))) return refuse(QStringLiteral("not a resource of the program"));
        if (p.startsWith(QLatin1Char('/')) || p.startsWith(QLatin1Char('~'))) return refuse(QStringLiteral("absolute paths are not allowed"));
    }
    if (p.contains(QLatin1Char('\\')) || p.contains(QChar(0))) return refuse(QStringLiteral("not a resource path"));
    const QStringList parts = segments(p);
    if (parts.contains(QStringLiteral(".."))) return refuse(QStringLiteral("\"..\" is not allowed"));
    if (parts.isEmpty()) return refuse(QStringLiteral("empty resource path"));
    const QString norm = parts.join(QLatin1Char('/'));
    // The added slash makes the prefix end at a whole folder name; without it
    // "modules/demo2/a.ogv" would pass for "modules/demo".
    if (!module_root.isEmpty() && !norm.startsWith(module_root + QLatin1Char('/')))
        return refuse(QStringLiteral("outside the module \"%1\"").arg(module_root));
    return norm;
}
