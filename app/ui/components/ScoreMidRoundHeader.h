#pragma once
// The title row of the round grid: one "Round %d" label per round, scrolled
// sideways together with the shooters' rows.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class ScoreMidRoundHeader : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int round_count READ round_count WRITE set_round_count NOTIFY round_count_changed)
    Q_PROPERTY(int current_round READ current_round WRITE set_current_round NOTIFY current_round_changed)
public:
    explicit ScoreMidRoundHeader(QQuickItem* parent = nullptr);
    static constexpr const char* SCENE_PATH = "app/ui/components/ScoreMidRoundHeader";
    static constexpr double SPACER_HEIGHT = 48.0;

    int round_count() const { return _round_count; }
    void set_round_count(int v);
    int current_round() const { return _current_round; }
    void set_current_round(int v);

    Q_INVOKABLE void set_scroll_x(double x);

    void _ready() override;

signals:
    void round_count_changed();
    void current_round_changed();

private:
    void _build();
    int _round_count = 0;
    int _current_round = 0;
};
