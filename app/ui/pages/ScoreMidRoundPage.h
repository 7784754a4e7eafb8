#pragma once
// The score page after each shot: the round grid of the match with the shot
// just taken counting up, the next shooter and a countdown of
// "midRoundScoreTime". Continue goes on with the match; Redo takes the shot again.
#include "app/controllers/match/ScorePage.h"
#include <QtQml/qqmlregistration.h>

class ScoreMidRoundPage : public ScorePage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList shooters READ shooters WRITE set_shooters NOTIFY board_changed)
    Q_PROPERTY(int current_shooter READ current_shooter WRITE set_current_shooter NOTIFY board_changed)
    Q_PROPERTY(int round_count READ round_count WRITE set_round_count NOTIFY board_changed)
    Q_PROPERTY(int current_round READ current_round WRITE set_current_round NOTIFY board_changed)
    Q_PROPERTY(int arrows_per_round READ arrows_per_round WRITE set_arrows_per_round NOTIFY board_changed)
    Q_PROPERTY(int shots_per_scene READ shots_per_scene WRITE set_shots_per_scene NOTIFY board_changed)
    Q_PROPERTY(bool lower_score_is_better READ lower_score_is_better WRITE set_lower_score_is_better NOTIFY board_changed)
    Q_PROPERTY(bool use_display_score READ use_display_score WRITE set_use_display_score NOTIFY board_changed)
    Q_PROPERTY(int current_arrow READ current_arrow WRITE set_current_arrow NOTIFY footer_changed)
    Q_PROPERTY(int total_shots READ total_shots WRITE set_total_shots NOTIFY footer_changed)
public:
    explicit ScoreMidRoundPage(QQuickItem* parent = nullptr);
    static constexpr double DEFAULT_WAIT = 10.0;

    QVariantList shooters() const { return _shooters; }
    void set_shooters(const QVariantList& v) { _shooters = v; board(); }
    int current_shooter() const { return _current_shooter; }
    void set_current_shooter(int v) { _current_shooter = v; board(); }
    int round_count() const { return _round_count; }
    void set_round_count(int v) { _round_count = v; board(); }
    int current_round() const { return _current_round; }
    void set_current_round(int v) { _current_round = v; board(); }
    int arrows_per_round() const { return _arrows_per_round; }
    void set_arrows_per_round(int v) { _arrows_per_round = v; board(); }
    int shots_per_scene() const { return _shots_per_scene; }
    void set_shots_per_scene(int v) { _shots_per_scene = v; board(); }
    bool lower_score_is_better() const { return _lower_score_is_better; }
    void set_lower_score_is_better(bool v) { _lower_score_is_better = v; board(); }
    bool use_display_score() const { return _use_display_score; }
    void set_use_display_score(bool v) { _use_display_score = v; board(); }
    int current_arrow() const { return _current_arrow; }
    void set_current_arrow(int v) { _current_arrow = v; footer(); }
    int total_shots() const { return _total_shots; }
    void set_total_shots(int v) { _total_shots = v; footer(); }

    // Whether the shot just taken closed the round (the footer is then hidden).
    bool closes_round() const;
    QString next_shooter_name() const;

    Q_INVOKABLE void _on_redo_button_up();
    // RPC, any peer, also run locally: emits `redo_requested`; the runner frees the page.
    Q_INVOKABLE void _rpc_redo();

    void _ready() override;

signals:
    void redo_requested();
    void board_changed();
    void footer_changed();

protected:
    QQuickItem* time_label() const override;

private slots:
    void _on_round_scroll_changed();

private:
    void board();
    void footer();
    void _build_board();
    void _update_footer();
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
    bool _mirroring = false;
};
