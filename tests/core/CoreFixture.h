#pragma once
// Shared by the core tests: an instance started after its files are in
// place, and small file helpers.
#include "TestInstance.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <memory>

namespace core_test {

inline void write_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

inline QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `before_start` may put files into the user data folder before Main loads them.
inline std::unique_ptr<TestInstance> instance(const std::function<void(const QString& user_dir)>& before_start = {}, bool remote = false) {
    auto t = std::make_unique<TestInstance>(remote, false);
    if (before_start) before_start(t->user_dir());
    t->start();
    return t;
}

}   // namespace core_test
