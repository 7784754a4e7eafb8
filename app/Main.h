#pragma once
// The root node: starts both editions, owns the service nodes, shows one page
// at a time behind a fading cover, and keeps alerts above every page.
#include "app/globals/Services.h"
#include "engine/Node.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MultiplayerSpawner;
class InputHold;

// The services are its members (main_of(node)->Files): the root makes them,
// holds them and registers them for their siblings.
class Main : public Node, public Services {
    Q_OBJECT
    QML_ELEMENT
    // True while a page change's cover is up: taps reach no control meanwhile.
    Q_PROPERTY(bool input_held READ input_held NOTIFY input_held_changed)
public:
    explicit Main(QQuickItem* parent = nullptr);
    ~Main() override;
    // The flags service, not QQuickItem's Flags type.
    using Services::Flags;

    QPointer<QQuickItem> _current_scene;
    QPointer<QQuickItem> Home;
    bool services_ready = false;
    bool _remote_packs_loaded = false;
    QString _pending_scene_path;
    bool _pending_scene_tween = false;
    // Counts page changes: a remote's wait for a page gives way to a newer change.
    int _scene_change_serial = 0;
    int _form_settle_serial = 0;
    static constexpr const char* REMOTE_LOBBY_SCENE_PATH = "app/ui/pages/RemoteLobby";
    static constexpr const char* HOME_SCENE_PATH = "app/ui/pages/Home";
    static constexpr double DEFAULT_SCENE_CHANGE_TIME = 0.2;
    static constexpr int REMOTE_PAGE_WAIT_MSEC = 5000;
    static constexpr const char* PAGE_MISSING_TEXT = "This page could not be opened.";

    engine::Task<> change_scene(QString new_scene, bool tween = true);
    engine::Task<> change_form(QQuickItem* oldForm, QQuickItem* newForm, bool tween = false);
    // For a state taken whole: ends the form changes running on these forms
    // (no more visibility or opacity steps) and shows `shown` alone, opaque.
    void settle_forms(const QList<QQuickItem*>& forms, const QQuickItem* shown);
    Q_INVOKABLE void show_alert(const QString& message);
    Q_INVOKABLE void clear_alert(const QString& message);
    QString get_current_scene_path() const;
    QQuickItem* get_current_scene_root() const { return _current_scene; }
    void open_globals(bool include_network = true, bool include_runtime = true);
    engine::Task<> reload_globals_keep_network();
    // Starts the program again with its own arguments and quits; when the
    // new process cannot start, the user is told and this one stays.
    void _restart_exe();
    static constexpr const char* RESTART_FAILED_TEXT = "The program could not be restarted. Close it and start it again.";
    QQuickItem* _spawn_scene_from_path(const QString& scene_path);

    Q_INVOKABLE void _rpc_go_to_remote_lobby(int server_port = 0, int http_port = 0);
    Q_INVOKABLE void _rpc_clear_alert(const QString& message);

    MultiplayerSpawner* page_spawner() const;
    QQuickItem* alert_list() const;
    QQuickItem* fade_rect() const;
    bool input_held() const { return _input_holds > 0; }

    // The network service reports a connection; a loaded remote announces itself.
    void _on_connected_to_server();

    void _enter_tree() override;
    void _ready() override;

signals:
    void scene_changed();
    void input_held_changed();

private slots:
    void _on_splash_completed();

private:
    double scene_change_time() const;
    engine::Task<> fade_cover(double to_alpha);
    // Clears the cover, then lets taps through again.
    engine::Task<> lift_cover();
    void hold_input(bool on);
    int _input_holds = 0;
    // Made in the window on the first hold.
    QPointer<InputHold> _input_hold;
    void set_cover_alpha(double a);
    void _setup_spawner();
    QQuickItem* _spawn_spawnable_scene(const QString& path);
    void _on_remote_disconnected();
    void _connect_network();
    void _on_lobby_needed();
    // The simulator's communication port moved: each remote goes back to its
    // lobby, told the new ports.
    void _send_remotes_to_lobby(int server_port, int http_port);
    bool _lobby_is_current() const;
    void _on_child_entered(QQuickItem* child);
    void _on_input(const InputEvent& ev);
    void _go_on_from_account();
    void _reload_root_scene();
    void _free_services(bool keep_network);
    void seed_random();
};

// The root node as seen from a node or a tree of this instance (null outside
// a tree).
::Main* main_of(const SceneTree* tree);
::Main* main_of(const QQuickItem* item);
