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

private:
    QMutex _lock;
    struct Entry {
        qint64 size;
        QDateTime modified;
        QString hash;
    };
    QHash<QString, Entry> _entries;
};
