#include "app/ui/components/ConfirmSpawner.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/mirrors/ConfirmAsk.h"
#include "engine/SceneTree.h"

ConfirmSpawner::ConfirmSpawner(QQuickItem* parent) : MultiplayerSpawner(parent) {
    spawn_path = QStringLiteral("..");
}

void ConfirmSpawner::_ready() {
    if (!spawn_function) spawn_function = [this](const QVariant& data) { return _spawn_confirm(data); };
}

Node* ConfirmSpawner::handler_node() const {
    if (page) return page;
    return parentItem() ? owning_node(parentItem()) : nullptr;
}

Confirm* ConfirmSpawner::find_dialog(const QString& name) const {
    QQuickItem* parent = name.isEmpty() ? nullptr : get_node_or_null(spawn_path);
    if (!parent) return nullptr;
    for (QQuickItem* c : parent->childItems()) {
        auto* d = qobject_cast<Confirm*>(c);
        if (d && d->objectName() == name && !d->is_decided() && !d->is_queued_for_deletion()) return d;
    }
    return nullptr;
}

// A dialog without a given name still needs a unique one: its RPCs are
// addressed by path on every peer.
QString ConfirmSpawner::free_name() const {
    QQuickItem* parent = get_node_or_null(spawn_path);
    const QString base = QLatin1String(DEFAULT_NAME);
    if (!parent) return base;
    QSet<QString> taken;
    for (QQuickItem* c : parent->childItems()) taken.insert(c->objectName());
    QString name = base;
    for (int n = 2; taken.contains(name); ++n) name = base + QStringLiteral("_%1").arg(n);
    return name;
}

Confirm* ConfirmSpawner::ask(const QVariantMap& data) {
    const QString name = data.value(QStringLiteral("name")).toString();
    if (use_name)
        if (Confirm* open = find_dialog(name)) return open;
    return qobject_cast<Confirm*>(spawn(data));
}

QQuickItem* ConfirmSpawner::_spawn_confirm(const QVariant& data) {
    const QVariantMap d = data.typeId() == QMetaType::QVariantMap ? data.toMap() : QVariantMap();
    Confirm* dialog = Confirm::create(tree(), d.value(QStringLiteral("text")).toString());
    if (!dialog) return nullptr;
    const QString name = d.value(QStringLiteral("name")).toString();
    dialog->set_name(use_name && !name.isEmpty() ? name : free_name());
    const QString action = d.value(QStringLiteral("action")).toString();
    Node* target = handler_node();
    if (!action.isEmpty() && target) ConfirmAsk::answer_to(dialog, target, action);
    if (on_dialog) on_dialog(dialog, d);
    return dialog;
}
