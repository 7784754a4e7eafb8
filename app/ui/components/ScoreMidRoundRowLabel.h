#pragma once
// One cell of a row on the score page after each shot: a round's sum, or one
// of the row's fixed cells (round 0). The selected shooter's cell of the
// round in play is bold and counts up from the sum before the shot.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class ScoreMidRoundRowLabel : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int round_num READ round_num WRITE set_round_num NOTIFY changed)
    Q_PROPERTY(int current_round READ current_round WRITE set_current_round NOTIFY changed)
    Q_PROPERTY(QString row_text READ row_text WRITE set_row_text NOTIFY changed)
    Q_PROPERTY(int row_value READ row_value WRITE set_row_value NOTIFY changed)
    Q_PROPERTY(int previous_row_value READ previous_row_value WRITE set_previous_row_value NOTIFY changed)
    Q_PROPERTY(bool selected READ selected WRITE set_selected NOTIFY changed)
    Q_PROPERTY(bool highlight_enabled READ highlight_enabled WRITE set_highlight_enabled NOTIFY changed)
public:
    explicit ScoreMidRoundRowLabel(QQuickItem* parent = nullptr);
    static constexpr double COUNT_UP_DELAY = 0.75;

    int round_num() const { return _round_num; }
    void set_round_num(int v);
    int current_round() const { return _current_round; }
    void set_current_round(int v) { _current_round = v; emit changed(); }
    QString row_text() const { return _row_text; }
    void set_row_text(const QString& v);
    int row_value() const { return _row_value; }
    void set_row_value(int v) { _row_value = v; emit changed(); }
    int previous_row_value() const { return _previous_row_value; }
    void set_previous_row_value(int v) { _previous_row_value = v; emit changed(); }
    bool selected() const { return _selected; }
    void set_selected(bool v);
    bool highlight_enabled() const { return _highlight_enabled; }
    void set_highlight_enabled(bool v);

    // The cell set in bold, and the only one that counts up.
    bool is_current() const { return _selected && _current_round == _round_num - 1; }
    // Starts the count-up once the row has set the values.
    void start_count_up();
    // The text shown `elapsed` seconds into the count-up.
    QString count_up_text(double elapsed) const;
    static double step_delay(int steps);

    void _ready() override;
    void _process(double delta) override;

signals:
    void changed();

private:
    void _apply_look();
    void _show(const QString& text);
    int _round_num = 0;
    int _current_round = 0;
    QString _row_text;
    int _row_value = 0;
    int _previous_row_value = 0;
    bool _selected = false;
    bool _highlight_enabled = true;
    bool _bold_applied = false;
    bool _counting = false;
    double _elapsed = 0.0;
};
