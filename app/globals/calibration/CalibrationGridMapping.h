#pragma once
// Mapping a touch through a grid of measured points: locate the cell of
// touch points that holds it by inverse bilinear interpolation and apply the
// same (u, v) to the matching cell of screen points.
#include <QList>
#include <QPointF>
#include <optional>

namespace calibration {

// How far beyond the outermost targets a touch may map, in cells.
constexpr double EXTRAPOLATE_CLAMP = 0.3;

QPointF bilinear(const QPointF& p00, const QPointF& p10, const QPointF& p01, const QPointF& p11, double u, double v);

// (u, v) with p = bilinear(corners, u, v). Without extrapolation only a point
// inside the cell (with a 0.001 tolerance) answers, clamped to [0, 1].
std::optional<QPointF> inverse_bilinear(const QPointF& p, const QPointF& p00, const QPointF& p10,
                                        const QPointF& p01, const QPointF& p11, bool extrapolate);

// 0 inside the unit cell, else how far (u, v) lies outside it.
double outside_distance(const QPointF& uv);

// screen and touch: rows x cols points each, row-major; rows, cols >= 2.
QPointF get_calibrated_position_grid(int rows, int cols, const QList<QPointF>& screen,
                                     const QList<QPointF>& touch, const QPointF& p);

}   // namespace calibration
