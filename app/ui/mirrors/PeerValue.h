#pragma once
// The types a value from a peer may come in: a whole number only as an
// integer type, a real only when finite. The models check peers' values
// (and the whole states they take) with these.
#include <QVariant>
#include <cmath>

namespace PeerValue {
inline bool is_integer(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}
inline bool is_real(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }
inline bool is_number(const QVariant& v) { return is_integer(v) || (is_real(v) && std::isfinite(v.toDouble())); }
}   // namespace PeerValue
