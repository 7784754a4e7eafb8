/*
 * Mounts binary Qt resource packs and serves their files by path. Lookups go through resolve(),
 * which normalizes the path, searches the mounts from the newest back and caches the answer;
 * read(), load_image(), url() and source_pack() build on its result. list_dir() asks the mounted
 * folders directly and bypasses the cache. Mounting and unmounting both empty the cache, since
 * either can change which pack wins.
 */
#include "engine/Resources.h"
#include "engine/PackCheck.h"
#include <QAtomicInt>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>
#include <QSet>
#include <QBuffer>

static QAtomicInt next_instance{0};

Resources::Resources() : _instance(next_instance.fetchAndAddRelaxed(1)) {}

Resources::~Resources() {
    // Qt keeps registrations process-wide, so they would outlast this object if left in place.
    for (const Mount& m : std::as_const(_mounts)) QResource::unregisterResource(m.file, m.root);
}

bool Resources::mount(const QString& pack_file) {
    const QString file = QFileInfo(pack_file).absoluteFilePath();
    if (!PackCheck::well_formed(file)) return false;
    // _next goes up even when the registration below fails, so an instance never reuses a root:
    // instance 0 tries "/mnt/0/0", then "/mnt/0/1".
    const QString root = QStringLiteral("/mnt/%1/%2").arg(_instance).arg(_next++);
    if (!QResource::registerResource(file, root)) return false;
    Mount m{file, root, {}};
    const QString top = QLatin1Char(':') + root + QLatin1Char('/');
    // Paths are stored without the mount prefix, in the form normalize() gives: under root
    // "/mnt/0/0", ":/mnt/0/0/a/b" becomes "a/b".
    QDirIterator it(top, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) m.paths.insert(it.next().mid(top.size()));
    _mounts.append(std::move(m));
    _resolved.clear();
    return true;
}

bool Resources::unmount(const QString& pack_file) {
    const QString file = QFileInfo(pack_file).absoluteFilePath();
    // A file can be mounted more than once; each call removes just its newest mount.
    for (int i = _mounts.size() - 1; i >= 0; --i) {
        if (_mounts[i].file != file) continue;
        QResource::unregisterResource(_mounts[i].file, _mounts[i].root);
        _mounts.removeAt(i);
        _resolved.clear();
        return true;
    }
    return false;
}

bool Resources::is_mounted(const QString& pack_file) const {
    const QString file = QFileInfo(pack_file).absoluteFilePath();
    for (const Mount& m : _mounts)
        if (m.file == file) return true;
    return false;
}

QStringList Resources::mounted_packs() const {
    QStringList out;
    for (const Mount& m : _mounts) out.append(m.file);
    return out;
}

QString Resources::normalize(const QString& path) {
    QString p = path;
    if (p.startsWith(QLatin1String("res://"))) p = p.mid(6);
    while (p.startsWith('/')) p = p.mid(1);
    while (p.endsWith('/')) p.chop(1);
    return p;
}

QString Resources::resolve(const QString& path) const {
    const QString p = normalize(path);
    // Only a whole ".." segment is refused: "a/../b" gives "", while "a..b" is looked up.
    if (p.isEmpty() || p.split('/').contains(QStringLiteral(".."))) return {};
    auto hit = _resolved.constFind(p);
    if (hit != _resolved.constEnd()) return hit.value();
    QString found;
    for (int i = _mounts.size() - 1; i >= 0 && found.isEmpty(); --i)
        if (_mounts[i].paths.contains(p)) found = QLatin1Char(':') + _mounts[i].root + QLatin1Char('/') + p;
    // A miss is cached too, as an empty string, so asking again for an absent path does not search
    // the mounts.
    _resolved.insert(p, found);
    return found;
}

QByteArray Resources::read(const QString& path) const {
    const QString q = resolve(path);
    if (q.isEmpty()) return {};
    QFile f(q);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QImage Resources::load_image(const QString& path) const {
    const QString q = resolve(path);
    if (q.isEmpty()) return {};
    QImageReader r(q);
    return r.read();
}

QUrl Resources::url(const QString& path) const {
    const QString q = resolve(path);
    if (q.isEmpty()) return {};
    return QUrl(QStringLiteral("qrc") + q);
}

QString Resources::source_pack(const QString& path) const {
    const QString q = resolve(path);
    // The slash after the root matters: without it "/mnt/0/1" would also match paths under
    // "/mnt/0/10".
    for (const Mount& m : _mounts)
        if (!q.isEmpty() && q.startsWith(QLatin1Char(':') + m.root + QLatin1Char('/'))) return m.file;
    return {};
}

QStringList Resources::list_dir(const QString& dir) const {
    const QString p = normalize(dir);
    QSet<QString> seen;
    QStringList out;
    for (int i = _mounts.size() - 1; i >= 0; --i) {
        const QDir d(QLatin1Char(':') + _mounts[i].root + (p.isEmpty() ? QString() : QLatin1Char('/') + p));
        if (!d.exists()) continue;
        const auto names = d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString& n : names)
            if (!seen.contains(n)) {
                seen.insert(n);
                out.append(n);
            }
    }
    out.sort();
    return out;
}
