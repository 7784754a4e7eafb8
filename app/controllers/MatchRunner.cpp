/*
 * Runs a match turn by turn: a loading page, a photo or video player, then the mid-round scores,
 * after which `progress` decides between another turn, the post-round page and the final page.
 * Each page hands control back through a signal, so no method waits for the next step. `shooters`
 * carries each shooter's dealt scenes and scores throughout. The peer that owns the match spawns
 * the pages; a connected remote asks for the match data instead and mirrors it. _begin_match()
 * must have filled in the module, shooters and totals before the first _start().
 */
#include "app/controllers/MatchRunner.h"
#include "app/Main.h"
#include "app/controllers/match/MatchStats.h"
#include "app/controllers/match/SceneDealer.h"
#include "app/controllers/match/ScoreModel.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/match/ShotRecord.h"
#include "app/globals/Files.h"
#include "app/globals/Globals.h"
#include "app/globals/Modules.h"
#include "app/globals/Shooters.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/Timer.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSpawner.h"
#include <algorithm>

VELMO_LAYOUT_PATHS(ScenePaths::MATCH_RUNNER, {"MultiplayerSpawner"});

static const QString K_SCORES = QStringLiteral("scores");
static const QString K_SCENES = QStringLiteral("scenes");

MatchRunner::MatchRunner(QQuickItem* parent) : Node(parent) {
    using R = PeerRole;
    // The two calls make one exchange: a remote asks when it is ready, and the simulator answers
    // with the state of the match.
    peer_table({
        {"_rpc_request_match_data", R::ToSimulator, false},
        {"_rpc_apply_match_data", R::Simulator, false},
    });
}

MatchRunner::~MatchRunner() = default;

MultiplayerSpawner* MatchRunner::spawner() const { return required<MultiplayerSpawner>(QStringLiteral("MultiplayerSpawner")); }

// False without any peer, so a match played alone follows the same path as one on the server.
static bool is_connected_remote(const MultiplayerAPI* mp) { return mp->has_multiplayer_peer() && !mp->is_server(); }

// Called before _ready() tells remotes from the owner, so both sides build pages with the same
// function.
void MatchRunner::_setup_spawner() {
    MultiplayerSpawner* sp = spawner();
    if (!sp) return;
    if (!sp->spawn_function) sp->spawn_function = [this](const QVariant& request) { return _spawn_scene_from_path(request); };
    sp->spawn_path = QStringLiteral("..");
}

void MatchRunner::_ready() {
    _setup_spawner();
    // A remote leaves before reading its own settings, since arrows, limits and shooters arrive
    // with the answer.
    if (is_connected_remote(multiplayer())) {
        rpc_id(1, QStringLiteral("_rpc_request_match_data"));
        return;
    }
    Main* m = main_of(this);
    if (m && m->Shooters) {
        // At least 1, so a round always holds a shot and round_count() never gets a zero.
        arrows_per_round = std::max(1, m->Shooters->arrows_per_round);
        max_arrows = m->Shooters->max_arrows;
        shooting_time = m->Shooters->shooting_time;
    }
    // The match starts at the end of the frame, once the page change that made this runner is done.
    tree()->call_deferred(this, [this] { _begin_match(); });
}

void MatchRunner::_go_home(const char* alert) {
    Main* m = main_of(this);
    if (!m) return;
    if (alert) m->show_alert(QLatin1String(alert));
    engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}

// Gathers all that the first turn needs, and the order counts. The number of rounds rests on
// total_shots, dealing needs both the totals and the filtered shooters, and waiting peers are
// answered only after the deal, so that their data includes the dealt scenes. Each condition that
// leaves nothing to play leads back to the home page.
void MatchRunner::_begin_match() {
    Main* m = main_of(this);
    const QString key = _module_key();
    if (key.isEmpty()) return _go_home();
    if (m && m->Shooters) {
        shooters = m->Shooters->get_selected_shooters();
        m->Shooters->match_shooters = QVariantList();
        const bool quick = m->Shooters->quick_shoot;
        // The quick shoot flag holds for one match; it is read first, then cleared, so the next
        // match is not shuffled by it.
        m->Shooters->quick_shoot = false;
        if (quick) SceneDealer::shuffle(shooters, tree()->rng());
    }
    // Later code turns each element into a map by index, so anything that is not a record goes
    // before scenes are dealt.
    shooters.removeIf([](const QVariant& s) { return !ScoreValue::is_record(s); });
    _clear_scores();
    const QVariantMap selected = m && m->Modules ? m->Modules->selected_module_data() : QVariantMap();
    // The selected module's own data comes first; the registry's record is the fallback when it is
    // empty.
    module_data = selected.isEmpty() ? _module_record(key) : selected;
    if (module_data.isEmpty()) return _go_home();
    if (shooters.isEmpty()) return _go_home(NO_SHOOTERS_TEXT);
    match_id = _new_match_id();
    match_started_at = qint64(tree()->unix_time());
    total_shots = _get_total_shots();
    round_count = MatchProgress::round_count(total_shots, arrows_per_round);
    if (total_shots <= 0) return _go_home(NO_SCENES_TEXT);
    _load_scene_data(true);
    _mark_match_data_ready();
    progress.reset();
    _start();
}

