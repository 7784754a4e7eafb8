#pragma once
#include <QtQml/qqmlregistration.h>
// A node of the scene tree. Every node is a Qt Quick item, so a page's QML
// layout and its logic form one tree; plain QML items inside a page are found
// by path too, but only Node subclasses take part in the tree's lifecycle.
#include "engine/SceneTreeTimer.h"
#include "engine/Task.h"
#include "engine/Wait.h"
#include "engine/multiplayer/RpcTypes.h"
#include <QHash>
#include <QQuickItem>
#include <QSet>
#include <QVariant>

class SceneTree;
class SceneTreeTimer;
class MultiplayerAPI;
struct InputEvent;

class Node : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Node(QQuickItem* parent = nullptr);
    ~Node() override;

    QString name() const { return objectName(); }
    void set_name(const QString& n) { setObjectName(n); }

    // Tree structure. `add_child` re-parents and runs "entered" and "ready"
    // when this node is inside the tree.
    void add_child(QQuickItem* child);
    void remove_child(QQuickItem* child);
    void move_child(QQuickItem* child, int index);
    QList<QQuickItem*> get_children() const { return childItems(); }
    int get_index() const;
    Node* get_parent_node() const;

    // "Panel/Label" relative, "/root/Main/..." absolute, ".." goes up.
    QQuickItem* get_node_or_null(const QString& path) const;
    template <typename T> T* get(const QString& path) const { return qobject_cast<T*>(get_node_or_null(path)); }
    // A node the C++ relies on (declared with VELMO_LAYOUT_PATHS): null with
    // one warning per instance when the layout lost it.
    QQuickItem* required_node(const QString& path) const;
    template <typename T> T* required(const QString& path) const { return qobject_cast<T*>(required_node(path)); }
    QString get_path() const;
    bool is_ancestor_of(const QQuickItem* item) const;

    bool is_inside_tree() const { return _tree != nullptr; }
    bool is_node_ready() const { return _is_ready; }
    SceneTree* tree() const { return _tree; }
    MultiplayerAPI* multiplayer() const;

    // Freed at the end of the current frame (at once when not in a tree).
    void queue_free();
    bool is_queued_for_deletion() const { return _queued_free; }

    void add_to_group(const QString& g);
    void remove_from_group(const QString& g);
    bool is_in_group(const QString& g) const { return _groups.contains(g); }
    const QSet<QString>& groups() const { return _groups; }

    // The resource path this node was made from ("app/ui/pages/Home").
    QString scene_file_path() const { return _scene_file_path; }
    void set_scene_file_path(const QString& p) { _scene_file_path = p; }

    void set_process(bool on);
    bool is_processing() const { return _processing; }
    void set_process_input(bool on);
    bool is_processing_input() const { return _processing_input; }

    // RPCs (see MultiplayerAPI): declare each handler once, in the constructor.
    void rpc_config(const QString& method, RpcMode mode, bool call_local, bool reliable = true);
    // A page's whole peer table, one line per RPC. The engine
    // checks each line's sender role, so no handler asks who sent it.
    void peer_table(std::initializer_list<PeerRpc> lines);
    const RpcConfig* get_rpc_config(const QString& method) const;
    void rpc(const QString& method, const QVariantList& args = {});
    void rpc_id(int peer, const QString& method, const QVariantList& args = {});

    // Waits guarded by this node.
    engine::SignalWait<SceneTreeTimer, void (SceneTreeTimer::*)()> wait_seconds(double s);
    engine::SignalWait<SceneTree, void (SceneTree::*)()> next_frame();
    template <typename S, typename Sig> auto wait_for(S* sender, Sig sig) { return engine::wait_signal(this, sender, sig); }

    // Lifecycle hooks for subclasses.
    virtual void _enter_tree() {}
    virtual void _ready() {}
    virtual void _exit_tree() {}
    virtual void _process(double /*delta*/) {}
    virtual void _input(const InputEvent& /*event*/) {}

    // Internal: run by SceneTree and add_child.
    void _propagate_enter(SceneTree* tree);
    void _propagate_exit();
    void _propagate_ready();

signals:
    void tree_entered();
    void ready();
    void tree_exiting();
    void child_entered_tree(QQuickItem* child);

private:
    SceneTree* _tree = nullptr;
    bool _is_ready = false;
    bool _queued_free = false;
    bool _processing = false;
    bool _processing_input = false;
    QSet<QString> _groups;
    QHash<QString, RpcConfig> _rpc;
    QString _scene_file_path;
};

// Adds child under any item of the tree (a Node or a plain layout item such
// as a Column), running "entered" and "ready" when the parent is in a tree.
void tree_add_child(QQuickItem* parent, QQuickItem* child);
// Moves child to index among its parent's children (negative counts from the end).
void move_item_child(QQuickItem* parent, QQuickItem* child, int index);
// The nearest Node at or above item.
Node* owning_node(const QQuickItem* item);

// Walks item's descendants (items of any kind), calling fn for each Node.
void for_each_node(QQuickItem* item, const std::function<void(Node*)>& fn);
