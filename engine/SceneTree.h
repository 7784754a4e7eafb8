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
#include <QQmlComponent>
#include <QTimer>
#include <QRandomGenerator>
#include <functional>
#include <memory>

class QQmlEngine;
class QQmlIncubationController;
class QQuickWindow;
class Resources;
class Tween;
class SceneTreeTimer;
class MultiplayerAPI;

class SceneTree : public QObject {
    Q_OBJECT
public:
    explicit SceneTree(QObject* parent = nullptr);
    ~SceneTree() override;

    // What the builder of the instance hangs on its tree (the program's
    // services); the engine only keeps it. Not owned.
    QObject* context() const { return _context; }
    void set_context(QObject* context) { _context = context; }

    Node* root() const { return _root; }
    Resources* resources() const { return _resources.get(); }
    MultiplayerAPI* multiplayer() const { return _multiplayer; }
    QQmlEngine* qml_engine();
    // The instance's random generator (the program seeds it).
    QRandomGenerator& rng() { return _rng; }

    // The instance's user data folder, set by its builder; by default the
    // platform's data folder of this application.
    QString user_data_dir() const { return _user_data_dir; }
    void set_user_data_dir(const QString& dir) { _user_data_dir = dir; }

    // Scene clock. The window's frame loop calls advance in the program;
    // tests call it directly.
    void advance(double delta);
    void advance_frames(int frames, double delta = 1.0 / 60.0);
    double time() const { return _time; }
    quint64 frame() const { return _frame; }
    qint64 ticks_msec() const { return qint64(_time * 1000.0); }
    // Monotonic milliseconds since the instance began, for real durations
    // (shot times, the touch latch): unlike the scene clock it is not capped
    // per frame, so a stalled frame loses nothing. Tests drive it.
    qint64 monotonic_msec() const { return _monotonic_source ? _monotonic_source() : _monotonic.elapsed(); }
    void set_monotonic_source(std::function<qint64()> fn) { _monotonic_source = std::move(fn); }
    // Wall clock for records (Unix seconds with fraction); tests may fix it.
    double unix_time() const;
    void set_unix_time_source(std::function<double()> fn) { _unix_time = std::move(fn); }

    SceneTreeTimer* create_timer(double seconds);
    Tween* create_tween(QObject* owner);
    void call_deferred(QObject* guard, std::function<void()> fn);

    // Pages, components and services by resource path.
    QQuickItem* instantiate(const QString& scene_path);
    bool can_instantiate(const QString& scene_path) const;
    // Makes the layout at scene_path ahead of its use: compiled off the
    // frame loop, then its objects created a slice of each frame, so the
    // instantiate() of that path that follows takes it (finishing it at once
    // if it is not complete yet). One layout is prepared at a time; a newer
    // preparation drops an unused one.
    void prepare(const QString& scene_path);
    // Compiles the layout at scene_path off the frame loop, so that its
    // first instantiate() does not pay for the compilation.
    void compile(const QString& scene_path);
    bool is_prepared(const QString& scene_path) const;
    // Milliseconds of each frame given to preparing a layout.
    static constexpr int PREPARE_SLICE_MSEC = 6;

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
    class Preparation;
    QQmlComponent* component(const QString& url, QQmlComponent::CompilationMode mode);
    void drop_preparation();
    QPointer<QObject> _context;
    Node* _root = nullptr;
    std::unique_ptr<Resources> _resources;
    MultiplayerAPI* _multiplayer = nullptr;
    QQmlEngine* _qml = nullptr;
    std::unique_ptr<QQmlIncubationController> _incubation;
    QHash<QString, QQmlComponent*> _components;   // by layout URL, compiled once
    std::unique_ptr<Preparation> _prepared;
    QQuickWindow* _window = nullptr;
    QString _user_data_dir;
    QRandomGenerator _rng;
    double _time = 0.0;
    quint64 _frame = 0;
    std::function<double()> _unix_time;
    QElapsedTimer _monotonic;
    std::function<qint64()> _monotonic_source;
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
    // Run by Node as it enters the tree.
    void _emit_node_added(Node* n) { emit node_added(n); }
};