QString MatchRunner::_module_key() const {
    Main* m = main_of(this);
    return m && m->Modules ? m->Modules->selected_module_key() : QString();
}

QVariantMap MatchRunner::_module_record(const QString& key) const {
    Main* m = main_of(this);
    if (!m || !m->Modules || key.isEmpty()) return {};
    return m->Modules->modules().value(key);
}

QString MatchRunner::_new_match_id() const {
    // The seconds are joined with the millisecond tick count, so two matches begun within the same
    // second still get different ids.
    return QStringLiteral("%1-%2").arg(qint64(tree()->unix_time())).arg(tree()->ticks_msec());
}

int MatchRunner::_get_total_shots() const {
    // Counts the entries of the module's list, not distinct files, so a file listed twice counts
    // twice.
    return MatchProgress::total_shots(int(module_data.value(K_SCENES).toList().size()), max_arrows);
}

bool MatchRunner::_is_max_time_exceeded() const {
    // The limit is in minutes and the clock in seconds: a shooting_time of 10 is reached 600
    // seconds after the start. Zero or less means no limit.
    return shooting_time > 0 && tree()->unix_time() - double(match_started_at) >= shooting_time * 60.0;
}

// Reads each distinct scene file once into `scenes`, keyed by path, and with `deal` also gives
// every shooter a hand. Remotes pass false, because their hands come from the simulator and a
// random deal of their own would differ.
void MatchRunner::_load_scene_data(bool deal) {
    scenes.clear();
    Main* m = main_of(this);
    const QVariantList list = module_data.value(K_SCENES).toList();
    for (const QVariant& entry : list) {
        const QString file = entry.toMap().value(QStringLiteral("file")).toString();
        if (file.isEmpty() || scenes.contains(file)) continue;
        // Without a file service the path still gets an entry, an empty map, which later lookups
        // treat like a scene with no details.
        scenes.insert(file, m && m->Files ? m->Files->read_json(file) : QVariantMap());
    }
    if (!deal) return;
    const QList<QVariantList> hands = SceneDealer::deal(list, total_shots, int(shooters.size()), tree()->rng());
    for (qsizetype i = 0; i < shooters.size(); ++i) {
        QVariantMap s = shooters[i].toMap();
        // Hand i belongs to shooter i, so the list must not be reordered between the deal and this
        // loop.
        s.insert(K_SCENES, hands[i]);
        shooters[i] = s;
    }
}

void MatchRunner::_clear_scores() {
    for (QVariant& v : shooters) {
        // toMap() gives a copy, so the changed map has to be stored back. The dealt scenes stay as
        // they are.
        QVariantMap s = v.toMap();
        s.insert(K_SCORES, QVariantList());
        v = s;
    }
}

QVariantMap MatchRunner::_shooter(int index) const {
    return index >= 0 && index < shooters.size() ? shooters[index].toMap() : QVariantMap();
}

QVariantMap MatchRunner::_scene_entry() const {
    // The index counts within the current shooter's own hand, so two shooters at the same index
    // can get different scenes. Outside the hand the result is empty.
    const QVariantList dealt = _shooter(progress.current_shooter).value(K_SCENES).toList();
    const int i = progress.current_scene;
    return i >= 0 && i < dealt.size() ? dealt[i].toMap() : QVariantMap();
}

