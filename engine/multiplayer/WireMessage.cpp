/*
 * Builds messages, writes them as CBOR arrays and reads them back, refusing what does not fit the
 * layout. decode goes over the bytes twice: within_bounds counts items and depth without building
 * values, then Reader takes the fields in the order encode wrote them. Both directions rest on
 * VERSION and FIELD_COUNTS, so a changed field has to be entered in both switches and in the
 * table. Failure shows in the return value: an empty array from encode, nullopt with a reason from
 * decode.
 */
#include "engine/multiplayer/WireMessage.h"
#include "engine/multiplayer/CborValues.h"
#include <QCborStreamReader>
#include <limits>

WireMessage WireMessage::rpc(int sender, int target, const QString& path, const QString& method, const QVariantList& args) {
    WireMessage m;
    m.kind = Rpc;
    m.peer = sender;
    m.target = target;
    m.path = path;
    m.name = method;
    m.args = args;
    return m;
}

WireMessage WireMessage::control(Kind kind, int peer, const QList<int>& peers) {
    WireMessage m;
    m.kind = kind;
    m.peer = peer;
    m.peers = peers;
    return m;
}

// Fields of each kind of frame, version and kind included.
static constexpr int FIELD_COUNTS[] = {4, 3, 3, 7, 5, 4, 4};

QByteArray WireMessage::encode() const {
    QByteArray out;
    out.reserve(64 + path.size() + name.size());
    // The head announces the number of fields, so it must match what the switch below writes. For
    // Rpc the table gives 7: version, kind, peer, target, path, name and args.
    CborValues::write_array_head(out, quint64(FIELD_COUNTS[kind]));
    CborValues::write_integer(out, VERSION);
    CborValues::write_integer(out, int(kind));
    bool ok = true;
    switch (kind) {
    case Welcome:
        CborValues::write_integer(out, peer);
        CborValues::write_array_head(out, quint64(peers.size()));
        for (int p : peers) CborValues::write_integer(out, p);
        break;
    case PeerJoined:
    case PeerLeft:
        CborValues::write_integer(out, peer);
        break;
    case Rpc:
        CborValues::write_integer(out, peer);
        CborValues::write_integer(out, target);
        CborValues::write_text(out, path);
        CborValues::write_text(out, name);
        ok = CborValues::write(out, args);
        break;
    case Spawn:
        CborValues::write_text(out, path);
        CborValues::write_text(out, name);
        ok = CborValues::write(out, data);
        break;
    case Despawn:
        CborValues::write_text(out, path);
        CborValues::write_text(out, name);
        break;
    case Sync:
        CborValues::write_text(out, path);
        ok = CborValues::write(out, values);
        break;
    }
    // A failed write can leave part of a frame in out, so none of it is returned.
    if (!ok) return {};
    return out;
}

namespace {

// The fields of a frame, read in order from the stream.
struct Reader {
    QCborStreamReader& r;
    QString error;
    bool fail(const QString& why) {
        error = why;
        return false;
    }

    bool text(int i, QString& out) {
        if (!r.isString()) return fail(QStringLiteral("field %1 is not a text").arg(i));
        if (!CborValues::read_text(r, out)) return fail(QStringLiteral("not CBOR: ") + r.lastError().toString());
        return true;
    }
    // Ids and targets: whole numbers in [min, INT_MAX].
    bool id(int i, int& out, int min) {
        // The range is tested on the unsigned 64-bit value before narrowing, so 4294967297 is
        // refused instead of turning into 1. Negative numbers already fail at isUnsignedInteger.
        if (!r.isUnsignedInteger() || r.toUnsignedInteger() > quint64(std::numeric_limits<int>::max()) || qint64(r.toUnsignedInteger()) < min)
            return fail(QStringLiteral("field %1 is not a peer id").arg(i));
        out = int(r.toUnsignedInteger());
        return r.next();
    }
    // Version and kind: any integer, saturated to qint64.
    bool integer(qint64& out) {
        constexpr quint64 most = quint64(std::numeric_limits<qint64>::max());
        // Anything above INT64_MAX becomes INT64_MAX. For -5 the reader gives 5, and -(5 - 1) - 1
        // is -5 again. The lowest CBOR integer, -2^64, comes as 0; subtracting 1 wraps to the
        // largest quint64, which is capped and ends as INT64_MIN.
        if (r.isUnsignedInteger()) out = qint64(qMin(r.toUnsignedInteger(), most));
        else if (r.isNegativeInteger()) out = -qint64(qMin(quint64(r.toNegativeInteger()) - 1, most)) - 1;   // the reader gives the magnitude
        else return false;
        return r.next();
    }
    bool value(int i, QVariant& out) {
        if (!CborValues::read(r, out)) return fail(QStringLiteral("field %1 holds a value of no known type").arg(i));
        return true;
    }
};

// One streaming pass over the frame that counts items and nesting without
// building anything, so a frame of millions of tiny items costs a bounded
// amount before it is refused. Trailing bytes are left to the decoder.
bool within_bounds(QCborStreamReader& r, qint64 max_items, QString* why) {
    qint64 items = 0;
    int depth = 0;
    bool after_tag = false;
    while (r.lastError() == QCborError::NoError) {
        // hasNext is false at the end of the current container. Leaving the outermost one means
        // that the first item is complete.
        if (depth > 0 && !r.hasNext()) {
            if (!r.leaveContainer()) break;
            if (--depth == 0) return true;
            continue;
        }
        // Containers and tags count as well as plain values: [1, 1, 5] is four items, the array
        // and three integers. Exactly max_items still passes.
        if (++items > max_items) {
            *why = QStringLiteral("more than %1 items").arg(max_items);
            return false;
        }
        if (r.isTag()) {
            // Only a point is tagged, and its value is a plain pair.
            if (after_tag) {
                *why = QStringLiteral("a tag on a tag");
                return false;
            }
            after_tag = true;
            if (!r.next()) break;
            continue;
        }
        after_tag = false;
        if (r.isContainer()) {
            if (++depth > WireMessage::MAX_FRAME_DEPTH) {
                *why = QStringLiteral("nested deeper than %1").arg(WireMessage::MAX_FRAME_DEPTH);
                return false;
            }
            if (!r.enterContainer()) break;
        } else {
            if (!r.next()) break;
            if (depth == 0) return true;
        }
    }
    *why = QStringLiteral("not CBOR: ") + r.lastError().toString();
    return false;
}

}   // namespace

