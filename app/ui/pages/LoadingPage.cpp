#include "app/ui/pages/LoadingPage.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/globals/Files.h"
#include "app/globals/Settings.h"
#include "engine/Resources.h"
#include "engine/SceneTree.h"
#include "engine/Timer.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include <QUrl>
#include <algorithm>

LoadingPage::LoadingPage(QQuickItem* parent) : Node(parent), _timer(new Timer(this)) {
    _timer->set_name(QStringLiteral("Timer"));
    _timer->one_shot = true;
    // Only the simulator counts; the remotes' bars follow it.
    auto* sync = new MultiplayerSynchronizer(this);
    sync->set_name(QStringLiteral("MultiplayerSynchronizer"));
    sync->properties = {QStringLiteral("progress_value")};
    rpc_config(QStringLiteral("_rpc_set_paused"), RpcMode::AnyPeer, true);
    rpc_config(QStringLiteral("_rpc_request_pause_state"), RpcMode::AnyPeer, false);
    rpc_config(QStringLiteral("_rpc_quit"), RpcMode::AnyPeer, true);
}

void LoadingPage::set_shooter_name(const QString& v) {
    if (_shooter_name == v) return;
    _shooter_name = v;
    emit shooter_name_changed();
}

void LoadingPage::set_credit(const QVariantMap& v) {
    _credit = v;
    emit credit_changed();
}

void LoadingPage::set_progress_value(double v) {
    _progress_value = std::clamp(v, 0.0, 100.0);
    if (QQuickItem* bar = get_node_or_null(QStringLiteral("ProgressBar"))) bar->setProperty("value", _progress_value);
    emit progress_value_changed();
}

bool LoadingPage::is_paused() const { return _timer->is_paused(); }

double LoadingPage::_get_shot_loading_time() const {
    Main* m = main_of(this);
    if (!m || !m->Settings) return _DEFAULT_SHOT_LOADING_TIME;
    bool ok = false;
    const double t = m->Settings->get_value(QStringLiteral("shotLoadingTime"), _DEFAULT_SHOT_LOADING_TIME).toDouble(&ok);
    return std::max(ok ? t : _DEFAULT_SHOT_LOADING_TIME, MIN_SHOT_LOADING_TIME);
}

void LoadingPage::_ready() {
    _timer->wait_time = _get_shot_loading_time();
    _timer->start();
    set_progress_value(0.0);
    if (!_shooter_name.isEmpty())
        if (QQuickItem* name = get_node_or_null(QStringLiteral("Name"))) name->setProperty("text", _shooter_name);
    _setup_credit();
    if (QQuickItem* buttons = get_node_or_null(QStringLiteral("PlayerButtons")))
        connect(buttons, SIGNAL(quit_pressed()), this, SLOT(_on_quit_pressed()), Qt::UniqueConnection);
    MultiplayerAPI* mp = multiplayer();
    if (mp->has_multiplayer_peer() && !mp->is_server()) {
        tree()->call_deferred(this, [this] { _sync_pause_icon(); });
        // A page that arrives while the simulator's countdown is paused learns it here.
        rpc_id(1, QStringLiteral("_rpc_request_pause_state"));
    }
    set_process(true);
}

void LoadingPage::_setup_credit() {
    if (_credit.isEmpty()) return;
    QQuickItem* box = get_node_or_null(QStringLiteral("Credit"));
    const QString logo = _credit.value(QStringLiteral("logo")).toString();
    if (!logo.isEmpty()) {
        Main* m = main_of(this);
        if (!m || !m->Files || m->Files->load_image_as_texture(logo).isNull()) return;
        QQuickItem* image = get_node_or_null(QStringLiteral("Credit/Logo"));
        if (!box || !image) return;
        const QUrl url = Files::is_resource_path(logo) ? tree()->resources()->url(logo) : QUrl::fromLocalFile(m->Files->user_path(logo));
        const QVariantList scale = _credit.value(QStringLiteral("logo_scale")).toList();
        const QVariantList pos = _credit.value(QStringLiteral("logo_position")).toList();
        image->setProperty("source", url);
        image->setProperty("logo_scale_x", scale.size() >= 2 ? scale[0].toDouble() : 1.0);
        image->setProperty("logo_scale_y", scale.size() >= 2 ? scale[1].toDouble() : 1.0);
        image->setPosition(pos.size() >= 2 ? QPointF(pos[0].toDouble(), pos[1].toDouble()) : QPointF());
        box->setVisible(true);
        image->setVisible(true);
        return;
    }
    const QString text = _credit.value(QStringLiteral("text")).toString();
    QQuickItem* label = get_node_or_null(QStringLiteral("Credit/Text"));
    if (text.isEmpty() || !box || !label) return;
    box->setVisible(true);
    label->setProperty("text", text);
    label->setVisible(true);
}

void LoadingPage::_process(double) {
    MultiplayerAPI* mp = multiplayer();
    if (mp->has_multiplayer_peer() && !mp->is_server()) return;
    if (_timer->is_stopped() || _timer->wait_time <= 0) return;
    set_progress_value((_timer->wait_time - _timer->time_left()) / _timer->wait_time * 100.0);
}

void LoadingPage::_sync_pause_icon() {
    if (!_timer->is_paused()) return;
    if (QQuickItem* buttons = get_node_or_null(QStringLiteral("PlayerButtons"))) QMetaObject::invokeMethod(buttons, "_set_pause_icon");
}

void LoadingPage::_on_player_buttons_pause_pressed() { rpc(QStringLiteral("_rpc_set_paused"), {!_timer->is_paused()}); }

void LoadingPage::_rpc_set_paused(bool paused) {
    _timer->set_paused(paused);
    if (QQuickItem* buttons = get_node_or_null(QStringLiteral("PlayerButtons"))) QMetaObject::invokeMethod(buttons, "_set_pause_icon");
}

void LoadingPage::_rpc_request_pause_state() {
    const int sender = multiplayer()->get_remote_sender_id();
    if (!multiplayer()->is_server() || sender <= 0) return;
    rpc_id(sender, QStringLiteral("_rpc_set_paused"), {_timer->is_paused()});
}

void LoadingPage::_on_quit_pressed() { rpc(QStringLiteral("_rpc_quit")); }

// Every peer that confirmed sends a quit; the page changes once.
void LoadingPage::_rpc_quit() {
    if (_quitting) return;
    _quitting = true;
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(Main::HOME_SCENE_PATH)));
}
