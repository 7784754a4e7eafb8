#pragma once
// A page's confirmation with its fallback: through the page's
// "ConfirmSpawner" (the same dialog on every peer), or, on a page without
// one, a dialog this peer builds itself. Either way OK runs the page's
// `_on_confirm_action(action)` with the data's "action", and Cancel its
// `_on_confirm_cancelled(action)` where the page has one.
#include <QVariantMap>

class Confirm;
class Node;

namespace ConfirmAsk {
// data: "text", "action" and the optional "name" of the dialog. Returns the
// dialog this peer built itself (null when the spawner asked), for the
// wiring the spawner's `on_dialog` does on its own dialogs.
Confirm* ask(Node* page, const QVariantMap& data);
// Wires a dialog's OK and Cancel to the page's handlers of that action.
void answer_to(Confirm* dialog, Node* page, const QString& action);
}
