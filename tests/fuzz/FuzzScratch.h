#pragma once
// For fuzz targets whose reader takes a file: a scratch folder of the fuzzing
// process, emptied for every input, and a quiet console (the readers report
// every bad input there, which would slow the run to a crawl).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzz {

inline void quiet() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// In memory where the machine has it: the readers sync what they write.
inline const QString& scratch() {
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/velmo-fuzz-XXXXXX") : QDir::tempPath() + QStringLiteral("/velmo-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

inline void clear() {
    QDir d(scratch());
    for (const QString& name : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) d.remove(name);
}

// The scratch folder emptied, then `name` in it holding `bytes`.
inline QString fresh_file(const QString& name, const QByteArray& bytes) {
    clear();
    const QString path = scratch() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) __builtin_trap();
    return path;
}

inline QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The one file of the folder whose name starts with `prefix`, or "".
inline QString only_file_starting(const QString& prefix) {
    const QStringList names = QDir(scratch()).entryList({prefix + QLatin1Char('*')}, QDir::Files);
    return names.size() == 1 ? scratch() + QLatin1Char('/') + names.first() : QString();
}

}   // namespace fuzz
