#include "app/ui/pages/CalibrationTestModel.h"
#include <cmath>

QString CalibrationTestModel::mark_text(const QPointF& p) {
    return QStringLiteral("%1, %2").arg(std::lround(p.x())).arg(std::lround(p.y()));
}

bool CalibrationTestModel::fits(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::abs(p.x()) <= MAX_COORDINATE && std::abs(p.y()) <= MAX_COORDINATE;
}

void CalibrationTestModel::show_mark(const QPointF& position) {
    if (!fits(position)) return;
    _mark = position;
    emit mark_shown(position, mark_text(position));
}

QVariantMap CalibrationTestModel::state() const {
    return _mark ? QVariantMap{{QLatin1String(MARK_KEY), *_mark}} : QVariantMap{};
}

void CalibrationTestModel::take_whole(const QVariantMap& state) {
    const QVariant mark = state.value(QLatin1String(MARK_KEY));
    // The mark already shown here is not started again.
    if (mark.typeId() == QMetaType::QPointF) {
        if (_mark != mark.toPointF()) show_mark(mark.toPointF());
        return;
    }
    if (!_mark) return;
    _mark.reset();
    emit mark_cleared();
}
