#pragma once
// How many shooters a module allows: the "min" and "max" of its "shooters"
// object, as whole numbers. Without the object (or without a record) a
// match needs one shooter and has no maximum.
#include <QVariantMap>

class ModuleShooterLimits {
public:
    static constexpr int DEFAULT_MIN = 1;
    // 0 or less: no maximum.
    static constexpr int NO_MAX = 0;
    static int min_of(const QVariantMap& module_record);
    static int max_of(const QVariantMap& module_record);
};
