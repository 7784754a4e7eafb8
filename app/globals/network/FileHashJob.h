#pragma once
// MD5s of files computed on a worker thread, so a page keeps drawing and
// taking touches while a multi-gigabyte pack is read. The answer comes back
// on the receiver's thread, and not at all once the receiver is gone.
#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

namespace FileHashJob {
// path -> lower-case hex MD5; a file that cannot be read is left out.
void md5_files(QObject* receiver, const QStringList& paths, std::function<void(const QHash<QString, QString>&)> done);
}
