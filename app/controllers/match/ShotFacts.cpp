#include "app/controllers/match/ShotFacts.h"
#include "app/controllers/match/ScoreValue.h"

ShotFacts ShotFacts::read(const QVariant& entry) {
    ShotFacts f;
    if (!ScoreValue::is_record(entry)) {
        f.score = ScoreValue::whole(entry);
        return f;
    }
    const QVariantMap r = entry.toMap();
    f.score = ScoreValue::whole(r.value(QStringLiteral("score")));
    f.possible = ScoreValue::whole(r.value(QStringLiteral("highest_possible")));
    const QVariant t = r.value(QStringLiteral("shot_time"));
    bool ok = false;
    const double secs = t.isNull() ? -1.0 : t.toDouble(&ok);
    f.shot_time = ok ? secs : -1.0;
    f.redo_used = r.value(QStringLiteral("redo_used")).toBool();
    f.edit_used = r.value(QStringLiteral("edit_used")).toBool();
    return f;
}
