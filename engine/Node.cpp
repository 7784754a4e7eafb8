/*
 * Joins Qt Quick items into a tree with a lifecycle: adding a child under a node inside the tree
 * makes the new subtree enter, then become ready, and removing it makes it exit. Plain items in
 * between are walked through, so nodes nested in them take part too. The _tree pointer marks
 * membership; process, input, deletion, timers and RPCs go through it. Processing flags set
 * earlier are kept and registered on entering.
 */
#include "engine/Node.h"
#include "engine/SceneTree.h"
#include "engine/SceneTreeTimer.h"
#include "engine/multiplayer/MultiplayerAPI.h"

static void enter_subtree(QQuickItem* item, SceneTree* tree);
static void ready_subtree(QQuickItem* item);

Node::Node(QQuickItem* parent) : QQuickItem(parent) {}

Node::~Node() {
    // Deleting a node still in the tree runs neither _exit_tree nor tree_exiting; only its process
    // and input registrations are withdrawn.
    if (_tree) {
        _tree->_register_process(this, false);
        _tree->_register_input(this, false);
    }
}

// Calls fn for item itself first, then for its descendants. The child list is a copy, so fn may
// re-parent items during the walk.
void for_each_node(QQuickItem* item, const std::function<void(Node*)>& fn) {
    if (auto* n = qobject_cast<Node*>(item)) fn(n);
    const auto kids = item->childItems();
    for (QQuickItem* c : kids) for_each_node(c, fn);
}

static void enter_subtree(QQuickItem* item, SceneTree* tree);
static void ready_subtree(QQuickItem* item);

void Node::add_child(QQuickItem* child) { tree_add_child(this, child); }

Node* owning_node(const QQuickItem* item) {
    for (const QQuickItem* p = item; p; p = p->parentItem())
        if (auto* n = qobject_cast<const Node*>(p)) return const_cast<Node*>(n);
    return nullptr;
}

void tree_add_child(QQuickItem* parent, QQuickItem* child) {
    if (!child || !parent) return;
    child->setParentItem(parent);
    // The visual parent does not own the child in Qt; the QObject parent does. A child that
    // already has an owner keeps it.
    if (!child->parent()) child->setParent(parent);
    Node* owner = owning_node(parent);
    if (owner && owner->is_inside_tree()) {
        // The whole subtree enters before any of it becomes ready, so a _ready can rely on its
        // siblings and descendants being in the tree.
        enter_subtree(child, owner->tree());
        ready_subtree(child);
        emit owner->child_entered_tree(child);
    }
}

void Node::remove_child(QQuickItem* child) {
    if (!child || child->parentItem() != this) return;
    // Exit runs while the child is still attached, so its _exit_tree can look up its parents and
    // path. The child is detached, not deleted.
    if (auto* n = qobject_cast<Node*>(child)) n->_propagate_exit();
    else
        for (QQuickItem* c : child->childItems()) for_each_node(c, [](Node* x) { if (x->is_inside_tree()) x->_propagate_exit(); });
    child->setParentItem(nullptr);
}

void Node::move_child(QQuickItem* child, int index) { move_item_child(this, child, index); }

void move_item_child(QQuickItem* parent, QQuickItem* child, int index) {
    if (!parent || !child || child->parentItem() != parent) return;
    QList<QQuickItem*> order = parent->childItems();
    // With 4 children, -1 becomes 3, the last place; -9 becomes -5 and is clamped to 0.
    if (index < 0) index = order.size() + index;
    index = qBound(0, index, int(order.size()) - 1);
    if (order.indexOf(child) == index) return;
    order.removeOne(child);
    order.insert(index, child);
    // order[1] exists here, since a lone child is already at index 0 and returned above. Moving C
    // to the front of A, B, C gives C, A, B, so C is stacked before A.
    if (index == 0) child->stackBefore(order[1]);
    else child->stackAfter(order[index - 1]);
}

int Node::get_index() const {
    return parentItem() ? int(parentItem()->childItems().indexOf(const_cast<Node*>(this))) : -1;
}

