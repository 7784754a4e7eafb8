#include "app/globals/calibration/CalibrationGridMapping.h"
#include <QtMath>
#include <QVarLengthArray>
#include <array>
#include <limits>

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

namespace {

// The touch in the frame of a cell's parallelogram part: d = α·e + β·f and
// g = γ·e + δ·f. Any solution (u, v) has u = α − uv·γ and v = β − uv·δ, so
// one that lies at most T outside the unit cell needs α and β within
// T + (1 + T)²·max(|γ|, |δ|) of [0, 1]. That rules cells out without a solve;
// the results are those of solving every cell. All four are kept multiplied
// by the frame's |determinant|, so the test needs no division.
struct CellFrame {
    double alpha, beta, skew, det;
    bool valid;   // false for a collapsed parallelogram: always solve

    static CellFrame of(const QPointF& p, const QPointF& p00, const QPointF& p10, const QPointF& p01, const QPointF& p11) {
        const QPointF d = p - p00, e = p10 - p00, f = p01 - p00, g = p11 - p10 - p01 + p00;
        const double det = e.x() * f.y() - e.y() * f.x();
        if (qAbs(det) < DET_EPS) return {0, 0, 0, 0, false};
        const double sign = det > 0 ? 1.0 : -1.0;
        return {(d.x() * f.y() - d.y() * f.x()) * sign, (e.x() * d.y() - e.y() * d.x()) * sign,
                qMax(qAbs(g.x() * f.y() - g.y() * f.x()), qAbs(e.x() * g.y() - e.y() * g.x())), qAbs(det), true};
    }
    bool beyond(double t) const {
        if (!valid) return false;
        const double m = (t + 1e-9) * det + (1 + t) * (1 + t) * skew;
        return alpha < -m || alpha > det + m || beta < -m || beta > det + m;
    }
    // How far the parallelogram alone would put the touch outside the cell.
    double guess() const { return outside_distance({alpha / det, beta / det}); }
};

}   // namespace

QPointF get_calibrated_position_grid(int rows, int cols, const QList<QPointF>& screen,
                                     const QList<QPointF>& touch, const QPointF& p) {
    const int cells = (rows - 1) * (cols - 1);
    const QPointF* t = touch.constData();
    const QPointF* s = screen.constData();
    auto corner00 = [cols](int k) { return (k / (cols - 1)) * cols + k % (cols - 1); };
    auto solve = [&](int k, bool extrapolate) {
        const int i = corner00(k);
        return inverse_bilinear(p, t[i], t[i + 1], t[i + cols], t[i + cols + 1], extrapolate);
    };
    auto apply = [&](int k, const QPointF& uv) {
        const int i = corner00(k);
        return bilinear(s[i], s[i + 1], s[i + cols], s[i + cols + 1], uv.x(), uv.y());
    };

    QVarLengthArray<CellFrame, 81> frames(cells);
    for (int k = 0; k < cells; ++k) {
        const int i = corner00(k);
        frames[k] = CellFrame::of(p, t[i], t[i + 1], t[i + cols], t[i + cols + 1]);
        if (frames[k].beyond(INSIDE_TOLERANCE)) continue;
        if (const auto uv = solve(k, false)) return apply(k, *uv);
    }

    // The cell that looks nearest sets the first distance to beat.
    double threshold = std::numeric_limits<double>::infinity();
    int guess = -1;
    double guess_dist = 0;
    for (int k = 0; k < cells; ++k) {
        if (!frames[k].valid) continue;
        const double d = frames[k].guess();
        if (guess < 0 || d < guess_dist) {
            guess = k;
            guess_dist = d;
        }
    }
    if (guess >= 0)
        if (const auto uv = solve(guess, true)) threshold = outside_distance(*uv);

    int best = -1;
    QPointF best_uv;
    double best_dist = 0;
    for (int k = 0; k < cells; ++k) {
        if (frames[k].beyond(threshold)) continue;
        const auto uv = solve(k, true);
        if (!uv) continue;
        const double dist = outside_distance(*uv);
        if (best < 0 || dist < best_dist) {
            best = k;
            best_uv = *uv;
            best_dist = dist;
            threshold = qMin(threshold, dist);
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

}   // namespace calibration
