#pragma once
// One cell of a row on the score page after each shot: a round's sum, or one
// of the row's fixed cells (round 0). The selected shooter's cell of the
// round in play is bold and counts up from the sum before the shot.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>
#include <cstdlib>

class ScoreMidRoundRowLabel : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int round_num READ round_num WRITE set_round_num NOTIFY round_num_changed)
    Q_PROPERTY(int current_round READ current_round WRITE set_current_round NOTIFY current_round_changed)
    Q_PROPERTY(QString row_text READ row_text WRITE set_row_text NOTIFY row_text_changed)
    Q_PROPERTY(int row_value READ row_value WRITE set_row_value NOTIFY row_value_changed)
    Q_PROPERTY(int previous_row_value READ previous_row_value WRITE set_previous_row_value NOTIFY previous_row_value_changed)
    Q_PROPERTY(bool selected READ selected WRITE set_selected NOTIFY selected_changed)
    Q_PROPERTY(bool highlight_enabled READ highlight_enabled WRITE set_highlight_enabled NOTIFY highlight_enabled_changed)
    // What the layout shows: the text (row_text, or the count-up while it
    // runs), the band of odd rounds, the bold cell and the lit cell.
    Q_PROPERTY(QString shown_text READ shown_text NOTIFY shown_text_changed)
    Q_PROPERTY(bool odd READ odd NOTIFY round_num_changed)
    Q_PROPERTY(bool current READ is_current NOTIFY look_changed)
    Q_PROPERTY(bool lit READ lit NOTIFY look_changed)
public:
    explicit ScoreMidRoundRowLabel(QQuickItem* parent = nullptr);
    static constexpr double COUNT_UP_DELAY = 0.75;

    int round_num() const { return _round_num; }
    void set_round_num(int v);
    int current_round() const { return _current_round; }
    void set_current_round(int v);
    QString row_text() const { return _row_text; }
    void set_row_text(const QString& v);
    int row_value() const { return _row_value; }
    void set_row_value(int v);
    int previous_row_value() const { return _previous_row_value; }
    void set_previous_row_value(int v);
    bool selected() const { return _selected; }
    void set_selected(bool v);
    bool highlight_enabled() const { return _highlight_enabled; }
    void set_highlight_enabled(bool v);

    QString shown_text() const { return _shown_text; }
    bool odd() const { return std::abs(_round_num) % 2 == 1; }
    // The cell set in bold, and the only one that counts up.
    bool is_current() const { return _selected && _current_round == _round_num - 1; }
    // An odd round's cell of the highlighted shooter.
    bool lit() const { return odd() && _selected && _highlight_enabled; }
    // Starts the count-up once the row has set the values.
    void start_count_up();
    // The text shown `elapsed` seconds into the count-up.
    QString count_up_text(double elapsed) const;
    static double step_delay(int steps);

    void _process(double delta) override;

signals:
    void round_num_changed();
    void current_round_changed();
    void row_text_changed();
    void row_value_changed();
    void previous_row_value_changed();
    void selected_changed();
    void highlight_enabled_changed();
    void shown_text_changed();
    void look_changed();

private:
    void _show(const QString& text);
    int _round_num = 0;
    int _current_round = 0;
    QString _row_text;
    int _row_value = 0;
    int _previous_row_value = 0;
    bool _selected = false;
    bool _highlight_enabled = true;
    QString _shown_text;
    bool _counting = false;
    double _elapsed = 0.0;
};
