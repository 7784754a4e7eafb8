#pragma once
// The MD5 of a download worked out while it arrives: its chunks are hashed in
// order on a worker thread (with libcrypto, whose MD5 keeps up with a
// loopback transfer), so neither the frame loop nor the end of the download
// waits for a pass over a large pack. The feeder holds back while
// more than MAX_BACKLOG waits, so a network faster than the hash never piles
// the file up in memory.
#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

class StreamMd5 : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MAX_BACKLOG = qint64{16} << 20;
    // Feeding resumes with this much still queued, so a main thread that is
    // late to refill does not leave the worker idle.
    static constexpr qint64 RESUME_BACKLOG = MAX_BACKLOG * 3 / 4;

    explicit StreamMd5(QObject* parent = nullptr);
    ~StreamMd5() override;

    void add(const QByteArray& chunk);
    // More than MAX_BACKLOG is waiting: `backlog_drained` comes once RESUME_BACKLOG is left.
    bool backlogged() const;
    // The lower-case hex digest of every chunk added, handed over on this
    // object's thread once the worker has it; never once this object is gone.
    void finish(std::function<void(const QString&)> done);

signals:
    void backlog_drained();

private:
    struct State;
    static void _start_worker(const std::shared_ptr<State>& s);
    static void _drain(const std::shared_ptr<State>& s);
    std::shared_ptr<State> _state;
};
