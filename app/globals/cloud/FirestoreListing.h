#pragma once
// Reads one page of a document listing of the document database's REST
// interface: {"documents": [{"name", "fields": {...}}], "nextPageToken"}.
// Each document becomes the map of its fields, typed values decoded
// ("integerValue" "5" → 5); a field whose value has an unknown or broken
// type is left out.
#include <QJsonObject>
#include <QVariantList>
#include <optional>

struct FirestoreListing {
    QVariantList documents;    // one QVariantMap of fields per document
    QString next_page_token;   // "" on the last page

    // Nothing when the page is not a listing.
    static std::optional<FirestoreListing> parse(const QJsonObject& page);
    // The value of one typed field; nothing for an unknown or broken type.
    static std::optional<QVariant> decode_value(const QJsonValue& value);
    static std::optional<QVariantMap> decode_fields(const QJsonValue& fields);
};
