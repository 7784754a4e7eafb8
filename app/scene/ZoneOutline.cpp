/*
 * Turns corner points into a closed curve and tests points against such a curve. smoothed() treats
 * each span of the ring as a cubic Bezier and samples it; contains() walks the edges, accepting a
 * touch at once and otherwise flipping a flag for each edge crossed to the right of the point.
 */
#include "app/scene/ZoneOutline.h"
#include <cmath>

QList<QPointF> ZoneOutline::smoothed(const QList<QPointF>& pts, int samples_per_seg) {
    const qsizetype n = pts.size();
    if (n < 2) return {};
    if (n == 2) return pts;
    const int s = std::max(samples_per_seg, 1);
    QList<QPointF> out;
    out.reserve(n * s + 1);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& p0 = pts[(i - 1 + n) % n];
        const QPointF& p1 = pts[i];
        const QPointF& p2 = pts[(i + 1) % n];
        const QPointF& p3 = pts[(i + 2) % n];
        const QPointF b1 = p1 + (p2 - p0) / 6.0;
        const QPointF b2 = p2 - (p3 - p1) / 6.0;
        // t stops short of 1 because the next span begins with that same end point.
        for (int k = 0; k < s; ++k) {
            const double t = double(k) / s;
            const double u = 1.0 - t;
            out.append(u * u * u * p1 + 3.0 * u * u * t * b1 + 3.0 * u * t * t * b2 + t * t * t * p2);
        }
    }
    out.append(out.first());
    return out;
}

// Whether p lies on the segment a-b, within a distance far below a pixel.
static bool on_segment(const QPointF& p, const QPointF& a, const QPointF& b) {
    constexpr double EPS = 1e-7;
    const QPointF d = b - a;
    const QPointF r = p - a;
    const double len2 = QPointF::dotProduct(d, d);
    if (len2 == 0.0) return QPointF::dotProduct(r, r) <= EPS * EPS;
    const double cross = d.x() * r.y() - d.y() * r.x();
    // The distance to the line is |cross| / length; comparing squares avoids the root and the
    // division.
    if (cross * cross > EPS * EPS * len2) return false;
    const double along = QPointF::dotProduct(r, d);
    return along >= -EPS * std::sqrt(len2) && along <= len2 + EPS * std::sqrt(len2);
}

bool ZoneOutline::contains(const QList<QPointF>& outline, const QPointF& p) {
    const qsizetype n = outline.size();
    if (n < 3) return false;
    bool inside = false;
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = outline[j];
        const QPointF& b = outline[i];
        if (on_segment(p, a, b)) return true;
        // The strict comparison on both ends counts a shared vertex consistently and skips
        // horizontal edges, so the division below cannot be by zero.
        if ((a.y() > p.y()) != (b.y() > p.y())) {
            const double x = a.x() + (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y());
            if (p.x() < x) inside = !inside;
        }
    }
    return inside;
}
