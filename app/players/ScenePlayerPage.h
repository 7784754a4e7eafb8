#pragma once
// What the video and photo scene players share: the spawn-data properties,
// the target zones, the touch latch and shot gate, scoring against the
// active zones, the mark and the after-shot display, the post-shot wait with
// its shot token, the shot stopwatch, and pause, edit, redo and quit
// broadcast to every peer. The paused state, the bar's clock and what the
// buttons show are the page's `PlayerModel`; a remote page takes the
// simulator's whole when it comes. The two pages add their media and their
// shot routing between the simulator and the remotes.
#include "app/players/PlayerModel.h"
#include "app/players/ShotStopwatch.h"
#include "app/players/TouchLatch.h"
#include "app/scene/SceneData.h"
#include "engine/Tween.h"
#include "engine/Node.h"
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

class BottomBar;
class PageSnapshot;
class PlayerButtons;
class PolygonOverlay;

class ScenePlayerPage : public Node {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(PlayerModel* model READ model CONSTANT)
    Q_PROPERTY(QString scene_file READ scene_file WRITE set_scene_file)
    Q_PROPERTY(QVariantMap scene READ scene WRITE set_scene)
    Q_PROPERTY(QString shooter_name READ shooter_name WRITE set_shooter_name NOTIFY shooter_name_changed)
    Q_PROPERTY(int shooter_vitals READ shooter_vitals WRITE set_shooter_vitals)
    Q_PROPERTY(int shooter_zoom READ shooter_zoom WRITE set_shooter_zoom)
    Q_PROPERTY(int score READ score WRITE set_score NOTIFY score_changed)
    Q_PROPERTY(int current_shot READ current_shot WRITE set_current_shot NOTIFY current_shot_changed)
    Q_PROPERTY(int total_shots READ total_shots WRITE set_total_shots NOTIFY total_shots_changed)
    Q_PROPERTY(bool show_overlays READ show_overlays WRITE set_show_overlays)
    // Strength of the picture's desaturation, bound by the layout's shader.
    Q_PROPERTY(double desat READ desat NOTIFY desat_changed)
    // The compiled shader, or an empty URL when the build lacks it (the
    // picture then stays in full colour rather than vanishing).
    Q_PROPERTY(QUrl desat_shader READ desat_shader CONSTANT)
    Q_PROPERTY(bool has_desat_shader READ has_desat_shader CONSTANT)
    // The framing of the content node: the shooter's zoom and its offset.
    Q_PROPERTY(double content_scale READ content_scale NOTIFY framing_changed)
    Q_PROPERTY(QPointF content_offset READ content_offset NOTIFY framing_changed)
    // "OrangeOverlay": the flash at a shot, fading out.
    Q_PROPERTY(bool flash_visible READ flash_visible NOTIFY flash_changed)
    Q_PROPERTY(double flash_opacity READ flash_opacity WRITE set_flash_opacity NOTIFY flash_changed)
public:
    static constexpr double DEFAULT_POST_SHOT_TIME = 10.0;
    static constexpr double MIN_POST_SHOT_TIME = 0.1;
    static constexpr double SHOT_PAUSE_DESAT = 0.2;
    static constexpr double FLASH_SECONDS = 0.7;
    static constexpr double HIT_PANEL_DELAY = 1.27;
    static constexpr const char* SHOT_MARKS_GROUP = "shot_marks";
    static constexpr const char* CRITICAL_HIT_TEXT = "Critical Hit";
    static constexpr const char* NO_SHOT_TEXT = "No Shot";
    static constexpr int MARK_Z = 1000;
    static constexpr const char* DESAT_SHADER_RESOURCE = ":/velmo/shaders/app/players/desaturate.frag.qsb";

    explicit ScenePlayerPage(QQuickItem* parent = nullptr);
    ~ScenePlayerPage() override;

    PlayerModel* model() { return &_model; }
    QString scene_file() const { return _scene_file; }
    void set_scene_file(const QString& path);
    QVariantMap scene() const { return _scene.object().toVariantMap(); }
    void set_scene(const QVariantMap& scene);
    QString shooter_name() const { return _shooter_name; }
    void set_shooter_name(const QString& name);
    int shooter_vitals() const { return _shooter_vitals; }
    void set_shooter_vitals(int vitals);
    int shooter_zoom() const { return _shooter_zoom; }
    void set_shooter_zoom(int zoom);
    int score() const { return _score; }
    void set_score(int score);
    int current_shot() const { return _current_shot; }
    void set_current_shot(int shot);
    int total_shots() const { return _total_shots; }
    void set_total_shots(int shots);
    bool show_overlays() const { return _show_overlays; }
    void set_show_overlays(bool on);
    double desat() const { return _desat; }
    static QUrl desat_shader();
    static bool has_desat_shader() { return !desat_shader().isEmpty(); }
    double content_scale() const { return _content_scale; }
    QPointF content_offset() const { return _content_offset; }
    bool flash_visible() const { return _flash_visible; }
    double flash_opacity() const { return _flash_opacity; }
    void set_flash_opacity(double o);

    Q_INVOKABLE bool is_paused() const { return _model.paused(); }
    // Whether the bar's clock stands.
    Q_INVOKABLE virtual bool is_timer_paused() const = 0;

    struct ShotScore {
        int best = 0;
        int possible = 0;
    };
    // Best and possible points of a page position against the active zones.
    ShotScore _score_shot(const QPointF& position) const;
    double _get_shot_timer_elapsed() const;
    bool is_scene_running() const { return _scene_running; }
    bool is_shot_taken() const { return _shot_taken; }
    bool is_editing() const { return _editing; }
    int shot_token() const { return _shot_token; }
    double post_shot_time() const { return _post_shot_time; }
    std::optional<QPointF> last_shot_pos() const { return _last_shot_pos; }
    QList<PolygonOverlay*> zones() const;

