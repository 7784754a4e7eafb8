#include "app/controllers/MatchSetup.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSpawner.h"

VELMO_LAYOUT_PATHS(ScenePaths::MATCH_SETUP_CONTROLLER, {"MultiplayerSpawner"});

MatchSetup::MatchSetup(QQuickItem* parent) : Node(parent) {
    peer_table({{"_rpc_request_match_setup", PeerRole::ToSimulator, false}});
}

MultiplayerSpawner* MatchSetup::spawner() const { return required<MultiplayerSpawner>(QStringLiteral("MultiplayerSpawner")); }

bool MatchSetup::is_remote() const {
    MultiplayerAPI* mp = multiplayer();
    return mp && mp->has_multiplayer_peer() && !mp->is_server();
}

QQuickItem* MatchSetup::_spawn_page(const QVariant& data) {
    const QString path = (data.typeId() == QMetaType::QVariantMap ? data.toMap().value(QStringLiteral("scene_path")) : data)
                             .toString()
                             .trimmed();
    if (path.isEmpty() || !tree()->can_instantiate(path)) return nullptr;
    return tree()->instantiate(path);
}

void MatchSetup::_ready() {
    if (MultiplayerSpawner* sp = spawner()) {
        if (!sp->spawn_function) sp->spawn_function = [this](const QVariant& data) { return _spawn_page(data); };
        sp->spawn_path = get_path();
        connect(sp, &MultiplayerSpawner::spawned, this, &MatchSetup::_on_spawner_spawned, Qt::UniqueConnection);
    }
    for (QQuickItem* c : childItems())
        if (_wire_match_setup(c)) break;
    if (is_remote()) {
        rpc_id(1, QStringLiteral("_rpc_request_match_setup"));
        return;
    }
    _spawn_match_setup();
}

void MatchSetup::_spawn_match_setup() {
    if (_match_setup || !tree()->can_instantiate(QLatin1String(ScenePaths::MATCH_SETUP))) return;
    QQuickItem* page = nullptr;
    if (MultiplayerSpawner* sp = spawner()) {
        page = sp->spawn(QLatin1String(ScenePaths::MATCH_SETUP));
    } else {
        page = _spawn_page(QLatin1String(ScenePaths::MATCH_SETUP));
        if (page) add_child(page);
    }
    if (!page) return;
    _wire_match_setup(page);
    _spawned = true;
}

void MatchSetup::_rpc_request_match_setup() {
    if (!_spawned) _spawn_match_setup();
}

void MatchSetup::_on_spawner_spawned(QQuickItem* node) { _wire_match_setup(node); }

bool MatchSetup::_wire_match_setup(QQuickItem* node) {
    if (!node) return false;
    if (node == _match_setup) return true;
    const QMetaObject* mo = node->metaObject();
    if (mo->indexOfSignal("request_start()") < 0 || mo->indexOfSignal("request_back()") < 0) return false;
    _match_setup = node;
    connect(node, SIGNAL(request_start()), this, SLOT(_on_match_setup_request_start()), Qt::UniqueConnection);
    connect(node, SIGNAL(request_back()), this, SLOT(_on_match_setup_request_back()), Qt::UniqueConnection);
    return true;
}

void MatchSetup::_leave(const char* scene) {
    Main* m = main_of(this);
    if (!m || _leaving) return;
    _leaving = true;
    engine::detach(m->change_scene(QLatin1String(scene)));
}

void MatchSetup::_on_match_setup_request_start() { _leave(ScenePaths::MATCH_RUNNER); }
void MatchSetup::_on_match_setup_request_back() { _leave(ScenePaths::HOME); }
