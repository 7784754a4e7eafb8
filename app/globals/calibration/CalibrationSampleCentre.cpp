/*
 * Takes the median of x and of y as a provisional centre, then averages the samples within a
 * radius scaled from their median distance to it.
 */
#include "app/globals/calibration/CalibrationSampleCentre.h"
#include <QLineF>
#include <algorithm>

namespace calibration {

static double median(QList<double> values) {
    if (values.isEmpty()) return 0.0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

static QPointF mean(const QList<QPointF>& points) {
    QPointF sum;
    for (const QPointF& p : points) sum += p;
    return sum / double(points.size());
}

QPointF compute_sample_point(const QList<QPointF>& samples, const QPointF& fallback) {
    if (samples.isEmpty()) return fallback;
    if (samples.size() == 1) return samples.first();
    QList<double> xs, ys;
    for (const QPointF& s : samples) {
        xs.append(s.x());
        ys.append(s.y());
    }
    const QPointF centre(median(xs), median(ys));
    QList<double> distances;
    for (const QPointF& s : samples) distances.append(QLineF(centre, s).length());
    // For x = 100, 101, 102, 103, 200 on one line the centre is 102 and the median distance 1, so
    // the minimum of 12 applies: 200 is dropped and the mean is 101.5.
    const double radius = qMax(OUTLIER_RADIUS_MIN, OUTLIER_RADIUS_SCALE * median(distances));
    QList<QPointF> inliers;
    for (qsizetype i = 0; i < samples.size(); ++i)
        if (distances[i] <= radius) inliers.append(samples[i]);
    // Two or three samples cannot reach MIN_INLIERS and are averaged whole; mean() thus never
    // divides by zero.
    return mean(inliers.size() < MIN_INLIERS ? samples : inliers);
}

}   // namespace calibration
