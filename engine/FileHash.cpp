/*
 * Hashes a file's content with MD5 and keeps a table of results, where a stored hash answers again
 * only while the file's size and modification time both equal those in its entry.
 */
#include "engine/FileHash.h"
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

QString FileHash::md5_hex(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

QString FileHashCache::md5_hex(const QString& path) {
    const QFileInfo info(path);
    {
        const QMutexLocker held(&_lock);
        if (!info.isFile()) {
            _entries.remove(path);
            return {};
        }
        auto it = _entries.constFind(path);
        if (it != _entries.constEnd() && it->size == info.size() && it->modified == info.lastModified()) return it->hash;
    }
    // The lock is free during the read, so two threads that miss on one path may both hash it; the
    // later insert replaces the earlier entry.
    const QString hash = FileHash::md5_hex(path);
    const QMutexLocker held(&_lock);
    _entries.insert(path, Entry{info.size(), info.lastModified(), hash});
    return hash;
}

void FileHashCache::remember(const QString& path, qint64 size, const QDateTime& modified, const QString& hash) {
    const QMutexLocker held(&_lock);
    _entries.insert(path, Entry{size, modified, hash});
}
