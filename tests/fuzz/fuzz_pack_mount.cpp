// libFuzzer target for user packs as mounted: any bytes as a ".pck" file in
// the user folder "modules", mounted into the resources, every file listed
// and read, then unmounted.
#include "engine/Resources.h"
#include "FuzzScratch.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

static void walk(const Resources& res, const QString& dir, int depth) {
    if (depth > 16) return;
    for (const QString& name : res.list_dir(dir)) {
        const QString path = dir.isEmpty() ? name : dir + QLatin1Char('/') + name;
        if (res.exists(path)) (void)res.read(path).size();
        walk(res, path, depth + 1);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = fuzz::fresh_file(QStringLiteral("fuzz.pck"), bytes);
    Resources res;
    if (!res.mount(path)) return 0;
    if (!res.is_mounted(path)) __builtin_trap();
    walk(res, QString(), 0);
    if (!res.unmount(path)) __builtin_trap();
    return 0;
}