QVariantMap MatchRunner::_get_scene_module_info(const QVariantMap& scene) const {
    if (scene.isEmpty()) return {};
    const QString module = scene.value(QStringLiteral("module")).toString();
    if (module.isEmpty()) return {};
    // Only the part after the last slash is the key: "modules/Abc" gives "Abc", and a path that
    // ends in a slash gives no record.
    const QString key = module.section(QLatin1Char('/'), -1);
    return key.isEmpty() ? QVariantMap() : _module_record(key);
}

// ---- spawning ----

QQuickItem* MatchRunner::_spawn_child_scene(const QString& scene_path, const QVariantMap& data) {
    // Remotes get nothing here, so callers have to allow for a null page.
    if (is_connected_remote(multiplayer())) return nullptr;
    MultiplayerSpawner* sp = spawner();
    if (!sp) return nullptr;
    // The request is a bare path or a map of path and data; _spawn_scene_from_path() has to
    // understand both forms.
    if (data.isEmpty()) return sp->spawn(scene_path);
    return sp->spawn(QVariantMap{{QStringLiteral("scene_path"), scene_path}, {QStringLiteral("data"), data}});
}

// The spawner's callback, which turns a request back into a page. A request of another type leaves
// the path empty and so makes no page, as does a path that cannot be instantiated.
QQuickItem* MatchRunner::_spawn_scene_from_path(const QVariant& request) {
    QString path;
    QVariantMap data;
    if (ScoreValue::is_record(request)) {
        const QVariantMap r = request.toMap();
        path = r.value(QStringLiteral("scene_path")).toString();
        const QVariant d = r.value(QStringLiteral("data"));
        if (ScoreValue::is_record(d)) data = d.toMap();
    } else if (request.typeId() == QMetaType::QString) {
        path = request.toString();
    }
    if (path.isEmpty() || !tree()->can_instantiate(path)) return nullptr;
    QQuickItem* page = tree()->instantiate(path);
    // The data is set before the page is handed back to the spawner.
    if (page) set_page_data(page, data);
    // The player that follows is made a slice a frame while the Loading
    // page shows, so the frame its scene opens in only takes it.
    if (page && path == QLatin1String(ScenePaths::LOADING))
        tree()->prepare(_plays_in_photo_player(_scene_entry().value(QStringLiteral("file")).toString()) ? photo_player_scene : video_player_scene);
    return page;
}

// A key the page has not may be one of its model's (the score pages keep their state there).
void MatchRunner::set_page_data(QQuickItem* page, const QVariantMap& data) {
    auto* model = page->property("model").value<QObject*>();
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        const QByteArray key = it.key().toUtf8();
        // The page's own property wins over the model's. The index check matters because
        // setProperty() with an unknown name would add a dynamic property; as it is, a key known
        // to neither is dropped.
        if (page->metaObject()->indexOfProperty(key.constData()) >= 0) page->setProperty(key.constData(), it.value());
        else if (model && model->metaObject()->indexOfProperty(key.constData()) >= 0) model->setProperty(key.constData(), it.value());
    }
}

// Clears the caller's pointer at once but only queues the node for deletion, because callers often
// run inside a signal sent by that very page.
void MatchRunner::_free_child(QPointer<QQuickItem>& page) {
    if (auto* n = qobject_cast<Node*>(page.data())) n->queue_free();
    page = nullptr;
}

// ---- turns ----

void MatchRunner::_start() { _show_loading(); }

void MatchRunner::_show_loading() {
    // Credit comes from the scene file's contents, while the shooter's hand supplies only the path
    // to look it up.
    const QVariantMap scene = scenes.value(_scene_entry().value(QStringLiteral("file")).toString());
    const QVariant credit = scene.value(QStringLiteral("credit"));
    QQuickItem* page = _spawn_child_scene(QLatin1String(ScenePaths::LOADING), {
                                                                                  {QStringLiteral("shooter_name"), _shooter(progress.current_shooter).value(QStringLiteral("name")).toString()},
                                                                                  {QStringLiteral("credit"), ScoreValue::is_record(credit) ? credit.toMap() : QVariantMap()},
                                                                              });
    if (!page) return;
    _loading_page = page;
    if (auto* node = qobject_cast<Node*>(page))
        if (auto* timer = node->get<Timer>(QStringLiteral("Timer"))) connect(timer, &Timer::timeout, this, &MatchRunner::_play_scene);
}

