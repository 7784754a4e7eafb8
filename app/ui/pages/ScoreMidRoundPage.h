#pragma once
// The score page after each shot: the round grid of the match with the shot
// just taken counting up, the next shooter and a countdown of
// "midRoundScoreTime". Continue goes on with the match; Redo takes the shot again.
#include "app/ui/pages/ScorePage.h"
#include <QtQml/qqmlregistration.h>

class ScoreMidRoundPage : public ScorePage {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ScoreMidRoundPage(QQuickItem* parent = nullptr);
    static constexpr double DEFAULT_WAIT = 10.0;

    void _ready() override;

private slots:
    void _on_round_scroll_changed();

private:
    void rebuild() override;
    void _hook_scroll_mirroring();
    bool _mirroring = false;
};
