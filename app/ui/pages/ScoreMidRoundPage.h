#pragma once
// The score page after each shot: the round grid of the match with the shot
// just taken counting up, the next shooter and a countdown of
// "midRoundScoreTime". Continue goes on with the match; Redo takes the shot again.
#include "app/ui/pages/ScorePage.h"
#include <QtQml/qqmlregistration.h>

class ScoreMidRoundPage : public ScorePage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList shooters READ shooters WRITE set_shooters NOTIFY shooters_changed)
    Q_PROPERTY(int current_shooter READ current_shooter WRITE set_current_shooter NOTIFY current_shooter_changed)
    Q_PROPERTY(int round_count READ round_count WRITE set_round_count NOTIFY round_count_changed)
    Q_PROPERTY(int current_round READ current_round WRITE set_current_round NOTIFY current_round_changed)
    Q_PROPERTY(int arrows_per_round READ arrows_per_round WRITE set_arrows_per_round NOTIFY arrows_per_round_changed)
    Q_PROPERTY(int shots_per_scene READ shots_per_scene WRITE set_shots_per_scene NOTIFY shots_per_scene_changed)
    Q_PROPERTY(bool lower_score_is_better READ lower_score_is_better WRITE set_lower_score_is_better NOTIFY lower_score_is_better_changed)
    Q_PROPERTY(bool use_display_score READ use_display_score WRITE set_use_display_score NOTIFY use_display_score_changed)
    Q_PROPERTY(int current_arrow READ current_arrow WRITE set_current_arrow NOTIFY current_arrow_changed)
    Q_PROPERTY(int total_shots READ total_shots WRITE set_total_shots NOTIFY total_shots_changed)
    // Whether the footer names the next shooter: not after the shot that closed the round.
    Q_PROPERTY(bool footer_shown READ footer_shown NOTIFY footer_shown_changed)
public:
    explicit ScoreMidRoundPage(QQuickItem* parent = nullptr);
    static constexpr double DEFAULT_WAIT = 10.0;

    QVariantList shooters() const { return _shooters; }
    void set_shooters(const QVariantList& v);
    int current_shooter() const { return _current_shooter; }
    void set_current_shooter(int v);
    int round_count() const { return _round_count; }
    void set_round_count(int v);
    int current_round() const { return _current_round; }
    void set_current_round(int v);
    int arrows_per_round() const { return _arrows_per_round; }
    void set_arrows_per_round(int v);
    int shots_per_scene() const { return _shots_per_scene; }
    void set_shots_per_scene(int v);
    bool lower_score_is_better() const { return _lower_score_is_better; }
    void set_lower_score_is_better(bool v);
    bool use_display_score() const { return _use_display_score; }
    void set_use_display_score(bool v);
    int current_arrow() const { return _current_arrow; }
    void set_current_arrow(int v);
    int total_shots() const { return _total_shots; }
    void set_total_shots(int v);
    bool footer_shown() const { return _footer_shown; }

    // Whether the shot just taken closed the round (the footer is then hidden).
    bool closes_round() const;
    QString next_shooter_name() const;

    void _ready() override;

signals:
    void shooters_changed();
    void current_shooter_changed();
    void round_count_changed();
    void current_round_changed();
    void arrows_per_round_changed();
    void shots_per_scene_changed();
    void lower_score_is_better_changed();
    void use_display_score_changed();
    void current_arrow_changed();
    void total_shots_changed();
    void footer_shown_changed();

private slots:
    void _on_round_scroll_changed();

private:
    void board();
    void footer();
    void _build_board();
    void _hook_scroll_mirroring();
    QVariantList _shooters;
    int _current_shooter = 0;
    int _round_count = 0;
    int _current_round = 0;
    int _arrows_per_round = 2;
    int _shots_per_scene = 1;
    bool _lower_score_is_better = false;
    bool _use_display_score = false;
    int _current_arrow = 0;
    int _total_shots = 0;
    bool _footer_shown = true;
    bool _mirroring = false;
};
