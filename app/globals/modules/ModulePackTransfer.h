#pragma once
// One try at one module pack: a streamed GET of the address into a ".part"
// file, written and hashed as it arrives on the writer's thread. The try
// ends with `finished` (always after the call that caused it returned): the
// answer's status, how many bytes reached the file, their MD5, and whether
// the whole body is known to have arrived (the catalogue's size reached, the
// Content-Length met, or the chunked body's end seen). No data for
// STALL_SECONDS of scene time while a connection serves the request ends
// the try too (time queued behind the client's other requests to the same
// host does not count). `abort` and the destructor
// end a try silently and delete its ".part" file.
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

class ModulePackWriter;
class QNetworkReply;
class SceneTree;

struct ModulePackResult {
    bool received = false;       // a 2xx answer whose body fully reached the file
    bool length_checked = false;   // ... and its full length is known to have arrived
    qint64 bytes = 0;
    QString md5;
    int status = 0;   // HTTP status, 0 without an answer
    int error = 0;    // QNetworkReply::NetworkError
    QString reason;   // for the console
};

class ModulePackTransfer : public QObject {
    Q_OBJECT
public:
    static constexpr double STALL_SECONDS = 15.0;
    // What the network layer holds for this reply, and what may wait for the disk.
    static constexpr qint64 READ_BUFFER_BYTES = 4LL << 20;
    static constexpr qint64 MAX_QUEUED_BYTES = 64LL << 20;

    explicit ModulePackTransfer(SceneTree* tree, QObject* parent = nullptr);
    ~ModulePackTransfer() override;

    // Starts a try; `size` (0: unknown) ends the body once reached. False
    // when the file's folder cannot be made (no try runs then).
    bool start(const QUrl& url, const QString& part_path, qint64 size);
    void abort();
    bool is_running() const { return _running; }
    qint64 bytes() const { return _bytes; }

signals:
    void progressed(qint64 bytes);
    void finished(const ModulePackResult& result);

private:
    void _on_served();
    void _on_meta_data();
    void _on_ready_read();
    void _on_reply_finished();
    void _on_frame();
    void _end(ModulePackResult result);
    void _drop_reply();

    QPointer<SceneTree> _tree;
    QPointer<QNetworkReply> _reply;
    std::unique_ptr<ModulePackWriter> _writer;
    QString _part_path;
    qint64 _size = 0;
    qint64 _bytes = 0;
    qint64 _content_length = -1;
    bool _chunked = false;
    bool _running = false;
    bool _served = false;   // a connection has taken the request up
    bool _body = false;
    bool _ending = false;
    int _status = 0;
    // Counts tries: an answer of an earlier try is never taken for this one.
    int _try = 0;
    double _last_activity = 0.0;
};