std::optional<WireMessage> WireMessage::decode(const QByteArray& frame, QString* error, qint64 max_items) {
    auto refuse = [error](const QString& why) -> std::optional<WireMessage> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (frame.size() > MAX_FRAME_BYTES) return refuse(QStringLiteral("frame too large"));
    QCborStreamReader stream(frame);
    if (QString why; !within_bounds(stream, max_items, &why)) return refuse(why);
    // within_bounds has moved the stream past the first item, so the fields are read from the
    // start again.
    stream.reset();
    // The encoder gives the envelope its length.
    if (!stream.isArray() || !stream.isLengthKnown()) return refuse(QStringLiteral("not a message array"));
    const quint64 fields = stream.length();
    stream.enterContainer();
    Reader r{stream, {}};
    qint64 version = 0, kind = 0;
    // The order matters: each integer call moves the stream on by one field, and with fewer than
    // two fields neither call is made.
    if (fields < 2 || !r.integer(version) || !r.integer(kind)) return refuse(QStringLiteral("no version and kind"));
    if (version != VERSION) return refuse(QStringLiteral("unsupported version %1").arg(version));
    // kind indexes FIELD_COUNTS and is cast to Kind below, so from here on it must lie between 0
    // and 6.
    if (kind < Welcome || kind > Sync) return refuse(QStringLiteral("unknown message kind %1").arg(kind));
    if (fields != quint64(FIELD_COUNTS[kind])) return refuse(QStringLiteral("wrong field count for kind %1").arg(kind));

    WireMessage m;
    m.kind = Kind(kind);
    QVariant v;
    bool ok = true;
    switch (m.kind) {
    case Welcome:
        ok = r.id(2, m.peer, 1);
        if (ok && !stream.isArray()) ok = r.fail(QStringLiteral("peer list is not an array"));
        if (ok && (ok = stream.enterContainer())) {
            while (ok && stream.hasNext()) {
                int p = 0;
                ok = r.id(3, p, 1);
                if (ok) m.peers.append(p);
            }
            ok = ok && stream.leaveContainer();
        }
        break;
    case PeerJoined:
    case PeerLeft:
        ok = r.id(2, m.peer, 1);
        break;
    case Rpc:
        // Sender and target may be 0, unlike the ids in control messages. The negative targets
        // that send_frame accepts do not pass here, as id reads unsigned integers only.
        ok = r.id(2, m.peer, 0) && r.id(3, m.target, 0) && r.text(4, m.path) && r.text(5, m.name);
        if (ok && !stream.isArray()) ok = r.fail(QStringLiteral("arguments are not an array"));
        // A known length over the limit is refused before the arguments are built. An array of
        // unknown length has no count yet, so the finished list is tested again below.
        if (ok && stream.isLengthKnown() && stream.length() > quint64(MAX_RPC_ARGS)) ok = r.fail(QStringLiteral("too many arguments"));
        if (ok && (ok = r.value(6, v))) {
            m.args = v.toList();
            if (m.args.size() > MAX_RPC_ARGS) ok = r.fail(QStringLiteral("too many arguments"));
        }
        break;
    case Spawn:
        ok = r.text(2, m.path) && r.text(3, m.name) && r.value(4, m.data);
        break;
    case Despawn:
        ok = r.text(2, m.path) && r.text(3, m.name);
        break;
    case Sync:
        ok = r.text(2, m.path);
        if (ok && !stream.isMap()) ok = r.fail(QStringLiteral("values are not a map"));
        if (ok && (ok = r.value(3, v))) m.values = v.toMap();
        break;
    }
    // r.error is empty when a step of the stream itself failed, such as next or enterContainer;
    // the reason then comes from the stream.
    if (!ok) return refuse(r.error.isEmpty() ? QStringLiteral("not CBOR: ") + stream.lastError().toString() : r.error);
    if (!stream.leaveContainer()) return refuse(QStringLiteral("not CBOR: ") + stream.lastError().toString());
    // within_bounds stops after the first item, so bytes behind it are noticed only here.
    if (stream.currentOffset() != frame.size()) return refuse(QStringLiteral("trailing bytes after the message"));
    return m;
}
