/*
 * Drives one program instance frame by frame. advance() moves the clock, gives layout preparation
 * its slice, then runs nodes, timers, tweens, deferred calls and queued frees in that order; the
 * frame timer calls it with measured time. instantiate() turns a path into an item, from a QML
 * layout if there is one and otherwise from a registered factory, and takes over what prepare()
 * began for that path. Callbacks may change the lists being walked, so advance() works on copies,
 * whose QPointers read as null once an object is deleted.
 */
#include "engine/SceneTree.h"
#include "engine/Resources.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTreeTimer.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQuickWindow>
#include <QStandardPaths>

// One layout being made ahead of its use.
class SceneTree::Preparation : public QQmlIncubator {
public:
    Preparation(QString path, QQmlComponent* comp) : QQmlIncubator(Asynchronous), scene_path(std::move(path)), component(comp) {}
    ~Preparation() {
        // Made and never taken: the object is this one's.
        if (isReady()) delete object();
    }
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;
    // Starts making the objects once the layout is compiled.
    void begin() {
        // Reached from prepare(), the status handler and take(); the isNull() test keeps a
        // creation already begun from being started again.
        if (component->isReady() && isNull()) component->create(*this);
    }
    // The made object, finished now if need be; nothing when it failed.
    QObject* take() {
        // Compilation cannot be forced to finish here, so the caller gets nothing and
        // instantiate() builds the object another way.
        if (component->isLoading()) return nullptr;
        begin();
        if (isLoading()) forceCompletion();
        if (!isReady()) return nullptr;
        QObject* obj = object();
        // Clearing also puts the incubator back in its null state, so the destructor does not
        // delete the object just handed out.
        clear();   // a ready object is kept
        return obj;
    }
    const QString scene_path;
    QQmlComponent* const component;
};

SceneTree::SceneTree(QObject* parent)
    : QObject(parent), _resources(std::make_unique<Resources>()),
      _user_data_dir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + QCoreApplication::applicationName()) {
    _monotonic.start();
    _root = new Node();
    _root->set_name(QStringLiteral("root"));
    _multiplayer = new MultiplayerAPI(this);
    _root->_propagate_enter(this);
    _root->_propagate_ready();
    _frame_timer.setTimerType(Qt::PreciseTimer);
    _frame_timer.setInterval(16);
    connect(&_frame_timer, &QTimer::timeout, this, [this] {
        // The first tick after start_frame_loop() has no earlier mark to measure from and counts
        // as 1/60 s.
        const double dt = _frame_clock.isValid() ? _frame_clock.restart() / 1000.0 : 1.0 / 60.0;
        if (!_frame_clock.isValid()) _frame_clock.start();
        // The cap keeps a stall from becoming one huge step: after a 2 s hang the scene clock
        // moves by 0.1 s.
        advance(qMin(dt, 0.1));
        if (_window) _window->update();
    });
}

SceneTree::~SceneTree() {
    _frame_timer.stop();
    // The preparation and the tree go before the QML engine, because their objects may have been
    // created in it.
    _prepared.reset();
    if (_root) {
        _root->_propagate_exit();
        delete _root;
        _root = nullptr;
    }
    delete _multiplayer;
    _multiplayer = nullptr;
    delete _qml;
}

QQmlEngine* SceneTree::qml_engine() {
    if (!_qml) {
        _qml = new QQmlEngine();
        // Asynchronous creation runs only in the slices the frame loop gives.
        _incubation = std::make_unique<QQmlIncubationController>();
        _qml->setIncubationController(_incubation.get());
    }
    return _qml;
}

QQmlComponent* SceneTree::component(const QString& url, QQmlComponent::CompilationMode mode) {
    // The mode counts only for the first request of a URL. Later calls get the same component
    // whatever they pass, even if it is still loading or has failed.
    QQmlComponent*& comp = _components[url];
    if (!comp) comp = new QQmlComponent(qml_engine(), QUrl(url), mode, _qml);
    return comp;
}

