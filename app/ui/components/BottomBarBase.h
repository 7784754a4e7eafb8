#pragma once
// What the in-scene bars share: the arrow tally of the current round, the
// clock and its tick, the fitted shooter names, rich-text lines and the
// sliding result panels. Values are stored at once and shown by a rebuild
// at the end of the frame, only while the bar is in the tree.
#include "engine/Node.h"
#include <QColor>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Tween;

class BottomBarBase : public Node {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the in-scene bars")
    Q_PROPERTY(QString remaining_text READ remaining_text WRITE set_remaining_text NOTIFY changed)
    Q_PROPERTY(int current_shot READ current_shot WRITE set_current_shot NOTIFY changed)
    Q_PROPERTY(int total_shots READ total_shots WRITE set_total_shots NOTIFY changed)
    Q_PROPERTY(bool count_down READ count_down WRITE set_count_down NOTIFY changed)
    Q_PROPERTY(double time READ time WRITE set_time NOTIFY changed)
public:
    static constexpr double SLIDE_SECONDS = 0.434;
    static constexpr double NAME_WIDTH = 288.0;
    static constexpr int NAME_SIZE = 48;
    static constexpr int TEXT_SIZE = 44;
    static constexpr const char* SEPARATOR = "  |  ";
    static constexpr const char* NO_SHOT_TEXT = "N.S. -3";
    static constexpr const char* USED_ARROW_COLOR = "#444444";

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

    Q_INVOKABLE void _on_timer_timeout();

    // The tally of the round that holds the last shot taken.
    struct Tally { int remaining = 0; int used = 0; };
    static Tally tally(int arrows_per_round, int current_shot, int total_shots);
    // "%d:%02d" of the whole seconds.
    static QString clock_text(double seconds);

    void _enter_tree() override;
    void _ready() override;

signals:
    void changed();

protected:
    // One styled run of a rich-text line.
    struct Run {
        QString text;
        bool bold = false;
        int size = TEXT_SIZE;
        QColor color = {};
    };
    // Writes the runs into the rich-text line at `path`; false when it is missing.
    bool set_line(const QString& path, const QList<Run>& runs) const;
    // A name fitted to NAME_WIDTH in the bold face with "...".
    QString fitted_name(const QString& name) const;
    void request_rebuild();
    // The name lines, tally and whatever else the bar rebuilds at the end of a frame.
    virtual void rebuild() = 0;
    void rebuild_tally() const;
    void rebuild_clock() const;
    // The base x of each result panel, recorded when the bar became ready.
    virtual void record_base_positions() = 0;
    // Slides the panel chosen for the result to target_x and writes its label.
    void show_result(QQuickItem* hit, QQuickItem* miss, int best_score, int possible, double target_x, QPointer<Tween>& slide);
    // Puts panels back at their base x, sliding when animated.
    void reset_panels(const QList<QPair<QQuickItem*, double>>& panels, bool animated, QPointer<Tween>& slide);

private:
    bool parent_says(const char* method) const;
    QString _remaining_text;
    int _current_shot = 0;
    int _total_shots = 0;
    bool _count_down = true;
    double _time = 0.0;
    bool _rebuild_pending = false;
};
