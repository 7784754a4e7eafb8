// What the line chart draws: plot area, ranges (negative values included),
// snapped grid lines, UTC date and value labels, the line or the single dot,
// and the empty-chart text.
#include "app/ui/components/ChartGeometry.h"
#include "app/ui/components/SimpleLineChart.h"
#include <QDateTime>
#include <QtTest>

namespace {
// The charts' x values are Unix times in seconds.
constexpr double DAY = 86400.0;
// Midnight in UTC, matching the labels, so the expected dates hold in any time zone.
double utc_day(int y, int m, int d) { return double(QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC).toSecsSinceEpoch()); }

// Keeps the drawing order, which the grid and axis test needs for its first and last line.
QVector<ChartCommand> of_kind(const QVector<ChartCommand>& cmds, ChartCommand::Kind kind) {
    QVector<ChartCommand> out;
    for (const auto& c : cmds)
        if (c.kind == kind) out.append(c);
    return out;
}

// Labels below the plot (dates) and to its left (values), in drawing order.
QStringList labels(const QVector<ChartCommand>& cmds, ChartCommand::Align align) {
    // Alignment is what tells the labels apart: dates are centred, values right-aligned. The
    // empty-chart text is centred too.
    QStringList out;
    for (const auto& c : of_kind(cmds, ChartCommand::Text))
        if (c.align == align) out.append(c.text);
    return out;
}

ChartSettings settings(int x_ticks = 5, int y_ticks = 5) {
    ChartSettings s;
    s.line_color = Qt::red;
    s.grid_color = Qt::gray;
    s.axis_color = Qt::white;
    s.text_color = Qt::white;
    s.x_tick_count = x_ticks;
    s.y_tick_count = y_ticks;
    return s;
}
}   // namespace

// Most tests call ChartGeometry::layout(), which returns drawing commands as plain data, so
// nothing has to be painted to check a chart. Only the last test goes through the chart item
// itself.
class TestLineChart : public QObject {
    Q_OBJECT
private slots:
    void labels_and_ranges_data() {
        QTest::addColumn<QVector<double>>("xs");
        QTest::addColumn<QVector<double>>("ys");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("values");
        const double d = utc_day(2025, 12, 5);
        // Values run from 0 to 10 in steps of 2.5, and halves round away from zero: 2.5 shows as 3
        // and 7.5 as 8. A single point gets one date label despite five ticks.
        QTest::newRow("one point") << QVector<double>{d} << QVector<double>{10}
                                   << QStringList{"12/05"}
                                   << QStringList{"0", "3", "5", "8", "10"};
        // Steps of 9.375 up to 37.5 give 9, 19, 28 and 38. Two dates get two labels, so no date is
        // repeated.
        QTest::newRow("two days") << QVector<double>{d, d + DAY} << QVector<double>{37.5, 10}
                                  << QStringList{"12/05", "12/06"}
                                  << QStringList{"0", "9", "19", "28", "38"};
        QTest::newRow("three days") << QVector<double>{d, d + 2 * DAY} << QVector<double>{4, 8}
                                    << QStringList{"12/05", "12/06", "12/07"}
                                    << QStringList{"0", "2", "4", "6", "8"};
        QTest::newRow("four days") << QVector<double>{d, d + 4 * DAY} << QVector<double>{4, 8}
                                   << QStringList{"12/05", "12/06", "12/07", "12/08", "12/09"}
                                   << QStringList{"0", "2", "4", "6", "8"};
        // With no spread the range becomes -1..1, which puts zero in the middle. The steps of 0.5
        // round to -1 and 1, so labels may repeat.
        QTest::newRow("all zero") << QVector<double>{d, d + DAY} << QVector<double>{0, 0}
                                  << QStringList{"12/05", "12/06"}
                                  << QStringList{"-1", "-1", "0", "1", "1"};
        // The range is -3..9, and the step of 3 happens to land on zero.
        QTest::newRow("negative averages") << QVector<double>{d, d + DAY} << QVector<double>{-3, 9}
                                           << QStringList{"12/05", "12/06"}
                                           << QStringList{"-3", "0", "3", "6", "9"};
        // The range always takes in zero, here as its top: -3, -2.25, -1.5, -0.75, 0 before
        // rounding.
        QTest::newRow("only negative") << QVector<double>{d, d + DAY} << QVector<double>{-3, -1.5}
                                       << QStringList{"12/05", "12/06"}
                                       << QStringList{"-3", "-2", "-2", "-1", "0"};
    }

