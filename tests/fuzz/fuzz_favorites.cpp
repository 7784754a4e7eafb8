// libFuzzer target for the favourites: any bytes as "favorites.json", read as
// the module registry reads it. Only the list's texts are keys, in order.
#include "app/globals/JsonText.h"
#include "app/globals/UserLists.h"
#include "FuzzScratch.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const QJsonArray array = JsonText::array(text, QStringLiteral("favorites.json"));
    const QStringList keys = UserLists::favorite_keys(array.toVariantList());
    qsizetype k = 0;
    for (const QJsonValue& v : array)
        if (v.isString() && (k >= keys.size() || keys.at(k++) != v.toString())) __builtin_trap();
    if (k != keys.size()) __builtin_trap();
    return 0;
}
