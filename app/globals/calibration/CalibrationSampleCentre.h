#pragma once
// The robust centre of the positions sampled for one calibration target:
// samples far from the median point are dropped before averaging, so a stray
// report of the touch frame does not pull the point away.
#include <QList>
#include <QPointF>

namespace calibration {

constexpr double OUTLIER_RADIUS_MIN = 12.0;
constexpr double OUTLIER_RADIUS_SCALE = 2.5;
constexpr int MIN_INLIERS = 4;

// `fallback` (the last pointer position) answers when there are no samples.
QPointF compute_sample_point(const QList<QPointF>& samples, const QPointF& fallback);

}   // namespace calibration
