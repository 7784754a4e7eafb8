#pragma once
// The score page after a round: the shooters ranked by their match totals,
// the shooter who opens the next round, and, with "autoContinuePostRoundScore",
// a countdown of "postRoundScoreTime" before the match goes on by itself.
#include "app/ui/pages/ScorePage.h"
#include <QtQml/qqmlregistration.h>

class ScorePostRoundPage : public ScorePage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList shooters READ shooters WRITE set_shooters NOTIFY shooters_changed)
    Q_PROPERTY(int current_shooter READ current_shooter WRITE set_current_shooter NOTIFY current_shooter_changed)
    Q_PROPERTY(bool use_display_score READ use_display_score WRITE set_use_display_score NOTIFY use_display_score_changed)
    Q_PROPERTY(bool lower_score_is_better READ lower_score_is_better WRITE set_lower_score_is_better NOTIFY lower_score_is_better_changed)
    Q_PROPERTY(bool show_totals READ show_totals WRITE set_show_totals NOTIFY show_totals_changed)
    // Whether the page counts down and goes on by itself (shows "Time").
    Q_PROPERTY(bool counting READ counting NOTIFY counting_changed)
public:
    explicit ScorePostRoundPage(QQuickItem* parent = nullptr);
    static constexpr double DEFAULT_WAIT = 60.0;

    QVariantList shooters() const { return _shooters; }
    void set_shooters(const QVariantList& v);
    int current_shooter() const { return _current_shooter; }
    void set_current_shooter(int v);
    bool use_display_score() const { return _use_display_score; }
    void set_use_display_score(bool v);
    bool lower_score_is_better() const { return _lower_score_is_better; }
    void set_lower_score_is_better(bool v);
    bool show_totals() const { return _show_totals; }
    void set_show_totals(bool v);
    bool counting() const { return _counting; }

    bool auto_continue() const;

    void _ready() override;

signals:
    void shooters_changed();
    void current_shooter_changed();
    void use_display_score_changed();
    void lower_score_is_better_changed();
    void show_totals_changed();
    void counting_changed();

private:
    void board();
    void set_counting(bool v);
    void _setup_countdown();
    void _build_rows();
    void _announce();
    QVariantList _shooters;
    int _current_shooter = 0;
    bool _use_display_score = false;
    bool _lower_score_is_better = false;
    bool _show_totals = true;
    bool _counting = true;
};
