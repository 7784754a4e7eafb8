#include "app/globals/calibration/CalibrationGrid.h"
#include "app/globals/calibration/CalibrationGridMapping.h"
#include <cmath>

using calibration::Matrix;

static bool affine_complete(const Matrix& m) {
    if (m.size() != 3) return false;
    for (const auto& row : m)
        if (row.isEmpty()) return false;
    return true;
}

bool CalibrationGrid::is_grid_mode() const {
    return grid_rows > 0 && grid_cols > 0 && grid_screen.size() == qsizetype(grid_rows) * grid_cols;
}

bool CalibrationGrid::has_calibration() const {
    if (is_grid_mode() && grid_touch.size() == grid_screen.size()) return true;
    return x_adjustment.size() == 3 && y_adjustment.size() == 3;
}

// Below this, two directions count as parallel: |sin| of the angle between
// the affine rows, or a cell's area against the product of its diagonals.
static constexpr double DEGENERATE = 1e-6;

static bool finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

static double cross(const QPointF& a, const QPointF& b) { return a.x() * b.y() - a.y() * b.x(); }

// +1 or -1 for a proper cell (its turning), 0 for a degenerate one.
static int cell_turn(const QPointF& p00, const QPointF& p10, const QPointF& p11, const QPointF& p01) {
    if (!finite(p00) || !finite(p10) || !finite(p11) || !finite(p01)) return 0;
    const QPointF d1 = p11 - p00, d2 = p01 - p10;
    const double area = cross(d1, d2) / 2.0;
    const double scale = std::hypot(d1.x(), d1.y()) * std::hypot(d2.x(), d2.y());
    if (!std::isfinite(area) || !(scale > 0.0) || !std::isfinite(scale) || std::abs(area) <= DEGENERATE * scale) return 0;
    // Each corner turns the same way: a bow-tie is no cell.
    const QPointF c[4] = {p00, p10, p11, p01};
    const int sign = area > 0 ? 1 : -1;
    for (int i = 0; i < 4; ++i)
        if (cross(c[(i + 1) % 4] - c[i], c[(i + 2) % 4] - c[(i + 1) % 4]) * sign <= 0.0) return 0;
    return sign;
}

static bool grid_usable(int rows, int cols, const QList<QPointF>& points) {
    int turn = 0;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < cols; ++c) {
            const auto at = [&](int rr, int cc) { return points[qsizetype(rr) * cols + cc]; };
            const int t = cell_turn(at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
            if (t == 0 || (turn != 0 && t != turn)) return false;
            turn = t;
        }
    }
    return true;
}

bool CalibrationGrid::is_usable() const {
    if (is_grid_mode()) {
        return grid_touch.size() == grid_screen.size() && grid_usable(grid_rows, grid_cols, grid_touch) &&
               grid_usable(grid_rows, grid_cols, grid_screen);
    }
    if (!affine_complete(x_adjustment) || !affine_complete(y_adjustment)) return false;
    const double a = x_adjustment[0][0], b = x_adjustment[1][0], c = x_adjustment[2][0];
    const double d = y_adjustment[0][0], e = y_adjustment[1][0], f = y_adjustment[2][0];
    for (double v : {a, b, c, d, e, f})
        if (!std::isfinite(v)) return false;
    const double scale = std::hypot(a, b) * std::hypot(d, e);
    const double det = a * e - b * d;
    return std::isfinite(det) && std::isfinite(scale) && scale > 0.0 && std::abs(det) > DEGENERATE * scale;
}

QPointF CalibrationGrid::map(const QPointF& t) const {
    if (is_grid_mode()) {
        if (grid_touch.size() != grid_screen.size()) return t;
        return calibration::get_calibrated_position_grid(grid_rows, grid_cols, grid_screen, grid_touch, t);
    }
    if (!affine_complete(x_adjustment) || !affine_complete(y_adjustment)) return t;
    const auto& x = x_adjustment;
    const auto& y = y_adjustment;
    return {x[0][0] * t.x() + x[1][0] * t.y() + x[2][0], y[0][0] * t.x() + y[1][0] * t.y() + y[2][0]};
}

CalibrationGrid CalibrationGrid::affine(const Matrix& x, const Matrix& y) {
    CalibrationGrid c;
    c.x_adjustment = x;
    c.y_adjustment = y;
    return c;
}

CalibrationGrid CalibrationGrid::fit_affine(const QList<QPointF>& screen, const QList<QPointF>& touch) {
    using namespace calibration;
    Matrix z, sx, sy;
    for (qsizetype i = 0; i < touch.size() && i < screen.size(); ++i) {
        z.append(QList<double>{touch[i].x(), touch[i].y(), 1.0});
        sx.append(QList<double>{screen[i].x()});
        sy.append(QList<double>{screen[i].y()});
    }
    const Matrix zt = transpose_matrix(z);
    const Matrix pseudo_inverse = matrix_multiply(matrix_invert(matrix_multiply(zt, z)), zt);
    return affine(matrix_multiply(pseudo_inverse, sx), matrix_multiply(pseudo_inverse, sy));
}

