// libFuzzer target for the catalogue listing reader: any bytes, read as one
// page of a document listing the way the module catalogue reads it.
#include "app/globals/cloud/FirestoreListing.h"
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    const auto listing = FirestoreListing::parse(doc.object());
    if (!listing) return 0;
    for (const QVariant& d : listing->documents)
        if (d.typeId() != QMetaType::QVariantMap) __builtin_trap();
    return 0;
}
