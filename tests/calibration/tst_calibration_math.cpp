/*
 * Checks the arithmetic that turns touch-frame readings into screen positions: matrix helpers, the
 * affine fit, the bilinear grid lookup, the averaging of samples, and the loading and storing of
 * calibrations. Reference data comes from known geometry, so touch points are made from screen
 * points and the mapping has to lead back to where they started. The table-driven tests take their
 * rows from a function of the same name ending in _data and compare within small tolerances where
 * results are computed in floating point. The tests share no state; the helper functions at the
 * top only build inputs.
 */
#include "app/globals/calibration/CalibrationGrid.h"
#include "app/globals/calibration/CalibrationGridMapping.h"
#include "app/globals/calibration/CalibrationMatrix.h"
#include "app/globals/calibration/CalibrationSampleCentre.h"
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtMath>
#include <QtTest>

using namespace calibration;
using Points = QList<QPointF>;

// Test tables store their columns through Qt's metatype system, so these types are declared here,
// before the addColumn and QFETCH calls that use them.
Q_DECLARE_METATYPE(calibration::Matrix)
Q_DECLARE_METATYPE(std::optional<QPointF>)

// Targets inset 150 px on a 1920 x 1080 picture, row-major.
static Points inset_grid(int rows, int cols) {
    // Point (r, c) sits at index r * cols + c, the order the grid mapping expects. Both counts
    // must be at least 2, since the spacing divides by one less than each. With 3 x 4 the spacing
    // is 540 by 390, so index 5 (r = 1, c = 1) is (690, 540).
    Points out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out.append({150 + c * 1620.0 / (cols - 1), 150 + r * 780.0 / (rows - 1)});
    return out;
}

// What a slightly turned, scaled, offset and barrel-distorted frame reports
// for a screen position.
static QPointF distorted(const QPointF& s) {
    // The steps run in a fixed order: barrel, turn, scale, offset. Distances are measured from the
    // picture centre, which therefore receives only the offset and reports (937, 571).
    const QPointF c(960, 540);
    const QPointF d = s - c;
    // Squared distance in units of half the picture width, so a point 960 px from the centre has
    // r2 = 1 and is pushed outwards by 4 percent.
    const double r2 = QPointF::dotProduct(d, d) / (960.0 * 960.0);
    const QPointF barrel = d * (1 + 0.04 * r2);
    const double a = qDegreesToRadians(1.5);
    const QPointF turned(barrel.x() * qCos(a) - barrel.y() * qSin(a), barrel.x() * qSin(a) + barrel.y() * qCos(a));
    return QPointF(turned.x() * 1.07, turned.y() * 0.96) + c + QPointF(-23, 31);
}

// Text that doesn't parse yields an empty map, which would look like nothing stored; a typing
// error in a refused row would therefore go unnoticed.
static QVariantMap json(const char* text) { return QJsonDocument::fromJson(text).toVariant().toMap(); }

