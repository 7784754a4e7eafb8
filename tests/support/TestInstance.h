#pragma once
// A complete program instance for tests: its own tree, user data folder and
// root node, driven by the test on the scene clock.
#include "app/AppInstance.h"
#include "app/Main.h"
#include "engine/SceneTree.h"
#include <QTemporaryDir>
#include <functional>
#include <memory>

class TestInstance {
public:
    // remote: start the remote edition; start_main: create the root node "Main".
    // `options` adjusts the start options before the instance is made.
    explicit TestInstance(bool remote = false, bool start_main = true, const QString& data_root = {},
                          const std::function<void(AppOptions&)>& options = {});
    ~TestInstance();
    SceneTree* tree() const { return _tree.get(); }
    Main* main() const;
    QString data_root() const { return _data_root; }
    QString user_dir() const { return _tree->user_data_dir(); }
    void start();
    // A fresh simulator's start stops on the account page (no cloud project,
    // or offline: the Wi-Fi form). Tests of other pages are taken past it as
    // by a press of Skip; the account page's own tests turn this off.
    static inline bool pass_account_page = true;
    // Advances the scene clock by `seconds` in 1/60 s frames.
    void run(double seconds);
    void frames(int n = 1) { _tree->advance_frames(n); }
    // Runs frames until pred holds or `seconds` of scene time pass; before
    // each frame, Qt events are taken as by pump_events.
    bool run_until(const std::function<bool()>& pred, double seconds = 5.0);
    // Waits for a real peer without moving the scene clock: frames of no
    // scene time, each after a short wait for Qt events, until pred holds or
    // `frames` have run. A peer thread on a loaded machine then cannot make
    // a deadline of ours run out.
    bool run_until_still(const std::function<bool()>& pred, int frames = 20000);
    static QString pack_path();
    // Ports for a test's servers, free now and out of the kernel's own range.
    static int free_tcp_port();
    static int free_udp_port();
    // Takes Qt events, waiting up to 1 ms for them (loopback traffic may
    // need a moment of real time in the kernel's queue).
    static void pump_events();
    // The texts of the alerts Main shows, oldest first (lines without text left out).
    QStringList alerts() const;
    // How often Main._restart_exe ran (a test instance never starts a process).
    int restarts() const { return *_restarts; }

private:
    std::unique_ptr<QTemporaryDir> _tmp;
    QString _data_root;
    std::unique_ptr<SceneTree> _tree;
    std::shared_ptr<int> _restarts = std::make_shared<int>(0);
};