// Decides by the module's type, except that a collection mixes media and so asks the scene's own
// module. A "photo" key in the scene file settles it either way: such a scene goes to the photo
// player even if its module is of type "video".
bool MatchRunner::_plays_in_photo_player(const QString& file) const {
    const QVariantMap scene = scenes.value(file);
    QString type = module_data.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("collection")) {
        const QVariantMap own = _get_scene_module_info(scene);
        if (own.contains(QStringLiteral("type"))) type = own.value(QStringLiteral("type")).toString();
    }
    return type == QLatin1String("photo") || scene.contains(QStringLiteral("photo"));
}

// Runs when the loading page's timer ends. The player gets the shooter's settings and the total
// before this shot; current_shot is an index from 0, whereas total_shots is a count.
void MatchRunner::_play_scene() {
    _free_child(_loading_page);
    const QVariantMap entry = _scene_entry();
    const QString file = entry.value(QStringLiteral("file")).toString();
    const bool photo = _plays_in_photo_player(file);
    const QVariantMap s = _shooter(progress.current_shooter);
    QVariantMap data{
        {QStringLiteral("scene_file"), file},
        {QStringLiteral("shooter_name"), s.value(QStringLiteral("name")).toString()},
        {QStringLiteral("shooter_vitals"), ScoreValue::whole(s.value(QStringLiteral("vitals")), Shooters::IMPACT)},
        {QStringLiteral("shooter_zoom"), ScoreValue::whole(s.value(QStringLiteral("zoom")), Shooters::ZOOM_DEFAULT)},
        {QStringLiteral("score"), ScoreValue::total_of(s)},
        {QStringLiteral("current_shot"), progress.current_scene},
        {QStringLiteral("total_shots"), total_shots},
    };
    // Only the video player is given this setting.
    if (!photo) data.insert(QStringLiteral("pause_on_best"), s.value(QStringLiteral("pause_on_best"), false).toBool());
    QQuickItem* player = _spawn_child_scene(photo ? photo_player_scene : video_player_scene, data);
    if (!player) return;
    _player = player;
    // The connections are made by name because the player may be either of two pages. The
    // signatures are matched as text at run time, so a changed parameter list breaks the link
    // without a compile error.
    connect(player, SIGNAL(end_scene(int, int, double, QVariant)), this, SLOT(_score_scene(int, int, double, QVariant)));
    connect(player, SIGNAL(redo_scene()), this, SLOT(_on_redo_scene()));
    connect(player, SIGNAL(edit_pressed()), this, SLOT(_on_edit_scene()));
    connect(player, SIGNAL(quit_pressed()), this, SLOT(_quit()));
}

// Turns the player's report into a shot record, appends it to the current shooter's scores and
// shows them. `progress` stays put until the mid-round page completes, so the scene and shooter
// looked up here are still those of the shot.
void MatchRunner::_score_scene(int best, int possible, double shot_time, const QVariant& shot_pos) {
    std::optional<QPointF> pos;
    // A report without a point leaves the position unset instead of recording it as (0, 0).
    if (shot_pos.typeId() == QMetaType::QPointF || shot_pos.typeId() == QMetaType::QPoint) pos = shot_pos.toPointF();
    ShotRecord rec = ShotRecord::from_report(best, possible, shot_time, pos);
    rec.scene_path = _scene_entry().value(QStringLiteral("file")).toString();
    rec.module_id = ShotRecord::module_id_of(module_data);
    rec.module_type = ShotRecord::module_type_of(module_data, _get_scene_module_info(scenes.value(rec.scene_path)));
    // The marks gathered over all tries at this shot go into the record before they are reset
    // below; the other way round they would be lost.
    rec.redo_used = _redo_used_for_shot;
    rec.edit_used = _edit_used_for_shot;
    const int i = progress.current_shooter;
    if (i >= 0 && i < shooters.size()) {
        QVariantMap s = shooters[i].toMap();
        QVariantList scores = s.value(K_SCORES).toList();
        scores.append(rec.to_map());
        s.insert(K_SCORES, scores);
        shooters[i] = s;
    }
    _redo_used_for_shot = false;
    _edit_used_for_shot = false;
    _show_mid_round_scores();
}

// Accepts null, so the result of a failed spawn can be passed straight in.
static ScoreModel* score_model(const QQuickItem* page) { return page ? page->property("model").value<ScoreModel*>() : nullptr; }

