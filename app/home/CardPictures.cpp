/*
 * Looks a path up in the cache, then among the running decodes, and otherwise resolves it and
 * hands the file to the global thread pool. The worker touches neither the cache nor the pending
 * set; it posts the image to the main thread, where _on_decoded updates both and then emits the
 * signal.
 */
#include "app/home/CardPictures.h"
#include "app/globals/Files.h"
#include "engine/Resources.h"
#include "engine/SceneTree.h"
#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

CardPictures* CardPictures::of(SceneTree* tree) {
    if (!tree) return nullptr;
    if (auto* found = tree->findChild<CardPictures*>(QString(), Qt::FindDirectChildrenOnly)) return found;
    return new CardPictures(tree);
}

CardPictures::CardPictures(SceneTree* tree) : QObject(tree), _tree(tree) { _cache.setMaxCost(CACHE_BYTES); }

QImage CardPictures::picture(const QString& path, const Files* files) {
    if (path.isEmpty()) return {};
    if (const QImage* hit = _cache.object(path)) return *hit;
    if (_pending.contains(path)) return {};
    QString file;
    if (Files::is_resource_path(path)) file = _tree->resources()->resolve(path);
    else if (files) file = files->user_path(path);
    // Nothing is marked pending and no signal follows, so a later call tries again.
    if (file.isEmpty()) {
        qCritical("Failed to load texture: %s", qUtf8Printable(path));
        return {};
    }
    _pending.insert(path);
    QPointer<CardPictures> self(this);
    QThreadPool::globalInstance()->start([self, path, file] {
        QImageReader reader(file);
        const QImage image = reader.read();
        // Handed back on the main thread; dropped when the cache went meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, path, image] { if (self) self->_on_decoded(path, image); }, Qt::QueuedConnection);
    });
    return {};
}

void CardPictures::_on_decoded(const QString& path, const QImage& image) {
    _pending.remove(path);
    // A null image stays uncached, so the next request decodes again. The cost is capped because
    // QCache drops an object dearer than its limit: 100 MiB counts as 96.
    if (image.isNull()) qCritical("Failed to load image: %s", qUtf8Printable(path));
    else _cache.insert(path, new QImage(image), int(qMin<qint64>(image.sizeInBytes(), CACHE_BYTES)));
    emit decoded(path, image);
}
