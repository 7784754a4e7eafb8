#pragma once
// One download of the remote lobby's plan: a streamed GET of one file into
// "<destination>.part", progress with or without a known size, a stall
// time-out on the scene clock, and the size and MD5 tests (the MD5 worked out
// while the body arrives) before the file is renamed over its destination. A
// pack mounted in this process is therefore never written into: the rename
// leaves the mounted copy in place until the services are reloaded.
// `download_completed` is sent exactly once per started download.
//
// Nothing from the network is written past what was promised: the body stops
// at the given size ("Size mismatch." when more comes) or, without one, at
// MAX_UNSIZED_BYTES; and a download whose bytes (with those still expected by
// the other running downloads) would not leave FREE_SPACE_MARGIN free on the
// destination's file system is not begun.
#include "app/globals/network/OrphanPartFiles.h"
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class SceneTree;
class StreamMd5;

class RemoteDownloadCard : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY label_changed)
    Q_PROPERTY(QString status READ status NOTIFY status_changed)
    Q_PROPERTY(double progress READ progress NOTIFY progress_changed)
public:
    static constexpr double STALL_TIMEOUT = 10.0;
    static constexpr qint64 MAX_UNSIZED_BYTES = qint64{16} * 1024 * 1024;
    static constexpr qint64 FREE_SPACE_MARGIN = qint64{64} * 1024 * 1024;
    static constexpr const char* SIZE_MISMATCH_TEXT = "Size mismatch.";
    static constexpr const char* TOO_LARGE_TEXT = "File too large.";
    static constexpr const char* NO_SPACE_TEXT = "Not enough free space.";

    // Bytes free for this process in a folder, -1 when unknown; the storage's
    // own figure unless a test sets another source (an empty one restores it).
    using FreeSpaceSource = std::function<qint64(const QString& folder)>;
    static void set_free_space_source(FreeSpaceSource source);
    static qint64 free_space(const QString& folder);

    struct Address {
        bool valid = false;
        bool tls = false;
        QString host;
        int port = 80;
        QString path = QStringLiteral("/");
    };
    static Address _parse_url(const QString& url);

    RemoteDownloadCard(SceneTree* tree, QNetworkAccessManager* http, QObject* parent = nullptr);
    ~RemoteDownloadCard() override;

    void setup(const QVariantMap& info);
    // reserved: asked when the download begins, the bytes the other running downloads may still write.
    void start_download(std::function<qint64()> reserved = {});
    // One frame of the scene clock: the stall time-out.
    void tick(double delta);

    QVariantMap info() const { return _info; }
    QString label() const { return _label; }
    QString status() const { return _status; }
    double progress() const { return _progress; }
    bool is_active() const { return _active; }
    qint64 bytes_downloaded() const { return _bytes; }
    // The most the body may bring.
    qint64 limit() const { return _total > 0 ? _total : MAX_UNSIZED_BYTES; }
    // What a running download may still write.
    qint64 bytes_still_expected() const { return _active ? qMax<qint64>(0, limit() - _bytes) : 0; }

signals:
    void download_completed(bool success, const QVariantMap& info);
    void label_changed();
    void status_changed();
    void progress_changed();

private:
    void _begin_connection();
    void _on_response();
    void _on_ready_read();
    void _read_body(bool to_the_end);
    bool _hash_backlogged() const;
    void _on_finished();
    void _finish(bool success, const QString& reason = {});
    void _commit();
    void _report(bool success, const QString& status);
    void set_status(const QString& s);
    void set_progress(double p);
    QString part_path() const { return _destination + QLatin1String(OrphanPartFiles::PART_SUFFIX); }
    bool response_complete() const;
    QString over_limit_text() const;

    SceneTree* _tree;
    QPointer<QNetworkAccessManager> _http;
    QVariantMap _info;
    QString _label;
    QString _status;
    double _progress = 0.0;
    QString _destination;
    QString _expected_md5;
    qint64 _total = 0;
    qint64 _bytes = 0;
    qint64 _content_length = -1;
    std::function<qint64()> _reserved;
    bool _chunked = false;
    bool _started = false;
    bool _active = false;
    bool _reported = false;
    bool _body = false;
    bool _refused = false;
    double _stall = 0.0;
    QPointer<QNetworkReply> _reply;
    QFile _file;
    StreamMd5* _md5 = nullptr;   // while a hash is expected and the body runs
};
