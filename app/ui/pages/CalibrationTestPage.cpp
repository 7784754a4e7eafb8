#include "app/ui/pages/CalibrationTestPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Calibration.h"
#include "app/ui/components/HitMark.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "app/ui/pages/CalibrationPage.h"
#include "engine/InputEvent.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"

VELMO_LAYOUT_PATHS(ScenePaths::CALIBRATION_TEST, {"Close"});

CalibrationTestPage::CalibrationTestPage(QQuickItem* parent)
    : Node(parent),
      _snapshot(new PageSnapshot(this, "_rpc_apply_calibration_test_state", [this] { return _model.state(); },
                                 [this](const QVariantMap& s) { _model.take_whole(s); })) {
    using R = PeerRole;
    peer_table({
        {"_rpc_spawn_hit_mark", R::AnyPeer, true, &_model, "show_mark"},
        {"_rpc_close_calibration_test", R::ToSimulator, false},
        {"_rpc_request_calibration_test_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_calibration_test_state", R::Simulator, false, _snapshot, "apply"},
    });
    connect(&_model, &CalibrationTestModel::mark_shown, this, &CalibrationTestPage::_show_mark);
    connect(&_model, &CalibrationTestModel::mark_shown, _snapshot, &PageSnapshot::push);
    connect(&_model, &CalibrationTestModel::mark_cleared, this, [this] {
        if (current_mark) current_mark->queue_free();
    });
}

void CalibrationTestPage::_ready() {
    set_process_input(true);
    // A remote shows the mark the simulator shows now.
    _snapshot->ask("_rpc_request_calibration_test_state");
}

void CalibrationTestPage::_input(const InputEvent& ev) {
    if (ev.type != InputEvent::ScreenTouch || !ev.pressed) return;
    if (CalibrationPage::press_taken_by(tree()->root(), {required_node(QStringLiteral("Close"))}, ev.position)) return;
    QPointF position = ev.position;
    Main* m = main_of(this);
    if (m && m->Calibration && m->Calibration->has_calibration()) position = m->Calibration->get_calibrated_position(position);
    position = mapFromItem(tree()->root(), position);
    if (!CalibrationTestModel::fits(position)) return;
    // Without a peer the call runs here alone.
    rpc(QStringLiteral("_rpc_spawn_hit_mark"), {position});
}

void CalibrationTestPage::_show_mark(const QPointF& position, const QString& text) {
    if (current_mark) current_mark->queue_free();
    auto* mark = qobject_cast<HitMark*>(tree()->instantiate(QLatin1String(ScenePaths::HIT_MARK)));
    current_mark = mark;
    if (!mark) return;
    mark->set_hit_text(text);
    add_child(mark);
    mark->setPosition(position);
    mark->setZ(MARK_Z);
    mark->play_hit();
}

void CalibrationTestPage::_on_close_button_up() { rpc(QStringLiteral("_rpc_close_calibration_test")); }

void CalibrationTestPage::_rpc_close_calibration_test() {
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}
