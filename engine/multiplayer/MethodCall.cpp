#include "engine/multiplayer/MethodCall.h"
#include "engine/multiplayer/WireMessage.h"
#include <QHash>
#include <limits>

static bool is_integer(int type) {
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong;
}

bool MethodCall::coerce(const QVariant& in, QMetaType want, QVariant& out) {
    const int id = want.id();
    const int have = in.typeId();
    switch (id) {
    case QMetaType::QVariant:
        out = in;
        return true;
    case QMetaType::Int: {
        if (!is_integer(have)) return false;
        bool ok = false;
        const qlonglong v = in.toLongLong(&ok);
        if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = int(v);
        return true;
    }
    case QMetaType::LongLong:
        if (!is_integer(have)) return false;
        out = in.toLongLong();
        return true;
    case QMetaType::Double:
        if (have != QMetaType::Double && have != QMetaType::Float && !is_integer(have)) return false;
        out = in.toDouble();
        return true;
    case QMetaType::QStringList:
        if (have == QMetaType::QStringList) {
            out = in;
            return true;
        }
        if (have != QMetaType::QVariantList) return false;
        for (const QVariant& v : in.toList())
            if (v.typeId() != QMetaType::QString) return false;
        out = in.toStringList();
        return true;
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QPointF:
    case QMetaType::QByteArray:
        if (have != id) return false;
        out = in;
        return true;
    default:
        return false;
    }
}

// Indices of the methods of a class called `name`, looked up once per class
// and name: a call would otherwise walk every method of the class (a Qt Quick
// item has hundreds) and build each one's name. Only names found are kept, so
// names from the network cannot grow it.
static QList<int> methods_named(const QMetaObject* mo, const QString& name) {
    static QHash<const QMetaObject*, QHash<QString, QList<int>>> known;
    QHash<QString, QList<int>>& by_name = known[mo];
    if (const auto it = by_name.constFind(name); it != by_name.cend()) return *it;
    const QByteArray wanted = name.toUtf8();
    QList<int> found;
    for (int i = 0; i < mo->methodCount(); ++i)
        if (mo->method(i).name() == wanted) found.append(i);
    if (!found.isEmpty()) by_name.insert(name, found);
    return found;
}

bool MethodCall::prepare(QObject* target, const QString& method, const QVariantList& args, QString* why) {
    _target = target;
    if (!target) {
        if (why) *why = QStringLiteral("no target");
        return false;
    }
    if (args.size() > WireMessage::MAX_RPC_ARGS) {
        if (why) *why = QStringLiteral("too many arguments");
        return false;
    }
    const QMetaObject* mo = target->metaObject();
    const QList<int> named = methods_named(mo, method);
    const bool name_found = !named.isEmpty();
    for (int i : named) {
        const QMetaMethod m = mo->method(i);
        if (m.parameterCount() != args.size()) continue;
        QVariantList conv;
        bool ok = true;
        for (int p = 0; p < args.size() && ok; ++p) {
            QVariant v;
            ok = coerce(args[p], m.parameterMetaType(p), v);
            conv.append(v);
        }
        if (!ok) continue;
        _method = m;
        _args = conv;
        return true;
    }
    if (why) {
        *why = name_found ? QStringLiteral("%1 does not take %2 argument(s) of these types").arg(method).arg(args.size())
                          : QStringLiteral("no method %1").arg(method);
    }
    return false;
}

bool MethodCall::invoke() const {
    if (!_target || !_method.isValid()) return false;
    // The arguments have the parameters' exact types (prepare saw to it), so
    // the call goes straight to the class's meta-call, as a queued signal's
    // does, without QMetaMethod::invoke matching type names again.
    void* argv[1 + WireMessage::MAX_RPC_ARGS] = {nullptr};
    for (qsizetype p = 0; p < _args.size(); ++p)
        argv[1 + p] = _method.parameterMetaType(int(p)).id() == QMetaType::QVariant ? static_cast<void*>(&_args[p]) : _args[p].data();
    QMetaObject::metacall(_target.data(), QMetaObject::InvokeMetaMethod, _method.methodIndex(), argv);
    return true;
}
