#pragma once
// A module card's thumbnail and cover from the catalogue, kept under
// "moduleImages/thumbnails/<base>.png" and "moduleImages/covers/<base>.png"
// in the user data folder and checked against the catalogue's MD5s. The
// cached thumbnail is hashed on a worker; the images are fetched one after
// the other over one request channel, each into "<file>.part" that is renamed
// into place once it passed its check. A busy channel is tried again after
// 0.25 s, a failed image up to three more times. Every failure goes to the
// console only; the card then simply has no picture.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QFile;
class QNetworkReply;
class SceneTree;

class ModuleImageCache : public QObject {
    Q_OBJECT
public:
    static constexpr const char* THUMBNAIL_DIR = "moduleImages/thumbnails/";
    static constexpr const char* COVER_DIR = "moduleImages/covers/";
    static constexpr int MAX_RETRIES = 3;
    static constexpr double BUSY_RETRY_SECONDS = 0.25;
    static constexpr int TRANSFER_TIMEOUT_MSEC = 30000;

    ModuleImageCache(SceneTree* tree, QObject* parent = nullptr);
    ~ModuleImageCache() override;

    // Starts the thumbnail check for the entry (base "": nothing is cached).
    void start(const QVariantMap& entry, const QString& base);

    QString thumbnail_path() const { return _thumbnail_path; }
    QString cover_path() const { return _cover_path; }
    int thumbnail_attempts() const { return _thumbnail_attempts; }
    int cover_attempts() const { return _cover_attempts; }

signals:
    void thumbnail_ready(const QImage& image);

private:
    enum class Kind { None, Thumbnail, Cover };
    void _on_thumbnail_checked(const QString& md5);
    void _request_thumbnail();
    void _start_cover();
    void _request_cover();
    bool _begin(Kind kind, const QString& url, const QString& path);
    void _on_ready_read();
    void _on_finished();
    void _on_thumbnail_done(int result, int code, bool whole);
    void _on_cover_done(bool whole);
    void _show_thumbnail();
    QString _md5_of(const char* key) const;
    void _retry_later(void (ModuleImageCache::*fn)());
    void _drop_reply();

    QPointer<SceneTree> _tree;
    QVariantMap _entry;
    QString _base;
    QString _thumbnail_path;
    QString _cover_path;
    bool _thumbnail_pending = false;
    bool _cover_pending = false;
    int _thumbnail_attempts = 0;
    int _cover_attempts = 0;
    // The request channel: one request at a time, its body straight into a file.
    QPointer<QNetworkReply> _reply;
    QFile* _target = nullptr;
    Kind _kind = Kind::None;
};
