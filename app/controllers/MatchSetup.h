#pragma once
// The match setup controller: the page that Home's Start opens. The
// authority creates the match setup page inside it through its own spawner,
// so the page exists on every peer; the controller then routes the page's
// two requests on every peer: Done to the match runner, Home back home.
#include "app/ScenePaths.h"
#include "engine/Node.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MultiplayerSpawner;

class MatchSetup : public Node {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MatchSetup(QQuickItem* parent = nullptr);
    static constexpr const char* SCENE_PATH = ScenePaths::MATCH_SETUP_CONTROLLER;

    MultiplayerSpawner* spawner() const;
    QQuickItem* page() const { return _match_setup; }

    // The spawn function: a page path, or {"scene_path": path}; null for a
    // blank path or a page that cannot be made.
    QQuickItem* _spawn_page(const QVariant& data);
    void _spawn_match_setup();
    // Takes `node` as the page when it has both of the page's requests.
    bool _wire_match_setup(QQuickItem* node);

    // A remote's controller asks the simulator for the page when it starts.
    Q_INVOKABLE void _rpc_request_match_setup();

    void _ready() override;

private slots:
    void _on_match_setup_request_start();
    void _on_match_setup_request_back();

private:
    void _on_spawner_spawned(QQuickItem* node);
    void _leave(const char* scene);
    bool is_remote() const;

    QPointer<QQuickItem> _match_setup;
    bool _spawned = false;
    bool _leaving = false;
};
