#pragma once
// What the in-scene bars share: the arrow tally of the current round, the
// clock and its tick, the fitted shooter names, the rich-text lines the
// layout binds to, and the sliding result panels. Values are stored at once
// and the lines rebuilt at the end of the frame, only while the bar is in
// the tree.
#include "engine/Node.h"
#include <QColor>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Tween;

class BottomBarBase : public Node {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the in-scene bars")
    Q_PROPERTY(QString remaining_text READ remaining_text WRITE set_remaining_text NOTIFY remaining_text_changed)
    Q_PROPERTY(int current_shot READ current_shot WRITE set_current_shot NOTIFY current_shot_changed)
    Q_PROPERTY(int total_shots READ total_shots WRITE set_total_shots NOTIFY total_shots_changed)
    Q_PROPERTY(bool count_down READ count_down WRITE set_count_down NOTIFY count_down_changed)
    Q_PROPERTY(double time READ time WRITE set_time NOTIFY time_changed)
    // The rich-text lines the layout shows, as the last rebuild left them.
    Q_PROPERTY(QString name_line READ name_line NOTIFY name_line_changed)
    Q_PROPERTY(QString tally_line READ tally_line NOTIFY tally_line_changed)
    Q_PROPERTY(QString clock_line READ clock_line NOTIFY clock_line_changed)
    // The texts of the result panels' labels; empty until a result writes one.
    Q_PROPERTY(QString hit_label READ hit_label NOTIFY hit_label_changed)
    Q_PROPERTY(QString miss_label READ miss_label NOTIFY miss_label_changed)
public:
    static constexpr double SLIDE_SECONDS = 0.434;
    static constexpr int NAME_SIZE = 48;
    static constexpr int TEXT_SIZE = 44;
    static constexpr const char* SEPARATOR = "  |  ";
    static constexpr const char* NO_SHOT_TEXT = "N.S. -3";
    static constexpr const char* NAME_LINE_PATH = "GrayGradient/WhiteGradient/NameAndScore";
    static constexpr const char* TALLY_LINE_PATH = "BlackBar/TargetsRemaining";
    static constexpr const char* CLOCK_LINE_PATH = "BlackBar/Time";

    explicit BottomBarBase(QQuickItem* parent = nullptr);
    ~BottomBarBase() override;

    QString remaining_text() const { return _remaining_text; }
    void set_remaining_text(const QString& t);
    int current_shot() const { return _current_shot; }
    void set_current_shot(int n);
    int total_shots() const { return _total_shots; }
    void set_total_shots(int n);
    bool count_down() const { return _count_down; }
    void set_count_down(bool on);
    double time() const { return _time; }
    void set_time(double t);
    QString name_line() const { return _name_line; }
    QString tally_line() const { return _tally_line; }
    QString clock_line() const { return _clock_line; }
    QString hit_label() const { return _hit_label; }
    QString miss_label() const { return _miss_label; }

    Q_INVOKABLE void _on_timer_timeout();

    // The tally of the round that holds the last shot taken.
    struct Tally {
        int remaining = 0;
        int used = 0;
    };
    static Tally tally(int arrows_per_round, int current_shot, int total_shots);
    // "%d:%02d" of the whole seconds.
    static QString clock_text(double seconds);

    void _enter_tree() override;
    void _ready() override;

signals:
    void remaining_text_changed();
    void current_shot_changed();
    void total_shots_changed();
    void count_down_changed();
    void time_changed();
    void name_line_changed();
    void tally_line_changed();
    void clock_line_changed();
    void hit_label_changed();
    void miss_label_changed();

protected:
    // One styled run of a rich-text line.
    struct Run {
        QString text;
        bool bold = false;
        int size = TEXT_SIZE;
        QColor color = {};
    };
    // The runs as rich text.
    static QString rich_text(const QList<Run>& runs);
    // Whether the layout has the line at `path`: a missing line is not built.
    bool has_line(const char* path) const { return required_node(QLatin1String(path)) != nullptr; }
    // Stores a line; whether it changed.
    static bool set_line(QString& line, const QString& text);
    // A name fitted with "..." in the bold face to the room that the name
    // line ("NameMeasure" as wide as the line may be) leaves beside `rest`,
    // the plain text that shares the line.
    QString fitted_name(const QString& name, const QString& rest) const;
    void request_rebuild();
    // The name lines, tally and whatever else the bar rebuilds at the end of a frame.
    virtual void rebuild() = 0;
    void rebuild_tally();
    void rebuild_clock();
    // The base x of each result panel, recorded when the bar became ready.
    virtual void record_base_positions() = 0;
    // Slides the panel chosen for the result to target_x and writes its label
    // text; the label it changed, or null.
    struct Panels {
        QQuickItem* hit;
        QQuickItem* miss;
        QString& hit_label;
        QString& miss_label;
    };
    QString* show_result(const Panels& panels, int best_score, int possible, double target_x, QPointer<Tween>& slide);
    // Puts panels back at their base x, sliding when animated.
    void reset_panels(const QList<QPair<QQuickItem*, double>>& panels, bool animated, QPointer<Tween>& slide);

    QString _name_line;
    QString _tally_line;
    QString _clock_line;
    QString _hit_label;
    QString _miss_label;

private:
    bool parent_says(const char* method) const;
    QString _remaining_text;
    int _current_shot = 0;
    int _total_shots = 0;
    bool _count_down = true;
    double _time = 0.0;
    bool _rebuild_pending = false;
};
