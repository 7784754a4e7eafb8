#include "app/ui/mirrors/ConfirmAsk.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ConfirmSpawner.h"

Confirm* ConfirmAsk::ask(Node* page, const QVariantMap& data) {
    if (auto* spawner = page->get<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"))) {
        spawner->ask(data);
        return nullptr;
    }
    Confirm* dialog = Confirm::create(page->tree(), data.value(QStringLiteral("text")).toString());
    if (!dialog) return nullptr;
    const QString name = data.value(QStringLiteral("name")).toString();
    if (!name.isEmpty()) dialog->set_name(name);
    const QString action = data.value(QStringLiteral("action")).toString();
    QObject::connect(dialog, &Confirm::confirmed, page, [page, action] {
        QMetaObject::invokeMethod(page, "_on_confirm_action", Q_ARG(QString, action));
    });
    page->add_child(dialog);
    return dialog;
}