QQuickItem* MatchRunner::_spawn_score_page(const char* scene_path, const QVariantMap& data, void (MatchRunner::*on_completed)()) {
    QQuickItem* page = _spawn_child_scene(QLatin1String(scene_path), data);
    // A page without a score model is still returned, but then nothing links its completion to the
    // next step.
    if (ScoreModel* model = score_model(page)) connect(model, &ScoreModel::completed, this, on_completed);
    return page;
}

void MatchRunner::_show_mid_round_scores() {
    QQuickItem* mid = _spawn_score_page(ScenePaths::SCORE_MID_ROUND, {
                                                                        {QStringLiteral("shooters"), shooters},
                                                                        {QStringLiteral("current_shooter"), progress.current_shooter},
                                                                        {QStringLiteral("round_count"), round_count},
                                                                        {QStringLiteral("current_round"), progress.current_round},
                                                                        {QStringLiteral("arrows_per_round"), arrows_per_round},
                                                                        {QStringLiteral("current_arrow"), progress.current_arrow},
                                                                        {QStringLiteral("total_shots"), total_shots},
                                                                    },
                                       &MatchRunner::_continue);
    if (!mid) return;   // the player stays on screen
    // The player goes only once the score page exists, so a failed spawn does not leave an empty
    // screen.
    _free_child(_player);
    if (ScoreModel* model = score_model(mid)) connect(model, &ScoreModel::redo_requested, this, [this, mid] { _on_midround_redo(mid); });
}

void MatchRunner::_continue() {
    // The time check is passed as a function, so the clock is read when advance() asks for it.
    const auto next = progress.advance(int(shooters.size()), total_shots, arrows_per_round, round_count,
                                       [this] { return _is_max_time_exceeded(); });
    switch (next) {
    case MatchProgress::Next::Final: return _show_final_score();
    case MatchProgress::Next::PostRound: return _show_post_round_score();
    case MatchProgress::Next::Turn: return _start();
    }
}

void MatchRunner::_show_post_round_score() {
    // _continue() has already moved `progress` on, so completing this page goes straight to the
    // next turn.
    _spawn_score_page(ScenePaths::SCORE_POST_ROUND, {{QStringLiteral("shooters"), shooters}}, &MatchRunner::_start);
}

void MatchRunner::_show_final_score() {
    // Set before saving, because the record copies the flag; a match left early is stored with it
    // false.
    _match_completed = true;
    _save_match_stats();
    // Completing the final page quits, and a redo from it restarts the whole match, not just the
    // last shot.
    ScoreModel* model = score_model(_spawn_score_page(ScenePaths::SCORE_FINAL, {
                                                                     {QStringLiteral("shooters"), shooters},
                                                                     {QStringLiteral("module_name"), module_data.value(QStringLiteral("name")).toString()},
                                                                 },
                                        &MatchRunner::_quit));
    if (model) connect(model, &ScoreModel::redo_requested, this, &MatchRunner::_restart_match);
}

// ---- redo, edit, quit, restart ----

void MatchRunner::_replay_scene() { _start(); }

// The player is still open, so this shot has no score to take back. `progress` is untouched, and
// the same scene therefore comes up again for the same shooter.
void MatchRunner::_on_redo_scene() {
    _redo_used_for_shot = true;
    _free_child(_player);
    _replay_scene();
}

// Here the shot has been scored already, so its record is removed before the scene is replayed;
// otherwise the shooter would have two scores for one shot.
void MatchRunner::_on_midround_redo(QQuickItem* page) {
    _redo_used_for_shot = true;
    const int i = progress.current_shooter;
    if (i >= 0 && i < shooters.size()) {
        QVariantMap s = shooters[i].toMap();
        QVariantList scores = s.value(K_SCORES).toList();
        if (!scores.isEmpty()) scores.removeLast();
        s.insert(K_SCORES, scores);
        shooters[i] = s;
    }
    // _free_child() needs a pointer it can clear, and this page is not kept in a member, so a
    // local one stands in.
    QPointer<QQuickItem> p(page);
    _free_child(p);
    _replay_scene();
}

// Only leaves a mark for the shot record; the player stays open and the turn goes on.
void MatchRunner::_on_edit_scene() { _edit_used_for_shot = true; }

