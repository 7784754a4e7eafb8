#pragma once
// Appends match records to their month files on a worker thread of its own,
// one at a time and in the order given, so a save never holds up a frame.
// Each outcome comes back on the thread that asked, and not at all once the
// writer is gone; the destructor waits for the appends under way.
#include "app/globals/stats/StatsMonthFile.h"
#include <QObject>
#include <QThreadPool>
#include <functional>

class StatsWriter : public QObject {
    Q_OBJECT
public:
    explicit StatsWriter(QObject* parent = nullptr);
    ~StatsWriter() override;

    // path: absolute; record: one compact JSON object; stamp: names a set-aside month.
    void append(const QString& path, const QByteArray& record, const QString& stamp,
                std::function<void(const StatsMonthFile::Outcome&)> done);
    // Blocks until every append asked for is on disk (or failed); their
    // outcomes are delivered by the event loop as usual.
    void wait();

private:
    QThreadPool _pool;
    StatsMonthFile::Appender _appender;   // used on the worker only
};
