#pragma once
// File identity: the lower-case hexadecimal MD5 of a file's whole content.
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>

namespace FileHash {
// "" when the file cannot be read.
QString md5_hex(const QString& path);
}

// Remembers hashes by path, size and modification time, so a list of large
// files that mostly did not change is not read again in full. Usable from
// several threads; a file is hashed outside the lock.
class FileHashCache {
public:
    QString md5_hex(const QString& path);
    // The writer of a file already knows its hash (it kept it up to date
    // while appending): taken as the hash of the file while its size and
    // modification time stay these.
    void remember(const QString& path, qint64 size, const QDateTime& modified, const QString& hash);

private:
    QMutex _lock;
    struct Entry {
        qint64 size;
        QDateTime modified;
        QString hash;
    };
    QHash<QString, Entry> _entries;
};
