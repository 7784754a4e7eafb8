#include "app/ui/pages/CalibrationPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Calibration.h"
#include "app/globals/Globals.h"
#include "app/globals/Settings.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/HitMark.h"
#include "app/ui/mirrors/ConfirmAsk.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/InputEvent.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"

VELMO_LAYOUT_PATHS(ScenePaths::CALIBRATION, {"Background/Buttons", "ConfirmSpawner"});

// The design picture that touches are reported in.
static const QRectF DESIGN_RECT(0, 0, 1920, 1080);

CalibrationPage::CalibrationPage(QQuickItem* parent)
    : Node(parent),
      _snapshot(new PageSnapshot(this, "_rpc_apply_calibration_state", [this] { return _model.state(); },
                                 [this](const QVariantMap& s) { _model.take_whole(s); })) {
    // Only the simulator measures: Start over and Close act there alone.
    using R = PeerRole;
    peer_table({
        {"_start_over", R::ToSimulator, false},
        {"_show_skip", R::AnyPeer, true},
        {"_close_calibration", R::ToSimulator, false},
        {"_rpc_request_calibration_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_calibration_state", R::Simulator, false, _snapshot, "apply"},
    });
    connect(&_model, &CalibrationModel::asking_changed, _snapshot, &PageSnapshot::push);
}

QRectF CalibrationPage::visible_rect() const {
    return tree() ? mapRectFromItem(tree()->root(), DESIGN_RECT) : DESIGN_RECT;
}

void CalibrationPage::_ready() {
    set_process_input(true);
    set_process(true);
    Main* m = main_of(this);
    const QVariantMap s = m && m->Settings ? m->Settings->get_values() : QVariantMap();
    _model.set_grid(s.value(QStringLiteral("calibrationGridRows")), s.value(QStringLiteral("calibrationGridColumns")));
    _reset_calibration_state();
    _show_mark();
    _show_correct_buttons();
    if (m && m->Calibration)
        connect(m->Calibration, &Calibration::calibrated_changed, this, &CalibrationPage::_show_correct_buttons, Qt::UniqueConnection);
    // A remote shows whether the simulator's skip question is open.
    _snapshot->ask("_rpc_request_calibration_state");
}

void CalibrationPage::_reset_calibration_state() {
    _model.reset(visible_rect());
    for (Node* mark : tree()->get_nodes_in_group(QLatin1String(MARK_GROUP))) mark->queue_free();
}

static void free_mark(QPointer<HitMark>& mark) {
    if (mark) mark->queue_free();
    mark = nullptr;
}

void CalibrationPage::_show_mark() {
    if (globals_of(this)->is_remote()) return;
    const QPointF position = _get_position_for_index(_model.target_index());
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
    mark->wipe_start_frame = CalibrationModel::SAMPLING_END_FRAME;
    connect(mark, &HitMark::hit_finished, this, &CalibrationPage::_on_mark_hit_finished);
    add_child(mark);
    current_mark = mark;
    _model.target_shown(position);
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
    if (_model.sampling().active) {
        // The pointer follows drags and presses of the sampled touch, and
        // every left-button event of the mouse; a release does not end sampling.
        if (ev.type == InputEvent::ScreenDrag || (ev.type == InputEvent::ScreenTouch && (ev.pressed || ev.from_mouse)))
            _model.pointer_moved(ev.index, ev.position);
        return;
    }
    if (ev.type != InputEvent::ScreenTouch || !ev.pressed) return;
    if (!_model.waiting_for_press() || _press_is_for_controls(ev.position)) return;
    _begin_sampling(ev.position, ev.index);
}

void CalibrationPage::_begin_sampling(const QPointF& position, int touch_index) {
    if (!_model.begin_sampling(position, touch_index) || !current_mark) return;
    QPointer<HitMark> mark = current_mark;
    connect(mark, &HitMarkSprite::frame_changed, this, [this, mark] {
        if (mark == current_mark) _model.mark_frame(mark->frame());
    });
    // At the end of the frame: a mark added in this very frame starts (frozen)
    // only then, which would stop a play begun before it.
    tree()->call_deferred(mark, [mark] { mark->play_hit(QLatin1String(MARK_ANIMATION)); });
}

void CalibrationPage::_process(double delta) { _model.advance(delta); }

void CalibrationPage::_on_mark_hit_finished() {
    if (!current_mark || sender() != current_mark.data()) return;
    free_mark(current_mark);
    if (!_model.finish_target()) {
        engine::detach(_show_next_after_pause(_model.sequence()));
        return;
    }
    if (_apply_calibration()) {
        _go_home();
        return;
    }
    if (Main* m = main_of(this)) m->show_alert(QLatin1String(FIT_FAILED_TEXT));
    _start_over();
}

engine::Task<> CalibrationPage::_show_next_after_pause(int seq) {
    co_await wait_seconds(NEXT_TARGET_PAUSE);
    if (seq == _model.sequence()) _show_mark();
}

bool CalibrationPage::_apply_calibration() {
    Main* m = main_of(this);
    if (!m || !m->Calibration) return true;
    const QList<QPointF>& screen = _model.screen_points();
    const QList<QPointF>& touch = _model.touch_points();
    if (_model.rows() == 2 && _model.cols() == 2) {
        QVariantMap screen_map, touch_map;
        const char* keys[] = {Calibration::UPPER_LEFT, Calibration::LOWER_LEFT, Calibration::UPPER_RIGHT, Calibration::LOWER_RIGHT};
        for (int i = 0; i < 4; ++i) {
            screen_map.insert(QLatin1String(keys[i]), screen.value(i));
            touch_map.insert(QLatin1String(keys[i]), touch.value(i));
        }
        return m->Calibration->set_calibration_formulas(screen_map, touch_map);
    }
    m->Calibration->set_calibration_grid(_model.rows(), _model.cols(), _model.row_major(screen), _model.row_major(touch));
    return true;
}

void CalibrationPage::_show_correct_buttons() {
    Main* m = main_of(this);
    if (m && m->Calibration && m->Calibration->calibrated) _model.set_calibrated(true);
}

void CalibrationPage::_go_home() {
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}

void CalibrationPage::_on_skip_button_up() { rpc(QStringLiteral("_show_skip")); }
void CalibrationPage::_on_close_button_up() { rpc(QStringLiteral("_close_calibration")); }
void CalibrationPage::_on_start_over_button_up() { rpc(QStringLiteral("_start_over")); }

void CalibrationPage::_start_over() {
    free_mark(current_mark);
    _model.stop_waiting();
    _reset_calibration_state();
    _model.show_controls();
    _show_correct_buttons();
    _show_mark();
}

void CalibrationPage::_show_skip() {
    _model.set_asking(true);
    ConfirmAsk::ask(this, {{QStringLiteral("text"), QLatin1String(SKIP_TEXT)}, {QStringLiteral("action"), QLatin1String(SKIP_ACTION)}});
}

// The simulator alone installs the identity; every peer's dialog answers.
void CalibrationPage::_on_confirm_action(const QString& action) {
    if (action != QLatin1String(SKIP_ACTION) || !globals_of(this)->is_main()) return;
    _reset_calibration_state();
    _model.take_identity();
    _apply_calibration();
    _go_home();
}

void CalibrationPage::_on_confirm_cancelled(const QString& action) {
    if (action == QLatin1String(SKIP_ACTION)) _model.show_controls();
}

void CalibrationPage::_close_calibration() { _go_home(); }
