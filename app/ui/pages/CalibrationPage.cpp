#include "app/ui/pages/CalibrationPage.h"
#include "app/Main.h"
#include "app/globals/Calibration.h"
#include "app/globals/Globals.h"
#include "app/globals/Settings.h"
#include "app/ScenePaths.h"
#include "app/globals/calibration/CalibrationSampleCentre.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "app/ui/components/HitMark.h"
#include "engine/InputEvent.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include <cmath>

VELMO_LAYOUT_PATHS(ScenePaths::CALIBRATION, {"Background/Buttons", "ConfirmSpawner"});

static const QString GRID_ROWS_KEY = QStringLiteral("calibrationGridRows");
static const QString GRID_COLS_KEY = QStringLiteral("calibrationGridColumns");
// The design picture that touches are reported in.
static const QRectF DESIGN_RECT(0, 0, 1920, 1080);

CalibrationPage::CalibrationPage(QQuickItem* parent) : Node(parent) {
    for (const char* m : {"_start_over", "_show_skip", "_close_calibration"})
        rpc_config(QLatin1String(m), RpcMode::AnyPeer, true, true);
}

QRectF CalibrationPage::visible_rect() const {
    return tree() ? mapRectFromItem(tree()->root(), DESIGN_RECT) : DESIGN_RECT;
}

QPointF CalibrationPage::_get_position_for_index(int index) const {
    // Column by column: the first column top to bottom, then the next.
    const QRectF area = visible_rect();
    const int c = index / rows, r = index % rows;
    const double fx = double(c) / qMax(1, cols - 1), fy = double(r) / qMax(1, rows - 1);
    return {area.x() + TARGET_INSET + fx * (area.width() - 2 * TARGET_INSET),
            area.y() + TARGET_INSET + fy * (area.height() - 2 * TARGET_INSET)};
}

QPointF CalibrationPage::_compute_sample_point() const {
    return calibration::compute_sample_point(sampling.samples, sampling.pointer);
}

static int grid_size(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!v.isValid() || !ok || !std::isfinite(d)) return CalibrationPage::MIN_GRID;
    return int(qBound(double(CalibrationPage::MIN_GRID), std::trunc(d), double(CalibrationPage::MAX_GRID)));
}

void CalibrationPage::_read_grid_size() {
    Main* m = main_of(this);
    const QVariantMap s = m && m->Settings ? m->Settings->get_values() : QVariantMap();
    rows = grid_size(s.value(GRID_ROWS_KEY));
    cols = grid_size(s.value(GRID_COLS_KEY));
}

void CalibrationPage::_ready() {
    set_process_input(true);
    _read_grid_size();
    _reset_calibration_state();
    _show_mark();
    _show_correct_buttons();
    Main* m = main_of(this);
    if (m && m->Calibration)
        connect(m->Calibration, &Calibration::calibrated_changed, this, &CalibrationPage::_show_correct_buttons, Qt::UniqueConnection);
}

void CalibrationPage::_reset_calibration_state() {
    ++sequence;
    target_index = 0;
    screen_points.clear();
    touch_points.clear();
    _stop_sampling();
    for (Node* mark : tree()->get_nodes_in_group(QLatin1String(MARK_GROUP))) mark->queue_free();
    for (int i = 0; i < total_targets(); ++i) screen_points.append(_get_position_for_index(i));
}

static void free_mark(QPointer<HitMark>& mark) {
    if (mark) mark->queue_free();
    mark = nullptr;
}

void CalibrationPage::_show_mark() {
    if (globals_of(this)->is_remote()) return;
    const QPointF position = _get_position_for_index(target_index);
    screen_points[target_index] = position;
    auto* mark = qobject_cast<HitMark*>(tree()->instantiate(QLatin1String(ScenePaths::HIT_MARK)));
    if (!mark) return;
    mark->add_to_group(QLatin1String(MARK_GROUP));
    mark->setScale(MARK_SCALE);
    mark->setPosition(position);
    mark->set_animation(QLatin1String(MARK_ANIMATION));
    // Rests on the first frame until pressed; the text shows once sampling ends.
    mark->auto_play = false;
    mark->set_freeze_frame(0);
    mark->set_hit_text(QLatin1String(MARK_TEXT));
    mark->wipe_start_frame = SAMPLING_END_FRAME;
    connect(mark, &HitMark::hit_finished, this, &CalibrationPage::_on_mark_hit_finished);
    add_child(mark);
    current_mark = mark;
    waiting_for_press = true;
}

