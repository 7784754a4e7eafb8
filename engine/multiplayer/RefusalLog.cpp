/*
 * Limits the warnings with a bucket of tokens, refilled by elapsed time, from which each written
 * line takes one.
 */
#include "engine/multiplayer/RefusalLog.h"
#include <QDebug>
#include <QElapsedTimer>

bool RefusalLog::Bucket::admit(qint64 now_ms, qint64* held) {
    // At 2 per second, 500 ms bring back one token; the cap of 100 stops a quiet spell from saving
    // up a longer burst.
    if (_last_ms >= 0 && now_ms > _last_ms) _tokens = qMin<double>(BURST, _tokens + double(now_ms - _last_ms) * PER_SECOND / 1000.0);
    if (_last_ms < 0 || now_ms > _last_ms) _last_ms = now_ms;
    if (_tokens < 1.0) {
        ++_held;
        return false;
    }
    _tokens -= 1.0;
    *held = _held;
    _held = 0;
    return true;
}

void RefusalLog::warn(const QString& line) {
    static QElapsedTimer clock;
    static Bucket bucket;
    if (!clock.isValid()) clock.start();
    qint64 held = 0;
    if (!bucket.admit(clock.elapsed(), &held)) return;
    if (held > 0) qWarning().noquote() << QStringLiteral("%1 (%2 more such lines were left out before this one)").arg(line).arg(held);
    else qWarning().noquote() << line;
}
