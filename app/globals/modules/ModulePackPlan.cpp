#include "app/globals/modules/ModulePackPlan.h"
#include <QHash>
#include <QSet>

static QString base_name(const QString& file_name) {
    const int dot = file_name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? file_name : file_name.left(dot);
}

static bool is_pack(const QString& file_name) {
    const int dot = file_name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && file_name.mid(dot + 1).toLower() == QLatin1String("pck");
}

QString ModulePackPlan::key_of(const QString& file_name) {
    if (!is_pack(file_name)) return {};
    const QString base = base_name(file_name);
    const int mark = base.indexOf(QLatin1String(VIDEO_MARK));
    return mark < 0 ? base : base.left(mark);
}

QStringList ModulePackPlan::mountable(const QStringList& names, const QStringList& needed, const QStringList& allowed,
                                      const std::function<bool(const QString&, const QString&)>& is_video_module) {
    const QSet<QString> present(names.cbegin(), names.cend());
    QHash<QString, QSet<QString>> resolutions;   // key -> resolutions of its video packs
    QStringList candidates;
    for (const QString& name : names) {
        if (!is_pack(name)) continue;
        candidates.append(name);
        const QString base = base_name(name);
        const int mark = base.indexOf(QLatin1String(VIDEO_MARK));
        if (mark >= 0) resolutions[base.left(mark)].insert(base.mid(mark + int(qstrlen(VIDEO_MARK))));
    }
    QHash<QString, bool> complete;
    for (const QString& name : std::as_const(candidates)) {
        const QString key = key_of(name);
        if (complete.contains(key) || (!allowed.isEmpty() && !allowed.contains(key))) continue;
        bool ok;
        if (resolutions.contains(key)) {
            ok = present.contains(key + QStringLiteral(".pck"));
            for (const QString& r : needed) ok = ok && resolutions[key].contains(r);
        } else {
            ok = !is_video_module(key, name);
        }
        complete.insert(key, ok);
    }
    QStringList out;
    for (const QString& name : std::as_const(candidates)) {
        const QString key = key_of(name);
        if (complete.value(key)) out.append(name);
    }
    return out;
}
