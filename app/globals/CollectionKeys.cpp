/*
 * Tests a key against one pattern: the prefix, then five hexadecimal groups in either letter case.
 */
#include "app/globals/CollectionKeys.h"
#include <QRegularExpression>

bool CollectionKeys::is_collection_key(const QString& key) {
    static const QRegularExpression form(QStringLiteral(
        "^Collection_[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return form.match(key).hasMatch();
}