Node* Node::get_parent_node() const { return qobject_cast<Node*>(parentItem()); }

static QQuickItem* child_by_name(const QQuickItem* item, const QString& name) {
    const auto kids = item->childItems();
    for (QQuickItem* c : kids)
        if (c->objectName() == name) return c;
    return nullptr;
}

QQuickItem* Node::get_node_or_null(const QString& path) const {
    if (path.isEmpty()) return nullptr;
    const QQuickItem* cur = this;
    QString p = path;
    // An absolute path must begin with the root's own name: with a root called "root",
    // "/root/Main/Bar" leaves "Main/Bar" to walk from the root, and "/root" alone is the root
    // itself.
    if (p.startsWith('/')) {
        if (!_tree) return nullptr;
        cur = _tree->root();
        QStringList parts = p.mid(1).split('/', Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.first() != cur->objectName()) return nullptr;
        parts.removeFirst();
        p = parts.join('/');
        if (p.isEmpty()) return const_cast<QQuickItem*>(cur);
    }
    const QStringList parts = p.split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            // Going up past the topmost item gives null, which ends the walk below.
            cur = cur->parentItem();
        } else cur = child_by_name(cur, part);
        if (!cur) return nullptr;
    }
    return const_cast<QQuickItem*>(cur);
}

// What the warnings call the layout: its scene path, or for one written
// inline in another layout (or a test) its name, else its type.
static QString layout_name(const Node* n) {
    if (!n->scene_file_path().isEmpty()) return n->scene_file_path();
    if (!n->name().isEmpty()) return n->name();
    const QString type = QString::fromLatin1(n->metaObject()->className());
    // "Home_QMLTYPE_12" gives "Home". Without the marker indexOf is -1, and left(-1) keeps the
    // whole name.
    return type.left(type.indexOf(QLatin1String("_QML")));
}

QQuickItem* Node::required_node(const QString& path) const {
    QQuickItem* item = get_node_or_null(path);
    // Outside a tree a missing path returns null without a warning, as the tree keeps the record
    // of paths already noted.
    if (!item && _tree && _tree->_note_missing_path(_scene_file_path + QLatin1Char(':') + path))
        qWarning("Layout %s has no node %s", qPrintable(layout_name(this)), qPrintable(path));
    return item;
}

QString Node::get_path() const {
    if (!_tree) return {};
    QStringList parts;
    const QQuickItem* cur = this;
    while (cur && cur != _tree->root()) {
        parts.prepend(cur->objectName());
        cur = cur->parentItem();
    }
    // The climb ran out of parents without meeting the root, so there is no absolute path to give.
    if (!cur) return {};
    parts.prepend(_tree->root()->objectName());
    return QLatin1Char('/') + parts.join('/');
}

