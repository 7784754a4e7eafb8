#pragma once
// The calibration page's state and rules, apart from any tree, peer or
// layout: the grid being measured and its targets in collection order
// (column by column), the points measured, the sampling of the target now
// pressed, and which controls show. The page shows the targets and their
// marks, feeds presses and frames here, and hands the finished points to the
// calibration service. Only the simulator measures; every peer shares
// whether the skip question is open.
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class CalibrationModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the calibration page")
    // "Buttons", "Title" and "Description": hidden while the skip question is
    // open, and on the simulator from the first shot until Start over.
    Q_PROPERTY(bool controls_visible READ controls_visible NOTIFY controls_visible_changed)
    // Once a calibration exists the page offers Close instead of Skip.
    Q_PROPERTY(bool skip_visible READ skip_visible NOTIFY calibrated_changed)
    Q_PROPERTY(bool close_visible READ close_visible NOTIFY calibrated_changed)
public:
    explicit CalibrationModel(QObject* parent = nullptr) : QObject(parent) {}

    static constexpr double SAMPLE_WARMUP_SECONDS = 1.0;
    static constexpr double SAMPLE_INTERVAL = 0.05;
    static constexpr double TARGET_INSET = 150.0;
    // The frame of the target's mark at which sampling stops.
    static constexpr int SAMPLING_END_FRAME = 177;
    static constexpr int MIN_GRID = 2;
    static constexpr int MAX_GRID = 10;
    static constexpr const char* ASKING_KEY = "asking";   // the skip question, in a whole state

    struct Sampling {
        bool active = false;
        int touch_index = -1;
        QList<QPointF> samples;
        double clock = 0.0;
        double warmup_left = 0.0;
        QPointF pointer;
        bool frozen = false;   // the mark reached SAMPLING_END_FRAME
    };

    // A grid size setting: cut to a whole number, clamped to the grid's range; MIN_GRID when missing.
    static int grid_size(const QVariant& v);
    void set_grid(const QVariant& rows, const QVariant& cols);
    int rows() const { return _rows; }
    int cols() const { return _cols; }
    int total_targets() const { return _rows * _cols; }
    // Where target `index` lies in `area`, the page's visible area.
    QPointF position_for_index(int index, const QRectF& area) const;

    int target_index() const { return _target_index; }
    int sequence() const { return _sequence; }
    bool waiting_for_press() const { return _waiting; }
    const QList<QPointF>& screen_points() const { return _screen; }
    const QList<QPointF>& touch_points() const { return _touch; }
    const Sampling& sampling() const { return _sampling; }

    // A new sequence from the first target, no points and no sampling; the
    // screen list holds every target's position in `area`.
    void reset(const QRectF& area);
    // The target now due is shown at `position` and waits for its press.
    void target_shown(const QPointF& position);
    void stop_waiting() { _waiting = false; }
    // A press of that touch on the target: false unless one is awaited. The
    // first target's press hides the controls.
    bool begin_sampling(const QPointF& position, int touch_index);
    void pointer_moved(int touch_index, const QPointF& position);
    // The sample clock, one frame of `delta` seconds.
    void advance(double delta);
    // The target's mark now shows that frame.
    void mark_frame(int frame);
    void stop_sampling() { _sampling = Sampling{}; }
    // The target's mark is done: its robust centre stored, on to the next
    // target. True once every target has its point.
    bool finish_target();
    // Skip: every target's touch point on its screen point.
    void take_identity() { _touch = _screen; }
    // The collection order's points in the row-major order of a grid.
    QList<QPointF> row_major(const QList<QPointF>& points) const;

    bool controls_visible() const { return !_asking && !_shooting; }
    bool skip_visible() const { return !_calibrated; }
    bool close_visible() const { return _calibrated; }
    void set_calibrated(bool on);
    void set_asking(bool on);
    // Start over or a cancelled skip: the controls show again.
    void show_controls();

    // What every peer shares, for a late peer, and taking it whole.
    QVariantMap state() const;
    void take_whole(const QVariantMap& state);

signals:
    void controls_visible_changed();
    void asking_changed();
    void calibrated_changed();

private:
    void set_controls(bool asking, bool shooting);

    int _rows = MIN_GRID;
    int _cols = MIN_GRID;
    int _target_index = 0;
    QList<QPointF> _screen;   // in collection order
    QList<QPointF> _touch;
    int _sequence = 0;
    bool _waiting = false;
    Sampling _sampling;
    bool _asking = false;
    bool _shooting = false;   // the simulator's controls, hidden since the first shot
    bool _calibrated = false;
};