// Saves the match at most once, though the final page, quitting and restarting all call it. The
// flags turn away a call while a save is running or after one has succeeded.
void MatchRunner::_save_match_stats() {
    if (_match_saved || _stats_saving) return;
    // A record left from a failed save is used again as it was, so a retry from _quit() keeps the
    // end time and scores of the first attempt.
    if (_pending_stats.isEmpty()) {
        MatchStats rec;
        rec.match_id = match_id;
        rec.started_at = match_started_at;
        rec.ended_at = tree()->unix_time();
        rec.module = module_data;
        rec.arrows_per_round = arrows_per_round;
        rec.completed = _match_completed;
        rec.shooters = shooters;
        _pending_stats = rec.to_map();
    }
    Main* m = main_of(this);
    // Set before append(), so that a callback arriving at once can still reset it.
    _stats_saving = true;
    // The callback can outlive this runner, for instance after the change to the home page. It
    // therefore holds guarded pointers and a copy of the id, and a failure can still be shown
    // through Main when the runner is gone.
    QPointer<MatchRunner> self(this);
    QPointer<Main> main(m);
    const QString id = match_id;
    MatchStats::append(m ? m->Files.data() : nullptr, _pending_stats, match_started_at, [self, main, id](bool ok) {
        if (!ok && main) main->show_alert(QLatin1String(STATS_NOT_SAVED_TEXT));
        // A restart has moved on to a new match meanwhile.
        if (!self || self->match_id != id) return;
        self->_stats_saving = false;
        // After a failure the pending record stays for the next attempt.
        if (!ok) return;
        self->_match_saved = true;
        self->_pending_stats.clear();
    });
}

void MatchRunner::_quit() {
    // Saving comes before clearing, since the record copies the shooters with their scores.
    _save_match_stats();
    _clear_scores();
    // Several signals can lead here; the page change is started only for the first.
    if (_leaving) return;
    _leaving = true;
    _go_home();
}

// Starts a new match with the same module, shooters and limits. The old one is saved first, while
// its id and scores are still in place, and then every mark of it is reset before scenes are dealt
// anew.
void MatchRunner::_restart_match() {
    _save_match_stats();
    _clear_scores();
    _match_saved = false;
    // A save still running for the old match will not reset this itself: its callback sees another
    // match id and returns.
    _stats_saving = false;
    _match_completed = false;
    _pending_stats.clear();
    _redo_used_for_shot = false;
    _edit_used_for_shot = false;
    progress.reset();
    match_id = _new_match_id();
    match_started_at = qint64(tree()->unix_time());
    total_shots = _get_total_shots();
    round_count = MatchProgress::round_count(total_shots, arrows_per_round);
    _load_scene_data(true);
    _start();
}

// ---- mirroring on remotes ----

void MatchRunner::_mark_match_data_ready() {
    // From here on the owner also ignores any match data sent to it, as _rpc_apply_match_data()
    // checks this flag.
    _match_initialized = true;
    _match_data_ready = true;
    // The list is emptied before the sending starts, so the loop runs over its own copy.
    const QList<int> waiting = std::exchange(_pending_match_peers, {});
    for (int peer : waiting)
        if (peer > 0) _send_match_data(peer);
}

// The answer goes to the asking remote alone; the simulator's own call asks for nothing.
void MatchRunner::_rpc_request_match_data() {
    const int sender = multiplayer()->get_remote_sender_id();
    if (sender <= 1) return;
    // A remote may ask before _begin_match() is done; it is then noted once, however often it
    // asks, and answered when the data is ready.
    if (_match_data_ready) _send_match_data(sender);
    else if (!_pending_match_peers.contains(sender)) _pending_match_peers.append(sender);
}

