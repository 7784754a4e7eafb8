#include "app/globals/network/FileHashJob.h"
#include "engine/FileHash.h"
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

void FileHashJob::md5_files(QObject* receiver, const QStringList& paths, std::function<void(const QHash<QString, QString>&)> done) {
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([guard, paths, done = std::move(done)] {
        QHash<QString, QString> out;
        for (const QString& p : paths) {
            const QString h = FileHash::md5_hex(p);
            if (!h.isEmpty()) out.insert(p, h);
        }
        // Posted to the application object, which outlives every receiver;
        // the guard is only looked at back on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [guard, out, done] {
                if (guard) done(out);
            },
            Qt::QueuedConnection);
    });
}
