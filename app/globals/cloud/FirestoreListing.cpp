#include "app/globals/cloud/FirestoreListing.h"
#include <QJsonArray>
#include <cmath>
#include <limits>

static std::optional<double> decode_double(const QJsonValue& v) {
    if (v.isDouble()) return v.toDouble();
    // Non-finite doubles come as texts.
    const QString s = v.toString();
    if (s == QLatin1String("NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (s == QLatin1String("Infinity")) return std::numeric_limits<double>::infinity();
    if (s == QLatin1String("-Infinity")) return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// 64-bit integers come as texts, so no precision is lost in JSON.
static std::optional<qlonglong> decode_integer(const QJsonValue& v) {
    if (v.isString()) {
        bool ok = false;
        const qlonglong n = v.toString().toLongLong(&ok);
        if (ok) return n;
        return std::nullopt;
    }
    if (v.isDouble() && v.toDouble() == std::trunc(v.toDouble())) return v.toInteger();
    return std::nullopt;
}

std::optional<QVariant> FirestoreListing::decode_value(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    if (o.size() != 1) return std::nullopt;
    const QString type = o.begin().key();
    const QJsonValue v = o.begin().value();
    if (type == QLatin1String("stringValue") || type == QLatin1String("timestampValue") || type == QLatin1String("referenceValue")) {
        if (!v.isString()) return std::nullopt;
        return QVariant(v.toString());
    }
    if (type == QLatin1String("integerValue")) {
        const auto n = decode_integer(v);
        return n ? std::optional<QVariant>(QVariant(*n)) : std::nullopt;
    }
    if (type == QLatin1String("doubleValue")) {
        const auto d = decode_double(v);
        return d ? std::optional<QVariant>(QVariant(*d)) : std::nullopt;
    }
    if (type == QLatin1String("booleanValue")) {
        if (!v.isBool()) return std::nullopt;
        return QVariant(v.toBool());
    }
    if (type == QLatin1String("nullValue")) return QVariant::fromValue(nullptr);
    if (type == QLatin1String("bytesValue")) {
        if (!v.isString()) return std::nullopt;
        return QVariant(QByteArray::fromBase64(v.toString().toLatin1()));
    }
    if (type == QLatin1String("geoPointValue")) {
        const QJsonObject g = v.toObject();
        const QJsonValue lat = g.value(QLatin1String("latitude")), lon = g.value(QLatin1String("longitude"));
        if (!v.isObject() || (!lat.isUndefined() && !lat.isDouble()) || (!lon.isUndefined() && !lon.isDouble()))
            return std::nullopt;
        return QVariant(QVariantMap{{QStringLiteral("latitude"), lat.toDouble()}, {QStringLiteral("longitude"), lon.toDouble()}});
    }
    if (type == QLatin1String("arrayValue")) {
        if (!v.isObject()) return std::nullopt;
        const QJsonValue values = v.toObject().value(QLatin1String("values"));
        if (!values.isUndefined() && !values.isArray()) return std::nullopt;
        QVariantList out;
        for (const QJsonValue& e : values.toArray()) {
            const auto d = decode_value(e);
            if (!d) return std::nullopt;
            out.append(*d);
        }
        return QVariant(out);
    }
    if (type == QLatin1String("mapValue")) {
        if (!v.isObject()) return std::nullopt;
        const QJsonValue fields = v.toObject().value(QLatin1String("fields"));
        if (fields.isUndefined()) return QVariant(QVariantMap{});
        const auto m = decode_fields(fields);
        return m ? std::optional<QVariant>(QVariant(*m)) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QVariantMap> FirestoreListing::decode_fields(const QJsonValue& fields) {
    if (!fields.isObject()) return std::nullopt;
    const QJsonObject o = fields.toObject();
    QVariantMap out;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (const auto v = decode_value(it.value())) out.insert(it.key(), *v);
    }
    return out;
}

std::optional<FirestoreListing> FirestoreListing::parse(const QJsonObject& page) {
    FirestoreListing listing;
    const QJsonValue docs = page.value(QLatin1String("documents"));
    const QJsonValue token = page.value(QLatin1String("nextPageToken"));
    // An empty page leaves "documents" out.
    if (!docs.isUndefined() && !docs.isArray()) return std::nullopt;
    if (!token.isUndefined() && !token.isString()) return std::nullopt;
    for (const QJsonValue& d : docs.toArray()) {
        if (!d.isObject()) return std::nullopt;
        const QJsonValue fields = d.toObject().value(QLatin1String("fields"));
        if (fields.isUndefined()) {
            listing.documents.append(QVariantMap{});
            continue;
        }
        const auto m = decode_fields(fields);
        if (!m) return std::nullopt;
        listing.documents.append(*m);
    }
    listing.next_page_token = token.toString();
    return listing;
}