void SceneTree::prepare(const QString& scene_path) {
    if (_prepared && _prepared->scene_path == scene_path) return;
    drop_preparation();
    const QString url = SceneRegistry::qml_url(scene_path);
    if (url.isEmpty()) return;   // a C++ scene is made at once
    QQmlComponent* comp = component(url, QQmlComponent::Asynchronous);
    if (comp->isError()) return;
    _prepared = std::make_unique<Preparation>(scene_path, comp);
    _prepared->begin();
    if (comp->isLoading())
        connect(comp, &QQmlComponent::statusChanged, this, [this, comp](QQmlComponent::Status s) {
            // Loading has ended one way or the other, so the connection has done its work; leaving
            // it would add one more with every preparation made during a load.
            if (s != QQmlComponent::Loading) disconnect(comp, &QQmlComponent::statusChanged, this, nullptr);
            // The preparation may have been dropped or replaced while the layout compiled, so the
            // component is compared first.
            if (_prepared && _prepared->component == comp) _prepared->begin();
        });
}

void SceneTree::compile(const QString& scene_path) {
    const QString url = SceneRegistry::qml_url(scene_path);
    if (!url.isEmpty()) component(url, QQmlComponent::Asynchronous);
}

bool SceneTree::is_prepared(const QString& scene_path) const { return _prepared && _prepared->scene_path == scene_path; }

void SceneTree::drop_preparation() { _prepared.reset(); }

