#pragma once
// The "ConfirmSpawner" child of a page: opens the shared confirmation dialog
// on every peer. The spawn data (one object) holds "text", "action" and the
// optional "name" and "thumbnail_path". On OK, each peer runs the page's
// `_on_confirm_action(QString action)`; a page that also has
// `_on_confirm_cancelled(QString action)` hears Cancel too.
#include "engine/multiplayer/MultiplayerSpawner.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Confirm;

class ConfirmSpawner : public MultiplayerSpawner {
    Q_OBJECT
    QML_ELEMENT
    // Where the dialogs go, relative to the spawner; ".." (its parent) by default.
    Q_PROPERTY(QString spawn_path MEMBER spawn_path)
    // Whether the data's "name" names the dialog (and so allows only one at a time).
    Q_PROPERTY(bool use_name MEMBER use_name)
public:
    explicit ConfirmSpawner(QQuickItem* parent = nullptr);
    static constexpr const char* DEFAULT_NAME = "Confirm";

    bool use_name = false;
    // The node whose handlers run; the nearest node above the spawner by default.
    QPointer<Node> page;
    // Further wiring a page does on each peer's dialog (the modules page keeps "thumbnail_path").
    std::function<void(Confirm*, const QVariantMap&)> on_dialog;

    // On the authority: the mirrored dialog, or the open one of the same name
    // when names are used. Elsewhere null (only the authority spawns).
    Confirm* ask(const QVariantMap& data);
    Confirm* ask(const QString& text, const QString& action) {
        return ask(QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("action"), action}});
    }
    // The dialog of that name under the spawn parent, while it is undecided.
    Confirm* find_dialog(const QString& name) const;

    // The spawn function, run on every peer with the same data.
    QQuickItem* _spawn_confirm(const QVariant& data);

    void _ready() override;

private:
    Node* handler_node() const;
    QString free_name() const;
};
