// libFuzzer target for module definitions: any bytes as a module's ".json"
// file, read as the registry reads it, then what a match takes of it: the
// scenes dealt to the shooters and the module's id and type in the records.
#include "app/controllers/match/SceneDealer.h"
#include "app/controllers/match/ShotRecord.h"
#include "app/globals/JsonText.h"
#include "app/globals/modules/ModulePackPlan.h"
#include "FuzzScratch.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto record = JsonText::object(text, QStringLiteral("modules/fuzz.json"));
    if (!record) return 0;
    const QVariantList scenes = record->value(QStringLiteral("scenes")).toList();
    QRandomGenerator rng(7);
    for (int shooters : {1, 4}) {
        for (int total : {0, 1, 5, 1000}) {
            const QList<QVariantList> dealt = SceneDealer::deal(scenes, total, shooters, rng);
            if (dealt.size() > shooters) __builtin_trap();
            for (const QVariantList& own : dealt)
                for (const QVariant& scene : own)
                    if (!scenes.contains(scene)) __builtin_trap();
        }
    }
    const QString id = ShotRecord::module_id_of(*record);
    const QString type = ShotRecord::module_type_of(*record, record->value(QStringLiteral("module")).toMap());
    const QString key = ModulePackPlan::key_of(record->value(QStringLiteral("fileName")).toString());
    if (key.contains(QLatin1String(ModulePackPlan::VIDEO_MARK))) __builtin_trap();
    return int(id.size() + type.size()) < 0;
}