double SceneTree::unix_time() const {
    if (_unix_time) return _unix_time();
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

void SceneTree::advance(double delta) {
    _time += delta;
    ++_frame;
    if (_incubation && _incubation->incubatingObjectCount() > 0) _incubation->incubateFor(PREPARE_SLICE_MSEC);
    emit process_frame();
    // A node registered during this loop first runs next frame; one that left the tree or stopped
    // processing meanwhile is skipped.
    const auto procs = _process_nodes;
    for (const auto& n : procs)
        if (n && n->is_inside_tree() && n->is_processing()) n->_process(delta);
    // Copied after the nodes ran, so a timer created in _process() already gets this frame's
    // delta, while one created by a timer's handler waits for the next frame.
    const auto timers = _timers;
    for (const auto& t : timers) {
        if (!t) continue;
        if (auto* tn = qobject_cast<Timer*>(t.data())) tn->tick(delta);
        else if (auto* st = qobject_cast<SceneTreeTimer*>(t.data())) {
            if (st->tick(delta)) {
                _timers.removeAll(t);
                st->deleteLater();
            }
        }
    }
    const auto tweens = _tweens;
    for (const auto& tw : tweens) {
        if (!tw) continue;
        if (!tw->step(delta)) {
            _tweens.removeAll(tw);
            tw->deleteLater();
        }
    }
    // A null QPointer equals any entry whose object was deleted elsewhere, so these two lines
    // sweep out the dead entries.
    _tweens.removeAll(QPointer<Tween>());
    _timers.removeAll(QPointer<QObject>());
    // Deferred calls may queue more; a bounded number of rounds keeps a
    // self-requeueing call from hanging the frame.
    for (int round = 0; round < 16 && !_deferred.isEmpty(); ++round) {
        // Calls queued by these calls land in the emptied list and run in the next round. What is
        // left after 16 rounds stays queued for the next frame.
        auto calls = std::move(_deferred);
        _deferred.clear();
        for (auto& [guard, fn] : calls)
            if (guard) fn();
    }
    flush_frees();
    // Deferred deletions normally wait for the event loop. Sending them here frees finished timers
    // and tweens within the frame, even when advance() is called directly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    emit frame_finished();
}

void SceneTree::advance_frames(int frames, double delta) {
    for (int i = 0; i < frames; ++i) advance(delta);
}

void SceneTree::flush_frees() {
    // The queue is taken over first, so items queued by exit handlers or destructors wait for the
    // next flush. An item queued twice, or deleted along with its parent, reads as null below and
    // is skipped.
    auto queue = std::move(_free_queue);
    _free_queue.clear();
    for (const auto& item : queue) {
        if (!item) continue;
        if (auto* n = qobject_cast<Node*>(item.data())) {
            if (auto* p = n->get_parent_node()) p->remove_child(n);
            else n->_propagate_exit();
        }
        delete item.data();
    }
}

SceneTreeTimer* SceneTree::create_timer(double seconds) {
    auto* t = new SceneTreeTimer(seconds, this);
    _timers.append(t);
    return t;
}

Tween* SceneTree::create_tween(QObject* owner) {
    auto* t = new Tween(owner ? owner : this);
    _register_tween(t);
    return t;
}

void SceneTree::call_deferred(QObject* guard, std::function<void()> fn) {
    // Without a guard the tree stands in for it, so the call is not dropped in advance().
    _deferred.append({QPointer<QObject>(guard ? guard : this), std::move(fn)});
}

bool SceneTree::can_instantiate(const QString& scene_path) const {
    return SceneRegistry::has(scene_path);
}

QQuickItem* SceneTree::instantiate(const QString& scene_path) {
    QQuickItem* item = nullptr;
    const QString url = SceneRegistry::qml_url(scene_path);
    if (!url.isEmpty()) {
        QObject* obj = nullptr;
        if (is_prepared(scene_path)) {
            obj = _prepared->take();
            _prepared.reset();
        }
        // Still null when nothing was prepared, or when the preparation was still compiling or had
        // failed.
        if (!obj) {
            QQmlComponent* comp = component(url, QQmlComponent::PreferSynchronous);
            // A layout still compiling off the loop is finished here at once.
            std::unique_ptr<QQmlComponent> now;
            // The cached component cannot create anything while it loads, so a temporary one is
            // compiled instead; `now` keeps it alive through create() and errorString().
            if (comp->isLoading()) comp = (now = std::make_unique<QQmlComponent>(qml_engine(), QUrl(url), QQmlComponent::PreferSynchronous)).get();
            obj = comp->create();
            if (!obj) {
                qWarning().noquote() << "Could not create" << scene_path << comp->errorString();
                return nullptr;
            }
        }
        item = qobject_cast<QQuickItem*>(obj);
        if (!item) {
            delete obj;
            return nullptr;
        }
        // Keeps QML's garbage collector from deleting the item; its lifetime is up to the C++
        // side.
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    } else if (auto f = SceneRegistry::find(scene_path)) {
        item = f();
    }
    if (!item) return nullptr;
    // An unnamed item is called after the last part of its path: "pages/main" gives "main".
    if (item->objectName().isEmpty()) item->setObjectName(scene_path.section('/', -1));
    if (auto* n = qobject_cast<Node*>(item)) n->set_scene_file_path(scene_path);
    return item;
}

QList<Node*> SceneTree::get_nodes_in_group(const QString& group) const {
    QList<Node*> out;
    for_each_node(_root, [&](Node* n) { if (n->is_in_group(group)) out.append(n); });
    return out;
}

void SceneTree::dispatch_input(const InputEvent& ev) {
    emit input_event(ev);
    const auto nodes = _input_nodes;
    for (const auto& n : nodes)
        if (n && n->is_inside_tree()) n->_input(ev);
}

void SceneTree::start_frame_loop() {
    // Forgets the old mark, so the time the loop stood still is not counted in the first delta.
    _frame_clock.invalidate();
    _frame_timer.start();
}
void SceneTree::stop_frame_loop() { _frame_timer.stop(); }
void SceneTree::attach_window(QQuickWindow* w) { _window = w; }

void SceneTree::_register_process(Node* n, bool on) {
    // Removing first keeps a node from being listed twice; registering it again moves it to the
    // end of the order.
    _process_nodes.removeAll(QPointer<Node>(n));
    if (on) _process_nodes.append(n);
}

void SceneTree::_register_input(Node* n, bool on) {
    _input_nodes.removeAll(QPointer<Node>(n));
    if (on) _input_nodes.append(n);
}

void SceneTree::_queue_free(QQuickItem* n) { _free_queue.append(n); }
void SceneTree::_register_tween(Tween* t) { _tweens.append(t); }

void SceneTree::_register_timer(QObject* t, bool on) {
    _timers.removeAll(QPointer<QObject>(t));
    if (on) _timers.append(t);
}