bool CalibrationPage::press_taken_by(const QQuickItem* design_root, const QList<QQuickItem*>& controls, const QPointF& position) {
    for (QQuickItem* c : controls)
        if (c && c->isVisible() && c->contains(c->mapFromItem(design_root, position))) return true;
    return false;
}

bool CalibrationPage::_press_is_for_controls(const QPointF& design_position) const {
    QList<QQuickItem*> controls{required_node(QStringLiteral("Background/Buttons"))};
    for (QQuickItem* c : childItems())
        if (auto* d = qobject_cast<Confirm*>(c); d && !d->is_decided()) controls.append(d);
    return press_taken_by(tree()->root(), controls, design_position);
}

void CalibrationPage::_input(const InputEvent& ev) {
    if (sampling.active) {
        // The pointer follows drags and presses of the sampled touch, and
        // every left-button event of the mouse; a release does not end sampling.
        const bool follows = ev.type == InputEvent::ScreenDrag || (ev.type == InputEvent::ScreenTouch && (ev.pressed || ev.from_mouse));
        if (follows && ev.index == sampling.touch_index) sampling.pointer = ev.position;
        return;
    }
    if (ev.type != InputEvent::ScreenTouch || !ev.pressed) return;
    if (!waiting_for_press || _press_is_for_controls(ev.position)) return;
    _begin_sampling(ev.position, ev.index);
}

void CalibrationPage::_begin_sampling(const QPointF& position, int touch_index) {
    if (sampling.active) return;
    if (globals_of(this)->is_main() && target_index == 0) _set_controls_visible(false);
    waiting_for_press = false;
    sampling = Sampling{};
    sampling.active = true;
    sampling.touch_index = touch_index;
    sampling.warmup_left = SAMPLE_WARMUP_SECONDS;
    sampling.pointer = position;
    set_process(true);
    if (!current_mark) return;
    connect(current_mark, &HitMarkSprite::frame_changed, this, &CalibrationPage::_on_mark_frame_changed, Qt::UniqueConnection);
    // At the end of the frame: a mark added in this very frame starts (frozen)
    // only then, which would stop a play begun before it.
    QPointer<HitMark> mark = current_mark;
    tree()->call_deferred(mark, [mark] { mark->play_hit(QLatin1String(MARK_ANIMATION)); });
}

void CalibrationPage::_stop_sampling() {
    sampling = Sampling{};
    set_process(false);
}

void CalibrationPage::_process(double delta) {
    if (!sampling.active) return;
    if (sampling.warmup_left > 0.0) {
        sampling.warmup_left -= delta;
        if (sampling.warmup_left > 0.0) return;
        sampling.clock = -sampling.warmup_left;
    }
    sampling.clock += delta;
    while (sampling.clock >= SAMPLE_INTERVAL) {
        sampling.clock -= SAMPLE_INTERVAL;
        if (!sampling.frozen) sampling.samples.append(sampling.pointer);
    }
}

void CalibrationPage::_on_mark_frame_changed() {
    if (sampling.active && current_mark && current_mark->frame() >= SAMPLING_END_FRAME) sampling.frozen = true;
}

void CalibrationPage::_on_mark_hit_finished() {
    if (!current_mark || sender() != current_mark.data()) return;
    free_mark(current_mark);
    if (touch_points.size() <= target_index) touch_points.resize(target_index + 1);
    touch_points[target_index] = _compute_sample_point();
    _stop_sampling();
    ++target_index;
    if (target_index >= total_targets()) {
        if (_apply_calibration()) {
            _go_home();
        } else {
            if (Main* m = main_of(this)) m->show_alert(QLatin1String(FIT_FAILED_TEXT));
            _start_over();
        }
        return;
    }
    engine::detach(_show_next_after_pause(sequence));
}

