#pragma once
// Plays one match of the selected module: deals the scenes, then runs turn
// after turn (Loading page, scene player, score page after the shot), with the
// score page after each round and the final page, keeping every shot in the
// shooter's "scores". Its child pages are spawned through its own spawner, so
// they exist on every peer; only the authority creates pages and advances the
// match. A remote's runner holds a mirror of the match data.
//
// Scene players are pages with the properties scene_file, shooter_name,
// shooter_vitals, shooter_zoom, score, current_shot, total_shots (and, for
// the video player, pause_on_best) and the signals
//   end_scene(int best, int possible, double shot_time, QVariant shot_pos)
//   redo_scene(), edit_pressed(), quit_pressed()
// where shot_pos is a QPointF, or a null QVariant when there was no shot.
#include "app/ScenePaths.h"
#include "app/controllers/match/MatchProgress.h"
#include "engine/Node.h"
#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MultiplayerSpawner;

class MatchRunner : public Node {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MatchRunner(QQuickItem* parent = nullptr);
    ~MatchRunner() override;

    static constexpr const char* NO_SHOOTERS_TEXT = "Add a shooter to start a match";
    static constexpr const char* NO_SCENES_TEXT = "This module has no scenes to play";
    static constexpr const char* STATS_NOT_SAVED_TEXT = "Match statistics could not be saved";
    static constexpr int MATCH_DATA_MAX_ATTEMPTS = 120;

    // The pages that play a scene; tests put stand-ins here.
    QString video_player_scene = QLatin1String(ScenePaths::VIDEO_PLAYER);
    QString photo_player_scene = QLatin1String(ScenePaths::PHOTO_PLAYER);

    QVariantMap module_data;
    QVariantList shooters;   // records with this match's "scores" and dealt "scenes"
    int arrows_per_round = 1;
    int max_arrows = 0;
    int shooting_time = 0;   // minutes; 0 or less: no limit
    int total_shots = 0;
    int round_count = 0;
    QHash<QString, QVariantMap> scenes;   // scene file -> its SceneData
    QString match_id;
    qint64 match_started_at = 0;
    MatchProgress progress;
    bool _redo_used_for_shot = false;
    bool _edit_used_for_shot = false;
    bool _match_saved = false;
    bool _match_completed = false;

    // Mirroring on remotes.
    bool _match_initialized = false;
    bool _match_data_ready = false;
    QList<int> _pending_match_peers;
    int _match_data_attempts = 0;

    QPointer<QQuickItem> _loading_page;
    QPointer<QQuickItem> _player;

    MultiplayerSpawner* spawner() const;
    // The authority's spawn of a child page on every peer; null on a remote,
    // without a spawner, or when the page cannot be made.
    QQuickItem* _spawn_child_scene(const QString& scene_path, const QVariantMap& data = {});
    // The spawn function, on every peer: a page path, or {"scene_path", "data"}.
    QQuickItem* _spawn_scene_from_path(const QVariant& request);
    // Sets each key of a spawn's data that names a property of the page, or else of its model.
    static void set_page_data(QQuickItem* page, const QVariantMap& data);

    void _start();
    void _play_scene();
    // By the module's type (a collection: the scene's own module's), or a "photo" key.
    bool _plays_in_photo_player(const QString& scene_file) const;
    void _continue();
    void _show_post_round_score();
    void _show_final_score();
    void _restart_match();
    bool _is_max_time_exceeded() const;
    QString _new_match_id() const;
    int _get_total_shots() const;
    QVariantMap _get_scene_module_info(const QVariantMap& scene) const;
    // Whether the record of this match is on disk (now or before).
    // Hands the match record to the statistics writer once; a failed write
    // is told and left for the next call to retry.
    void _save_match_stats();

    Q_INVOKABLE void _rpc_request_match_data();
    Q_INVOKABLE void _rpc_apply_match_data(const QString& module_key, const QVariantList& shooters, int arrows_per_round,
                                           int max_arrows, int shooting_time, const QString& match_id, qint64 match_started_at);

    void _ready() override;

public slots:
    void _score_scene(int best, int possible, double shot_time = -1.0, const QVariant& shot_pos = {});
    void _on_redo_scene();
    void _on_edit_scene();
    void _quit();

private:
    void _setup_spawner();
    void _begin_match();
    void _go_home(const char* alert = nullptr);
    void _show_loading();
    void _show_mid_round_scores();
    void _on_midround_redo(QQuickItem* page);
    // Makes a score page and wires its model's Continue to `on_completed`.
    QQuickItem* _spawn_score_page(const char* scene_path, const QVariantMap& data, void (MatchRunner::*on_completed)());
    void _replay_scene();
    void _load_scene_data(bool deal);
    void _clear_scores();
    void _free_child(QPointer<QQuickItem>& page);
    void _mark_match_data_ready();
    void _send_match_data(int peer);
    void _adopt_match_data(const QVariantList& payload);
    QString _module_key() const;
    QVariantMap _module_record(const QString& key) const;
    QVariantMap _shooter(int index) const;
    QVariantMap _scene_entry() const;
    QVariantMap _pending_stats;   // built at the first save, kept for a retry
    bool _stats_saving = false;   // handed to the writer, outcome not back yet
    bool _leaving = false;
};
