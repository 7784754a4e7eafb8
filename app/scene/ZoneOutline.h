#pragma once
// The shape of a target zone: a closed, smoothed outline through its corner
// points, and the point-in-zone test that decides every score. Drawing and
// testing use the same outline, so what is painted is what scores.
#include <QList>
#include <QPointF>

class ZoneOutline {
public:
    static constexpr int SAMPLES_PER_SEGMENT = 24;
    // Fewer than 2 points: empty; 2: the points; 3 or more: a closed uniform
    // Catmull-Rom spline of n·samples + 1 points, starting and ending at point 0.
    static QList<QPointF> smoothed(const QList<QPointF>& points, int samples_per_seg = SAMPLES_PER_SEGMENT);
    // Even-odd rule over the closed outline; a point on the outline is inside.
    // Fewer than 3 outline points contain nothing.
    static bool contains(const QList<QPointF>& outline, const QPointF& p);
};
