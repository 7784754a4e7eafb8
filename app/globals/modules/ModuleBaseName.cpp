#include "app/globals/modules/ModuleBaseName.h"
#include "app/globals/modules/ModulePackPlan.h"

static constexpr QLatin1String PACK_SUFFIX(".pck");

bool ModuleBaseName::is_plain(const QString& base) {
    if (base.isEmpty() || base != base.trimmed() || base.startsWith(QLatin1Char('.'))) return false;
    if (base.contains(QLatin1String("..")) || base.contains(QLatin1String(ModulePackPlan::VIDEO_MARK))) return false;
    if (base.contains(PACK_SUFFIX, Qt::CaseInsensitive)) return false;
    for (const QChar c : base)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control) return false;
    return true;
}

QString ModuleBaseName::from_file_name(const QString& file_name) {
    const QString name = file_name.trimmed();
    if (!name.endsWith(PACK_SUFFIX)) return {};
    const QString base = name.chopped(PACK_SUFFIX.size()).trimmed();
    return is_plain(base) ? base : QString();
}

QString ModuleBaseName::file_key(const QString& file_name, const QString& module_key) {
    const QString name = file_name.trimmed();
    if (!name.isEmpty()) return name;
    return module_key.isEmpty() ? QString() : module_key + PACK_SUFFIX;
}
