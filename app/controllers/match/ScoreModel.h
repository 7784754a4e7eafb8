#pragma once
// The state and rules of the score pages, apart from any tree, peer or
// layout: the match's shooters with their shots, where the match stands,
// the content options, the countdown and whether the page has ended. The
// simulator's model is the one every peer shows: a page's whole state is
// `state()`, taken whole by `take()`. The match runner listens to
// `completed` and `redo_requested`, which the model emits once per page.
#include "app/controllers/match/Ranking.h"
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ScoreModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a score page")
    Q_PROPERTY(QVariantList shooters READ shooters WRITE set_shooters NOTIFY board_changed)
    Q_PROPERTY(int current_shooter READ current_shooter WRITE set_current_shooter NOTIFY board_changed)
    Q_PROPERTY(int round_count READ round_count WRITE set_round_count NOTIFY board_changed)
    Q_PROPERTY(int current_round READ current_round WRITE set_current_round NOTIFY board_changed)
    Q_PROPERTY(int arrows_per_round READ arrows_per_round WRITE set_arrows_per_round NOTIFY board_changed)
    Q_PROPERTY(int current_arrow READ current_arrow WRITE set_current_arrow NOTIFY board_changed)
    Q_PROPERTY(int total_shots READ total_shots WRITE set_total_shots NOTIFY board_changed)
    Q_PROPERTY(int shots_per_scene READ shots_per_scene WRITE set_shots_per_scene NOTIFY board_changed)
    Q_PROPERTY(bool lower_score_is_better READ lower_score_is_better WRITE set_lower_score_is_better NOTIFY board_changed)
    Q_PROPERTY(bool use_display_score READ use_display_score WRITE set_use_display_score NOTIFY board_changed)
    Q_PROPERTY(bool show_totals READ show_totals WRITE set_show_totals NOTIFY board_changed)
    Q_PROPERTY(bool show_criticals READ show_criticals WRITE set_show_criticals NOTIFY board_changed)
    Q_PROPERTY(QString module_name READ module_name WRITE set_module_name NOTIFY board_changed)
    Q_PROPERTY(QVariantList stats_shooters READ stats_shooters WRITE set_stats_shooters NOTIFY board_changed)
    // Whether the footer names the next shooter: not after the shot that closed the round.
    Q_PROPERTY(bool footer_shown READ footer_shown NOTIFY board_changed)
    Q_PROPERTY(int remaining_seconds READ remaining_seconds WRITE set_remaining_seconds NOTIFY countdown_changed)
    // Whether the page counts down and goes on by itself (shows "Time").
    Q_PROPERTY(bool counting READ counting WRITE set_counting NOTIFY countdown_changed)
public:
    // What Redo does on a page: nothing (the page has none), or it ends the
    // page with the runner freeing it, or the page frees itself.
    enum class Redo { None,
                      KeepsPage,
                      FreesPage };

    explicit ScoreModel(Redo redo, QObject* parent = nullptr);

    QVariantList shooters() const { return _shooters; }
    void set_shooters(const QVariantList& v) { set(_shooters, v); }
    int current_shooter() const { return _current_shooter; }
    void set_current_shooter(int v) { set(_current_shooter, v); }
    int round_count() const { return _round_count; }
    void set_round_count(int v) { set(_round_count, v); }
    int current_round() const { return _current_round; }
    void set_current_round(int v) { set(_current_round, v); }
    int arrows_per_round() const { return _arrows_per_round; }
    void set_arrows_per_round(int v) { set(_arrows_per_round, v); }
    int current_arrow() const { return _current_arrow; }
    void set_current_arrow(int v) { set(_current_arrow, v); }
    int total_shots() const { return _total_shots; }
    void set_total_shots(int v) { set(_total_shots, v); }
    int shots_per_scene() const { return _shots_per_scene; }
    void set_shots_per_scene(int v) { set(_shots_per_scene, v); }
    bool lower_score_is_better() const { return _lower_score_is_better; }
    void set_lower_score_is_better(bool v) { set(_lower_score_is_better, v); }
    bool use_display_score() const { return _use_display_score; }
    void set_use_display_score(bool v) { set(_use_display_score, v); }
    bool show_totals() const { return _show_totals; }
    void set_show_totals(bool v) { set(_show_totals, v); }
    bool show_criticals() const { return _show_criticals; }
    void set_show_criticals(bool v) { set(_show_criticals, v); }
    QString module_name() const { return _module_name; }
    void set_module_name(const QString& v) { set(_module_name, v); }
    QVariantList stats_shooters() const { return _stats_shooters; }
    void set_stats_shooters(const QVariantList& v) { set(_stats_shooters, v); }
    int remaining_seconds() const { return _remaining_seconds; }
    // Values below 0 are 0; true when the seconds changed.
    Q_INVOKABLE bool set_remaining_seconds(int s);
    bool counting() const { return _counting; }
    void set_counting(bool v);
    bool is_finished() const { return _finished; }
    Redo redo_mode() const { return _redo; }

    // Whether the shot just taken closed the round (the footer is then hidden).
    bool closes_round() const;
    bool footer_shown() const { return !closes_round(); }
    // The shooter after the one who has just shot; the first follows the last.
    QString next_shooter_name() const;
    // The shooter at current_shooter, clamped to the list.
    QString current_shooter_name() const;
    // The board's records: in shooting order, or lowest first with lower_score_is_better.
    QList<QVariantMap> board_records() const;
    // The id of the shooter who has just shot; empty when the index is outside the list.
    QString selected_id() const;
    QList<RankedShooter> ranked() const { return Ranking::rank(_shooters, _use_display_score, _lower_score_is_better); }
    // The cards' entries: stats_shooters when given, else the shooters, ranked.
    QList<RankedShooter> ranked_cards() const;

    struct CardStats {
        int hits = 0;
        int misses = 0;
        int criticals = 0;
        double avg_shot_time = 0.0;
    };
    // Every shot is a hit (above 0) or a miss; no-score shots count as misses here.
    static CardStats count_card(const QVariantList& shots, bool show_criticals);

    // The whole state, as the simulator sends it to a late peer.
    QVariantMap state() const;
    // Takes a state whole; values of the wrong kind are passed over.
    Q_INVOKABLE void take(const QVariantMap& state);

    // Continue and Redo: repeats from several peers act once.
    Q_INVOKABLE void continue_match();
    Q_INVOKABLE void redo();

signals:
    void board_changed();
    void countdown_changed();
    void completed();
    void redo_requested();

private:
    template <typename T> void set(T& field, const T& v) {
        if (field == v) return;
        field = v;
        emit board_changed();
    }
    bool finish();

    Redo _redo;
    QVariantList _shooters;
    int _current_shooter = 0;
    int _round_count = 0;
    int _current_round = 0;
    int _arrows_per_round = 2;
    int _current_arrow = 0;
    int _total_shots = 0;
    int _shots_per_scene = 1;
    bool _lower_score_is_better = false;
    bool _use_display_score = false;
    bool _show_totals = true;
    bool _show_criticals = true;
    QString _module_name;
    QVariantList _stats_shooters;
    int _remaining_seconds = 0;
    bool _counting = true;
    bool _finished = false;
};
