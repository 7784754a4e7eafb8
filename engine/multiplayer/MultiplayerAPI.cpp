#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerPeer.h"
#include "engine/SceneTree.h"
#include <QMetaMethod>

MultiplayerAPI::MultiplayerAPI(SceneTree* tree) : QObject(nullptr), _tree(tree) {}

MultiplayerAPI::~MultiplayerAPI() { delete _peer; }

void MultiplayerAPI::set_multiplayer_peer(MultiplayerPeer* peer) {
    if (_peer == peer) return;
    delete _peer;
    _peer = peer;
    if (_peer) _peer->attach(this);
}

int MultiplayerAPI::get_unique_id() const { return _peer ? _peer->unique_id() : 1; }
bool MultiplayerAPI::is_server() const { return !_peer || _peer->is_server(); }
QList<int> MultiplayerAPI::get_peers() const { return _peer ? _peer->peers() : QList<int>{}; }

void MultiplayerAPI::rpc(Node* node, const QString& method, const QVariantList& args, int target) {
    if (!node) return;
    const RpcConfig* cfg = node->get_rpc_config(method);
    if (!cfg) {
        qWarning().noquote() << "RPC not configured:" << method << "on" << node->get_path();
        return;
    }
    const bool local = !_peer || cfg->call_local || target == get_unique_id();
    if (local && (target == 0 || target == get_unique_id())) invoke(node, method, args, 0);
}

bool MultiplayerAPI::deliver_rpc(int sender, const QString& path, const QString& method, const QVariantList& args) {
    Node* node = _tree ? qobject_cast<Node*>(_tree->root()->get_node_or_null(path)) : nullptr;
    if (!node) return false;
    const RpcConfig* cfg = node->get_rpc_config(method);
    if (!cfg) return false;
    if (cfg->mode == RpcMode::Authority && sender != 1) return false;
    return invoke(node, method, args, sender);
}

// Converts one argument to the handler's parameter type, refusing anything
// that would change its meaning (a text for a number, a real for an integer).
static bool coerce(const QVariant& in, QMetaType want, QVariant& out) {
    const int id = want.id();
    const int have = in.metaType().id();
    if (id == QMetaType::QVariant) { out = in; return true; }
    switch (id) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        if (have != QMetaType::Int && have != QMetaType::LongLong && have != QMetaType::UInt && have != QMetaType::ULongLong) return false;
        out = in; out.convert(want); return true;
    case QMetaType::Double:
    case QMetaType::Float:
        if (have != QMetaType::Double && have != QMetaType::Float && have != QMetaType::Int && have != QMetaType::LongLong) return false;
        out = in; out.convert(want); return true;
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QPointF:
    case QMetaType::QStringList:
        if (have != id) {
            if (id == QMetaType::QStringList && have == QMetaType::QVariantList) {
                for (const QVariant& v : in.toList()) if (v.metaType().id() != QMetaType::QString) return false;
                out = in.toStringList(); return true;
            }
            return false;
        }
        out = in; return true;
    default:
        return false;
    }
}

bool MultiplayerAPI::invoke(Node* node, const QString& method, const QVariantList& args, int sender) {
    const QMetaObject* mo = node->metaObject();
    const QByteArray name = method.toUtf8();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.name() != name || m.parameterCount() != args.size()) continue;
        QVariantList conv;
        bool ok = true;
        for (int p = 0; p < args.size() && ok; ++p) {
            QVariant v;
            ok = coerce(args[p], m.parameterMetaType(p), v);
            conv.append(v);
        }
        if (!ok) {
            qWarning().noquote() << "RPC" << method << "dropped: wrong argument types";
            return false;
        }
        QGenericArgument ga[10];
        for (int p = 0; p < conv.size() && p < 10; ++p) {
            if (m.parameterMetaType(p).id() == QMetaType::QVariant) ga[p] = QGenericArgument("QVariant", &conv[p]);
            else ga[p] = QGenericArgument(conv[p].typeName(), conv[p].constData());
        }
        const int prev = _sender;
        _sender = sender;
        QPointer<Node> guard(node);
        const bool invoked = m.invoke(node, Qt::DirectConnection, ga[0], ga[1], ga[2], ga[3], ga[4], ga[5], ga[6], ga[7], ga[8], ga[9]);
        _sender = prev;
        return invoked;
    }
    qWarning().noquote() << "RPC" << method << "dropped: no such method with" << args.size() << "arguments";
    return false;
}
