#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/Node.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"

PageSnapshot::PageSnapshot(Node* page, const char* apply_wire, std::function<QVariantMap()> state,
                           std::function<void(const QVariantMap&)> take)
    : QObject(page), _page(page), _apply_wire(apply_wire), _state(std::move(state)), _take(std::move(take)) {}

void PageSnapshot::ask_simulator(Node* page, const char* request_wire) {
    if (!page || !page->tree()) return;
    page->tree()->call_deferred(page, [page = QPointer<Node>(page), request_wire] {
        MultiplayerAPI* mp = page ? page->multiplayer() : nullptr;
        if (mp && mp->has_multiplayer_peer() && !mp->is_server()) page->rpc_id(1, QLatin1String(request_wire));
    });
}

// The answer goes to the asking peer alone.
void PageSnapshot::request() {
    const int asker = _page ? _page->multiplayer()->get_remote_sender_id() : 0;
    if (asker > 1) _page->rpc_id(asker, QLatin1String(_apply_wire), {_state()});
}

void PageSnapshot::push() {
    MultiplayerAPI* mp = _page ? _page->multiplayer() : nullptr;
    if (mp && mp->has_multiplayer_peer() && mp->is_server()) _page->rpc(QLatin1String(_apply_wire), {_state()});
}

void PageSnapshot::apply(const QVariantMap& state) { _take(state); }
