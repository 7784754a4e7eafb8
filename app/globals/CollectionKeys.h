#pragma once
// The one rule for collection keys, at loading, deletion, from peers and in
// a remote's download plan: "Collection_" and a UUID, so the key always names
// a plain file of the folder "modules" and whatever is loaded can also be
// deleted. Qt Core only, so the readers of outside input that use it build
// on their own.
#include <QString>

namespace CollectionKeys {
inline constexpr const char* COLLECTION_PREFIX = "Collection_";
bool is_collection_key(const QString& key);
}
