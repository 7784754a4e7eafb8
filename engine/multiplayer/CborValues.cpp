/*
 * Turns QVariant values into CBOR bytes and back. Writing appends straight to a byte array: each
 * item gets a head with its type and size, and lists and maps recurse through write. Reading
 * switches on the stream reader's current item and leaves the reader just past it on success. Both
 * directions count depth and give up beyond MAX_DEPTH, and a false from any inner item ends the
 * whole call, so the output or the reader may then stand partway.
 */
#include "engine/multiplayer/CborValues.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <cstring>
#include <limits>

// The head of an item: major type and argument, in the shortest form.
static void head(QByteArray& out, quint8 major, quint64 n) {
    // The major type fills the top three bits, the low five hold the argument or tell how many
    // bytes follow. An array of 5 is the single byte 0x85; an array of 500 is 0x99 0x01 0xf4, high
    // byte first.
    const char m = char(major << 5);
    if (n < 24) {
        out.append(char(m | char(n)));
    } else if (n <= 0xff) {
        out.append(char(m | 24));
        out.append(char(n));
    } else if (n <= 0xffff) {
        out.append(char(m | 25));
        for (int s = 8; s >= 0; s -= 8) out.append(char(n >> s));
    } else if (n <= 0xffffffffULL) {
        out.append(char(m | 26));
        for (int s = 24; s >= 0; s -= 8) out.append(char(n >> s));
    } else {
        out.append(char(m | 27));
        for (int s = 56; s >= 0; s -= 8) out.append(char(n >> s));
    }
}

void CborValues::write_integer(QByteArray& out, qint64 value) {
    // CBOR stores a negative as -1 - value, so -1 has argument 0 and -10 has 9. This form also
    // can't overflow for the lowest qint64.
    if (value >= 0) head(out, 0, quint64(value));
    else head(out, 1, quint64(-1 - value));
}

void CborValues::write_text(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The length counts UTF-8 bytes, not characters: a lone "é" has length 2.
    head(out, 3, quint64(utf8.size()));
    out.append(utf8);
}

void CborValues::write_array_head(QByteArray& out, quint64 size) { head(out, 4, size); }

static void write_double(QByteArray& out, double d) {
    quint64 bits = 0;
    // Copies the bit pattern, which the shifts then emit high byte first whatever the machine's
    // byte order: 1.0 becomes fb 3f f0 and six zero bytes.
    std::memcpy(&bits, &d, sizeof bits);
    out.append(char(0xfb));
    for (int s = 56; s >= 0; s -= 8) out.append(char(bits >> s));
}

static bool write_list(QByteArray& out, const QVariantList& list, int depth) {
    head(out, 4, quint64(list.size()));
    // The head has already promised the full count, so a failing element leaves an incomplete
    // array in out.
    for (const QVariant& v : list)
        if (!CborValues::write(out, v, depth + 1)) return false;
    return true;
}

static bool write_map(QByteArray& out, const QVariantMap& map, int depth) {
    head(out, 5, quint64(map.size()));
    // QVariantMap iterates in key order, so equal maps list their keys alike.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        CborValues::write_text(out, it.key());
        if (!CborValues::write(out, it.value(), depth + 1)) return false;
    }
    return true;
}

bool CborValues::write(QByteArray& out, const QVariant& value, int depth) {
    // The outermost value has depth 0, so items down to depth 32 are accepted and depth 33 is
    // refused.
    if (depth > MAX_DEPTH) return false;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        out.append(char(0xf6));
        return true;
    case QMetaType::Bool:
        out.append(value.toBool() ? char(0xf5) : char(0xf4));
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
        write_integer(out, value.toLongLong());
        return true;
    case QMetaType::ULongLong:
        // write_integer takes a signed value; a larger number would turn negative on the way.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) return false;
        write_integer(out, value.toLongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        // A float is widened, so reals have one form on the wire, nine bytes long.
        write_double(out, value.toDouble());
        return true;
    case QMetaType::QString:
        write_text(out, value.toString());
        return true;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        head(out, 2, quint64(b.size()));
        out.append(b);
        return true;
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return write_list(out, value.toList(), depth);
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return write_map(out, value.toMap(), depth);
    case QMetaType::QJsonValue:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
        // Unwrapping adds no nesting, hence the same depth.
        return write(out, value.toJsonValue().toVariant(), depth);
    case QMetaType::QPointF:
    case QMetaType::QPoint: {
        const QPointF p = value.toPointF();
        // The tag is what tells a point from a plain list of two reals. A QPoint is written as
        // reals too and is read back as a QPointF.
        head(out, 6, quint64(POINT_TAG));
        head(out, 4, 2);
        write_double(out, p.x());
        write_double(out, p.y());
        return true;
    }
    default:
        return false;
    }
}

