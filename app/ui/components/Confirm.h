#pragma once
// The shared confirmation dialog: a question with OK and Cancel over the
// whole of its parent. Made through a page's ConfirmSpawner it exists on
// every peer, and OK or Cancel on any of them decides it on all.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class Confirm : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString confirm_text READ confirm_text WRITE set_confirm_text NOTIFY confirm_text_changed)
public:
    explicit Confirm(QQuickItem* parent = nullptr);
    // A dialog from its layout with the question set; it is mirrored only
    // when a ConfirmSpawner made it.
    static Confirm* create(SceneTree* tree, const QString& text);

    QString confirm_text() const { return _confirm_text; }
    void set_confirm_text(const QString& text);
    bool is_decided() const { return _decided; }

    Q_INVOKABLE void _on_ok_button_up();
    Q_INVOKABLE void _on_cancel_button_up();
    // RPCs (see the peer table).
    Q_INVOKABLE void _okay();
    Q_INVOKABLE void _cancel();

    void _ready() override;
    // Escape is its Cancel.
    void _input(const InputEvent& ev) override;

signals:
    void confirmed();
    void cancelled();
    void confirm_text_changed();

private:
    QString _confirm_text;
    // Two peers may decide in the same frame: only the first decision counts.
    bool _decided = false;
};