    // The pause toggle and the Edit on this peer alone (the RPCs run them everywhere).
    void _on_pause();
    void _on_edit();

    // RPCs, broadcast to every peer (the sender included).
    Q_INVOKABLE void _rpc_pause();
    Q_INVOKABLE void _rpc_redo();
    Q_INVOKABLE void _rpc_edit();
    Q_INVOKABLE void _rpc_quit();

    void _input(const InputEvent& event) override;

public slots:
    // The buttons' signals, each broadcast as its RPC.
    void _on_pause_pressed();
    void _on_redo_pressed();
    void _on_edit_pressed();
    void _on_quit_pressed();

signals:
    // best, possible, shot time (s, -1 without a shot), position (QPointF, or null without a shot)
    void end_scene(int best, int possible, double shot_time, const QVariant& shot_pos);
    void redo_scene();
    void edit_pressed();
    void quit_pressed();
    void desat_changed();
    void shooter_name_changed();
    void score_changed();
    void current_shot_changed();
    void total_shots_changed();
    void framing_changed();
    void flash_changed();

protected:
    // Takes a read scene; `from_file` when it came from `scene_file`.
    virtual void _take_scene(const SceneData& scene, bool from_file) = 0;
    // A touch that passed the latch and the gate, at its page position.
    virtual void _take_shot(const QPointF& position, double shot_time) = 0;
    // Re-applies what holds the picture after a pause toggle or an Edit.
    virtual void _apply_hold() = 0;
    // The content node ("VideoContent", "PhotoContent"), parent of the zones' layer.
    virtual QString content_path() const = 0;
    // The scene time a late remote page jumps to while the simulator's is paused; -1 for none.
    virtual double seek_time() const { return -1.0; }
    // Puts the picture at a scene time given by the simulator.
    virtual void _jump_to(double) {}
    virtual void _on_scene_ended() {}
    // A shot the authority decided stands here (not a remote's own preview).
    virtual bool _decided_shot_stands() const { return _shot_taken; }

    // Entering the tree, the steps both pages share.
    void _enter_common();
    // Reads a scene file given before the page was in the tree; whether a scene was taken.
    bool _read_pending_scene();
    void _start_scene();
    void _connect_buttons();
    // A remote page asks for the simulator's paused state, its clock and scene time.
    void _ask_page_state();
    BottomBar* bar() const;
    PlayerButtons* buttons() const;
    // The parent of the zones, under the content node.
    QQuickItem* animation_overlay() const;

    void _apply_framing();
    void _build_zones(const QList<SceneZone>& zones);
    void _apply_vitals_visibility(bool shot);
    void set_desat(double d);
    void set_flash_visible(bool on);

    // The after-shot display and the end after the post-shot time (a shot
    // already standing, its fields stored).
    void _present_shot(int best, int possible, const QPointF& position);
    QQuickItem* _show_hit_mark(int best, int possible, const QPointF& position);
    void _free_shot_marks();
    void _apply_miss_fills();
    void _restore_normal_fills();
    void _end_scene(int best = 0, int possible = 12, double shot_time = -1.0, std::optional<QPointF> position = std::nullopt);

    bool has_peer() const;
    bool is_authority() const;
    int own_peer_id() const;
    // The reason a remote's claimed shot cannot be true, or "" when it can be.
    QString _implausible_shot(const QPointF& position, double shot_time) const;
    QSizeF page_size() const;

    struct ZoneEntry {
        SceneZone data;
        QPointer<PolygonOverlay> node;
    };
    PlayerModel _model;
    PageSnapshot* _snapshot;
    SceneData _scene;
    QString _scene_file;
    bool _scene_pending_read = false;
    QList<ZoneEntry> _polygon_nodes;
    QString _shooter_name;
    int _shooter_vitals;
    int _shooter_zoom;
    int _score = 0;
    int _current_shot = 0;
    int _total_shots = 0;
    bool _show_overlays = true;
    double _desat = 0.0;
    double _content_scale = 1.0;
    QPointF _content_offset;
    bool _flash_visible = false;
    double _flash_opacity = 1.0;

    bool _scene_running = false;
    bool _editing = false;
    bool _shot_taken = false;
    double _shot_time = -1.0;
    std::optional<QPointF> _last_shot_pos;
    int _shot_token = 0;
    double _post_shot_time = DEFAULT_POST_SHOT_TIME;
    TouchLatch _latch;
    ShotStopwatch _stopwatch;
    QPointer<Tween> _flash_tween;

private slots:
    void _send_bar_clock();

private:
    void _share_bar_clock();
    // A pause or a resume, however it came: the stopwatch and the hold follow.
    void _on_paused_changed();
    QVariantMap _page_state() const;
    void _take_page_state(const QVariantMap& state);
    double _read_post_shot_time() const;
    bool _is_on_control(const QPointF& root_position) const;
    bool _read_scene_file();
    void _flash();
    engine::Task<> _show_hit_later(int best, int possible, int token);
    engine::Task<> _end_after_post_shot_time(int token, int best, int possible);
    // The first shot of a page would pay for the first drawing of a mark and
    // its text: a hit and a miss mark are drawn once off the page from the
    // scene's second frame, and go once frames have shown them.
    void _warm_up_shot_display();
    engine::Task<> _run_warm_up();
    bool _warming_up = false;
};