bool CborValues::read_text(QCborStreamReader& in, QString& out) {
    out.clear();
    // A string may come in several chunks. Only EndOfString means it is complete; the loop also
    // stops on an error, which gives false.
    auto r = in.readString();
    while (r.status == QCborStreamReader::Ok) {
        out += r.data;
        r = in.readString();
    }
    return r.status == QCborStreamReader::EndOfString;
}

namespace {

// As int when it fits, else as qlonglong.
QVariant integer(qint64 i) {
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return int(i);
    return qlonglong(i);
}

bool read_bytes(QCborStreamReader& in, QByteArray& out) {
    out.clear();
    auto r = in.readByteArray();
    while (r.status == QCborStreamReader::Ok) {
        out += r.data;
        r = in.readByteArray();
    }
    return r.status == QCborStreamReader::EndOfString;
}

bool number(QCborStreamReader& in, double& out) {
    QVariant v;
    // The type is checked before reading, so a text or a nested array is refused as a coordinate.
    // Integers are accepted and widened to double.
    if (!in.isInteger() && !in.isFloat16() && !in.isFloat() && !in.isDouble()) return false;
    if (!CborValues::read(in, v)) return false;
    out = v.toDouble();
    return true;
}

bool read_point(QCborStreamReader& in, QVariant& out) {
    // An array of undeclared length is refused, even if it would turn out to hold two items.
    if (!in.isArray() || !in.isLengthKnown() || in.length() != 2 || !in.enterContainer()) return false;
    double x = 0.0, y = 0.0;
    if (!number(in, x) || !number(in, y)) return false;
    if (!in.leaveContainer()) return false;
    out = QPointF(x, y);
    return true;
}

}   // namespace

bool CborValues::read(QCborStreamReader& in, QVariant& out, int depth) {
    if (depth > MAX_DEPTH || in.lastError() != QCborError::NoError) return false;
    switch (in.type()) {
    case QCborStreamReader::UnsignedInteger: {
        const quint64 u = in.toUnsignedInteger();
        // Beyond the qint64 range the value survives only as a double, which may round it.
        out = u > quint64(std::numeric_limits<qint64>::max()) ? QVariant(double(u)) : integer(qint64(u));
        return in.next();
    }
    case QCborStreamReader::NegativeInteger: {
        // The reader gives the magnitude, 0 standing for 2^64.
        const quint64 n = quint64(in.toNegativeInteger());
        // The lowest qint64 has magnitude 2^63, which has no positive qint64, so it is set
        // directly instead of negated. A magnitude of 5 simply becomes -5, and larger ones than
        // 2^63 become doubles.
        constexpr quint64 lowest = quint64(std::numeric_limits<qint64>::max()) + 1;
        if (n == 0) out = -18446744073709551616.0;
        else if (n > lowest) out = -double(n);
        else out = integer(n == lowest ? std::numeric_limits<qint64>::min() : -qint64(n));
        return in.next();
    }
    case QCborStreamReader::ByteArray: {
        QByteArray b;
        if (!read_bytes(in, b)) return false;
        out = b;
        return true;
    }
    case QCborStreamReader::String: {
        QString s;
        if (!CborValues::read_text(in, s)) return false;
        out = s;
        return true;
    }
    case QCborStreamReader::Array: {
        QVariantList list;
        // The length is only what the sender declares, so it reserves room for at most 1024 items;
        // a longer list grows as items really arrive.
        if (in.isLengthKnown()) list.reserve(qsizetype(qMin<quint64>(in.length(), 1024)));
        if (!in.enterContainer()) return false;
        while (in.hasNext()) {
            QVariant v;
            if (!read(in, v, depth + 1)) return false;
            list.append(v);
        }
        if (!in.leaveContainer()) return false;
        out = list;
        return true;
    }
    case QCborStreamReader::Map: {
        QVariantMap map;
        if (!in.enterContainer()) return false;
        while (in.hasNext()) {
            QString key;
            // Keys must be texts. When a key repeats, insert replaces the value, so the last one
            // stands.
            if (!in.isString() || !CborValues::read_text(in, key)) return false;
            QVariant v;
            if (!read(in, v, depth + 1)) return false;
            map.insert(key, v);
        }
        if (!in.leaveContainer()) return false;
        out = map;
        return true;
    }
    case QCborStreamReader::Tag:
        // No other tag is accepted. next() steps from the tag to the array it marks.
        if (in.toTag() != POINT_TAG || !in.next()) return false;
        return read_point(in, out);
    case QCborStreamReader::SimpleType:
        // Simple values other than null and the booleans, such as undefined, are refused.
        if (in.isNull()) out = QVariant();
        else if (in.isBool()) out = in.toBool();
        else return false;
        return in.next();
    case QCborStreamReader::Float16:
        out = double(in.toFloat16());
        return in.next();
    case QCborStreamReader::Float:
        out = double(in.toFloat());
        return in.next();
    case QCborStreamReader::Double:
        out = in.toDouble();
        return in.next();
    default:
        return false;
    }
}