// Qt Test runs the private slots as tests, except that a slot ending in _data only fills the table
// for its namesake, which then runs once per row.
class TestCalibrationMath : public QObject {
    Q_OBJECT
private slots:
    void invert_data() {
        QTest::addColumn<Matrix>("input");
        QTest::addColumn<Matrix>("expected");
        QTest::addColumn<QByteArray>("error");
        // These texts are matched whole against the logged message, so they have to change
        // together with the wording in the matrix code.
        const QByteArray singular = "Matrix invert: matrix is singular.", square = "Matrix invert: matrix must be square.";
        // Subtracting three times the first row from the second leaves {0, 0, 1}: the second pivot
        // is zero although the matrix can be inverted. Only exchanging rows gets past it.
        QTest::newRow("zero pivot exchanges rows") << Matrix{{1, 2, 0}, {3, 6, 1}, {0, 1, 1}}
                                                   << Matrix{{-5, 2, -2}, {3, -1, 1}, {-3, 1, 0}} << QByteArray();
        QTest::newRow("diagonal") << Matrix{{2, 0}, {0, 4}} << Matrix{{0.5, 0}, {0, 0.25}} << QByteArray();
        QTest::newRow("zero first pivot") << Matrix{{0, 1}, {1, 0}} << Matrix{{0, 1}, {1, 0}} << QByteArray();
        QTest::newRow("singular") << Matrix{{1, 2}, {2, 4}} << Matrix{} << singular;
        QTest::newRow("zero column") << Matrix{{0, 1}, {0, 2}} << Matrix{} << singular;
        QTest::newRow("not square") << Matrix{{1, 2, 3}, {4, 5, 6}} << Matrix{} << square;
        QTest::newRow("ragged") << Matrix{{1, 2}, {3}} << Matrix{} << square;
        // An empty matrix inverts to an empty one and is not an error, unlike the singular and
        // non-square rows, which also return an empty matrix but log a message.
        QTest::newRow("empty") << Matrix{} << Matrix{} << QByteArray();
    }
    void invert() {
        QFETCH(Matrix, input);
        QFETCH(Matrix, expected);
        QFETCH(QByteArray, error);
        // Has to come before the call. It also makes the message compulsory: the test fails if the
        // expected text is never logged.
        if (!error.isEmpty()) QTest::ignoreMessage(QtCriticalMsg, error.constData());
        const Matrix got = matrix_invert(input);
        // Comparing the row counts first keeps the loops below from indexing past the end of the
        // expected matrix when the result has too many rows.
        QCOMPARE(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            for (qsizetype j = 0; j < got[i].size(); ++j) QVERIFY(qAbs(got[i][j] - expected[i][j]) < 1e-12);
    }

    void multiply_and_transpose() {
        // The two operands have shapes that can't be confused: 2 x 3 becomes 3 x 2, and the
        // product gives 1*5 + 2*6 = 17 and 3*5 + 4*6 = 39.
        QCOMPARE(transpose_matrix({{1, 2, 3}, {4, 5, 6}}), (Matrix{{1, 4}, {2, 5}, {3, 6}}));
        // One row without columns transposes to no rows at all, not to a matrix holding an empty
        // row.
        QCOMPARE(transpose_matrix({{}}), Matrix{});
        QCOMPARE(matrix_multiply({{1, 2}, {3, 4}}, {{5}, {6}}), (Matrix{{17}, {39}}));
        QTest::ignoreMessage(QtCriticalMsg, "Matrix multiply: column/row mismatch.");
        QCOMPARE(matrix_multiply({{1, 2}}, {{1, 2}}), Matrix{});   // 1x2 by 1x2
        QCOMPARE(matrix_multiply({}, {{1}}), Matrix{});
    }

    void affine_fit_data() {
        QTest::addColumn<Points>("screen");
        QTest::addColumn<Points>("touch");
        QTest::addColumn<QPointF>("probe_touch");
        QTest::addColumn<QPointF>("probe_screen");
        // upper left, lower left, upper right, lower right
        const Points corners{{150, 150}, {150, 930}, {1770, 150}, {1770, 930}};
        // The fit runs from touch to screen, so the probe is given as a touch position and the
        // expected value as the screen position it must produce.
        QTest::newRow("identity") << corners << corners << QPointF(777, 333) << QPointF(777, 333);
        Points scaled;
        for (const QPointF& p : corners) scaled.append(QPointF(p.x() * 0.5 + 40, p.y() * 2 - 10));
        // Screen (1000, 500) is reported as touch (540, 990) under the scaling above; the fitted
        // mapping has to undo that for a point that is not one of the four corners.
        QTest::newRow("scaled and offset") << corners << scaled << QPointF(0.5 * 1000 + 40, 2 * 500 - 10) << QPointF(1000, 500);
    }
    void affine_fit() {
        QFETCH(Points, screen);
        QFETCH(Points, touch);
        QFETCH(QPointF, probe_touch);
        QFETCH(QPointF, probe_screen);
        const CalibrationGrid c = CalibrationGrid::fit_affine(screen, touch);
        QVERIFY(c.has_calibration());
        // An affine fit counts as a complete calibration without being a grid; the two queries are
        // independent of each other.
        QVERIFY(!c.is_grid_mode());
        const QPointF got = c.map(probe_touch);
        QVERIFY2(qAbs(got.x() - probe_screen.x()) < 1e-6 && qAbs(got.y() - probe_screen.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1, %2").arg(got.x()).arg(got.y())));
    }

    // Fixes the layout of the coefficients, which mapping alone would not show: three rows of one
    // column per axis, holding the factor for touch x, the factor for touch y and the constant.
    // Identity is thus 1, 0, 0 for x and 0, 1, 0 for y.
    void identity_fit_coefficients() {
        const Points corners{{150, 150}, {150, 930}, {1770, 150}, {1770, 930}};
        const CalibrationGrid c = CalibrationGrid::fit_affine(corners, corners);
        const QList<double> expected{1, 0, 0, 0, 1, 0};
        const QList<double> got{c.x_adjustment[0][0], c.x_adjustment[1][0], c.x_adjustment[2][0],
                                c.y_adjustment[0][0], c.y_adjustment[1][0], c.y_adjustment[2][0]};
        for (int i = 0; i < 6; ++i) QVERIFY2(qAbs(got[i] - expected[i]) < 1e-9, qPrintable(QString::number(got[i])));
    }

    // Four equal touch points carry no information on scale or direction, so the fit can't be
    // solved. The result must be an empty calibration that returns its input unchanged, not one
    // that sends touches to a false position.
    void singular_fit_gives_no_calibration() {
        const Points corners{{150, 150}, {150, 930}, {1770, 150}, {1770, 930}};
        QTest::ignoreMessage(QtCriticalMsg, "Matrix invert: matrix is singular.");
        const CalibrationGrid c = CalibrationGrid::fit_affine(corners, Points(4, QPointF(500, 400)));
        QVERIFY(c.x_adjustment.isEmpty());
        QVERIFY(c.y_adjustment.isEmpty());
        QVERIFY(!c.has_calibration());
        QCOMPARE(c.map(QPointF(3, 4)), QPointF(3, 4));
    }

    void inverse_bilinear_data() {
        QTest::addColumn<Points>("corners");   // p00, p10, p01, p11
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("extrapolate");
        QTest::addColumn<std::optional<QPointF>>("expected");
        // The first coordinate u runs from p00 to p10 and the second, v, from p00 to p01, both
        // from 0 to 1 inside the cell.
        const Points square{{0, 0}, {10, 0}, {0, 10}, {10, 10}};
        QTest::newRow("square centre") << square << QPointF(5, 5) << false << std::optional<QPointF>(QPointF(0.5, 0.5));
        // At x = 15 the solution is u = 1.5. Without extrapolation that is no answer; the next row
        // asks for the same point with extrapolation and gets the unclamped value.
        QTest::newRow("square outside") << square << QPointF(15, 5) << false << std::optional<QPointF>();
        QTest::newRow("square outside, extrapolated") << square << QPointF(15, 5) << true << std::optional<QPointF>(QPointF(1.5, 0.5));
        // The exact solution is u = 1.0005. It is close enough to count as inside, and is returned
        // as 1 so that callers never see a value slightly beyond the edge here.
        QTest::newRow("within tolerance, clamped") << square << QPointF(10.005, 5) << false << std::optional<QPointF>(QPointF(1, 0.5));
        // Height 5 of 10 gives v = 0.5, which shifts the row by 2.5; then 10u + 2.5 = 10 gives u =
        // 0.75.
        QTest::newRow("parallelogram") << Points{{0, 0}, {10, 0}, {5, 10}, {15, 10}} << QPointF(10, 5) << false
                                       << std::optional<QPointF>(QPointF(0.75, 0.5));
        // Skew along the second edge: the quadratic's leading term vanishes.
        QTest::newRow("linear case") << Points{{0, 0}, {10, 0}, {0, 10}, {10, 12}} << QPointF(8, 11) << false
                                     << std::optional<QPointF>(QPointF(0.8, 110.0 / 116.0));
        // The probe is the mean of the four corners, and that is where u = v = 0.5 lands in any
        // quadrilateral; the sideways cell below uses the same trick.
        QTest::newRow("general quadrilateral") << Points{{0, 0}, {10, 1}, {-1, 10}, {12, 13}} << QPointF(5.25, 6)
                                               << false << std::optional<QPointF>(QPointF(0.5, 0.5));
        // Turned a quarter: u runs along y, so it is solved through y.
        QTest::newRow("cell on its side") << Points{{0, 0}, {0, 10}, {-10, 0}, {-10, 11}} << QPointF(-5, 5.25) << false
                                          << std::optional<QPointF>(QPointF(0.5, 0.5));
        // With all corners in one place no u and v can be singled out, so even extrapolation has
        // to report no result.
        QTest::newRow("collapsed cell") << Points(4, QPointF(3, 3)) << QPointF(3, 3) << true << std::optional<QPointF>();
    }
    void inverse_bilinear() {
        QFETCH(Points, corners);
        QFETCH(QPointF, p);
        QFETCH(bool, extrapolate);
        QFETCH(std::optional<QPointF>, expected);
        const auto got = calibration::inverse_bilinear(p, corners[0], corners[1], corners[2], corners[3], extrapolate);
        QCOMPARE(got.has_value(), expected.has_value());
        // Both sides are empty at this point, as the comparison above has passed, and there is
        // nothing to dereference.
        if (!got) return;
        QVERIFY2(qAbs(got->x() - expected->x()) < 1e-9 && qAbs(got->y() - expected->y()) < 1e-9,
                 qPrintable(QStringLiteral("%1, %2").arg(got->x(), 0, 'g', 12).arg(got->y(), 0, 'g', 12)));
        // The solve inverts the forward formula.
        const QPointF back = bilinear(corners[0], corners[1], corners[2], corners[3], got->x(), got->y());
        // Clamped results are left out, since they don't lead back to the probe: (10.005, 5) comes
        // back as (10, 5), which is 0.005 off and far beyond this tolerance.
        if (!extrapolate && expected->x() > 0 && expected->x() < 1) QVERIFY(QLineF(back, p).length() < 1e-9);
    }

    void identity_grid_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QPointF>("touch");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("inside") << 3 << 4 << QPointF(640.5, 700.25) << QPointF(640.5, 700.25);
        QTest::newRow("on a target") << 3 << 4 << QPointF(690, 540) << QPointF(690, 540);
        // x = 690 belongs to two neighbouring cells; either one has to give the same answer, so
        // the mapping has no jump at the border.
        QTest::newRow("on a cell border") << 3 << 4 << QPointF(690, 300) << QPointF(690, 300);
        // 3 x 10: cells 180 px wide; 0.3 of a cell past the outer targets.
        QTest::newRow("clamped left") << 3 << 10 << QPointF(10, 540) << QPointF(96, 540);
        QTest::newRow("clamped right") << 3 << 10 << QPointF(1910, 540) << QPointF(1824, 540);
        // 30 px past the outer target is a sixth of a cell, less than the permitted 0.3, so the
        // position is extrapolated without clamping.
        QTest::newRow("within the margin") << 3 << 10 << QPointF(120, 540) << QPointF(120, 540);
        // The margin scales with the cell. A 2 x 2 grid is one cell of 1620 x 780, which allows
        // 486 px and 234 px, so the corner stops at (-336, -84).
        QTest::newRow("clamped corner") << 2 << 2 << QPointF(-1000, -1000) << QPointF(150 - 0.3 * 1620, 150 - 0.3 * 780);
        QTest::newRow("clamped below") << 3 << 10 << QPointF(960, 1080) << QPointF(960, 930 + 0.3 * 390);
    }
    void identity_grid() {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(QPointF, touch);
        QFETCH(QPointF, expected);
        const Points g = inset_grid(rows, cols);
        // The same list serves as screen and touch points, so whatever differs from the input
        // comes from the lookup or the clamping.
        const QPointF got = get_calibrated_position_grid(rows, cols, g, g, touch);
        QVERIFY2(QLineF(got, expected).length() < 1e-6, qPrintable(QStringLiteral("%1, %2").arg(got.x()).arg(got.y())));
    }

    void distorted_frame_maps_back() {
        const int rows = 10, cols = 10;
        const Points screen = inset_grid(rows, cols);
        Points touch;
        for (const QPointF& s : screen) touch.append(distorted(s));
        // The factory returns an optional, which is empty when the points are refused; it is
        // checked before the map calls below.
        const auto c = CalibrationGrid::grid(rows, cols, screen, touch);
        QVERIFY(c);
        double worst = 0;
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 40; ++j) {
                // The probes are 40.5 by 19.5 px apart while the targets are 180 by about 87 px
                // apart, so most fall inside cells, where straight-edged cells only approximate
                // the curved barrel distortion. That is why the limit is a pixel and not a
                // rounding error.
                const QPointF s(150 + i * 1620.0 / 40, 150 + j * 780.0 / 40);
                worst = qMax(worst, QLineF(c->map(distorted(s)), s).length());
            }
        QVERIFY2(worst < 1.0, qPrintable(QString::number(worst)));
    }

    // The mapping passes over cells that provably cannot win; it must answer
    // what visiting every cell in order answers, also on rough, folded grids.
    void same_as_visiting_every_cell_data() {
        QTest::addColumn<double>("jitter");
        // The jitter is the largest shift in px applied to a touch point along each axis. At 160
        // it approaches the spacing between targets, so neighbours can change places and cells
        // overlap.
        QTest::newRow("smooth") << 0.0;
        QTest::newRow("rough") << 40.0;
        QTest::newRow("folded") << 160.0;
    }
    void same_as_visiting_every_cell() {
        QFETCH(double, jitter);
        // A fixed seed repeats the same grids and probes on later runs, so a failure can be
        // reproduced.
        QRandomGenerator rng(7);
        const int rows = 6, cols = 7;
        const Points screen = inset_grid(rows, cols);
        Points touch;
        for (const QPointF& s : screen)
            touch.append(distorted(s) + QPointF(rng.bounded(2.0) - 1, rng.bounded(2.0) - 1) * jitter);
        // A plain restatement of the rule: the first cell containing the point wins, otherwise the
        // cell it lies least far outside of. It has to stay free of shortcuts, or it could share
        // an error with the mapping it checks.
        auto reference = [&](const QPointF& p) {
            auto cell = [&](int k, bool ex) {
                // Cells are numbered with one fewer per row than points, so the number is
                // converted to the index of the cell's first corner. With 7 columns, cell 8 is row
                // 1, column 2, hence point 9.
                const int i = (k / (cols - 1)) * cols + k % (cols - 1);
                return std::pair(i, calibration::inverse_bilinear(p, touch[i], touch[i + 1], touch[i + cols], touch[i + cols + 1], ex));
            };
            auto at = [&](int i, const QPointF& uv) {
                return bilinear(screen[i], screen[i + 1], screen[i + cols], screen[i + cols + 1], uv.x(), uv.y());
            };
            const int cells = (rows - 1) * (cols - 1);
            // On folded grids several cells can contain the point; taking the lowest number makes
            // the answer definite.
            for (int k = 0; k < cells; ++k)
                if (const auto [i, uv] = cell(k, false); uv) return at(i, *uv);
            int best = -1;
            QPointF best_uv;
            // The strict comparison keeps the earlier cell when two are equally far, so the
            // mapping must settle ties in the same way.
            for (int k = 0; k < cells; ++k)
                if (const auto [i, uv] = cell(k, true); uv && (best < 0 || outside_distance(*uv) < outside_distance(best_uv))) {
                    best = i;
                    best_uv = *uv;
                }
            // Marks that no cell could be solved. The caller skips such points, as the fallback
            // for them has a test of its own below.
            if (best < 0) return QPointF(qQNaN(), qQNaN());
            // Clamping comes after the choice of cell. Clamping earlier would make distant cells
            // look equally near and change which one wins.
            return at(best, {qBound(-0.3, best_uv.x(), 1.3), qBound(-0.3, best_uv.y(), 1.3)});
        };
        for (int n = 0; n < 3000; ++n) {
            // Probes cover x from -240 to 2160 and y from -160 to 1240, the picture plus a border,
            // so both the containing cells and the extrapolation are exercised.
            const QPointF p(rng.bounded(2400.0) - 240, rng.bounded(1400.0) - 160);
            const QPointF want = reference(p), got = get_calibrated_position_grid(rows, cols, screen, touch, p);
            if (qIsNaN(want.x())) continue;
            QVERIFY2(QLineF(want, got).length() < 1e-9, qPrintable(QStringLiteral("at %1, %2").arg(p.x()).arg(p.y())));
        }
    }

    void nearest_point_when_no_cell_solves() {
        // All touch points on one line: every cell is degenerate.
        Points touch, screen;
        for (int i = 0; i < 6; ++i) {
            touch.append(QPointF(i * 10, 0));
            screen.append(QPointF(100 + i, 200 + i));
        }
        // (21, 5) is nearest to touch point 2 at (20, 0), and the answer is the screen point of
        // the same index, without interpolation.
        QCOMPARE(get_calibrated_position_grid(2, 3, screen, touch, QPointF(21, 5)), QPointF(102, 202));
        // (15, 0) is 5 away from both point 1 and point 2.
        QCOMPARE(get_calibrated_position_grid(2, 3, screen, touch, QPointF(15, 0)), QPointF(101, 201));   // tie: lower index
    }

    void sample_centre_data() {
        QTest::addColumn<Points>("samples");
        QTest::addColumn<QPointF>("expected");
        // Without samples the second argument, passed as (7, 8) in the test below, is returned as
        // it is.
        QTest::newRow("none: the pointer") << Points{} << QPointF(7, 8);
        QTest::newRow("one") << Points{{3, 4}} << QPointF(3, 4);
        QTest::newRow("two: mean") << Points{{0, 0}, {10, 20}} << QPointF(5, 10);
        QTest::newRow("three: mean") << Points{{0, 0}, {30, 0}, {0, 30}} << QPointF(10, 10);
        // A plain mean would be (20, 20); the four agreeing samples outvote the fifth.
        QTest::newRow("outlier dropped") << Points{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}} << QPointF(0, 0);
        // Only three of five samples agree here, which is not enough to discard the others, so the
        // mean of all is used: 300 / 5 = 60.
        QTest::newRow("too few inliers: all") << Points{{0, 0}, {0, 0}, {0, 0}, {100, 0}, {200, 0}} << QPointF(60, 0);
        // The five close samples average to (11, 11) although they differ by up to 2 px; only the
        // distant one is left out.
        QTest::newRow("jitter kept") << Points{{10, 10}, {12, 10}, {10, 12}, {12, 12}, {11, 11}, {300, 300}} << QPointF(11, 11);
    }
    void sample_centre() {
        QFETCH(Points, samples);
        QFETCH(QPointF, expected);
        QCOMPARE(compute_sample_point(samples, QPointF(7, 8)), expected);
    }

