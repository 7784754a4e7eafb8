#pragma once
// The animated marker where an arrow landed, with a short text on a panel
// beside it that a wipe reveals from the mark outwards. The hit mark and the
// miss mark scenes share this class and differ in artwork and default text;
// the calibration targets use it too, frozen until they are pressed.
#include "app/ui/components/HitMarkSprite.h"
#include <QPointer>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class Tween;

class HitMark : public HitMarkSprite {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString hit_text READ hit_text WRITE set_hit_text NOTIFY hit_text_changed)
    Q_PROPERTY(QPointF text_padding MEMBER text_padding NOTIFY changed)
    Q_PROPERTY(double text_margin MEMBER text_margin NOTIFY changed)
    Q_PROPERTY(double wipe_duration MEMBER wipe_duration NOTIFY changed)
    Q_PROPERTY(int wipe_start_frame MEMBER wipe_start_frame NOTIFY changed)
    Q_PROPERTY(double sprite_speed_scale MEMBER sprite_speed_scale NOTIFY changed)
    Q_PROPERTY(bool auto_play MEMBER auto_play NOTIFY changed)
    Q_PROPERTY(double finish_hold_seconds MEMBER finish_hold_seconds NOTIFY changed)
    Q_PROPERTY(bool lock_canvas_scale MEMBER lock_canvas_scale NOTIFY changed)
    Q_PROPERTY(QSizeF design_size MEMBER design_size NOTIFY changed)
    Q_PROPERTY(QString freeze_animation READ freeze_animation WRITE set_freeze_animation NOTIFY changed)
    Q_PROPERTY(int freeze_frame READ freeze_frame WRITE set_freeze_frame NOTIFY changed)
    Q_PROPERTY(bool dimmed READ dimmed WRITE set_dimmed NOTIFY dimmed_changed)
    // The look the artwork and the label draw with: 1, or DIM_ALPHA while dimmed.
    Q_PROPERTY(double art_alpha READ art_alpha NOTIFY dimmed_changed)
    // The alpha factor of a flat panel's fill and border: its dimmed style
    // (DIM_ALPHA) under the same tint, so DIM_ALPHA squared while dimmed.
    Q_PROPERTY(double panel_alpha READ panel_alpha NOTIFY dimmed_changed)
    // The text panel: its size, and its x inside the mask (it stands still in
    // the mark's coordinates while the mask moves over it).
    Q_PROPERTY(QSizeF panel_size READ panel_size NOTIFY panel_size_changed)
    Q_PROPERTY(double panel_offset READ panel_offset NOTIFY panel_offset_changed)
    // The wipe: the mask's x in the mark and its open width.
    Q_PROPERTY(double wipe_x READ wipe_x WRITE set_wipe_x NOTIFY wipe_x_changed)
    Q_PROPERTY(double wipe_width READ wipe_width WRITE set_wipe_width NOTIFY wipe_width_changed)
public:
    static constexpr double DIM_ALPHA = 0.55;
    static constexpr const char* WIPE_REFERENCE_TEXT = "Critical Hit";
    static constexpr double PANEL_HEIGHT = 106.0;

    explicit HitMark(QQuickItem* parent = nullptr);
    ~HitMark() override;

    QPointF text_padding{16.0, 10.0};
    double text_margin = 105.0;
    double wipe_duration = 0.15;
    int wipe_start_frame = 0;
    double sprite_speed_scale = 1.0;
    bool auto_play = true;
    double finish_hold_seconds = 1.0;
    bool lock_canvas_scale = true;
    QSizeF design_size{1920.0, 1080.0};

    QString hit_text() const { return _hit_text; }
    void set_hit_text(const QString& t);
    QString freeze_animation() const { return _freeze_animation; }
    void set_freeze_animation(const QString& a);
    int freeze_frame() const { return _freeze_frame; }
    void set_freeze_frame(int f);
    bool dimmed() const { return _dimmed; }
    void set_dimmed(bool d);
    double art_alpha() const { return _dimmed ? DIM_ALPHA : 1.0; }
    double panel_alpha() const { return _dimmed ? DIM_ALPHA * DIM_ALPHA : 1.0; }
    double panel_offset() const { return _panel_offset; }
    double wipe_x() const { return _wipe_x; }
    void set_wipe_x(double x);
    double wipe_width() const { return _wipe_width; }
    void set_wipe_width(double w);

    Q_INVOKABLE void play_hit(const QString& name = QStringLiteral("default"), double custom_speed = -1.0, bool from_end = false);
    Q_INVOKABLE void show_text_at_hit(const QPointF& point);

    // State for the owner and tests.
    bool text_on_right() const { return _text_on_right; }
    QSizeF panel_size() const { return _panel_size; }
    bool is_wipe_running() const;

    void _enter_tree() override;

signals:
    void changed();
    void hit_text_changed();
    void dimmed_changed();
    void panel_size_changed();
    void panel_offset_changed();
    void wipe_x_changed();
    void wipe_width_changed();
    void hit_finished();

private:
    QQuickItem* mask() const;
    QQuickItem* panel() const;
    QQuickItem* label() const;
    void start();
    void apply_freeze();
    void apply_text();
    void choose_side();
    void place_panel();
    void close_wipe();
    void open_wipe();
    double reference_width() const;
    void apply_counter_scale();
    void check_finish();
    void on_frame_changed();
    void on_animation_finished();
    void on_window_resized();

    QString _hit_text;
    QString _freeze_animation;
    int _freeze_frame = -1;
    bool _dimmed = false;
    bool _text_on_right = true;
    double _base_scale = 1.0;
    QSizeF _panel_size;
    double _panel_offset = 0.0;
    double _wipe_x = 0.0;
    double _wipe_width = 0.0;
    QPointer<Tween> _wipe;
    bool _wipe_pending = false;
    bool _animation_done = false;
    bool _wipe_done = false;
    bool _emission_pending = false;
    int _play_serial = 0;   // a hold that began for an earlier play emits nothing
    bool _following_window = false;
};