std::optional<CalibrationGrid> CalibrationGrid::grid(int rows, int cols, const QList<QPointF>& screen, const QList<QPointF>& touch) {
    if (rows < 2 || cols < 2 || screen.size() != qsizetype(rows) * cols || touch.size() != screen.size()) return std::nullopt;
    CalibrationGrid c;
    c.grid_rows = rows;
    c.grid_cols = cols;
    c.grid_screen = screen;
    c.grid_touch = touch;
    return c;
}

// A finite JSON number; booleans and texts do not count.
static std::optional<double> number(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isfinite(d)) return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// [x, y, ...] or {"x", "y"}; anything else is no point.
static std::optional<QPointF> point(const QVariant& v) {
    if (v.typeId() == QMetaType::QVariantList) {
        const QVariantList l = v.toList();
        if (l.size() < 2) return std::nullopt;
        const auto x = number(l[0]), y = number(l[1]);
        if (x && y) return QPointF(*x, *y);
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::QVariantMap) {
        const QVariantMap m = v.toMap();
        const auto x = number(m.value(QStringLiteral("x"))), y = number(m.value(QStringLiteral("y")));
        if (x && y) return QPointF(*x, *y);
    }
    return std::nullopt;
}

static QList<QPointF> points(const QVariantList& l) {
    QList<QPointF> out;
    for (const QVariant& v : l)
        if (const auto p = point(v)) out.append(*p);
    return out;
}

// Only one-element arrays holding a finite number are coefficients.
static Matrix coefficients(const QVariantList& l) {
    Matrix out;
    for (const QVariant& v : l) {
        if (v.typeId() != QMetaType::QVariantList) continue;
        const QVariantList entry = v.toList();
        if (entry.size() != 1) continue;
        if (const auto n = number(entry[0])) out.append(QList<double>{*n});
    }
    return out;
}

static std::optional<CalibrationGrid> stored_grid(const QVariantMap& s) {
    const auto rows = number(s.value(QLatin1String(CalibrationGrid::ROWS_KEY)));
    const auto cols = number(s.value(QLatin1String(CalibrationGrid::COLS_KEY)));
    const QVariant screen = s.value(QLatin1String(CalibrationGrid::SCREEN_KEY));
    const QVariant touch = s.value(QLatin1String(CalibrationGrid::TOUCH_KEY));
    if (!rows || !cols || screen.typeId() != QMetaType::QVariantList || touch.typeId() != QMetaType::QVariantList) return std::nullopt;
    const QVariantList screen_list = screen.toList(), touch_list = touch.toList();
    // Bounded by the lists' lengths, so the product below cannot overflow.
    const double max_side = double(screen_list.size());
    if (*rows < 2 || *cols < 2 || *rows > max_side || *cols > max_side) return std::nullopt;
    const int r = int(std::trunc(*rows)), c = int(std::trunc(*cols));
    const qsizetype n = qsizetype(r) * c;
    if (screen_list.size() != n || touch_list.size() != n) return std::nullopt;
    return CalibrationGrid::grid(r, c, points(screen_list), points(touch_list));
}

static std::optional<CalibrationGrid> stored(const QVariantMap& s) {
    if (auto g = stored_grid(s)) return g;
    const QVariant x = s.value(QLatin1String(CalibrationGrid::X_KEY)), y = s.value(QLatin1String(CalibrationGrid::Y_KEY));
    if (x.typeId() != QMetaType::QVariantList || y.typeId() != QMetaType::QVariantList) return std::nullopt;
    return CalibrationGrid::affine(coefficients(x.toList()), coefficients(y.toList()));
}

std::optional<CalibrationGrid> CalibrationGrid::from_settings(const QVariantMap& s) {
    auto c = stored(s);
    if (!c || !c->has_calibration()) return std::nullopt;
    if (!c->is_usable()) {
        qWarning("The stored calibration is degenerate and is not used.");
        return std::nullopt;
    }
    return c;
}

static QVariantList stored_points(const QList<QPointF>& points) {
    QVariantList out;
    for (const QPointF& p : points) out.append(QVariant(QVariantList{p.x(), p.y()}));
    return out;
}

static QVariantList stored_coefficients(const Matrix& m) {
    QVariantList out;
    for (const auto& row : m) out.append(QVariant(QVariantList{row.value(0)}));
    return out;
}

bool CalibrationGrid::to_settings(QVariantMap* set, QStringList* erase) const {
    const QStringList grid_keys{QLatin1String(ROWS_KEY), QLatin1String(COLS_KEY), QLatin1String(SCREEN_KEY), QLatin1String(TOUCH_KEY)};
    const QStringList affine_keys{QLatin1String(X_KEY), QLatin1String(Y_KEY)};
    if (is_grid_mode()) {
        set->insert(QLatin1String(ROWS_KEY), grid_rows);
        set->insert(QLatin1String(COLS_KEY), grid_cols);
        set->insert(QLatin1String(SCREEN_KEY), stored_points(grid_screen));
        set->insert(QLatin1String(TOUCH_KEY), stored_points(grid_touch));
        *erase = affine_keys;
        return true;
    }
    if (x_adjustment.size() != 3 || y_adjustment.size() != 3) return false;
    set->insert(QLatin1String(X_KEY), stored_coefficients(x_adjustment));
    set->insert(QLatin1String(Y_KEY), stored_coefficients(y_adjustment));
    *erase = grid_keys;
    return true;
}
