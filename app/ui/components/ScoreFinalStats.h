#pragma once
// A shooter's card on the final score page: place, name, points and the
// hits, misses, criticals and average shot time. It slides in after a delay
// set by its place, so cards of equal rank arrive together.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class ScoreFinalStats : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rank READ rank WRITE set_rank NOTIFY changed)
    Q_PROPERTY(QString shooter_name READ shooter_name WRITE set_shooter_name NOTIFY changed)
    Q_PROPERTY(int score READ score WRITE set_score NOTIFY changed)
    Q_PROPERTY(int hits READ hits WRITE set_hits NOTIFY changed)
    Q_PROPERTY(int misses READ misses WRITE set_misses NOTIFY changed)
    Q_PROPERTY(int criticals READ criticals WRITE set_criticals NOTIFY changed)
    Q_PROPERTY(bool show_criticals READ show_criticals WRITE set_show_criticals NOTIFY changed)
    Q_PROPERTY(double avg_shot_time READ avg_shot_time WRITE set_avg_shot_time NOTIFY changed)
public:
    explicit ScoreFinalStats(QQuickItem* parent = nullptr);
    static constexpr const char* SCENE_PATH = "app/ui/components/ScoreFinalStats";
    static constexpr double DEFAULT_WIDTH = 1368.0;
    static constexpr double STATS_ROW_HEIGHT = 96.0;

    int rank() const { return _rank; }
    void set_rank(int v) { _rank = v; if (is_inside_tree()) _write_place(); emit changed(); }
    QString shooter_name() const { return _shooter_name; }
    void set_shooter_name(const QString& v) { _shooter_name = v; if (is_inside_tree()) _write_name(); emit changed(); }
    int score() const { return _score; }
    void set_score(int v) { _score = v; if (is_inside_tree()) _write_score(); emit changed(); }
    int hits() const { return _hits; }
    void set_hits(int v) { _hits = v; stats_changed(); }
    int misses() const { return _misses; }
    void set_misses(int v) { _misses = v; stats_changed(); }
    int criticals() const { return _criticals; }
    void set_criticals(int v) { _criticals = v; stats_changed(); }
    bool show_criticals() const { return _show_criticals; }
    void set_show_criticals(bool v) { _show_criticals = v; stats_changed(); }
    double avg_shot_time() const { return _avg_shot_time; }
    void set_avg_shot_time(double v) { _avg_shot_time = v; stats_changed(); }

    static QString ordinal_suffix(int rank);
    static QString place_markup(int rank);
    static QColor place_color(int rank);
    // One statistic as two runs: "<name>  |  " in the regular face, the value in SemiBold.
    static QString stat_html(const QString& name, const QString& value);

    void _ready() override;

signals:
    void changed();

private:
    void stats_changed();
    void _write_place();
    void _write_name();
    void _write_score();
    void _write_stats();
    void _slide_in();
    int _rank = 1;
    QString _shooter_name;
    int _score = 0;
    int _hits = 0;
    int _misses = 0;
    int _criticals = 0;
    bool _show_criticals = true;
    double _avg_shot_time = 0.0;
};
