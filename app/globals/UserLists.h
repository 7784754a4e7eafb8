#pragma once
// The user's list files as their services keep them: the shooter roster
// ("shooters.json") and the favourite module keys ("favorites.json").
#include <QStringList>
#include <QVariantList>

namespace UserLists {
// The roster's entries with the "selected" mark of each record dropped: a
// selection belongs to one match setup, never to the file.
QVariantList roster(QVariantList entries);
// The texts of the list, in order; anything else is left out.
QStringList favorite_keys(const QVariantList& entries);
}
