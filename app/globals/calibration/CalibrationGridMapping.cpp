#include "app/globals/calibration/CalibrationGridMapping.h"
#include <QtMath>
#include <array>

namespace calibration {

static constexpr double LEADING_EPS = 1e-10;
static constexpr double DET_EPS = 1e-12;
static constexpr double INSIDE_TOLERANCE = 0.001;

QPointF bilinear(const QPointF& p00, const QPointF& p10, const QPointF& p01, const QPointF& p11, double u, double v) {
    return (1 - u) * (1 - v) * p00 + u * (1 - v) * p10 + (1 - u) * v * p01 + u * v * p11;
}

double outside_distance(const QPointF& uv) {
    return qMax(qMax(qMax(0.0, -uv.x()), qMax(uv.x() - 1.0, -uv.y())), uv.y() - 1.0);
}

static bool nearly_inside(double u, double v) {
    return u >= -INSIDE_TOLERANCE && u <= 1 + INSIDE_TOLERANCE && v >= -INSIDE_TOLERANCE && v <= 1 + INSIDE_TOLERANCE;
}

static QPointF clamped(double u, double v) { return {qBound(0.0, u, 1.0), qBound(0.0, v, 1.0)}; }

std::optional<QPointF> inverse_bilinear(const QPointF& p, const QPointF& p00, const QPointF& p10,
                                        const QPointF& p01, const QPointF& p11, bool extrapolate) {
    const QPointF d = p - p00, e = p10 - p00, f = p01 - p00, g = p11 - p10 - p01 + p00;
    const double A = f.y() * g.x() - g.y() * f.x();
    const double B = -e.y() * f.x() - d.y() * g.x() + f.y() * e.x() + g.y() * d.x();
    const double C = e.y() * d.x() - d.y() * e.x();

    // u from d = u·(e + v·g) + v·f, through whichever axis is better conditioned,
    // so a cell turned on its side solves as well as an upright one.
    auto u_for = [&](double v) -> std::optional<double> {
        const double qx = e.x() + g.x() * v, qy = e.y() + g.y() * v;
        if (qAbs(qx) >= qAbs(qy)) {
            if (qAbs(qx) < LEADING_EPS) return std::nullopt;
            return (d.x() - f.x() * v) / qx;
        }
        if (qAbs(qy) < LEADING_EPS) return std::nullopt;
        return (d.y() - f.y() * v) / qy;
    };
    auto single = [&](double u, double v) -> std::optional<QPointF> {
        if (extrapolate) return QPointF(u, v);
        if (nearly_inside(u, v)) return clamped(u, v);
        return std::nullopt;
    };

    if (qAbs(A) < LEADING_EPS) {
        if (qAbs(g.x()) < LEADING_EPS && qAbs(g.y()) < LEADING_EPS) {
            // A true parallelogram: one linear solve.
            const double D = e.x() * f.y() - e.y() * f.x();
            if (qAbs(D) < DET_EPS) return std::nullopt;
            return single((d.x() * f.y() - d.y() * f.x()) / D, (d.y() * e.x() - d.x() * e.y()) / D);
        }
        // The quadratic degenerates to B·v + C = 0 (the skew runs along f).
        if (qAbs(B) < DET_EPS) return std::nullopt;
        const double v = -C / B;
        const auto u = u_for(v);
        if (!u) return std::nullopt;
        return single(*u, v);
    }

    const double disc = B * B - 4 * A * C;
    if (disc < 0) return std::nullopt;
    // Both roots without cancellation, kept in the order (-B - s)/2A, (-B + s)/2A.
    const double s = qSqrt(disc);
    std::array<double, 2> roots;
    if (B >= 0) {
        const double t = -B - s;
        roots = {t / (2 * A), t != 0 ? 2 * C / t : 0.0};
    } else {
        const double t = -B + s;
        roots = {2 * C / t, t / (2 * A)};
    }
    std::optional<QPointF> best;
    double best_dist = 0;
    for (double v : roots) {
        const auto u = u_for(v);
        if (!u) continue;
        if (!extrapolate) {
            if (nearly_inside(*u, v)) return clamped(*u, v);
            continue;
        }
        const double dist = outside_distance({*u, v});
        if (!best || dist < best_dist) {
            best = QPointF(*u, v);
            best_dist = dist;
        }
    }
    return best;
}

QPointF get_calibrated_position_grid(int rows, int cols, const QList<QPointF>& screen,
                                     const QList<QPointF>& touch, const QPointF& p) {
    const int cells = (rows - 1) * (cols - 1);
    auto corners = [&](int k) {
        const int c = k % (cols - 1), r = k / (cols - 1);
        return std::array<int, 4>{r * cols + c, r * cols + c + 1, (r + 1) * cols + c, (r + 1) * cols + c + 1};
    };
    auto solve = [&](int k, bool extrapolate) {
        const auto i = corners(k);
        return inverse_bilinear(p, touch[i[0]], touch[i[1]], touch[i[2]], touch[i[3]], extrapolate);
    };
    auto apply = [&](int k, const QPointF& uv) {
        const auto i = corners(k);
        return bilinear(screen[i[0]], screen[i[1]], screen[i[2]], screen[i[3]], uv.x(), uv.y());
    };

    for (int k = 0; k < cells; ++k)
        if (const auto uv = solve(k, false)) return apply(k, *uv);

    int best = -1;
    QPointF best_uv;
    double best_dist = 0;
    for (int k = 0; k < cells; ++k) {
        const auto uv = solve(k, true);
        if (!uv) continue;
        const double dist = outside_distance(*uv);
        if (best < 0 || dist < best_dist) {
            best = k;
            best_uv = *uv;
            best_dist = dist;
        }
    }
    if (best >= 0) {
        const double lo = -EXTRAPOLATE_CLAMP, hi = 1 + EXTRAPOLATE_CLAMP;
        return apply(best, {qBound(lo, best_uv.x(), hi), qBound(lo, best_uv.y(), hi)});
    }

    qsizetype nearest = 0;
    double nearest_d2 = 0;
    for (qsizetype i = 0; i < touch.size(); ++i) {
        const QPointF dv = touch[i] - p;
        const double d2 = QPointF::dotProduct(dv, dv);
        if (i == 0 || d2 < nearest_d2) {
            nearest = i;
            nearest_d2 = d2;
        }
    }
    return screen.value(nearest);
}

}  // namespace calibration
