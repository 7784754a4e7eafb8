/*
 * Declares a row whose figures all come from the "scores" list in the shooter map: the total, the
 * round sums and the sums before the last scene. The name and total therefore share
 * shooter_changed, while lit depends on two flags and has a signal of its own. The grouping
 * settings decide how the list is cut into rounds but leave the total alone. The sums are static
 * functions, so they can be used without a row.
 */
#pragma once
// One shooter's row on the score page after each shot: place, name and match
// total, then one cell per round with the shooter's sum for that round.
#include "engine/Node.h"
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ScoreMidRoundRow : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap shooter READ shooter WRITE set_shooter NOTIFY shooter_changed)
    Q_PROPERTY(int order READ order WRITE set_order NOTIFY order_changed)
    Q_PROPERTY(int round_count READ round_count WRITE set_round_count NOTIFY round_count_changed)
    Q_PROPERTY(int current_round READ current_round WRITE set_current_round NOTIFY current_round_changed)
    Q_PROPERTY(int arrows_per_round READ arrows_per_round WRITE set_arrows_per_round NOTIFY arrows_per_round_changed)
    Q_PROPERTY(int shots_per_scene READ shots_per_scene WRITE set_shots_per_scene NOTIFY shots_per_scene_changed)
    Q_PROPERTY(bool selected READ selected WRITE set_selected NOTIFY selected_changed)
    Q_PROPERTY(bool highlight_enabled READ highlight_enabled WRITE set_highlight_enabled NOTIFY highlight_enabled_changed)
    // What the fixed cells show, and whether the row is highlighted.
    Q_PROPERTY(QString shooter_name READ shooter_name NOTIFY shooter_changed)
    Q_PROPERTY(int total READ total NOTIFY shooter_changed)
    Q_PROPERTY(bool lit READ lit NOTIFY lit_changed)
public:
    explicit ScoreMidRoundRow(QQuickItem* parent = nullptr);
    static constexpr const char* SCENE_PATH = "app/ui/components/ScoreMidRoundRow";
    static constexpr const char* CELL_SCENE = "app/ui/components/ScoreMidRoundRowLabel";
    static constexpr double SPACER_HEIGHT = 72.0;

    QVariantMap shooter() const { return _shooter; }
    // Replaces the whole map. shooter() returns a copy, so changing an entry of that copy has no
    // effect until it is set again.
    void set_shooter(const QVariantMap& v);
    int order() const { return _order; }
    void set_order(int v);
    int round_count() const { return _round_count; }
    void set_round_count(int v);
    int current_round() const { return _current_round; }
    void set_current_round(int v);
    int arrows_per_round() const { return _arrows_per_round; }
    void set_arrows_per_round(int v);
    int shots_per_scene() const { return _shots_per_scene; }
    void set_shots_per_scene(int v);
    bool selected() const { return _selected; }
    void set_selected(bool v);
    bool highlight_enabled() const { return _highlight_enabled; }
    void set_highlight_enabled(bool v);

    QString shooter_name() const { return _shooter.value(QStringLiteral("name")).toString(); }
    // Added up from the shots at each read, so it cannot drift from them. A map without "scores"
    // gives an empty list.
    int total() const { return shots_to_total(_shooter.value(QStringLiteral("scores")).toList()); }
    // Both flags are needed, so the highlight can be switched off without losing the selection.
    bool lit() const { return _selected && _highlight_enabled; }

    Q_INVOKABLE static int shots_to_total(const QVariantList& shots);
    // One entry per round that has shots, which may be fewer than round_count. Shots of 10, 9, 8
    // and 7 points with arrows at 3 give 27 and 7.
    Q_INVOKABLE static QList<int> shots_to_round_totals(const QVariantList& shots, int arrows);
    // Each round's sum less its last `shots_per_scene` shots: the sum before the last scene.
    Q_INVOKABLE static QList<int> shots_to_round_previous_totals(const QVariantList& shots, int arrows, int shots_per_scene = 1);
    Q_INVOKABLE void set_scroll_x(double x);

    void _ready() override;

signals:
    void shooter_changed();
    void order_changed();
    void round_count_changed();
    void current_round_changed();
    void arrows_per_round_changed();
    void shots_per_scene_changed();
    void selected_changed();
    void highlight_enabled_changed();
    void lit_changed();

private:
    // For changes that alter the sums or the number of cells; does nothing outside the tree, where
    // _ready builds later.
    void rebuild();
    // For changes of selected and highlight_enabled. It also emits lit_changed, so a new input to
    // lit must call it too.
    void restyle();
    void _build();
    QVariantMap _shooter;
    int _order = 0;
    int _round_count = 0;
    // Counted from 0, unlike the cells' round numbers: 0 makes the cell of round 1 the current
    // one.
    int _current_round = 0;
    int _arrows_per_round = 5;
    // How many shots at the end of a round count as new, and so how far back the count-up starts.
    int _shots_per_scene = 1;
    bool _selected = false;
    bool _highlight_enabled = true;
};
