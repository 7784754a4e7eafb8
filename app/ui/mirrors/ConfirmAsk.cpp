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
    answer_to(dialog, page, data.value(QStringLiteral("action")).toString());
    page->add_child(dialog);
    return dialog;
}

// The page is the connections' context: a page gone hears nothing.
void ConfirmAsk::answer_to(Confirm* dialog, Node* page, const QString& action) {
    QObject::connect(dialog, &Confirm::confirmed, page, [page, action] {
        QMetaObject::invokeMethod(page, "_on_confirm_action", Q_ARG(QString, action));
    });
    if (page->metaObject()->indexOfMethod("_on_confirm_cancelled(QString)") >= 0)
        QObject::connect(dialog, &Confirm::cancelled, page, [page, action] {
            QMetaObject::invokeMethod(page, "_on_confirm_cancelled", Q_ARG(QString, action));
        });
}
