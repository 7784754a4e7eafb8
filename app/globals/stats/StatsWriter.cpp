/*
 * Queues each append on a one-thread pool, where the appender does the file work, then posts the
 * outcome to the writer's own event loop.
 */
#include "app/globals/stats/StatsWriter.h"
#include <QPointer>

StatsWriter::StatsWriter(QObject* parent) : QObject(parent) {
    // With a single thread the appender, which is not thread-safe, never serves two tasks at once.
    _pool.setMaxThreadCount(1);
    _pool.setExpiryTimeout(-1);
}

// The tasks use _appender through `this`, so they must end before the members go.
StatsWriter::~StatsWriter() { _pool.waitForDone(); }

void StatsWriter::append(const QString& path, const QByteArray& record, const QString& stamp,
                         std::function<void(const StatsMonthFile::Outcome&)> done) {
    QPointer<StatsWriter> guard(this);
    QObject* home = this;
    _pool.start([this, guard, home, path, record, stamp, done = std::move(done)] {
        const StatsMonthFile::Outcome outcome = _appender.append(path, record, stamp);
        QMetaObject::invokeMethod(
            home, [guard, outcome, done] {
                if (guard && done) done(outcome);
            },
            Qt::QueuedConnection);
    });
}

void StatsWriter::wait() { _pool.waitForDone(); }