// Sends one remote what it needs to mirror the match. Hands are cut down to file paths, since the
// remote reads the scene files itself.
void MatchRunner::_send_match_data(int peer) {
    QVariantList payload_shooters;
    for (const QVariant& v : std::as_const(shooters)) {
        if (!ScoreValue::is_record(v)) continue;
        const QVariantMap s = v.toMap();
        QVariantList files;
        for (const QVariant& e : s.value(K_SCENES).toList()) {
            // An entry may be a record with a "file" or the path itself; empty paths are left out.
            const QString f = ScoreValue::is_record(e) ? e.toMap().value(QStringLiteral("file")).toString() : e.toString();
            if (!f.isEmpty()) files.append(f);
        }
        payload_shooters.append(QVariantMap{
            {QStringLiteral("id"), s.value(QStringLiteral("id")).toString()},
            {QStringLiteral("name"), s.value(QStringLiteral("name"), QStringLiteral("Shooter")).toString()},
            {QStringLiteral("vitals"), ScoreValue::whole(s.value(QStringLiteral("vitals")), Shooters::IMPACT)},
            {QStringLiteral("zoom"), ScoreValue::whole(s.value(QStringLiteral("zoom")), Shooters::ZOOM_DEFAULT)},
            {QStringLiteral("pause_on_best"), s.value(QStringLiteral("pause_on_best"), false).toBool()},
            {K_SCORES, s.value(K_SCORES).toList()},
            {QStringLiteral("scene_files"), files},
        });
    }
    // The order of these arguments has to match the parameters of _rpc_apply_match_data() and the
    // positions _adopt_match_data() reads from 0 to 6.
    rpc_id(peer, QStringLiteral("_rpc_apply_match_data"),
           {_module_key(), payload_shooters, arrows_per_round, max_arrows, shooting_time, match_id, match_started_at});
}

void MatchRunner::_rpc_apply_match_data(const QString& module_key, const QVariantList& payload_shooters, int apr, int max,
                                        int time, const QString& id, qint64 started) {
    // The first data adopted stands, and an answer without shooters is ignored.
    if (_match_initialized || payload_shooters.isEmpty()) return;
    _adopt_match_data({module_key, payload_shooters, apr, max, time, id, started});
}

// Retried at the end of the frame while this peer's registry lacks the module.
void MatchRunner::_adopt_match_data(const QVariantList& payload) {
    // Checked again because a retry may run after another answer has been adopted.
    if (_match_initialized) return;
    QString key = payload[0].toString();
    // An empty key falls back to the module selected on this peer.
    if (key.isEmpty()) key = _module_key();
    Main* m = main_of(this);
    if (key.isEmpty() || !m || !m->Modules || !m->Modules->modules().contains(key)) {
        // The attempts are counted across frames; at the limit the retries end and the match data
        // stays unadopted.
        if (_match_data_attempts >= MATCH_DATA_MAX_ATTEMPTS) return;
        ++_match_data_attempts;
        tree()->call_deferred(this, [this, payload] { _adopt_match_data(payload); });
        return;
    }
    module_data = m->Modules->modules().value(key);
    shooters.clear();
    for (const QVariant& v : payload[1].toList()) {
        if (!ScoreValue::is_record(v)) continue;
        const QVariantMap p = v.toMap();
        QVariantMap s{
            {QStringLiteral("id"), p.value(QStringLiteral("id")).toString()},
            {QStringLiteral("name"), p.value(QStringLiteral("name"), QStringLiteral("Shooter")).toString()},
            {QStringLiteral("vitals"), ScoreValue::whole(p.value(QStringLiteral("vitals")), Shooters::IMPACT)},
            {QStringLiteral("zoom"), ScoreValue::whole(p.value(QStringLiteral("zoom")), Shooters::ZOOM_DEFAULT)},
            {QStringLiteral("pause_on_best"), p.value(QStringLiteral("pause_on_best"), false).toBool()},
            {K_SCORES, p.value(K_SCORES).toList()},
        };
        // Each path is wrapped as a record again, "a.json" becoming {"file": "a.json"}, because
        // _scene_entry() and its callers read entries as maps.
        QVariantList dealt;
        for (const QVariant& f : p.value(QStringLiteral("scene_files")).toList())
            if (!f.toString().isEmpty()) dealt.append(QVariantMap{{QStringLiteral("file"), f.toString()}});
        if (!dealt.isEmpty()) s.insert(K_SCENES, dealt);
        shooters.append(s);
    }
    arrows_per_round = std::max(1, payload[2].toInt());
    max_arrows = payload[3].toInt();
    shooting_time = payload[4].toInt();
    match_id = payload[5].toString();
    match_started_at = payload[6].toLongLong();
    // The totals are not sent but worked out here from the module's scene list and max_arrows, so
    // they agree only if both peers hold the same module.
    total_shots = _get_total_shots();
    round_count = MatchProgress::round_count(total_shots, arrows_per_round);
    // False keeps the hands just taken from the simulator.
    _load_scene_data(false);
    // Set last, after all fields are filled; it ends the retries and turns later answers away.
    _match_initialized = true;
    _match_data_attempts = 0;
}
