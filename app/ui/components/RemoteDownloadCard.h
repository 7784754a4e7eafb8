#pragma once
// One download of the remote lobby's plan: a streamed GET of one file into
// "<destination>.part", progress with or without a known size, a stall
// time-out on the scene clock, and the size and MD5 tests (the MD5 worked out
// while the body arrives) before the file is renamed over its destination. A
// pack mounted in this process is therefore never written into: the rename
// leaves the mounted copy in place until the services are reloaded.
// `download_completed` is sent exactly once per started download.
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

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
    static constexpr const char* PART_SUFFIX = ".part";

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
    void start_download();
    // One frame of the scene clock: the stall time-out.
    void tick(double delta);

    QVariantMap info() const { return _info; }
    QString label() const { return _label; }
    QString status() const { return _status; }
    double progress() const { return _progress; }
    bool is_active() const { return _active; }
    qint64 bytes_downloaded() const { return _bytes; }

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
    QString part_path() const { return _destination + QLatin1String(PART_SUFFIX); }
    bool response_complete() const;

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
