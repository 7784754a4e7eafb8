#include "TwoInstances.h"
#include "app/Main.h"
#include "app/globals/Network.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QJsonDocument>
#include <QSaveFile>
#include <cmath>

static void write_json(const QString& path, const QVariantMap& data) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QJsonDocument::fromVariant(data).toJson(QJsonDocument::Compact));
    f.commit();
}

void TwoInstances::write_test_settings(const QString& user_dir, int server_port, int http_port, int discovery_port) {
    QDir().mkpath(user_dir);
    write_json(user_dir + QStringLiteral("/portSettings.json"),
               {{QStringLiteral("serverPort"), server_port},
                {QStringLiteral("httpPort"), http_port},
                {QStringLiteral("broadcastPort"), discovery_port}});
    const QString probe = QStringLiteral("http://127.0.0.1:%1/generate_204").arg(TestInstance::free_tcp_port());
    write_json(user_dir + QStringLiteral("/settings.json"), {{QLatin1String(Network::PROBE_URL_KEY), probe}});
}

TwoInstances::TwoInstances(int remotes, const std::function<void(const QString&)>& prepare_sim)
    : _server_port(TestInstance::free_tcp_port()), _http_port(TestInstance::free_tcp_port()), _discovery_port(TestInstance::free_udp_port()) {
    _sim = make(false, prepare_sim);
    for (int i = 0; i < remotes; ++i) add_remote();
}

TwoInstances::~TwoInstances() {
    // Remotes first, so the simulator sees them leave rather than the reverse.
    _remotes.clear();
    _sim.reset();
}

std::unique_ptr<TestInstance> TwoInstances::make(bool remote, const std::function<void(const QString&)>& prepare) {
    auto t = std::make_unique<TestInstance>(remote, false);
    const QString edition = remote ? QStringLiteral("VelmoArcheryRemote") : QStringLiteral("VelmoArcherySimulator");
    const QString user_dir = t->data_root() + QLatin1Char('/') + edition;
    write_test_settings(user_dir, _server_port, _http_port, _discovery_port);
    if (prepare) prepare(user_dir);
    t->start();
    return t;
}

int TwoInstances::add_remote() {
    _remotes.push_back(make(true));
    return int(_remotes.size()) - 1;
}

Network* TwoInstances::sim_network() const { return _sim->main() ? _sim->main()->Network.data() : nullptr; }

Network* TwoInstances::remote_network(int i) const {
    Main* m = _remotes.at(size_t(i))->main();
    return m ? m->Network.data() : nullptr;
}

int TwoInstances::remote_id(int i) const {
    MultiplayerAPI* mp = _remotes.at(size_t(i))->tree()->multiplayer();
    return mp->has_multiplayer_peer() ? mp->get_unique_id() : 0;
}

bool TwoInstances::rejoin(int i, int port, double seconds) { return reload_services(i, seconds) && connect_remote(i, seconds, port); }

bool TwoInstances::connect_remote(int i, double seconds, int port) {
    TestInstance& r = remote(i);
    Main* m = r.main();
    if (!m || !m->Network) return false;
    if (!m->services_ready && !reload_services(i, seconds)) return false;
    m->Network->connect_to_server(QStringLiteral("127.0.0.1"), port > 0 ? port : _server_port);
    if (auto* lobby = qobject_cast<Node*>(m->_current_scene.data());
        lobby && lobby->scene_file_path() == QLatin1String(Main::REMOTE_LOBBY_SCENE_PATH))
        lobby->queue_free();
    Network* sim_net = sim_network();
    return run_until([&] {
        const int id = remote_id(i);
        return id > 1 && sim_net && sim_net->remote_packs_ready().value(id, false);
    },
                     seconds);
}

bool TwoInstances::reload_services(int i, double seconds) {
    Main* m = remote(i).main();
    // Inside a frame, as the lobby does it: the old services are freed at
    // its end, before the new ones are made.
    engine::Task<> reload;
    bool started = false;
    remote(i).tree()->call_deferred(m, [&] {
        reload = m->reload_globals_keep_network();
        started = true;
    });
    return run_until([&] { return started && reload.is_done(); }, seconds);
}

void TwoInstances::step(double dt) {
    TestInstance::pump_events();
    _sim->tree()->advance(dt);
    for (auto& r : _remotes) r->tree()->advance(dt);
}

bool TwoInstances::run_until(const std::function<bool()>& pred, double seconds) {
    const int n = int(std::lround(seconds * 60.0));
    for (int i = 0; i < n; ++i) {
        if (pred()) return true;
        step();
    }
    return pred();
}

void TwoInstances::run(double seconds) {
    const int n = int(std::lround(seconds * 60.0));
    for (int i = 0; i < n; ++i) step();
}

bool TwoInstances::past_start_road(double seconds) {
    auto on_calibration = [](TestInstance& t) {
        Main* m = t.main();
        return m && m->get_current_scene_path().contains(QLatin1String("Calibration")) && m->_pending_scene_path.isEmpty();
    };
    return run_until([&] {
        if (!on_calibration(sim())) return false;
        for (int i = 0; i < remote_count(); ++i)
            if (!on_calibration(remote(i))) return false;
        return true;
    },
                     seconds);
}
