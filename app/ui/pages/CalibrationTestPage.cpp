#include "app/ui/pages/CalibrationTestPage.h"
#include "app/Main.h"
#include "app/globals/Calibration.h"
#include "app/globals/Globals.h"
#include "app/ui/components/HitMark.h"
#include "app/ui/pages/CalibrationPage.h"
#include "app/ScenePaths.h"
#include "engine/InputEvent.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <cmath>

VELMO_LAYOUT_PATHS(ScenePaths::CALIBRATION_TEST, {"Close"});

CalibrationTestPage::CalibrationTestPage(QQuickItem* parent) : Node(parent) {
    rpc_config(QStringLiteral("_rpc_spawn_hit_mark"), RpcMode::AnyPeer, true, true);
    rpc_config(QStringLiteral("_rpc_close_calibration_test"), RpcMode::AnyPeer, true, true);
}

void CalibrationTestPage::_ready() { set_process_input(true); }

QString CalibrationTestPage::mark_text(const QPointF& p) {
    return QStringLiteral("%1, %2").arg(std::lround(p.x())).arg(std::lround(p.y()));
}

void CalibrationTestPage::_input(const InputEvent& ev) {
    if (ev.type != InputEvent::ScreenTouch || !ev.pressed) return;
    if (CalibrationPage::press_taken_by(tree()->root(), {required_node(QStringLiteral("Close"))}, ev.position)) return;
    QPointF position = ev.position;
    Main* m = main_of(this);
    if (m && m->Calibration && m->Calibration->has_calibration()) position = m->Calibration->get_calibrated_position(position);
    position = mapFromItem(tree()->root(), position);
    if (multiplayer()->has_multiplayer_peer()) rpc(QStringLiteral("_rpc_spawn_hit_mark"), {position});
    else _show_mark(position);
}

void CalibrationTestPage::_rpc_spawn_hit_mark(const QPointF& position) {
    if (!std::isfinite(position.x()) || !std::isfinite(position.y())) return;
    _show_mark(position);
}

void CalibrationTestPage::_show_mark(const QPointF& position) {
    if (current_mark) current_mark->queue_free();
    auto* mark = qobject_cast<HitMark*>(tree()->instantiate(QLatin1String(ScenePaths::HIT_MARK)));
    current_mark = mark;
    if (!mark) return;
    mark->set_hit_text(mark_text(position));
    add_child(mark);
    mark->setPosition(position);
    mark->setZ(MARK_Z);
    mark->play_hit();
}

void CalibrationTestPage::_on_close_button_up() { rpc(QStringLiteral("_rpc_close_calibration_test")); }

void CalibrationTestPage::_rpc_close_calibration_test() {
    if (globals_of(this)->is_remote()) return;
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}
