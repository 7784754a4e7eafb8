#include "app/globals/modules/ModulePackInstall.h"
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <filesystem>

namespace {
// Runs work on the global pool and hands its result to done on the main thread.
template <typename Result>
void on_worker(QObject* receiver, std::function<Result()> work, std::function<void(const Result&)> done) {
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)] {
        const Result result = work();
        // Posted to the application object, which outlives every receiver;
        // the guard is only looked at back on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [guard, result, done] {
                if (guard) done(result);
            },
            Qt::QueuedConnection);
    });
}
}   // namespace

void ModulePackInstall::place(QObject* receiver, const QString& part_path, const QString& path, std::function<void(const Placed&)> done) {
    on_worker<Placed>(
        receiver,
        [part_path, path] {
            Placed out;
            std::error_code ec;
            std::filesystem::rename(std::filesystem::path(part_path.toStdString()), std::filesystem::path(path.toStdString()), ec);
            out.placed = !ec;
            if (ec) out.error = QString::fromStdString(ec.message());
            return out;
        },
        std::move(done));
}

void ModulePackInstall::record(QObject* receiver, const ModuleInstallInfo& info, const QString& path, std::function<void(bool)> done) {
    on_worker<bool>(receiver, [info, path] { return info.write(path); }, [done = std::move(done)](const bool& written) { done(written); });
}
