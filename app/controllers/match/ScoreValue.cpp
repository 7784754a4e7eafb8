#include "app/controllers/match/ScoreValue.h"
#include <algorithm>
#include <cmath>
#include <limits>

bool ScoreValue::is_record(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::QVariantMap || t == QMetaType::QVariantHash || t == QMetaType::QJsonObject;
}

// Numbers from JSON and CBOR may carry a fraction; they count truncated.
int ScoreValue::whole(const QVariant& v, int fallback) {
    if (!v.isValid() || v.isNull()) return fallback;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return fallback;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return int(std::clamp(std::trunc(d), lo, hi));
}

int ScoreValue::of(const QVariant& entry) {
    if (is_record(entry)) return whole(entry.toMap().value(QStringLiteral("score")));
    return whole(entry);
}

// Summed wide, then held to int: a list from a file or a peer may hold any numbers.
int ScoreValue::sum(const QVariantList& scores) {
    qint64 total = 0;
    for (const QVariant& e : scores) total = std::clamp<qint64>(total + of(e), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return int(total);
}

int ScoreValue::total_of(const QVariantMap& shooter) { return sum(shooter.value(QStringLiteral("scores")).toList()); }
