#include "app/globals/Globals.h"
#include "app/globals/Alerts.h"
#include "engine/SceneTree.h"
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

Globals::Globals(SceneTree* tree, const AppOptions& options)
    : QObject(tree), _tree(tree), _options(options), _alerts(new Alerts(this)) {
    if (_options.arguments.isEmpty()) _options.arguments = QCoreApplication::arguments();
    connect(tree, &SceneTree::node_added, this, &Globals::_on_node_added);
}

Globals::~Globals() { release_instance_lock(); }

void Globals::register_services(Node* owner, Services* services) {
    _services_owner = owner;
    _services = owner ? services : nullptr;
}

Node* Globals::services_owner() const { return _services_owner; }

bool Globals::is_remote() const {
    if (_options.arguments.contains(QStringLiteral("--remote"))) return true;
#ifdef VELMO_FEATURE_REMOTE
    return true;
#else
    return _options.remote_feature;
#endif
}

Globals::LockResult Globals::acquire_instance_lock() {
    if (is_remote()) return LockResult::Unlocked;
    QDir().mkpath(_tree->user_data_dir());
    const QByteArray path = QFile::encodeName(_tree->user_data_dir() + QLatin1Char('/') + QLatin1String(INSTANCE_LOCK_PATH));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return LockResult::Unlocked;   // no lock, but the start goes on
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return LockResult::AlreadyRunning;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size()) {
        // The lock holds even when the id could not be written.
    }
    _lock_fd = fd;
    return LockResult::Acquired;
}

void Globals::release_instance_lock() {
    if (_lock_fd < 0) return;
    ::flock(_lock_fd, LOCK_UN);
    ::close(_lock_fd);
    _lock_fd = -1;
}

static QString engine_type_name(const Node* node) {
    // The platform type of a node is the engine class it is built on.
    for (const QMetaObject* mo = node->metaObject(); mo; mo = mo->superClass()) {
        const QByteArray n = mo->className();
        if (n == "Node" || n == "Timer" || n == "MultiplayerSpawner" || n == "MultiplayerSynchronizer")
            return QString::fromLatin1(n);
    }
    return QStringLiteral("Node");
}

bool Globals::is_auto_named(const Node* node) {
    const QString name = node->name();
    const QString type = engine_type_name(node);
    if (name == type) return true;
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (name.startsWith(type) && name.size() > type.size() && digits.match(name.mid(type.size())).hasMatch()) return true;
    QString base = name;
    while (!base.isEmpty() && base.back().isDigit()) base.chop(1);
    if (!base.isEmpty() && base != name && node->parentItem()) {
        const auto sibs = node->parentItem()->childItems();
        for (const QQuickItem* s : sibs)
            if (s != node && s->objectName() == base) return true;
    }
    return false;
}

void Globals::_on_node_added(Node* node) {
    // A scene root is a node made from a scene file by the registry.
    if (node->scene_file_path().isEmpty()) return;
    if (!is_auto_named(node)) return;
    qWarning("Auto-named scene root added to tree: %s (%s). Set node.name before add_child().",
             qPrintable(node->name()), qPrintable(node->get_path()));
}

Globals* globals_of(const SceneTree* tree) { return tree ? qobject_cast<Globals*>(tree->context()) : nullptr; }

Globals* globals_of(const QQuickItem* item) {
    const Node* n = owning_node(item);
    return n ? globals_of(n->tree()) : nullptr;
}
