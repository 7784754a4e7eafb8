#pragma once
// A simulator and one or more remotes in one test process, each a complete
// TestInstance with its own root and user data folder, talking over loopback
// WebSocket on free ports. Typical use:
//
//     TwoInstances two;                      // both started, not connected
//     QVERIFY(two.connect_remote());         // as after the remote lobby
//     node_on_remote->rpc_id(1, "_rpc_x", {42});
//     QVERIFY(two.run_until([&] { return sim_node->got == 42; }));
//
// Every wait pumps Qt events and advances each tree's scene clock by one
// 1/60 s frame per step; a wait gives up after `seconds` of scene time.
#include "TestInstance.h"
#include <functional>
#include <memory>
#include <vector>

class Network;

class TwoInstances {
public:
    // Makes the simulator and `remotes` remotes, with free ports written to
    // their "portSettings.json", and starts their root nodes. `prepare_sim`
    // gets the simulator's user data folder before it starts, to install
    // packs and user files there as an earlier run would have.
    explicit TwoInstances(int remotes = 1, const std::function<void(const QString&)>& prepare_sim = {});
    ~TwoInstances();

    TestInstance& sim() { return *_sim; }
    TestInstance& remote(int i = 0) { return *_remotes.at(size_t(i)); }
    int remote_count() const { return int(_remotes.size()); }
    // Makes and starts one more remote (not connected); returns its index.
    int add_remote();

    Network* sim_network() const;
    Network* remote_network(int i = 0) const;
    int server_port() const { return _server_port; }
    int http_port() const { return _http_port; }
    int discovery_port() const { return _discovery_port; }
    // The remote's peer id (0 until connected).
    int remote_id(int i = 0) const;

    // Does what the remote lobby does once its downloads are in: reloads the
    // remote's services (unless reload_services already did), connects its
    // Network to the simulator on 127.0.0.1 and frees the lobby page. Then waits until the simulator has had the
    // remote's remote_packs_loaded. False when that did not happen in time
    // (the default leaves room for a loaded machine under the sanitizers:
    // nothing on the way counts scene time against the join).
    bool connect_remote(int i = 0, double seconds = 15.0, int port = 0);
    // The lobby's join after the remote was sent back to it: its services
    // made anew, then connect_remote, on `port` when the server moved.
    bool rejoin(int i = 0, int port = 0, double seconds = 15.0);

    // The remote's reload_globals_keep_network, run as the lobby runs it.
    bool reload_services(int i = 0, double seconds = 5.0);

    // One step: Qt events (waiting up to 1 ms for them), then one frame of
    // `dt` on every tree.
    void step(double dt = 1.0 / 60.0);
    bool run_until(const std::function<bool()>& pred, double seconds = 5.0);
    // Every peer has passed the start road and shows the calibration page,
    // with no page change of a remote still waiting: a test's own page
    // change after this is not overtaken by the road's.
    bool past_start_road(double seconds = 5.0);
    void run(double seconds);

    // Writes "portSettings.json" with these ports into a user data folder
    // (made if missing), and a "settings.json" whose internet probe is a
    // closed loopback port, so no test reaches beyond this machine.
    static void write_test_settings(const QString& user_dir, int server_port, int http_port, int discovery_port);

private:
    std::unique_ptr<TestInstance> make(bool remote, const std::function<void(const QString&)>& prepare = {});
    std::unique_ptr<TestInstance> _sim;
    std::vector<std::unique_ptr<TestInstance>> _remotes;
    int _server_port;
    int _http_port;
    int _discovery_port;
};
