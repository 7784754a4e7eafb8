#include "app/home/DownloadsCheck.h"
#include "app/globals/modules/ModuleBaseName.h"
#include "app/globals/modules/ModuleInstallInfo.h"

QString DownloadsCheck::field(const QVariant& entry, const char* key) {
    const QVariant v = entry.toMap().value(QLatin1String(key));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// The module card's own test, as the simulator makes it: a module it could
// not download (no usable "fileName") is never offered.
bool DownloadsCheck::entry_needs_download(const QVariant& entry, const QString& modules_dir) {
    const QString base = ModuleBaseName::from_file_name(field(entry, "fileName"));
    if (base.isEmpty()) return false;
    const QVariantMap record = entry.toMap();
    const QString base_path = modules_dir + QLatin1Char('/') + base;
    if (!ModuleInstallInfo::packs_installed(base_path, ModuleInstallInfo::is_video(record), true)) return true;
    return ModuleInstallInfo::update_offered(base_path + QLatin1String(".version"), record);
}

bool DownloadsCheck::downloads_available(const QVariantList& catalogue, const QString& modules_dir) {
    for (const QVariant& entry : catalogue)
        if (entry_needs_download(entry, modules_dir)) return true;
    return false;
}
