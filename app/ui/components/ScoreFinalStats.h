/*
 * Holds a shooter's raw results as writable properties and derives the strings for the layout from
 * them. A derived text has no signal of its own: it names the signal of the value it is made from,
 * so emitting rank_changed, for example, refreshes both rank and place_text. Nothing derived is
 * stored here, so a text is worked out again when it is read. The static helpers take their input
 * as arguments and need no card.
 */
#pragma once
// A shooter's card on the final score page: place, name, points and the
// hits, misses, criticals and average shot time. It slides in after a delay
// set by its place, so cards of equal rank arrive together.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class ScoreFinalStats : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rank READ rank WRITE set_rank NOTIFY rank_changed)
    Q_PROPERTY(QString shooter_name READ shooter_name WRITE set_shooter_name NOTIFY shooter_name_changed)
    Q_PROPERTY(int score READ score WRITE set_score NOTIFY score_changed)
    Q_PROPERTY(int hits READ hits WRITE set_hits NOTIFY hits_changed)
    Q_PROPERTY(int misses READ misses WRITE set_misses NOTIFY misses_changed)
    Q_PROPERTY(int criticals READ criticals WRITE set_criticals NOTIFY criticals_changed)
    Q_PROPERTY(bool show_criticals READ show_criticals WRITE set_show_criticals NOTIFY show_criticals_changed)
    Q_PROPERTY(double avg_shot_time READ avg_shot_time WRITE set_avg_shot_time NOTIFY avg_shot_time_changed)
    // What the layout shows, made from the above.
    Q_PROPERTY(QString place_text READ place_text NOTIFY rank_changed)
    Q_PROPERTY(QString name_markup READ name_markup NOTIFY shooter_name_changed)
    Q_PROPERTY(QString score_text READ score_text NOTIFY score_changed)
    Q_PROPERTY(QString hits_text READ hits_text NOTIFY hits_changed)
    Q_PROPERTY(QString misses_text READ misses_text NOTIFY misses_changed)
    Q_PROPERTY(QString criticals_text READ criticals_text NOTIFY criticals_changed)
    Q_PROPERTY(QString avg_shot_time_text READ avg_shot_time_text NOTIFY avg_shot_time_changed)
public:
    explicit ScoreFinalStats(QQuickItem* parent = nullptr);
    static constexpr const char* SCENE_PATH = "app/ui/components/ScoreFinalStats";
    static constexpr double DEFAULT_WIDTH = 1368.0;
    static constexpr double STATS_ROW_HEIGHT = 96.0;

    int rank() const { return _rank; }
    void set_rank(int v);
    QString shooter_name() const { return _shooter_name; }
    void set_shooter_name(const QString& v);
    int score() const { return _score; }
    void set_score(int v);
    int hits() const { return _hits; }
    void set_hits(int v);
    int misses() const { return _misses; }
    void set_misses(int v);
    int criticals() const { return _criticals; }
    void set_criticals(int v);
    bool show_criticals() const { return _show_criticals; }
    // The criticals text is notified by criticals_changed, not by this flag's signal. A layout
    // that hides the line must bind to show_criticals itself.
    void set_show_criticals(bool v);
    double avg_shot_time() const { return _avg_shot_time; }
    void set_avg_shot_time(double v);

    // Hands the stored rank to the static helper, so the same markup can be had for a rank that
    // belongs to no card.
    QString place_text() const { return place_markup(_rank); }
    QString name_markup() const;
    // The suffix is fixed: 250 gives "250 PTS" and 1 gives "1 PTS". A negative score keeps its
    // sign.
    QString score_text() const { return QStringLiteral("%1 PTS").arg(_score); }
    QString hits_text() const;
    QString misses_text() const;
    QString criticals_text() const;
    QString avg_shot_time_text() const;

    static QString ordinal_suffix(int rank);
    static QString place_markup(int rank);
    // One statistic as two runs: "<name>  |  " in the regular face, the value in SemiBold.
    static QString stat_html(const QString& name, const QString& value);

    void _ready() override;

signals:
    void rank_changed();
    void shooter_name_changed();
    void score_changed();
    void hits_changed();
    void misses_changed();
    void criticals_changed();
    void show_criticals_changed();
    void avg_shot_time_changed();

private:
    void _slide_in();
    // Places count from 1, so a card that was given no rank reads as first place, not as unranked.
    int _rank = 1;
    QString _shooter_name;
    int _score = 0;
    int _hits = 0;
    int _misses = 0;
    int _criticals = 0;
    // Criticals count as shown until the flag is cleared.
    bool _show_criticals = true;
    double _avg_shot_time = 0.0;
};
