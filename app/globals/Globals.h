#pragma once
// The one project-wide global of an instance: its start options, the
// edition, the services its root node holds, the alerts and the
// single-instance lock. It is its SceneTree's context (see AppInstance) and
// lives as long as the tree, also while a remote rebuilds its root node.
#include "app/AppOptions.h"
#include <QObject>
#include <QPointer>

class Alerts;
class SceneTree;
class Node;
class QQuickItem;
struct Services;

class Globals : public QObject {
    Q_OBJECT
public:
    Globals(SceneTree* tree, const AppOptions& options);
    ~Globals() override;

    static constexpr const char* INSTANCE_LOCK_PATH = "instance.lock";
    // The program's own data pack, beside the executable.
    static constexpr const char* OWN_PACK_NAME = "VelmoArcherySimulator.pck";

    const AppOptions& options() const { return _options; }

    // The root node registers the services it holds as it enters the tree
    // and unregisters them as it goes (null, null).
    void register_services(Node* owner, Services* services);
    Services* services() const { return _services_owner.isNull() ? nullptr : _services; }
    Node* services_owner() const;
    // Services show the user what went wrong through these; the root shows it.
    Alerts* alerts() const { return _alerts; }

    bool is_remote() const;
    bool is_main() const { return !is_remote(); }
    // The edition's folder under the user data root.
    const char* user_data_name() const { return is_remote() ? "VelmoArcheryRemote" : "VelmoArcherySimulator"; }

    // Single-instance lock of the main edition. Whether another simulator
    // runs is decided by an advisory lock that the operating system drops
    // when its holder dies; the file keeps the holder's process id as text.
    enum class LockResult { Acquired,
                            AlreadyRunning,
                            Unlocked };
    LockResult acquire_instance_lock();
    void release_instance_lock();
    bool holds_instance_lock() const { return _lock_fd >= 0; }
    static constexpr const char* ALREADY_RUNNING_TEXT = "Velmo Archery Simulator is already running.";
    static constexpr const char* ALREADY_RUNNING_TITLE = "Velmo Archery Simulator";

    // Whether a node counts as an auto-named scene root.
    static bool is_auto_named(const Node* node);

private:
    void _on_node_added(Node* node);
    SceneTree* _tree;
    AppOptions _options;
    Alerts* _alerts;
    QPointer<Node> _services_owner;
    Services* _services = nullptr;
    int _lock_fd = -1;
};

// The instance's globals as seen from a node or a tree of it (null outside a
// tree).
Globals* globals_of(const SceneTree* tree);
Globals* globals_of(const QQuickItem* item);
