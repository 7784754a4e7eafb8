// Pictures of the loading page and the three score pages with a match's
// worth of shooters: mid-round, after the round, and the final board.
#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include "app/controllers/MatchRunner.h"
#include "app/globals/Settings.h"
#include <QtTest>

static QVariantMap shot(int score, int possible = 12, double time = 2.0) {
    return {{"score", score}, {"highest_possible", possible}, {"shot_time", time}};
}

static QVariantMap shooter(const QString& name, const QList<int>& scores) {
    QVariantList shots;
    for (int s : scores) shots.append(shot(s, s < 0 ? 0 : 12, 1.5 + 0.1 * shots.size()));
    return {{"id", name.toLower()}, {"name", name}, {"scores", shots}};
}

static const QVariantList SHOOTERS{shooter("Alex Morgan", {12, 10, 5, 12, 10}), shooter("Sam Rivera", {10, 10, 12, 5, 0}),
                                   shooter("Jordan Lee", {5, 12, 12, 10, -3}), shooter("Casey Brooks", {12, 5, 10, 10})};

// Two shooters, one of them with a name too long for any label.
static const QVariantList TWO_SHOOTERS{shooter("Maximilian Oberhauser-Wittgenstein | Archery Club Meadow Range", {12, 10, 5}),
                                       shooter("Sam Rivera", {10, 10, 12})};

class MatchShots : public QObject, ScreenshotStage {
    Q_OBJECT

    // The page made from its layout with `props` set before it enters the tree.
    void open(const char* path, const QVariantMap& props) {
        QQuickItem* page = app->tree()->instantiate(QLatin1String(path));
        QVERIFY2(page, path);
        MatchRunner::set_page_data(page, props);
        app->main()->add_child(page);
    }
    void setting(const char* key, const QVariant& v) { app->main()->Settings->set_value(QLatin1String(key), v, false); }
    void grab(const QString& name) {
        shots->window()->grabWindow();   // lays out the positioners, which the next frame reads
        app->frames(1);
        shots->grab(name);
    }

private slots:
    void init() { open_stage(); }
    void cleanup() { close_stage(); }

    void loading() {
        setting("shotLoadingTime", 2.0);
        open("app/ui/pages/Loading", {{"shooter_name", "Alex Morgan"},
                                      {"credit", QVariantMap{{"text", "Footage courtesy of Meadow Range Films"}}}});
        app->run(1.0);
        grab("match_loading");
    }

    void mid_round() {
        setting("midRoundScoreTime", 10.0);
        open("app/ui/pages/ScoreMidRound", {{"shooters", SHOOTERS}, {"current_shooter", 2}, {"round_count", 4}, {"current_round", 1}, {"arrows_per_round", 3}, {"current_arrow", 1}, {"total_shots", 12}});
        app->run(2.5);
        grab("match_score_mid_round");
    }

    void mid_round_two_shooters() {
        setting("midRoundScoreTime", 10.0);
        open("app/ui/pages/ScoreMidRound", {{"shooters", TWO_SHOOTERS}, {"current_shooter", 1}, {"round_count", 2}, {"current_round", 1}, {"arrows_per_round", 3}, {"current_arrow", 1}, {"total_shots", 6}});
        app->run(2.5);
        grab("match_score_mid_round_two");
    }

    void post_round_two_shooters() {
        setting("postRoundScoreTime", 30.0);
        open("app/ui/pages/ScorePostRound", {{"shooters", TWO_SHOOTERS}});
        app->run(1.5);
        grab("match_score_post_round_two");
    }

    void final_board_two_shooters() {
        open("app/ui/pages/ScoreFinal", {{"shooters", TWO_SHOOTERS}, {"module_name", "Meadow Moving Targets"}});
        app->run(4.0);
        grab("match_score_final_two");
    }

    void post_round() {
        setting("postRoundScoreTime", 30.0);
        open("app/ui/pages/ScorePostRound", {{"shooters", SHOOTERS}});
        app->run(1.5);
        grab("match_score_post_round");
    }

    void final_board() {
        open("app/ui/pages/ScoreFinal", {{"shooters", SHOOTERS}, {"module_name", "Meadow Moving Targets"}});
        app->run(4.0);   // the cards slide in, then the leaderboard opens
        grab("match_score_final");
    }
};

QTEST_MAIN(MatchShots)
#include "shots_match.moc"
