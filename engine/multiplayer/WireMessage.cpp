#include "engine/multiplayer/WireMessage.h"
#include "engine/multiplayer/CborValues.h"
#include <QCborArray>
#include <QCborMap>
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

QByteArray WireMessage::encode() const {
    QCborArray a{VERSION, int(kind)};
    QCborValue v;
    switch (kind) {
    case Welcome: {
        QCborArray ids;
        for (int p : peers) ids.append(p);
        a << peer << ids;
        break;
    }
    case PeerJoined:
    case PeerLeft:
        a << peer;
        break;
    case Rpc:
        if (!CborValues::to_cbor(args, v)) return {};
        a << peer << target << path << name << v;
        break;
    case Spawn:
        if (!CborValues::to_cbor(data, v)) return {};
        a << path << name << v;
        break;
    case Despawn:
        a << path << name;
        break;
    case Sync:
        if (!CborValues::to_cbor(values, v)) return {};
        a << path << v;
        break;
    }
    return QCborValue(a).toCbor();
}

namespace {

struct Reader {
    QCborArray a;
    QString error;
    bool fail(const QString& why) {
        error = why;
        return false;
    }

    bool text(qsizetype i, QString& out) {
        if (!a.at(i).isString()) return fail(QStringLiteral("field %1 is not a text").arg(i));
        out = a.at(i).toString();
        return true;
    }
    // Ids and targets: whole numbers in [min, INT_MAX].
    bool id(qsizetype i, int& out, int min) {
        const QCborValue v = a.at(i);
        if (!v.isInteger() || v.toInteger() < min || v.toInteger() > std::numeric_limits<int>::max())
            return fail(QStringLiteral("field %1 is not a peer id").arg(i));
        out = int(v.toInteger());
        return true;
    }
    bool value(qsizetype i, QVariant& out) {
        if (!CborValues::from_cbor(a.at(i), out)) return fail(QStringLiteral("field %1 holds a value of no known type").arg(i));
        return true;
    }
};

// One streaming pass over the frame that counts items and nesting without
// building anything, so a frame of millions of tiny items costs a bounded
// amount before it is refused. Trailing bytes are left to the decoder.
bool within_bounds(const QByteArray& frame, QString* why) {
    QCborStreamReader r(frame);
    qint64 items = 0;
    int depth = 0;
    bool after_tag = false;
    while (r.lastError() == QCborError::NoError) {
        if (depth > 0 && !r.hasNext()) {
            if (!r.leaveContainer()) break;
            if (--depth == 0) return true;
            continue;
        }
        if (++items > WireMessage::MAX_FRAME_ITEMS) {
            *why = QStringLiteral("more than %1 items").arg(WireMessage::MAX_FRAME_ITEMS);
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

std::optional<WireMessage> WireMessage::decode(const QByteArray& frame, QString* error) {
    auto refuse = [error](const QString& why) -> std::optional<WireMessage> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (frame.size() > MAX_FRAME_BYTES) return refuse(QStringLiteral("frame too large"));
    if (QString why; !within_bounds(frame, &why)) return refuse(why);
    QCborStreamReader stream(frame);
    const QCborValue root = QCborValue::fromCbor(stream);
    if (stream.lastError() != QCborError::NoError) return refuse(QStringLiteral("not CBOR: ") + stream.lastError().toString());
    if (stream.currentOffset() != frame.size()) return refuse(QStringLiteral("trailing bytes after the message"));
    if (!root.isArray()) return refuse(QStringLiteral("not a message array"));
    Reader r{root.toArray(), {}};
    if (r.a.size() < 2 || !r.a.at(0).isInteger() || !r.a.at(1).isInteger()) return refuse(QStringLiteral("no version and kind"));
    if (r.a.at(0).toInteger() != VERSION) return refuse(QStringLiteral("unsupported version %1").arg(r.a.at(0).toInteger()));
    const qint64 kind = r.a.at(1).toInteger();
    static constexpr int sizes[] = {4, 3, 3, 7, 5, 4, 4};
    if (kind < Welcome || kind > Sync) return refuse(QStringLiteral("unknown message kind %1").arg(kind));
    if (r.a.size() != sizes[kind]) return refuse(QStringLiteral("wrong field count for kind %1").arg(kind));

    WireMessage m;
    m.kind = Kind(kind);
    QVariant v;
    bool ok = true;
    switch (m.kind) {
    case Welcome:
        ok = r.id(2, m.peer, 1);
        if (ok && !r.a.at(3).isArray()) ok = r.fail(QStringLiteral("peer list is not an array"));
        if (ok) {
            Reader ids{r.a.at(3).toArray(), {}};
            for (qsizetype i = 0; ok && i < ids.a.size(); ++i) {
                int p = 0;
                ok = ids.id(i, p, 1);
                if (ok) m.peers.append(p);
                else r.error = ids.error;
            }
        }
        break;
    case PeerJoined:
    case PeerLeft:
        ok = r.id(2, m.peer, 1);
        break;
    case Rpc:
        ok = r.id(2, m.peer, 0) && r.id(3, m.target, 0) && r.text(4, m.path) && r.text(5, m.name);
        if (ok && !r.a.at(6).isArray()) ok = r.fail(QStringLiteral("arguments are not an array"));
        if (ok && r.a.at(6).toArray().size() > MAX_RPC_ARGS) ok = r.fail(QStringLiteral("too many arguments"));
        if (ok && (ok = r.value(6, v))) m.args = v.toList();
        break;
    case Spawn:
        ok = r.text(2, m.path) && r.text(3, m.name) && r.value(4, m.data);
        break;
    case Despawn:
        ok = r.text(2, m.path) && r.text(3, m.name);
        break;
    case Sync:
        ok = r.text(2, m.path);
        if (ok && !r.a.at(3).isMap()) ok = r.fail(QStringLiteral("values are not a map"));
        if (ok && (ok = r.value(3, v))) m.values = v.toMap();
        break;
    }
    if (!ok) return refuse(r.error);
    return m;
}
