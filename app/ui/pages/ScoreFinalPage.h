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
public:
    explicit ScoreFinalPage(QQuickItem* parent = nullptr);
    static constexpr const char* ROW_SCENE = "app/ui/components/ScoreFinalRow";
    static constexpr double LEADERBOARD_DELAY = 2.5;
    static constexpr double LEADERBOARD_HEIGHT = 576.0;

    void _ready() override;
    void _process(double delta) override;

private slots:
    void _on_right_bar_moved();

private:
    void rebuild() override;
    void _build_cards();
    void _setup_scroll_bar();
    Scroll_Container* _card_area() const;
    bool _copying_bar = false;
};
