#pragma once
// The cover and thumbnail of a collection, chosen among the pictures of its
// ticked scenes: the "cover" (or "thumbnail") values in ticking order,
// without "" and repeats. A kind that has none clears both.
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QVariantMap>

namespace CollectionPictures {

struct Choice {
    QString cover;
    QString thumbnail;
    bool operator==(const Choice&) const = default;
};

QStringList available(const QList<QVariantMap>& scenes, const QString& kind);
inline QStringList covers(const QList<QVariantMap>& scenes) { return available(scenes, QStringLiteral("cover")); }
inline QStringList thumbnails(const QList<QVariantMap>& scenes) { return available(scenes, QStringLiteral("thumbnail")); }

// The picture after `current`, wrapping; the first when current is not
// among them; "" when there is none.
QString next_after(const QStringList& pictures, const QString& current);
// One at random; `avoid` is passed over while another one is left.
QString draw(const QStringList& pictures, QRandomGenerator& rng, const QString& avoid = {});

// A fresh random pair; both "" when a kind is missing.
Choice draw_pair(const QStringList& covers, const QStringList& thumbnails, QRandomGenerator& rng);
// The pair brought in line with what is available: each chosen picture
// stays while it is available, else is drawn anew (the thumbnail avoiding
// the cover's path); both "" when a kind is missing.
Choice keep_or_draw(const Choice& current, const QStringList& covers, const QStringList& thumbnails, QRandomGenerator& rng);
// Whether a pair can be the collection's: both "" while a kind is missing,
// else each picture among its kind.
bool acceptable(const Choice& choice, const QStringList& covers, const QStringList& thumbnails);

}   // namespace CollectionPictures
