#pragma once
// The calibration page: the node that puts its model (CalibrationModel) in
// the tree, shows the targets one at a time as hit marks, routes presses and
// frames to the model, and hands the finished points to the calibration
// service. Only the simulator shows targets and writes a calibration; a
// remote shows the texts and buttons and sends its button presses to the
// simulator.
#include "app/ui/pages/CalibrationModel.h"
#include "engine/Node.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

struct InputEvent;
class HitMark;
class PageSnapshot;

class CalibrationPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CalibrationModel* model READ model CONSTANT)
public:
    explicit CalibrationPage(QQuickItem* parent = nullptr);

    static constexpr double NEXT_TARGET_PAUSE = 2.0;
    static constexpr double MARK_SCALE = 0.65;
    static constexpr const char* MARK_GROUP = "calibration_hit_marks";
    static constexpr const char* MARK_ANIMATION = "calibration";
    static constexpr const char* MARK_TEXT = "Point Complete";
    static constexpr const char* SKIP_ACTION = "skip";
    static constexpr const char* SKIP_TEXT =
        "Skipping calibration will use standard coordinates only for testing purposes.\n\n"
        "Calibration is required for actual shooting.";
    static constexpr const char* FIT_FAILED_TEXT =
        "The calibration points could not be used. Please shoot every target again.";

    CalibrationModel* model() { return &_model; }
    // The mark of the target now shown.
    QPointer<HitMark> current_mark;

    QPointF _get_position_for_index(int index) const { return _model.position_for_index(index, visible_rect()); }

    Q_INVOKABLE void _on_skip_button_up();
    Q_INVOKABLE void _on_close_button_up();
    Q_INVOKABLE void _on_start_over_button_up();
    // RPCs (see the peer table).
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

private:
    void _on_mark_hit_finished();
    QRectF visible_rect() const;
    void _reset_calibration_state();
    void _show_mark();
    void _begin_sampling(const QPointF& position, int touch_index);
    bool _apply_calibration();
    void _show_correct_buttons();
    void _go_home();
    bool _press_is_for_controls(const QPointF& design_position) const;
    engine::Task<> _show_next_after_pause(int seq);

    CalibrationModel _model;
    PageSnapshot* _snapshot;
};
