#include "app/ui/components/ChartGeometry.h"
#include <QDateTime>
#include <algorithm>
#include <cmath>

double ChartGeometry::snap(double v) { return std::trunc(v) + 0.5; }

double ChartGeometry::round_half_away(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// From the smaller of 0 and the lowest value to the larger of 0 and the
// highest, so averages below 0 (no-score shots count -3) stay on the chart.
std::pair<double, double> ChartGeometry::y_range(const QVector<double>& ys) {
    double lo = 0.0, hi = 0.0;
    for (double y : ys) {
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    if (lo == 0.0 && hi == 0.0) return {-1.0, 1.0};
    return {lo, hi};
}

QString ChartGeometry::date_label(double unix_seconds) {
    const QDate d = QDateTime::fromSecsSinceEpoch(qint64(round_half_away(unix_seconds)), Qt::UTC).date();
    return QString::asprintf("%02d/%02d", d.month(), d.day());
}

static ChartCommand line(QPointF a, QPointF b, const QColor& c, double w) {
    ChartCommand cmd;
    cmd.kind = ChartCommand::Line;
    cmd.points = {a, b};
    cmd.color = c;
    cmd.width = w;
    return cmd;
}

static ChartCommand text(QPointF at, const QString& t, const QColor& c, ChartCommand::Align align) {
    ChartCommand cmd;
    cmd.kind = ChartCommand::Text;
    cmd.points = {at};
    cmd.color = c;
    cmd.text = t;
    cmd.align = align;
    return cmd;
}

QVector<ChartCommand> ChartGeometry::layout(double w, double h, const QVector<double>& xs_in, const QVector<double>& ys_in,
                                            const ChartSettings& s, double text_height) {
    QVector<ChartCommand> out;
    const double left = s.padding_left, top = s.padding_top;
    const double pw = w - s.padding_left - s.padding_right;
    const double ph = h - s.padding_top - s.padding_bottom;
    if (pw <= 0 || ph <= 0) return out;
    const double bottom = top + ph, right = left + pw;
    const qsizetype n = std::min(xs_in.size(), ys_in.size());
    if (n == 0) {
        const double box_top = top + ph / 2.0 - text_height / 2.0;
        out.append(text({left + pw / 2.0, box_top + s.label_font_size}, QLatin1String(NO_DATA_TEXT), s.text_color,
                        ChartCommand::Center));
        return out;
    }
    const QVector<double> xs = xs_in.first(n), ys = ys_in.first(n);
    double min_x = *std::min_element(xs.begin(), xs.end()), max_x = *std::max_element(xs.begin(), xs.end());
    const bool one_time = min_x == max_x;
    if (one_time) {
        min_x -= 1.0;
        max_x += 1.0;
    }
    const auto [min_y, max_y] = y_range(ys);
    const int nx = std::max(2, s.x_tick_count), ny = std::max(2, s.y_tick_count);
    const double label_y = bottom + 8 + s.label_font_size;
    // Each date is written once, under the first line that falls on it; a
    // lone time has its date under its dot alone (the second either side of
    // it would otherwise name the day before).
    QString last_label;
    for (int i = 0; i < nx; ++i) {
        const double t = double(i) / (nx - 1);
        const double x = snap(left + t * pw);
        out.append(line({x, snap(top)}, {x, snap(bottom)}, s.grid_color, s.grid_line_width));
        const QString label = date_label(min_x + t * (max_x - min_x));
        if (one_time || label == last_label) continue;
        last_label = label;
        out.append(text({left + t * pw, label_y}, label, s.text_color, ChartCommand::Center));
    }
    if (one_time) out.append(text({left + pw / 2.0, label_y}, date_label(xs.first()), s.text_color, ChartCommand::Center));
    for (int i = 0; i < ny; ++i) {
        const double t = double(i) / (ny - 1);
        const double y = snap(bottom - t * ph);
        out.append(line({snap(left), y}, {snap(right), y}, s.grid_color, s.grid_line_width));
        const double value = round_half_away(min_y + t * (max_y - min_y));
        out.append(text({left - 8, bottom - t * ph + 0.35 * s.label_font_size}, QString::number(qint64(value)),
                        s.text_color, ChartCommand::Right));
    }
    out.append(line({snap(left), snap(top)}, {snap(left), snap(bottom)}, s.axis_color, s.axis_line_width));
    out.append(line({snap(left), snap(bottom)}, {snap(right), snap(bottom)}, s.axis_color, s.axis_line_width));
    ChartCommand series;
    series.color = s.line_color;
    for (qsizetype i = 0; i < n; ++i)
        series.points.append({left + (xs[i] - min_x) / (max_x - min_x) * pw, bottom - (ys[i] - min_y) / (max_y - min_y) * ph});
    series.kind = n == 1 ? ChartCommand::Dot : ChartCommand::Polyline;
    series.width = n == 1 ? 3.0 : 2.0;
    out.append(series);
    return out;
}