    void load_rules_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QPointF>("probe");
        QTest::addColumn<QPointF>("expected");
        const QByteArray grid_pts = "[[0,0],[100,0],[0,100],[100,100]]";
        // Where loading is refused, the remaining columns are only placeholders, since the test
        // stops before reading them.
        QTest::newRow("nothing stored") << QByteArray("{}") << false << false << false << QPointF() << QPointF();
        // The touch square is half the size of the screen square, so touch (25, 25) becomes screen
        // (50, 50).
        QTest::newRow("grid") << "{\"gridCalibrationRows\":2,\"gridCalibrationCols\":2,\"gridScreenPoints\":" + grid_pts
                                     + ",\"gridTouchPoints\":[[0,0],[50,0],[0,50],[50,50]]}"
                              << true << true << true << QPointF(25, 25) << QPointF(50, 50);
        // Points may be lists or x/y objects, even mixed in one list, and numbers after the second
        // are ignored.
        QTest::newRow("real rows and x/y objects") << "{\"gridCalibrationRows\":2.0,\"gridCalibrationCols\":2.0,\"gridScreenPoints\":" + grid_pts
                                                          + ",\"gridTouchPoints\":[{\"x\":0,\"y\":0},[50,0,9],[0,50],{\"x\":50,\"y\":50}]}"
                                                   << true << true << true << QPointF(25, 25) << QPointF(50, 50);
        // One unusable point discards the whole grid, because removing it alone would shift the
        // later points to wrong indices.
        QTest::newRow("short point drops the grid") << "{\"gridCalibrationRows\":2,\"gridCalibrationCols\":2,\"gridScreenPoints\":" + grid_pts
                                                           + ",\"gridTouchPoints\":[[0,0],[5],[0,50],[50,50]]}"
                                                    << false << false << false << QPointF() << QPointF();
        // An unusable grid doesn't block an affine calibration stored beside it: 2 * 10 + 1 = 21
        // and 2 * 20 + 1 = 41.
        QTest::newRow("text coordinate drops the grid, affine used") << "{\"gridCalibrationRows\":2,\"gridCalibrationCols\":2,\"gridScreenPoints\":" + grid_pts
                                                                            + ",\"gridTouchPoints\":[[0,0],[\"a\",0],[0,50],[50,50]],"
                                                                              "\"xAdjustment\":[[2],[0],[1]],\"yAdjustment\":[[0],[2],[1]]}"
                                                                     << true << false << true << QPointF(10, 20) << QPointF(21, 41);
        // The point count fits 1 x 4, so the refusal comes from the size itself: a single row
        // encloses no cells.
        QTest::newRow("one row is no grid") << "{\"gridCalibrationRows\":1,\"gridCalibrationCols\":4,\"gridScreenPoints\":" + grid_pts
                                                   + ",\"gridTouchPoints\":" + grid_pts + "}"
                                            << false << false << false << QPointF() << QPointF();
        QTest::newRow("rows as text") << "{\"gridCalibrationRows\":\"2\",\"gridCalibrationCols\":2,\"gridScreenPoints\":" + grid_pts
                                             + ",\"gridTouchPoints\":" + grid_pts + "}"
                                      << false << false << false << QPointF() << QPointF();
        QTest::newRow("affine") << QByteArray("{\"xAdjustment\":[[1],[0],[5]],\"yAdjustment\":[[0],[1],[-5]]}")
                                << true << false << true << QPointF(10, 20) << QPointF(15, 15);
        QTest::newRow("two coefficients: refused") << QByteArray("{\"xAdjustment\":[[1],[0]],\"yAdjustment\":[[0],[1],[0]]}")
                                                   << false << false << false << QPointF() << QPointF();
        QTest::newRow("malformed coefficients: refused") << QByteArray("{\"xAdjustment\":[[1],[0,1],[5]],\"yAdjustment\":[[0],\"x\",[null]]}")
                                                         << false << false << false << QPointF() << QPointF();
        // Degenerate mappings: every touch would land on one line or nowhere.
        QTest::newRow("singular affine") << QByteArray("{\"xAdjustment\":[[1],[2],[0]],\"yAdjustment\":[[2],[4],[7]]}")
                                         << false << false << false << QPointF() << QPointF();
        // The determinant is only about 1e-10, so the test for a degenerate mapping needs a
        // threshold and can't merely compare with zero.
        QTest::newRow("nearly singular affine") << QByteArray("{\"xAdjustment\":[[1],[1],[0]],\"yAdjustment\":[[1],[1.0000000001],[0]]}")
                                                << false << false << false << QPointF() << QPointF();
        QTest::newRow("all-zero affine") << QByteArray("{\"xAdjustment\":[[0],[0],[0]],\"yAdjustment\":[[0],[0],[0]]}")
                                         << false << false << false << QPointF() << QPointF();
        // The coefficients are finite, but their product, 1e400, exceeds the range of a double;
        // the determinant becomes infinite.
        QTest::newRow("overflowing affine") << QByteArray("{\"xAdjustment\":[[1e200],[0],[0]],\"yAdjustment\":[[0],[1e200],[0]]}")
                                            << false << false << false << QPointF() << QPointF();
        QTest::newRow("touch points all in one place") << "{\"gridCalibrationRows\":2,\"gridCalibrationCols\":2,\"gridScreenPoints\":" + grid_pts
                                                              + ",\"gridTouchPoints\":[[5,5],[5,5],[5,5],[5,5]]}"
                                                       << false << false << false << QPointF() << QPointF();
        QTest::newRow("touch points on one line") << "{\"gridCalibrationRows\":2,\"gridCalibrationCols\":2,\"gridScreenPoints\":" + grid_pts
                                                         + ",\"gridTouchPoints\":[[0,0],[50,0],[100,0],[150,0]]}"
                                                  << false << false << false << QPointF() << QPointF();
        // The last two points are exchanged, so the left and right edges of the cell cross.
        QTest::newRow("a folded cell") << "{\"gridCalibrationRows\":2,\"gridCalibrationCols\":2,\"gridScreenPoints\":" + grid_pts
                                              + ",\"gridTouchPoints\":[[0,0],[50,0],[50,50],[0,50]]}"
                                       << false << false << false << QPointF() << QPointF();
        // Neither cell is folded in itself, but the first runs right from x = 0 to 50 and the
        // second runs back to 0. They cover the same touches, which would make the mapping
        // ambiguous.
        QTest::newRow("cells turning both ways") << QByteArray("{\"gridCalibrationRows\":2,\"gridCalibrationCols\":3,\"gridScreenPoints\":[[0,0],[100,0],[200,0],[0,100],[100,100],[200,100]]"
                                                               ",\"gridTouchPoints\":[[0,0],[50,0],[0,0.5],[0,50],[50,50],[0,49.5]]}")
                                                 << false << false << false << QPointF() << QPointF();
        // Mirroring turns all cells the same way, so the mapping stays unambiguous; only a mixture
        // of directions is refused.
        QTest::newRow("a mirrored grid is fine") << "{\"gridCalibrationRows\":2,\"gridCalibrationCols\":2,\"gridScreenPoints\":" + grid_pts
                                                        + ",\"gridTouchPoints\":[[50,0],[0,0],[50,50],[0,50]]}"
                                                 << true << true << true << QPointF(25, 25) << QPointF(50, 50);
        QTest::newRow("one form missing") << QByteArray("{\"xAdjustment\":[[1],[0],[5]]}")
                                          << false << false << false << QPointF() << QPointF();
    }
    void load_rules() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, loaded);
        QFETCH(bool, grid);
        QFETCH(bool, complete);
        QFETCH(QPointF, probe);
        QFETCH(QPointF, expected);
        const auto c = CalibrationGrid::from_settings(json(settings.constData()));
        QCOMPARE(c.has_value(), loaded);
        if (!c) return;
        QCOMPARE(c->is_grid_mode(), grid);
        QCOMPARE(c->has_calibration(), complete);
        QCOMPARE(c->map(probe), expected);
    }

    // JSON text can't express NaN or infinity, so these settings are built as variants directly.
    void non_finite_values_are_dropped() {
        const double nan = qQNaN();
        QVariantMap s{{"xAdjustment", QVariantList{QVariantList{1.0}, QVariantList{nan}, QVariantList{0.0}}},
                      {"yAdjustment", QVariantList{QVariantList{0.0}, QVariantList{1.0}, QVariantList{0.0}}}};
        QVERIFY(!CalibrationGrid::from_settings(s));
        s = {{"gridCalibrationRows", 2}, {"gridCalibrationCols", qInf()}, {"gridScreenPoints", QVariantList(4)}, {"gridTouchPoints", QVariantList(4)}};
        QVERIFY(!CalibrationGrid::from_settings(s));
    }

    void stored_form_round_trip_data() {
        QTest::addColumn<bool>("grid");
        QTest::newRow("grid") << true;
        QTest::newRow("affine") << false;
    }
    void stored_form_round_trip() {
        QFETCH(bool, grid);
        const Points screen = grid ? inset_grid(3, 4) : Points{{150, 150}, {150, 930}, {1770, 150}, {1770, 930}};
        Points touch;
        for (const QPointF& s : screen) touch.append(distorted(s));
        const CalibrationGrid c = grid ? *CalibrationGrid::grid(3, 4, screen, touch) : CalibrationGrid::fit_affine(screen, touch);
        QVariantMap set;
        QStringList erase;
        // Besides the values to write, the call names the keys of the other form to erase, so that
        // a grid and an affine calibration don't remain stored together.
        QVERIFY(c.to_settings(&set, &erase));
        const QStringList grid_keys{"gridCalibrationRows", "gridCalibrationCols", "gridScreenPoints", "gridTouchPoints"};
        const QStringList affine_keys{"xAdjustment", "yAdjustment"};
        QStringList written = set.keys(), expected_keys = grid ? grid_keys : affine_keys;
        written.sort();
        expected_keys.sort();
        QCOMPARE(written, expected_keys);
        // Unlike the written keys, this list is compared unsorted, so its order counts.
        QCOMPARE(erase, grid ? affine_keys : grid_keys);
        // Through JSON text, as the settings file keeps it.
        const QVariantMap reread = QJsonDocument::fromVariant(set).toVariant().toMap();
        const auto back = CalibrationGrid::from_settings(reread);
        QVERIFY(back);
        QCOMPARE(back->is_grid_mode(), grid);
        const QPointF probe = distorted(QPointF(700, 400));
        // Compares behaviour and not stored numbers: the reloaded calibration has to map a touch
        // to the same place as the original.
        QVERIFY(QLineF(back->map(probe), c.map(probe)).length() < 1e-9);
    }

    void incomplete_calibration_stores_nothing() {
        QVariantMap set;
        QStringList erase;
        QVERIFY(!CalibrationGrid().to_settings(&set, &erase));
        // The x axis has two coefficients instead of three. Both failed calls share the output
        // lists, so the check below shows that neither left anything behind.
        QVERIFY(!CalibrationGrid::affine({{1}, {0}}, {{0}, {1}, {0}}).to_settings(&set, &erase));
        QVERIFY(set.isEmpty() && erase.isEmpty());
    }

    void grid_rejects_bad_sizes_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("touch");
        // Four points match 1 x 4, which leaves the row count as the only mismatch; the other rows
        // have a valid size and wrong list lengths.
        QTest::newRow("one row") << 1 << 4 << 4 << 4;
        QTest::newRow("short screen list") << 2 << 2 << 3 << 3;
        QTest::newRow("lists differ") << 2 << 2 << 4 << 3;
    }
    void grid_rejects_bad_sizes() {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, screen);
        QFETCH(int, touch);
        QVERIFY(!CalibrationGrid::grid(rows, cols, Points(screen), Points(touch)));
    }
};

// Supplies main and runs the tests of the class. The moc output is included after it because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestCalibrationMath)
#include "tst_calibration_math.moc"
