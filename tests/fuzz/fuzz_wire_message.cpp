// libFuzzer target for the multiplayer frame decoder: any bytes, decoded as
// a frame from the network. Whatever decodes must encode again, and decode
// to the same frame.
#include "engine/multiplayer/WireMessage.h"
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

static void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString why;
    const auto m = WireMessage::decode(bytes, &why);
    if (!m) {
        if (why.isEmpty()) __builtin_trap();   // every refusal names its reason
        return 0;
    }
    const QByteArray again = m->encode();
    if (again.isEmpty()) __builtin_trap();
    const auto m2 = WireMessage::decode(again);
    if (!m2 || m2->encode() != again) __builtin_trap();
    return 0;
}
