/*
 * Sweeps each download folder for partial files, sparing those whose finished name is in `owned`.
 */
#include "app/globals/network/OrphanPartFiles.h"
#include <QDir>
#include <QFile>

QStringList OrphanPartFiles::remove(const QString& user_dir, const QSet<QString>& owned) {
    const QLatin1String suffix(PART_SUFFIX);
    QStringList removed;
    for (const QString& folder : DOWNLOAD_FOLDERS) {
        const QDir dir(folder.isEmpty() ? user_dir : user_dir + QLatin1Char('/') + folder);
        const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
        for (const QString& name : dir.entryList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden | QDir::System)) {
            const QString relative = prefix + name;
            // "modules/deer.pck.part" loses its 5-character suffix and is looked up as
            // "modules/deer.pck".
            if (owned.contains(relative.chopped(suffix.size()))) continue;
            // A file that cannot be removed is left out of the result.
            if (QFile::remove(dir.filePath(name))) removed.append(relative);
        }
    }
    return removed;
}
