#include "app/ui/pages/LoadingPage.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/globals/Files.h"
#include "app/globals/Settings.h"
#include "app/ScenePaths.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/LayoutPaths.h"
#include "engine/Resources.h"
#include "engine/SceneTree.h"
#include "engine/Timer.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include <QUrl>
#include <algorithm>

VELMO_LAYOUT_PATHS(ScenePaths::LOADING, {"PlayerButtons"});

LoadingPage::LoadingPage(QQuickItem* parent)
    : Node(parent),
      _timer(new Timer(this)),
      _snapshot(new PageSnapshot(this, "_rpc_apply_pause_state", [this] { return QVariantMap{{QStringLiteral("paused"), is_paused()}}; },
                                 [this](const QVariantMap& s) { _rpc_set_paused(s.value(QStringLiteral("paused")).toBool()); })) {
    _timer->set_name(QStringLiteral("Timer"));
    _timer->one_shot = true;
    // Only the simulator counts; the remotes' bars follow it.
    auto* sync = new MultiplayerSynchronizer(this);
    sync->set_name(QStringLiteral("MultiplayerSynchronizer"));
    sync->properties = {QStringLiteral("progress_value")};
    // Pause and quit work from every peer. The pause carries the state
    // wanted, so two taps crossing on the wire cannot leave the peers
    // inverted; a page that arrives while the simulator's countdown is paused
    // learns it from the simulator.
    using R = PeerRole;
    peer_table({
        {"_rpc_set_paused", R::AnyPeer, true},
        {"_rpc_quit", R::AnyPeer, true},
        {"_rpc_request_pause_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_pause_state", R::Simulator, false, _snapshot, "apply"},
    });
}

void LoadingPage::set_shooter_name(const QString& v) {
    if (_shooter_name == v) return;
    _shooter_name = v;
    emit shooter_name_changed();
}

void LoadingPage::set_credit(const QVariantMap& v) {
    if (_credit == v) return;
    _credit = v;
    emit credit_changed();
}

void LoadingPage::set_progress_value(double v) {
    v = std::clamp(v, 0.0, 100.0);
    if (_progress_value == v) return;
    _progress_value = v;
    emit progress_value_changed();
}

bool LoadingPage::is_paused() const { return _timer->is_paused(); }

double LoadingPage::_get_shot_loading_time() const {
    Main* m = main_of(this);
    if (!m || !m->Settings) return DEFAULT_SHOT_LOADING_TIME;
    bool ok = false;
    const double t = m->Settings->get_value(QStringLiteral("shotLoadingTime"), DEFAULT_SHOT_LOADING_TIME).toDouble(&ok);
    return std::max(ok ? t : DEFAULT_SHOT_LOADING_TIME, MIN_SHOT_LOADING_TIME);
}

void LoadingPage::_ready() {
    _timer->wait_time = _get_shot_loading_time();
    _timer->start();
    set_progress_value(0.0);
    _setup_credit();
    MultiplayerAPI* mp = multiplayer();
    if (mp->has_multiplayer_peer() && !mp->is_server()) tree()->call_deferred(this, [this] { _sync_pause_icon(); });
    _snapshot->ask("_rpc_request_pause_state");
    set_process(true);
}

// Two numbers of a credit key, or `fallback`.
static QPointF pair_of(const QVariant& v, QPointF fallback) {
    const QVariantList l = v.toList();
    return l.size() >= 2 ? QPointF(l[0].toDouble(), l[1].toDouble()) : fallback;
}

void LoadingPage::_setup_credit() {
    if (_credit.isEmpty()) return;
    const QString logo = _credit.value(QStringLiteral("logo")).toString();
    if (!logo.isEmpty()) {
        Main* m = main_of(this);
        if (!m || !m->Files || m->Files->load_image_as_texture(logo).isNull()) return;
        _logo_source = Files::is_resource_path(logo) ? tree()->resources()->url(logo) : QUrl::fromLocalFile(m->Files->user_path(logo));
        _logo_scale = pair_of(_credit.value(QStringLiteral("logo_scale")), QPointF(1.0, 1.0));
        _logo_position = pair_of(_credit.value(QStringLiteral("logo_position")), QPointF());
    } else {
        _credit_text = _credit.value(QStringLiteral("text")).toString();
    }
    emit shown_credit_changed();
}

void LoadingPage::_process(double) {
    MultiplayerAPI* mp = multiplayer();
    if (mp->has_multiplayer_peer() && !mp->is_server()) return;
    if (_timer->is_stopped() || _timer->wait_time <= 0) return;
    set_progress_value((_timer->wait_time - _timer->time_left()) / _timer->wait_time * 100.0);
}

void LoadingPage::_sync_pause_icon() {
    if (_timer->is_paused()) _refresh_pause_icon();
}

void LoadingPage::_refresh_pause_icon() {
    if (QQuickItem* buttons = required_node(QStringLiteral("PlayerButtons"))) QMetaObject::invokeMethod(buttons, "_set_pause_icon");
}

void LoadingPage::_on_player_buttons_pause_pressed() { rpc(QStringLiteral("_rpc_set_paused"), {!_timer->is_paused()}); }

void LoadingPage::_rpc_set_paused(bool paused) {
    _timer->set_paused(paused);
    _refresh_pause_icon();
}

void LoadingPage::_on_quit_pressed() { rpc(QStringLiteral("_rpc_quit")); }

// Every peer that confirmed sends a quit; the page changes once.
void LoadingPage::_rpc_quit() {
    if (_quitting) return;
    _quitting = true;
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}
