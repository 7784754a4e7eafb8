#pragma once
// Writes a received pack to its file and hashes it on a thread of its own,
// chunk by chunk as the bytes arrive, so the frame loop never waits for the
// disk or the MD5 and the file is not read a second time. The caller hands
// chunks over and finally asks for the result; the destructor stops and
// joins the thread, and a result that was not yet delivered is dropped.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class QObject;

class ModulePackWriter {
public:
    struct Outcome {
        bool written = false;   // every chunk reached the file, and it closed cleanly
        qint64 bytes = 0;
        QString md5;            // lower-case hexadecimal
    };

    ModulePackWriter() = default;
    ~ModulePackWriter();
    ModulePackWriter(const ModulePackWriter&) = delete;
    ModulePackWriter& operator=(const ModulePackWriter&) = delete;

    // Creates or empties the file and starts the thread; false when the file
    // cannot be opened.
    bool open(const QString& path);
    void push(const QByteArray& chunk);
    // Bytes handed over and not yet written.
    qint64 queued_bytes() const { return _queued.load(); }
    // Writes what is queued, closes the file and calls done on receiver's
    // thread (not at all when the receiver or this writer is gone by then).
    // The receiver owns this writer, so it outlives the thread.
    void finish(QObject* receiver, std::function<void(const Outcome&)> done);
    // Stops at once and joins; the file is closed and left as it is.
    void cancel();

private:
    void run();
    std::thread _thread;
    mutable std::mutex _lock;
    std::condition_variable _wake;
    std::deque<QByteArray> _chunks;
    std::atomic<qint64> _queued{0};
    bool _finishing = false;
    bool _cancelled = false;
    QObject* _receiver = nullptr;
    std::function<void(const Outcome&)> _done;
    QFile _file;
};
