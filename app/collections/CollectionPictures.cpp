/*
 * Picks a collection's cover and thumbnail from plain lists of paths and keeps no state of its
 * own. The lists come from available(), and the pair functions build on draw() with a generator
 * the caller passes in.
 */
#include "app/collections/CollectionPictures.h"

namespace CollectionPictures {

QStringList available(const QList<QVariantMap>& scenes, const QString& kind) {
    QStringList out;
    for (const QVariantMap& s : scenes) {
        const QString path = s.value(kind).toString();
        // The linear search for repeats keeps the order of the scenes, which a set would lose.
        if (!path.isEmpty() && !out.contains(path)) out.append(path);
    }
    return out;
}

QString next_after(const QStringList& pictures, const QString& current) {
    if (pictures.isEmpty()) return {};
    const qsizetype i = pictures.indexOf(current);
    // With three pictures, index 2 gives (2 + 1) % 3 = 0, the first again.
    return i < 0 ? pictures.first() : pictures.at((i + 1) % pictures.size());
}

QString draw(const QStringList& pictures, QRandomGenerator& rng, const QString& avoid) {
    QStringList pool = pictures;
    // A single picture is kept even when it is the one to avoid, so a list without repeats never
    // runs empty here.
    if (pool.size() > 1) pool.removeAll(avoid);
    if (pool.isEmpty()) return {};
    return pool.at(int(rng.bounded(quint32(pool.size()))));
}

Choice draw_pair(const QStringList& covers, const QStringList& thumbnails, QRandomGenerator& rng) {
    if (covers.isEmpty() || thumbnails.isEmpty()) return {};
    return {draw(covers, rng), draw(thumbnails, rng)};
}

Choice keep_or_draw(const Choice& current, const QStringList& covers, const QStringList& thumbnails, QRandomGenerator& rng) {
    if (covers.isEmpty() || thumbnails.isEmpty()) return {};
    Choice out;
    out.cover = covers.contains(current.cover) ? current.cover : draw(covers, rng);
    // With cover "a" and thumbnails "a" and "b", a new draw gives "b"; a thumbnail that is still
    // available stays even if it equals the cover.
    out.thumbnail = thumbnails.contains(current.thumbnail) ? current.thumbnail : draw(thumbnails, rng, out.cover);
    return out;
}

bool acceptable(const Choice& choice, const QStringList& covers, const QStringList& thumbnails) {
    if (covers.isEmpty() || thumbnails.isEmpty()) return choice.cover.isEmpty() && choice.thumbnail.isEmpty();
    return covers.contains(choice.cover) && thumbnails.contains(choice.thumbnail);
}

}   // namespace CollectionPictures
