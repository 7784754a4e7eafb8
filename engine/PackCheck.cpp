#include "engine/PackCheck.h"
#include <QFile>
#include <QList>
#include <QSet>
#include <cstring>

namespace {

// The layout Qt's resource code reads (big-endian): a header "qres",
// version, and the offsets of the node tree, the payloads and the names;
// nodes of 14 bytes (22 from version 2, with a modification time), node 0
// the root folder.
constexpr quint16 COMPRESSED = 0x01;
constexpr quint16 DIRECTORY = 0x02;
constexpr quint16 COMPRESSED_ZSTD = 0x04;

struct Reader {
    const uchar* data;
    quint64 size;
    bool has(quint64 at, quint64 n) const { return at <= size && n <= size - at; }
    quint32 u32(quint64 at) const {
        return (quint32(data[at]) << 24) | (quint32(data[at + 1]) << 16) | (quint32(data[at + 2]) << 8) | quint32(data[at + 3]);
    }
    quint16 u16(quint64 at) const { return quint16((data[at] << 8) | data[at + 1]); }
    // Length, hash, then UTF-16: one path segment, so not empty, "." or
    // "..", and without "/" (a folder iterator would walk in circles).
    bool name_usable(quint64 at) const {
        if (!has(at, 6)) return false;
        const quint64 length = u16(at);
        if (length == 0 || !has(at + 6, length * 2)) return false;
        bool dots = true;
        for (quint64 i = 0; i < length; ++i) {
            const quint16 c = u16(at + 6 + i * 2);
            if (c == '/' || c == '\\' || c == 0) return false;
            dots = dots && c == '.';
        }
        return !(dots && length <= 2);
    }
};

}   // namespace

bool PackCheck::well_formed(const uchar* data, quint64 size) {
    const Reader r{data, size};
    if (!r.has(0, 20) || std::memcmp(data, "qres", 4) != 0) return false;
    const quint32 version = r.u32(4);
    if (version < 1 || version > 3 || (version >= 3 && !r.has(0, 24))) return false;
    const quint64 tree = r.u32(8), payloads = r.u32(12), names = r.u32(16);
    const quint64 node_size = version >= 2 ? 22 : 14;
    if (!r.has(tree, node_size)) return false;
    // Every node reached once: a folder that lists an ancestor or shares a
    // child would make Qt's walk loop.
    QSet<quint32> seen{0};
    QList<quint32> todo{0};
    bool root = true;
    while (!todo.isEmpty()) {
        const quint32 node = todo.takeLast();
        const quint64 at = tree + quint64(node) * node_size;
        if (!r.has(at, node_size)) return false;
        const quint16 flags = r.u16(at + 4);
        if (!root && !r.name_usable(names + r.u32(at))) return false;
        if (flags & DIRECTORY) {
            const quint64 count = r.u32(at + 6), first = r.u32(at + 10);
            if (count > (size - tree) / node_size || !r.has(tree + first * node_size, count * node_size)) return false;
            for (quint64 i = 0; i < count; ++i) {
                const auto child = quint32(first + i);
                if (first + i > 0xffffffffu || seen.contains(child)) return false;
                seen.insert(child);
                todo.append(child);
            }
        } else {
            if (root) return false;
            const quint64 payload = payloads + r.u32(at + 10);
            if (!r.has(payload, 4)) return false;
            const quint64 length = r.u32(payload);
            if (!r.has(payload + 4, length)) return false;
            if ((flags & COMPRESSED) && (length < 4 || r.u32(payload + 4) > MAX_UNCOMPRESSED)) return false;
            if (flags & COMPRESSED_ZSTD) return false;   // never written by the pack builder
        }
        root = false;
    }
    return true;
}

bool PackCheck::well_formed(const QString& pack_file) {
    QFile f(pack_file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    if (size <= 0) return false;
    const uchar* data = f.map(0, size);
    if (!data) {
        const QByteArray all = f.readAll();
        return well_formed(reinterpret_cast<const uchar*>(all.constData()), quint64(all.size()));
    }
    const bool ok = well_formed(data, quint64(size));
    f.unmap(const_cast<uchar*>(data));
    return ok;
}
