#pragma once
// Shared by the core tests: an instance whose internet probe stays on
// loopback, and small file helpers.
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
    const QString dir = t->user_dir();
    if (before_start) before_start(dir);
    // The splash asks for the internet: keep that question on this machine.
    const QString settings = dir + QStringLiteral("/settings.json");
    QVariantMap s = QJsonDocument::fromJson(read_file(settings)).toVariant().toMap();
    if (!QFile::exists(settings) || QJsonDocument::fromJson(read_file(settings)).isObject()) {
        s.insert(QStringLiteral("internetProbeUrl"), QStringLiteral("http://127.0.0.1:9/"));
        write_file(settings, QJsonDocument::fromVariant(s).toJson(QJsonDocument::Compact));
    }
    t->start();
    return t;
}

} // namespace core_test
