#pragma once
// One calibration in either form: a grid of screen and measured touch points,
// or the six affine coefficients. Also its stored form in the settings.
#include "app/globals/calibration/CalibrationMatrix.h"
#include <QPointF>
#include <QStringList>
#include <QVariantMap>
#include <optional>

struct CalibrationGrid {
    static constexpr const char* ROWS_KEY = "gridCalibrationRows";
    static constexpr const char* COLS_KEY = "gridCalibrationCols";
    static constexpr const char* SCREEN_KEY = "gridScreenPoints";
    static constexpr const char* TOUCH_KEY = "gridTouchPoints";
    static constexpr const char* X_KEY = "xAdjustment";
    static constexpr const char* Y_KEY = "yAdjustment";

    // [[a], [b], [c]]: screen x = a·tx + b·ty + c; y_adjustment likewise for y.
    calibration::Matrix x_adjustment;
    calibration::Matrix y_adjustment;
    int grid_rows = 0;
    int grid_cols = 0;
    QList<QPointF> grid_screen;   // row-major
    QList<QPointF> grid_touch;    // same order

    bool is_grid_mode() const;
    bool has_calibration() const;
    // Whether the mapping can be inverted: finite, the affine rows far from
    // parallel, every grid cell of touch and of screen points a proper
    // quadrilateral, all cells turning the same way. A degenerate one maps
    // every touch to nowhere, or to one line.
    bool is_usable() const;
    // The raw position when no calibration is complete.
    QPointF map(const QPointF& touch) const;

    static CalibrationGrid affine(const calibration::Matrix& x, const calibration::Matrix& y);
    // Least-squares fit over corresponding points; empty coefficients when
    // the touch points admit no fit.
    static CalibrationGrid fit_affine(const QList<QPointF>& screen, const QList<QPointF>& touch);
    // None unless rows, cols >= 2 and both lists hold rows x cols points.
    static std::optional<CalibrationGrid> grid(int rows, int cols, const QList<QPointF>& screen, const QList<QPointF>& touch);

    // The stored calibration, if the settings hold one; malformed entries are
    // dropped and a degenerate one is refused, so what comes back is always
    // safe to map with.
    static std::optional<CalibrationGrid> from_settings(const QVariantMap& settings);
    // The keys to set and to erase for this calibration; false when neither
    // form is complete, so nothing is to be written.
    bool to_settings(QVariantMap* set, QStringList* erase) const;
};
