#include "app/controllers/setup/ModuleShooterLimits.h"
#include "app/controllers/match/ScoreValue.h"

static int limit(const QVariantMap& record, const char* key, int fallback) {
    const QVariant shooters = record.value(QStringLiteral("shooters"));
    if (!ScoreValue::is_record(shooters)) return fallback;
    return ScoreValue::whole(shooters.toMap().value(QLatin1String(key)), fallback);
}

int ModuleShooterLimits::min_of(const QVariantMap& module_record) { return limit(module_record, "min", DEFAULT_MIN); }
int ModuleShooterLimits::max_of(const QVariantMap& module_record) { return limit(module_record, "max", NO_MAX); }
