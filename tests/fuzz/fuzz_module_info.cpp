// libFuzzer target for what a module's files are named and recorded by: a
// catalogue "fileName" and a ".version" record, from the same input. A base
// name is always one plain name that names itself again; a record that
// parses is written back by hand and parses to the same values.
#include "app/globals/modules/ModuleBaseName.h"
#include "app/globals/modules/ModuleInstallInfo.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString base = ModuleBaseName::from_file_name(QString::fromUtf8(bytes));
    if (!base.isEmpty()) {
        if (base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\')) || base.contains(QLatin1String("..")) ||
            base.startsWith(QLatin1Char('.')) || base.contains(QLatin1String(".pck")))
            __builtin_trap();
        if (ModuleBaseName::from_file_name(base + QStringLiteral(".pck")) != base) __builtin_trap();
    }
    const auto info = ModuleInstallInfo::parse(bytes);
    if (!info) return 0;
    const auto again = ModuleInstallInfo::parse(info->to_json());
    if (!again || again->version != info->version || again->md5 != info->md5 || again->video != info->video ||
        again->sd_video_md5 != info->sd_video_md5 || again->hd_video_md5 != info->hd_video_md5)
        __builtin_trap();
    return 0;
}
