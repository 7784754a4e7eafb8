// libFuzzer target for the LAN announcement parser: any datagram. What it
// accepts is small, holds texts and integers only, has usable ports, and
// the simulator's own encoding of it is accepted again.
#include "app/globals/network/ServerAnnouncement.h"
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto decoded = ServerAnnouncement::decode(bytes);
    if (!decoded) return 0;
    if (bytes.size() > ServerAnnouncement::MAX_BYTES) __builtin_trap();
    for (const QVariant& v : *decoded)
        if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::LongLong) __builtin_trap();
    const QVariantMap info = ServerAnnouncement::server_info(*decoded, QStringLiteral("10.0.0.2"), 45556, 8080);
    const int server_port = info.value(QStringLiteral("serverPort")).toInt();
    const int http_port = info.value(QStringLiteral("httpPort")).toInt();
    if (server_port < 1 || server_port > 65535 || http_port < 1 || http_port > 65535) __builtin_trap();
    const ServerAnnouncement again{info.value(QStringLiteral("name")).toString(), server_port, http_port,
                                   info.value(QStringLiteral("version")).toString(),
                                   info.value(QStringLiteral("thumbnailPath")).toString()};
    // Escapes may make the simulator's text longer than the limit; within it, it must pass.
    const QByteArray encoded = again.encode();
    if (encoded.size() <= ServerAnnouncement::MAX_BYTES && !ServerAnnouncement::decode(encoded)) __builtin_trap();
    return 0;
}
