#include "app/ui/components/Confirm.h"
#include "app/ScenePaths.h"
#include "app/ui/components/EscapeCloser.h"
#include "engine/SceneTree.h"

Confirm::Confirm(QQuickItem* parent) : Node(parent) {
    using R = PeerRole;
    peer_table({
        {"_okay", R::AnyPeer, true},
        {"_cancel", R::AnyPeer, true},
    });
    // Presses stop here instead of reaching the page below.
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
    set_process_input(true);
}

void Confirm::_input(const InputEvent& ev) {
    if (!_decided && EscapeCloser::is_escape(ev)) _on_cancel_button_up();
}

Confirm* Confirm::create(SceneTree* tree, const QString& text) {
    if (!tree) return nullptr;
    QQuickItem* item = tree->instantiate(QLatin1String(ScenePaths::CONFIRM));
    auto* dialog = qobject_cast<Confirm*>(item);
    if (!dialog) {
        delete item;
        return nullptr;
    }
    dialog->set_confirm_text(text);
    return dialog;
}

void Confirm::set_confirm_text(const QString& text) {
    if (_confirm_text == text) return;
    _confirm_text = text;
    emit confirm_text_changed();
}

void Confirm::_ready() {
    if (QQuickItem* p = parentItem()) {
        setPosition({0, 0});
        setSize(p->size());
        connect(p, &QQuickItem::widthChanged, this, [this, p] { setWidth(p->width()); });
        connect(p, &QQuickItem::heightChanged, this, [this, p] { setHeight(p->height()); });
    }
    setZ(800);
}

void Confirm::_on_ok_button_up() { rpc(QStringLiteral("_okay")); }
void Confirm::_on_cancel_button_up() { rpc(QStringLiteral("_cancel")); }

void Confirm::_okay() {
    if (_decided) return;
    _decided = true;
    emit confirmed();
    queue_free();
}

void Confirm::_cancel() {
    if (_decided) return;
    _decided = true;
    emit cancelled();
    queue_free();
}
