#pragma once
// What the line chart draws for a size, a series and its settings, as a list
// of draw commands, so the drawing can be checked without painting.
#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>

struct ChartSettings {
    QColor line_color;
    QColor axis_color;
    QColor grid_color;
    QColor text_color;
    int label_font_size = 24;
    double grid_line_width = 2.0;
    double axis_line_width = 2.0;
    int x_tick_count = 5;
    int y_tick_count = 5;
    double padding_left = 96.0;
    double padding_right = 48.0;
    double padding_top = 80.0;
    double padding_bottom = 72.0;
};

struct ChartCommand {
    enum Kind { Line,
                Polyline,
                Dot,
                Text };
    enum Align { Left,
                 Center,
                 Right };
    Kind kind = Line;
    QVector<QPointF> points;   // Line: two ends; Polyline: every point; Dot: the centre; Text: the anchor on the baseline
    QColor color;
    double width = 0.0;   // line width, or the dot's radius
    QString text;
    Align align = Left;   // which point of the text's advance sits on the anchor
};

class ChartGeometry {
public:
    static constexpr const char* NO_DATA_TEXT = "No data in range";
    // text_height: the measured height of the label font's line (for the
    // empty-chart text's box).
    static QVector<ChartCommand> layout(double width, double height, const QVector<double>& xs, const QVector<double>& ys,
                                        const ChartSettings& s, double text_height);
    static std::pair<double, double> y_range(const QVector<double>& ys);
    static QString date_label(double unix_seconds);
    static double snap(double v);
    static double round_half_away(double v);
};