engine::Task<> CalibrationPage::_show_next_after_pause(int seq) {
    co_await wait_seconds(NEXT_TARGET_PAUSE);
    if (seq != sequence) co_return;
    _show_mark();
}

bool CalibrationPage::_apply_calibration() {
    Main* m = main_of(this);
    if (!m || !m->Calibration) return true;
    if (rows == 2 && cols == 2) {
        QVariantMap screen, touch;
        const char* keys[] = {Calibration::UPPER_LEFT, Calibration::LOWER_LEFT, Calibration::UPPER_RIGHT, Calibration::LOWER_RIGHT};
        for (int i = 0; i < 4; ++i) {
            screen.insert(QLatin1String(keys[i]), screen_points[i]);
            touch.insert(QLatin1String(keys[i]), touch_points[i]);
        }
        return m->Calibration->set_calibration_formulas(screen, touch);
    }
    // Collection order is column by column; the grid is row-major.
    QList<QPointF> screen(total_targets()), touch(total_targets());
    for (int i = 0; i < total_targets(); ++i) {
        const int c = i / rows, r = i % rows;
        screen[r * cols + c] = screen_points[i];
        touch[r * cols + c] = touch_points[i];
    }
    m->Calibration->set_calibration_grid(rows, cols, screen, touch);
    return true;
}

void CalibrationPage::_set_controls_visible(bool on) {
    if (_controls_visible == on) return;
    _controls_visible = on;
    emit controls_visible_changed();
}

void CalibrationPage::_show_correct_buttons() {
    Main* m = main_of(this);
    if (!m || !m->Calibration || !m->Calibration->calibrated) return;
    if (!_skip_visible && _close_visible) return;
    _skip_visible = false;
    _close_visible = true;
    emit buttons_changed();
}

void CalibrationPage::_go_home() {
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}

void CalibrationPage::_on_skip_button_up() { rpc(QStringLiteral("_show_skip")); }
void CalibrationPage::_on_close_button_up() { rpc(QStringLiteral("_close_calibration")); }
void CalibrationPage::_on_start_over_button_up() { rpc(QStringLiteral("_start_over")); }

void CalibrationPage::_start_over() {
    if (globals_of(this)->is_remote()) return;
    free_mark(current_mark);
    waiting_for_press = false;
    _reset_calibration_state();
    _set_controls_visible(true);
    _show_correct_buttons();
    _show_mark();
}

void CalibrationPage::_show_skip() {
    _set_controls_visible(false);
    if (auto* spawner = required<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"))) {
        spawner->ask(QLatin1String(SKIP_TEXT), QLatin1String(SKIP_ACTION));
        return;
    }
    Confirm* dialog = Confirm::create(tree(), QLatin1String(SKIP_TEXT));
    if (!dialog) return;
    connect(dialog, &Confirm::confirmed, this, [this] { _on_confirm_action(QLatin1String(SKIP_ACTION)); });
    connect(dialog, &Confirm::cancelled, this, [this] { _on_confirm_cancelled(QLatin1String(SKIP_ACTION)); });
    add_child(dialog);
}

void CalibrationPage::_on_confirm_action(const QString& action) {
    if (action != QLatin1String(SKIP_ACTION) || globals_of(this)->is_remote()) return;
    // Every target's touch point on its screen point: the identity.
    _reset_calibration_state();
    touch_points = screen_points;
    _apply_calibration();
    _go_home();
}

void CalibrationPage::_on_confirm_cancelled(const QString& action) {
    if (action == QLatin1String(SKIP_ACTION)) _set_controls_visible(true);
}

void CalibrationPage::_close_calibration() {
    if (globals_of(this)->is_remote()) return;
    _go_home();
}