bool Node::is_ancestor_of(const QQuickItem* item) const {
    for (const QQuickItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
        if (p == this) return true;
    return false;
}

MultiplayerAPI* Node::multiplayer() const { return _tree ? _tree->multiplayer() : nullptr; }

void Node::queue_free() {
    // A second call does nothing, so the node is handed over for deletion once.
    if (_queued_free) return;
    _queued_free = true;
    if (_tree) _tree->_queue_free(this);
    else deleteLater();
}

void Node::add_to_group(const QString& g) { _groups.insert(g); }
void Node::remove_from_group(const QString& g) { _groups.remove(g); }

void Node::set_process(bool on) {
    _processing = on;
    if (_tree) _tree->_register_process(this, on);
}

void Node::set_process_input(bool on) {
    _processing_input = on;
    if (_tree) _tree->_register_input(this, on);
}

void Node::rpc_config(const QString& method, RpcMode mode, bool call_local, bool reliable) {
    RpcConfig c;
    c.mode = mode;
    c.call_local = call_local;
    c.reliable = reliable;
    _rpc.insert(method, c);
}

// Turns each line into the config that rpc_config would store, with the sender's role as the mode:
// Simulator becomes Authority, other roles AnyPeer. A line with a target but no command uses its
// wire name as the command. A repeated wire name replaces the earlier entry.
void Node::peer_table(std::initializer_list<PeerRpc> lines) {
    for (const PeerRpc& l : lines) {
        RpcConfig c;
        c.mode = l.from == PeerRole::Simulator ? RpcMode::Authority : RpcMode::AnyPeer;
        c.call_local = l.call_local;
        c.reliable = l.reliable;
        c.checked_locally = true;
        c.to_authority = l.from == PeerRole::ToSimulator;
        if (l.target) {
            c.target = l.target;
            c.command = l.command ? QByteArray(l.command) : QByteArray(l.wire);
        }
        _rpc.insert(QLatin1String(l.wire), c);
    }
}

const RpcConfig* Node::get_rpc_config(const QString& method) const {
    auto it = _rpc.constFind(method);
    return it == _rpc.constEnd() ? nullptr : &it.value();
}

// Outside a tree there is no multiplayer object and the call is dropped silently, as in rpc_id.
void Node::rpc(const QString& method, const QVariantList& args) {
    if (auto* mp = multiplayer()) mp->rpc(this, method, args, 0);
}

void Node::rpc_id(int peer, const QString& method, const QVariantList& args) {
    if (auto* mp = multiplayer()) mp->rpc(this, method, args, peer);
}

engine::SignalWait<SceneTreeTimer, void (SceneTreeTimer::*)()> Node::wait_seconds(double s) {
    SceneTreeTimer* t = _tree ? _tree->create_timer(s) : nullptr;
    return engine::SignalWait<SceneTreeTimer, void (SceneTreeTimer::*)()>(this, t, &SceneTreeTimer::timeout);
}

engine::SignalWait<SceneTree, void (SceneTree::*)()> Node::next_frame() {
    return engine::SignalWait<SceneTree, void (SceneTree::*)()>(this, _tree, &SceneTree::process_frame);
}

// Enter runs top-down, ready bottom-up, as a node's children are ready
// before the node itself.
static void enter_subtree(QQuickItem* item, SceneTree* tree) {
    if (auto* n = qobject_cast<Node*>(item)) {
        // A node already inside is skipped with its subtree. A node enters its own children in
        // _propagate_enter, so only plain items are descended into here.
        if (n->is_inside_tree()) return;
        n->_propagate_enter(tree);
    } else {
        const auto kids = item->childItems();
        for (QQuickItem* c : kids) enter_subtree(c, tree);
    }
}

static void ready_subtree(QQuickItem* item) {
    const auto kids = item->childItems();
    for (QQuickItem* c : kids) ready_subtree(c);
    if (auto* n = qobject_cast<Node*>(item)) n->_propagate_ready();
}

void Node::_propagate_ready() {
    if (!_tree || _is_ready) return;
    // Set before _ready runs and not reset on exit, so _ready runs once in a node's life, even if
    // the node leaves and enters a tree again.
    _is_ready = true;
    _ready();
    emit ready();
}

void Node::_propagate_enter(SceneTree* tree) {
    _tree = tree;
    if (_processing) tree->_register_process(this, true);
    if (_processing_input) tree->_register_input(this, true);
    _enter_tree();
    emit tree_entered();
    tree->_emit_node_added(this);
    // Read after _enter_tree, so children it added are in the list; those that add_child already
    // brought in are skipped by enter_subtree.
    const auto kids = childItems();
    for (QQuickItem* c : kids) enter_subtree(c, tree);
}

void Node::_propagate_exit() {
    if (!_tree) return;
    const auto kids = childItems();
    // Descendants exit before this node. The walk still visits nodes below one that has just
    // exited, and the check passes over them.
    for (QQuickItem* c : kids) for_each_node(c, [](Node* x) { if (x->is_inside_tree()) x->_propagate_exit(); });
    emit tree_exiting();
    _exit_tree();
    _tree->_register_process(this, false);
    _tree->_register_input(this, false);
    // Cleared last, so tree(), get_path() and multiplayer() still work in _exit_tree and in
    // tree_exiting handlers.
    _tree = nullptr;
}
