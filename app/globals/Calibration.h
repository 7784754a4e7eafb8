#pragma once
// The one calibration of the touch frame: maps a raw touch position onto the
// screen. Loaded from the settings at start when the user asked to remember
// it, stored at every change; the remote edition neither loads nor stores
// one, so its touches keep their raw positions.
#include "app/globals/calibration/CalibrationGrid.h"
#include "engine/Node.h"

class MultiplayerSynchronizer;

class Calibration : public Node {
    Q_OBJECT
    // Replicated to remotes, whose calibration page offers Close once it is set.
    Q_PROPERTY(bool calibrated MEMBER calibrated WRITE set_calibrated NOTIFY calibrated_changed)
public:
    explicit Calibration(QQuickItem* parent = nullptr);

    static constexpr const char* REMEMBER_KEY = "rememberCalibration";
    static constexpr const char* PERSIST_FAILED_TEXT = "Calibration: failed to persist calibration to settings.";
    static constexpr const char* UPPER_LEFT = "upperLeft";
    static constexpr const char* LOWER_LEFT = "lowerLeft";
    static constexpr const char* UPPER_RIGHT = "upperRight";
    static constexpr const char* LOWER_RIGHT = "lowerRight";

    // A calibration was made or loaded in this run; never cleared.
    bool calibrated = false;
    // The calibration in force.
    CalibrationGrid data;

    bool has_calibration() const { return data.has_calibration(); }
    // Callers test has_calibration first; without one the position comes back unchanged.
    QPointF get_calibrated_position(const QPointF& touch) const { return data.map(touch); }

    // Four-corner least-squares fit; maps keyed upperLeft, lowerLeft,
    // upperRight, lowerRight. False when the touch points admit no fit: the
    // calibration in force is then kept.
    bool set_calibration_formulas(const QVariantMap& screen_coords, const QVariantMap& touch_coords);
    // Ignored unless rows, cols >= 2 and both lists hold rows x cols points (row-major).
    void set_calibration_grid(int rows, int cols, const QList<QPointF>& screen_points, const QList<QPointF>& touch_points);
    void _set_calibration(const calibration::Matrix& x, const calibration::Matrix& y);

    void set_calibrated(bool on);
    MultiplayerSynchronizer* synchronizer() const;

    void _enter_tree() override;

signals:
    void calibrated_changed();

private:
    void _apply(const CalibrationGrid& c);
    void _load_from_settings();
    void _persist_if_enabled();
};
