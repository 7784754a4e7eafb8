#pragma once
// The points of one entry of a shooter's "scores" and the totals over them:
// a shot record gives its "score" as a whole number, a bare number itself,
// anything else 0.
#include <QVariant>

class ScoreValue {
public:
    static bool is_record(const QVariant& v);
    static int whole(const QVariant& v, int fallback = 0);
    static int of(const QVariant& entry);
    static int sum(const QVariantList& scores);
    // The total of a shooter record's "scores".
    static int total_of(const QVariantMap& shooter);
};
