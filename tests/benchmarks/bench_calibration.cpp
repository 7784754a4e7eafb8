// Cost of mapping one touch through a 10 x 10 calibration grid (the largest
// the calibration page measures), in the worst places: inside the last cell
// visited and beyond the outer targets, where both passes over the cells run.
// Prints figures against the budget; asserts nothing.
#include "app/globals/calibration/CalibrationGrid.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtMath>
#include <cstdio>

static QPointF frame_report(const QPointF& s) {
    const QPointF c(960, 540), d = s - c;
    const double r2 = QPointF::dotProduct(d, d) / (960.0 * 960.0);
    const double a = qDegreesToRadians(1.5);
    const QPointF b = d * (1 + 0.04 * r2);
    return QPointF(b.x() * qCos(a) - b.y() * qSin(a), b.x() * qSin(a) + b.y() * qCos(a)) * 1.05 + c;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = 10;
    QList<QPointF> screen, touch;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            screen.append({150 + c * 1620.0 / (n - 1), 150 + r * 780.0 / (n - 1)});
            touch.append(frame_report(screen.last()));
        }
    const CalibrationGrid grid = *CalibrationGrid::grid(n, n, screen, touch);
    const double budget_us = 2.0;
    struct Case {
        const char* name;
        QPointF touch;
    };
    const Case cases[] = {{"inside the first cell", frame_report({200, 200})},
                          {"inside the last cell", frame_report({1740, 900})},
                          {"beyond the outer targets", frame_report({20, 1060})}};
    double sink = 0;
    for (const Case& c : cases) {
        // The best of several rounds, so other work on the machine counts less.
        const int calls = 50000;
        double us = 1e9;
        for (int round = 0; round < 8; ++round) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < calls; ++i) {
                const QPointF p = grid.map(c.touch + QPointF(i % 7 * 0.01, 0));
                sink += p.x();
            }
            us = qMin(us, t.nsecsElapsed() / 1000.0 / calls);
        }
        std::printf("get_calibrated_position, 10x10 grid, %s: %.3f us a call (budget %.1f us, %.0f%% of it)\n",
                    c.name, us, budget_us, 100 * us / budget_us);
    }
    return sink == 0.5 ? 1 : 0;   // keeps the loop from being optimised away
}
