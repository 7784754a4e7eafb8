// libFuzzer target for the shooter roster: any bytes as "shooters.json", read
// as the roster service reads it, then each record's choices and scores as
// the match takes them.
#include "app/controllers/match/ScoreValue.h"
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
    const QVariantList entries = JsonText::array(text, QStringLiteral("shooters.json")).toVariantList();
    const QVariantList roster = UserLists::roster(entries);
    if (roster.size() != entries.size()) __builtin_trap();
    long long sum = 0;
    for (const QVariant& v : roster) {
        if (!ScoreValue::is_record(v)) continue;
        const QVariantMap rec = v.toMap();
        if (rec.contains(QStringLiteral("selected"))) __builtin_trap();
        sum += ScoreValue::whole(rec.value(QStringLiteral("vitals")));
        sum += ScoreValue::whole(rec.value(QStringLiteral("zoom")), 1);
        sum += ScoreValue::whole(rec.value(QStringLiteral("default_arrow_count")), 5);
        sum += ScoreValue::total_of(rec);
    }
    return sum == 1 ? 0 : 0;
}
