#pragma once
// The pictures of module cards, decoded on worker threads and kept in a
// cache bounded by memory, one cache per scene tree. A card asks for its
// picture when it is made; a cached one comes back at once, any other
// arrives later through `decoded`, so no frame waits for a decode. The
// path is resolved to its file on the main thread (the pack mounts are
// not thread-safe); only reading and decoding the file happen off it.
#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>

class SceneTree;
class Files;

class CardPictures : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 CACHE_BYTES = 96ll * 1024 * 1024;
    // The tree's cache, made on first use.
    static CardPictures* of(SceneTree* tree);
    explicit CardPictures(SceneTree* tree);

    // The picture when it is decoded already, else a null image, and the
    // decode is started (once per path while it runs).
    QImage picture(const QString& path, const Files* files);
    bool is_pending(const QString& path) const { return _pending.contains(path); }

signals:
    // A decode has ended; a null image when the file could not be read.
    void decoded(const QString& path, const QImage& image);

private:
    void _on_decoded(const QString& path, const QImage& image);
    SceneTree* _tree;
    QCache<QString, QImage> _cache;
    QSet<QString> _pending;
};
