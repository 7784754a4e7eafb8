#pragma once
// The score page after a round: the shooters ranked by their match totals,
// the shooter who opens the next round, and, with "autoContinuePostRoundScore",
// a countdown of "postRoundScoreTime" before the match goes on by itself.
#include "app/ui/pages/ScorePage.h"
#include <QtQml/qqmlregistration.h>

class ScorePostRoundPage : public ScorePage {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ScorePostRoundPage(QQuickItem* parent = nullptr);
    static constexpr double DEFAULT_WAIT = 60.0;

    bool auto_continue() const;

    void _ready() override;

private:
    void rebuild() override;
    void _setup_countdown();
};
