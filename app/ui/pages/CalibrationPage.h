#pragma once
// Measures where the touch frame reports known screen positions: one target
// at a time on a grid, each sampled for a while after it is pressed and
// reduced to a robust centre; the pairs become the calibration. Only the
// simulator shows targets and writes a calibration; a remote shows the texts
// and buttons and sends its button presses to the simulator.
#include "engine/Node.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

struct InputEvent;
class HitMark;

class CalibrationPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    // "Buttons", "Title" and "Description": hidden while targets are shot and
    // while the skip question is open.
    Q_PROPERTY(bool controls_visible READ controls_visible NOTIFY controls_visible_changed)
    // Once a calibration exists the page offers Close instead of Skip.
    Q_PROPERTY(bool skip_visible READ skip_visible NOTIFY buttons_changed)
    Q_PROPERTY(bool close_visible READ close_visible NOTIFY buttons_changed)
public:
    explicit CalibrationPage(QQuickItem* parent = nullptr);

    static constexpr double SAMPLE_WARMUP_SECONDS = 1.0;
    static constexpr double SAMPLE_INTERVAL = 0.05;
    static constexpr double TARGET_INSET = 150.0;
    static constexpr double NEXT_TARGET_PAUSE = 2.0;
    static constexpr double MARK_SCALE = 0.65;
    // The animation frame of the target's mark at which sampling stops.
    static constexpr int SAMPLING_END_FRAME = 177;
    static constexpr int MIN_GRID = 2;
    static constexpr int MAX_GRID = 10;
    static constexpr const char* MARK_GROUP = "calibration_hit_marks";
    static constexpr const char* MARK_ANIMATION = "calibration";
    static constexpr const char* MARK_TEXT = "Point Complete";
    static constexpr const char* SKIP_ACTION = "skip";
    static constexpr const char* SKIP_TEXT =
        "Skipping calibration will use standard coordinates only for testing purposes.\n\n"
        "Calibration is required for actual shooting.";
    static constexpr const char* FIT_FAILED_TEXT =
        "The calibration points could not be used. Please shoot every target again.";

    // Grid size being measured; targets are numbered column by column.
    int rows = MIN_GRID;
    int cols = MIN_GRID;
    int target_index = 0;
    QList<QPointF> screen_points;   // in collection order
    QList<QPointF> touch_points;
    int sequence = 0;
    bool waiting_for_press = false;

    struct Sampling {
        bool active = false;
        int touch_index = -1;
        QList<QPointF> samples;
        double clock = 0.0;
        double warmup_left = 0.0;
        QPointF pointer;
        bool frozen = false;   // the mark reached SAMPLING_END_FRAME
    } sampling;

    QPointer<HitMark> current_mark;

    bool controls_visible() const { return _controls_visible; }
    bool skip_visible() const { return _skip_visible; }
    bool close_visible() const { return _close_visible; }

    int total_targets() const { return rows * cols; }
    QPointF _get_position_for_index(int index) const;
    QPointF _compute_sample_point() const;

    Q_INVOKABLE void _on_skip_button_up();
    Q_INVOKABLE void _on_close_button_up();
    Q_INVOKABLE void _on_start_over_button_up();
    // RPCs: any peer, run everywhere and locally.
    Q_INVOKABLE void _start_over();
    Q_INVOKABLE void _show_skip();
    Q_INVOKABLE void _close_calibration();
    // Answers of the skip confirmation, on every peer.
    Q_INVOKABLE void _on_confirm_action(const QString& action);
    Q_INVOKABLE void _on_confirm_cancelled(const QString& action);

    void _ready() override;
    void _process(double delta) override;
    void _input(const InputEvent& event) override;

    // Whether a press at `position` (in design_root's coordinates) lands on one
    // of the visible controls, which take it instead of the page.
    static bool press_taken_by(const QQuickItem* design_root, const QList<QQuickItem*>& controls, const QPointF& position);

signals:
    void controls_visible_changed();
    void buttons_changed();

private:
    void _on_mark_frame_changed();
    void _on_mark_hit_finished();
    QRectF visible_rect() const;
    void _read_grid_size();
    void _reset_calibration_state();
    void _show_mark();
    void _begin_sampling(const QPointF& position, int touch_index);
    void _stop_sampling();
    bool _apply_calibration();
    void _show_correct_buttons();
    void _set_controls_visible(bool on);
    void _go_home();
    bool _press_is_for_controls(const QPointF& design_position) const;
    engine::Task<> _show_next_after_pause(int seq);

    bool _controls_visible = true;
    bool _skip_visible = true;
    bool _close_visible = false;
};
