#pragma once
// One program instance: its tree, scene clock, resources, QML engine and
// multiplayer. Nothing here is process-wide, so two instances (a simulator
// and a remote) can live side by side in one test process.
#include "engine/InputEvent.h"
#include "engine/Node.h"
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QPointer>
#include <QTimer>
#include <QRandomGenerator>
#include <functional>
#include <memory>

class QQmlEngine;
class QQuickWindow;
class Resources;
class Tween;
class SceneTreeTimer;
class Globals;
class MultiplayerAPI;

// How an instance is started; tests fill it in, main() takes it from argv.
struct AppOptions {
    QStringList arguments;            // command line, program name first
    bool remote_feature = false;      // the build feature "remote"
    QString user_data_root;           // parent of the per-edition data folder; "" = the platform's
    QString own_pack_path;            // "" = beside the executable
    QString discovery_target = QStringLiteral("255.255.255.255");
    QString internet_probe_url;       // "" = the public probe; the settings may name another
    bool skip_instance_lock = false;  // two simulators in one test process
};

class SceneTree : public QObject {
    Q_OBJECT
public:
    explicit SceneTree(const AppOptions& options = {}, QObject* parent = nullptr);
    ~SceneTree() override;

    const AppOptions& options() const { return _options; }
    Node* root() const { return _root; }
    Globals* globals() const { return _globals; }
    Resources* resources() const { return _resources.get(); }
    MultiplayerAPI* multiplayer() const { return _multiplayer; }
    QQmlEngine* qml_engine();
    // The instance's random generator (seeded by Main from Constants.SEED).
    QRandomGenerator& rng() { return _rng; }

    // The per-edition user data folder ("VelmoArcherySimulator" or
    // "VelmoArcheryRemote" under the data root).
    QString user_data_dir() const;
    void set_user_data_name(const QString& name);

    // Scene clock. The window's frame loop calls advance in the program;
    // tests call it directly.
    void advance(double delta);
    void advance_frames(int frames, double delta = 1.0 / 60.0);
    double time() const { return _time; }
    quint64 frame() const { return _frame; }
    qint64 ticks_msec() const { return qint64(_time * 1000.0); }
    // Wall clock for records (Unix seconds with fraction); tests may fix it.
    double unix_time() const;
    void set_unix_time_source(std::function<double()> fn) { _unix_time = std::move(fn); }

    SceneTreeTimer* create_timer(double seconds);
    Tween* create_tween(QObject* owner);
    void call_deferred(QObject* guard, std::function<void()> fn);

    // Pages, components and services by resource path.
    QQuickItem* instantiate(const QString& scene_path);
    bool can_instantiate(const QString& scene_path) const;

    QList<Node*> get_nodes_in_group(const QString& group) const;
    void dispatch_input(const InputEvent& ev);

    // The real-time frame loop and window of the program.
    void start_frame_loop();
    void stop_frame_loop();
    QQuickWindow* window() const { return _window; }
    void attach_window(QQuickWindow* w);

    // Internal bookkeeping used by Node, Timer and Tween.
    void _register_process(Node* n, bool on);
    void _register_input(Node* n, bool on);
    void _queue_free(QQuickItem* n);
    void _register_tween(Tween* t);
    void _register_timer(QObject* t, bool on);
    // True the first time a missing layout path is noted.
    bool _note_missing_path(const QString& key) {
        if (_missing_paths.contains(key)) return false;
        _missing_paths.insert(key);
        return true;
    }

signals:
    void process_frame();
    void node_added(Node* node);
    void frame_finished();
    void input_event(const InputEvent& ev);

private:
    void flush_frees();
    AppOptions _options;
    Node* _root = nullptr;
    Globals* _globals = nullptr;
    std::unique_ptr<Resources> _resources;
    MultiplayerAPI* _multiplayer = nullptr;
    QQmlEngine* _qml = nullptr;
    QQuickWindow* _window = nullptr;
    QString _user_data_name;
    QRandomGenerator _rng;
    double _time = 0.0;
    quint64 _frame = 0;
    std::function<double()> _unix_time;
    QList<QPointer<Node>> _process_nodes;
    QList<QPointer<Node>> _input_nodes;
    QList<QPointer<QObject>> _timers;
    QList<QPointer<Tween>> _tweens;
    QList<QPair<QPointer<QObject>, std::function<void()>>> _deferred;
    QList<QPointer<QQuickItem>> _free_queue;
    QSet<QString> _missing_paths;
    QTimer _frame_timer;
    QElapsedTimer _frame_clock;
    friend class Node;
public:
    // Emitted to Node when it enters; Globals' watcher listens here.
    void _emit_node_added(Node* n) { emit node_added(n); }
};

