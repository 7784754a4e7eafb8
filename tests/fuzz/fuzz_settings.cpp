// libFuzzer target for the settings: any bytes as "settings.json", read as
// the settings store reads it, then the stored calibration taken from it as
// the calibration service does at start. What is accepted is usable, maps a
// touch, and its stored form is accepted again.
#include "app/globals/JsonText.h"
#include "app/globals/calibration/CalibrationGrid.h"
#include "FuzzScratch.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto values = JsonText::object(text, QStringLiteral("settings.json"));
    if (!values) return 0;
    const auto c = CalibrationGrid::from_settings(*values);
    if (!c) return 0;
    if (!c->has_calibration() || !c->is_usable()) __builtin_trap();
    for (const QPointF& touch : {QPointF(0, 0), QPointF(100, 50), QPointF(-1e6, 1e6)}) (void)c->map(touch);
    QVariantMap stored = *values;
    QVariantMap set;
    QStringList erase;
    if (!c->to_settings(&set, &erase)) __builtin_trap();
    for (auto it = set.cbegin(); it != set.cend(); ++it) stored.insert(it.key(), it.value());
    for (const QString& key : erase) stored.remove(key);
    const auto again = CalibrationGrid::from_settings(stored);
    if (!again || again->is_grid_mode() != c->is_grid_mode()) __builtin_trap();
    return 0;
}
