#include "engine/multiplayer/CborValues.h"
#include <QCborArray>
#include <QCborMap>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <limits>

static bool list_to_cbor(const QVariantList& list, QCborValue& out, int depth) {
    QCborArray a;
    for (const QVariant& v : list) {
        QCborValue c;
        if (!CborValues::to_cbor(v, c, depth + 1)) return false;
        a.append(c);
    }
    out = a;
    return true;
}

static bool map_to_cbor(const QVariantMap& map, QCborValue& out, int depth) {
    QCborMap m;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QCborValue c;
        if (!CborValues::to_cbor(it.value(), c, depth + 1)) return false;
        m.insert(it.key(), c);
    }
    out = m;
    return true;
}

bool CborValues::to_cbor(const QVariant& value, QCborValue& out, int depth) {
    if (depth > MAX_DEPTH) return false;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        out = QCborValue(nullptr);
        return true;
    case QMetaType::Bool:
        out = QCborValue(value.toBool());
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        out = QCborValue(value.toLongLong());
        return true;
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) return false;
        out = QCborValue(value.toLongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        out = QCborValue(value.toDouble());
        return true;
    case QMetaType::QString:
        out = QCborValue(value.toString());
        return true;
    case QMetaType::QByteArray:
        out = QCborValue(value.toByteArray());
        return true;
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return list_to_cbor(value.toList(), out, depth);
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return map_to_cbor(value.toMap(), out, depth);
    case QMetaType::QJsonValue:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
        return to_cbor(value.toJsonValue().toVariant(), out, depth);
    case QMetaType::QPointF:
    case QMetaType::QPoint: {
        const QPointF p = value.toPointF();
        out = QCborValue(POINT_TAG, QCborArray{p.x(), p.y()});
        return true;
    }
    default:
        return false;
    }
}

static bool number_of(const QCborValue& v, double& out) {
    if (v.isDouble()) {
        out = v.toDouble();
        return true;
    }
    if (v.isInteger()) {
        out = double(v.toInteger());
        return true;
    }
    return false;
}

bool CborValues::from_cbor(const QCborValue& value, QVariant& out, int depth) {
    if (depth > MAX_DEPTH) return false;
    switch (value.type()) {
    case QCborValue::Null:
        out = QVariant();
        return true;
    case QCborValue::False:
    case QCborValue::True:
        out = value.toBool();
        return true;
    case QCborValue::Integer: {
        const qint64 i = value.toInteger();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) out = int(i);
        else out = qlonglong(i);
        return true;
    }
    case QCborValue::Double:
        out = value.toDouble();
        return true;
    case QCborValue::String:
        out = value.toString();
        return true;
    case QCborValue::ByteArray:
        out = value.toByteArray();
        return true;
    case QCborValue::Array: {
        QVariantList list;
        const QCborArray a = value.toArray();
        list.reserve(a.size());
        for (const QCborValue& c : a) {
            QVariant v;
            if (!from_cbor(c, v, depth + 1)) return false;
            list.append(v);
        }
        out = list;
        return true;
    }
    case QCborValue::Map: {
        QVariantMap map;
        const QCborMap m = value.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            if (!it.key().isString()) return false;
            QVariant v;
            if (!from_cbor(it.value(), v, depth + 1)) return false;
            map.insert(it.key().toString(), v);
        }
        out = map;
        return true;
    }
    case QCborValue::Tag: {
        if (value.tag() != POINT_TAG) return false;
        const QCborValue inner = value.taggedValue();
        if (!inner.isArray() || inner.toArray().size() != 2) return false;
        double x = 0.0, y = 0.0;
        if (!number_of(inner.toArray().at(0), x) || !number_of(inner.toArray().at(1), y)) return false;
        out = QPointF(x, y);
        return true;
    }
    default:
        return false;
    }
}
