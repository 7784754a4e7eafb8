#include "app/globals/modules/ModulePackWriter.h"
#include <QCryptographicHash>
#include <QMetaObject>

ModulePackWriter::~ModulePackWriter() { cancel(); }

bool ModulePackWriter::open(const QString& path) {
    cancel();
    _file.setFileName(path);
    // Unbuffered: the chunks are large, and what is written is on disk at once.
    if (!_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return false;
    {
        std::lock_guard<std::mutex> g(_lock);
        _chunks.clear();
        _queued = 0;
        _finishing = false;
        _cancelled = false;
        _done = nullptr;
    }
    _thread = std::thread([this] { run(); });
    return true;
}

void ModulePackWriter::push(const QByteArray& chunk) {
    if (chunk.isEmpty()) return;
    {
        std::lock_guard<std::mutex> g(_lock);
        _chunks.push_back(chunk);
        _queued += chunk.size();
    }
    _wake.notify_one();
}

void ModulePackWriter::finish(QObject* receiver, std::function<void(const Outcome&)> done) {
    {
        std::lock_guard<std::mutex> g(_lock);
        _receiver = receiver;
        _done = std::move(done);
        _finishing = true;
    }
    _wake.notify_one();
}

void ModulePackWriter::cancel() {
    {
        std::lock_guard<std::mutex> g(_lock);
        _cancelled = true;
        _done = nullptr;
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
    if (_file.isOpen()) _file.close();
}

void ModulePackWriter::run() {
    QCryptographicHash md5(QCryptographicHash::Md5);
    Outcome out;
    out.written = true;
    for (;;) {
        QByteArray chunk;
        {
            std::unique_lock<std::mutex> g(_lock);
            _wake.wait(g, [this] { return _cancelled || _finishing || !_chunks.empty(); });
            if (_cancelled) return;
            if (_chunks.empty()) break;   // finishing, all written
            chunk = std::move(_chunks.front());
            _chunks.pop_front();
        }
        if (out.written && _file.write(chunk) != chunk.size()) out.written = false;
        md5.addData(chunk);
        out.bytes += chunk.size();
        _queued -= chunk.size();
    }
    if (!_file.flush()) out.written = false;
    _file.close();
    if (_file.error() != QFileDevice::NoError) out.written = false;
    out.md5 = QString::fromLatin1(md5.result().toHex());
    std::function<void(const Outcome&)> done;
    QObject* receiver = nullptr;
    {
        std::lock_guard<std::mutex> g(_lock);
        if (_cancelled) return;
        done = std::move(_done);
        receiver = _receiver;
    }
    if (!done || !receiver) return;
    // Posted to the receiver: dropped with it when it is deleted first.
    QMetaObject::invokeMethod(receiver, [done, out] { done(out); }, Qt::QueuedConnection);
}