    void labels_and_ranges() {
        QFETCH(QVector<double>, xs);
        QFETCH(QVector<double>, ys);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, values);
        const auto cmds = ChartGeometry::layout(800, 400, xs, ys, settings(), 28);
        QCOMPARE(labels(cmds, ChartCommand::Center), dates);
        QCOMPARE(labels(cmds, ChartCommand::Right), values);
        // Every point lies inside the plot area: 96..752 across, 80..328 down.
        const auto series = of_kind(cmds, xs.size() == 1 ? ChartCommand::Dot : ChartCommand::Polyline);
        // A lone point must come as a dot and several as one line, so a wrong kind fails here
        // before its points are read.
        QCOMPARE(series.size(), 1);
        for (const QPointF& p : series[0].points) {
            QVERIFY(p.x() >= 96 && p.x() <= 752);
            QVERIFY(p.y() >= 80 && p.y() <= 328);
        }
    }

    void single_point_is_a_dot_in_the_middle_and_zeros_lie_on_the_middle_line() {
        const double d = utc_day(2025, 1, 1);
        auto dot = of_kind(ChartGeometry::layout(800, 400, {d}, {5}, settings(), 28), ChartCommand::Dot);
        QCOMPARE(dot.size(), 1);
        QCOMPARE(dot[0].width, 3.0);
        // 656 is the plot's width, 752 - 96.
        QCOMPARE(dot[0].points[0].x(), 96 + 656 / 2.0);
        QCOMPARE(dot[0].points[0].y(), 80.0);   // 5 is the top of 0..5
        // Its one date label stands under it.
        auto dates = of_kind(ChartGeometry::layout(800, 400, {d}, {5}, settings(4, 5), 28), ChartCommand::Text);
        // Drops the value labels. With four ticks none lies in the middle, so the label has to
        // take its place from the dot and not from a tick.
        dates.removeIf([](const ChartCommand& c) { return c.align != ChartCommand::Center; });
        QCOMPARE(dates.size(), 1);
        QCOMPARE(dates[0].text, QStringLiteral("01/01"));
        QCOMPARE(dates[0].points[0].x(), dot[0].points[0].x());
        auto line = of_kind(ChartGeometry::layout(800, 400, {d, d + DAY}, {0, 0}, settings(), 28), ChartCommand::Polyline);
        QCOMPARE(line[0].width, 2.0);
        // 248 is the plot's height. In the range -1..1 zero lies halfway down, at 204.
        QCOMPARE(line[0].points[0].y(), 80 + 248 / 2.0);
        QCOMPARE(line[0].points[1].x(), 752.0);
    }

    void grid_and_axes_are_snapped_to_pixel_centres() {
        const double d = utc_day(2025, 1, 1);
        ChartSettings s = settings();
        // Fractional padding and odd chart sizes give positions that are off the pixel grid unless
        // they are snapped.
        s.padding_left = 95.7;
        s.padding_top = 80.2;
        const auto lines = of_kind(ChartGeometry::layout(801, 403, {d, d + DAY}, {1, 2}, s, 28), ChartCommand::Line);
        // Five grid lines each way and two axes. The grid keeps all five upright lines even though
        // two days get only two date labels.
        QCOMPARE(lines.size(), 5 + 5 + 2);
        for (const auto& l : lines)
            for (const QPointF& p : l.points) {
                // A line one pixel wide centred on .5 fills exactly one pixel; on a whole number
                // it would be smeared over two.
                QCOMPARE(p.x() - std::trunc(p.x()), 0.5);
                QCOMPARE(p.y() - std::trunc(p.y()), 0.5);
            }
        // The grid comes first and the axes last, so the axes are drawn over it.
        QCOMPARE(lines.first().color, QColor(Qt::gray));
        QCOMPARE(lines.last().color, QColor(Qt::white));
    }

    void tick_counts_below_two_draw_two_lines() {
        const double d = utc_day(2025, 1, 1);
        // Counts of 0 and 1 are both raised to 2, the two ends of the range.
        const auto cmds = ChartGeometry::layout(800, 400, {d, d + DAY}, {1, 2}, settings(0, 1), 28);
        QCOMPARE(of_kind(cmds, ChartCommand::Line).size(), 2 + 2 + 2);
        QCOMPARE(labels(cmds, ChartCommand::Center), (QStringList{"01/01", "01/02"}));
    }

    void empty_and_degenerate() {
        auto empty = ChartGeometry::layout(800, 400, {}, {}, settings(), 30);
        QCOMPARE(empty.size(), 1);
        QCOMPARE(empty[0].text, QStringLiteral("No data in range"));
        QCOMPARE(empty[0].align, ChartCommand::Center);
        // The plot's middle is 80 + 124; 15 is half of the 30 passed in.
        QCOMPARE(empty[0].points[0], QPointF(96 + 656 / 2.0, 80 + 124 - 15 + 24));
        // The paddings take 96 + 48 = 144 across and 80 + 72 = 152 down, so at these sizes the
        // plot is exactly zero wide or high and nothing is drawn, not even the text.
        QVERIFY(ChartGeometry::layout(144, 400, {}, {}, settings(), 30).isEmpty());         // no room across
        QVERIFY(ChartGeometry::layout(800, 152, {1.0}, {1.0}, settings(), 30).isEmpty());   // no room down
    }

    void unequal_series_use_their_common_length_with_a_warning() {
        SimpleLineChart chart;
        // Without a size there is no room for a plot, and the command list would be empty.
        chart.setSize({800, 400});
        // Has to come before the call that warns. The test also fails if the warning never
        // appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("series of 3 x and 2 y values"));
        chart.set_series({1, 2, 3}, {5, 6});
        const auto line = of_kind(chart.draw_commands(), ChartCommand::Polyline);
        QCOMPARE(line.size(), 1);
        // The third x has no y and is dropped.
        QCOMPARE(line[0].points.size(), 2);
        chart.clear_series();
        // A cleared chart falls back to the empty-chart text.
        QCOMPARE(of_kind(chart.draw_commands(), ChartCommand::Text).size(), 1);
        QCOMPARE(chart.title(), QStringLiteral("Avg. Match Scores"));
    }
};

QTEST_MAIN(TestLineChart)
#include "tst_line_chart.moc"
