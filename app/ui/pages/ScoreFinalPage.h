#pragma once
// The final score page: the module's name, a leaderboard of the shooters in
// ranking order and a statistics card per shooter. Continue ends the match;
// Redo plays it again from the first turn.
#include "app/ui/pages/ScorePage.h"
#include <QtQml/qqmlregistration.h>

class Scroll_Container;

class ScoreFinalPage : public ScorePage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList shooters READ shooters WRITE set_shooters NOTIFY shooters_changed)
    Q_PROPERTY(QString module_name READ module_name WRITE set_module_name NOTIFY module_name_changed)
    Q_PROPERTY(bool use_display_score READ use_display_score WRITE set_use_display_score NOTIFY use_display_score_changed)
    Q_PROPERTY(bool lower_score_is_better READ lower_score_is_better WRITE set_lower_score_is_better NOTIFY lower_score_is_better_changed)
    Q_PROPERTY(bool show_totals READ show_totals WRITE set_show_totals NOTIFY show_totals_changed)
    Q_PROPERTY(bool show_criticals READ show_criticals WRITE set_show_criticals NOTIFY show_criticals_changed)
    Q_PROPERTY(QVariantList stats_shooters READ stats_shooters WRITE set_stats_shooters NOTIFY stats_shooters_changed)
public:
    explicit ScoreFinalPage(QQuickItem* parent = nullptr);
    static constexpr const char* ROW_SCENE = "app/ui/components/ScoreFinalRow";
    static constexpr double LEADERBOARD_DELAY = 2.5;
    static constexpr double LEADERBOARD_HEIGHT = 576.0;

    QVariantList shooters() const { return _shooters; }
    void set_shooters(const QVariantList& v);
    QString module_name() const { return _module_name; }
    void set_module_name(const QString& v);
    bool use_display_score() const { return _use_display_score; }
    void set_use_display_score(bool v);
    bool lower_score_is_better() const { return _lower_score_is_better; }
    void set_lower_score_is_better(bool v);
    bool show_totals() const { return _show_totals; }
    void set_show_totals(bool v);
    bool show_criticals() const { return _show_criticals; }
    void set_show_criticals(bool v);
    QVariantList stats_shooters() const { return _stats_shooters; }
    void set_stats_shooters(const QVariantList& v);

    struct CardStats {
        int hits = 0;
        int misses = 0;
        int criticals = 0;
        double avg_shot_time = 0.0;
    };
    // Every shot is a hit (above 0) or a miss; no-score shots count as misses here.
    static CardStats count_card(const QVariantList& shots, bool show_criticals);

    void _ready() override;
    void _process(double delta) override;

signals:
    void shooters_changed();
    void module_name_changed();
    void use_display_score_changed();
    void lower_score_is_better_changed();
    void show_totals_changed();
    void show_criticals_changed();
    void stats_shooters_changed();

private slots:
    void _on_right_bar_moved();

private:
    void leaderboard();
    void cards();
    void _build_leaderboard();
    void _build_cards();
    void _setup_scroll_bar();
    Scroll_Container* _card_area() const;
    QVariantList _shooters;
    QString _module_name;
    bool _use_display_score = false;
    bool _lower_score_is_better = false;
    bool _show_totals = true;
    bool _show_criticals = true;
    QVariantList _stats_shooters;
    bool _copying_bar = false;
};
