// The score pages' rules on their model alone, without a tree: where the
// round closes, who is announced, the ranked cards, the whole state taken
// from the simulator, and an end that acts once.
#include "app/controllers/match/ScoreModel.h"
#include <QSignalSpy>
#include <QtTest>

static QVariantList named(const QStringList& names) {
    QVariantList out;
    for (const QString& n : names) out.append(QVariantMap{{"id", n.toLower()}, {"name", n}, {"scores", QVariantList{}}});
    return out;
}

class TestScoreModel : public QObject {
    Q_OBJECT
private slots:
    void the_shot_that_closes_the_round_data() {
        QTest::addColumn<int>("shooters");
        QTest::addColumn<int>("current_shooter");
        QTest::addColumn<int>("round_count");
        QTest::addColumn<int>("current_round");
        QTest::addColumn<int>("arrows_per_round");
        QTest::addColumn<int>("current_arrow");
        QTest::addColumn<int>("total_shots");
        QTest::addColumn<bool>("closes");
        QTest::newRow("first shooter") << 2 << 0 << 3 << 0 << 2 << 1 << 6 << false;
        QTest::newRow("last shooter, last arrow") << 2 << 1 << 3 << 0 << 2 << 1 << 6 << true;
        QTest::newRow("last shooter, first arrow") << 2 << 1 << 3 << 0 << 2 << 0 << 6 << false;
        QTest::newRow("short final round") << 2 << 1 << 3 << 2 << 2 << 0 << 5 << true;
        QTest::newRow("one round, total shots") << 1 << 0 << 1 << 0 << 5 << 2 << 3 << true;
        QTest::newRow("one round, before its end") << 1 << 0 << 1 << 0 << 5 << 1 << 3 << false;
        QTest::newRow("no arrows per round") << 1 << 0 << 1 << 0 << 0 << 9 << 3 << false;
        QTest::newRow("no shooters") << 0 << 0 << 1 << 0 << 1 << 0 << 1 << false;
    }
    void the_shot_that_closes_the_round() {
        QFETCH(int, shooters);
        QFETCH(int, current_shooter);
        QFETCH(int, round_count);
        QFETCH(int, current_round);
        QFETCH(int, arrows_per_round);
        QFETCH(int, current_arrow);
        QFETCH(int, total_shots);
        QFETCH(bool, closes);
        ScoreModel m(ScoreModel::Redo::KeepsPage);
        m.set_shooters(named(QStringList{"Ann", "Bob", "Cy"}.mid(0, shooters)));
        m.set_current_shooter(current_shooter);
        m.set_round_count(round_count);
        m.set_current_round(current_round);
        m.set_arrows_per_round(arrows_per_round);
        m.set_current_arrow(current_arrow);
        m.set_total_shots(total_shots);
        QCOMPARE(m.closes_round(), closes);
        QCOMPARE(m.footer_shown(), !closes);
    }

    void announced_shooters() {
        ScoreModel m(ScoreModel::Redo::None);
        QCOMPARE(m.next_shooter_name(), QString());
        m.set_shooters(named({"Ann", "Bob", "Cy"}));
        m.set_current_shooter(2);
        QCOMPARE(m.next_shooter_name(), QStringLiteral("Ann"));   // the first follows the last
        QCOMPARE(m.current_shooter_name(), QStringLiteral("Cy"));
        m.set_current_shooter(7);   // clamped for the names, selecting no row
        QCOMPARE(m.current_shooter_name(), QStringLiteral("Cy"));
        QCOMPARE(m.selected_id(), QString());
    }

    void cards_from_stats_shooters_when_given() {
        ScoreModel m(ScoreModel::Redo::FreesPage);
        m.set_shooters({QVariantMap{{"name", "Ann"}, {"scores", QVariantList{12}}}, QVariantMap{{"name", "Bob"}, {"scores", QVariantList{5}}}});
        QCOMPARE(m.ranked_cards().first().shooter.value("name").toString(), QStringLiteral("Ann"));
        m.set_stats_shooters({QVariantMap{{"name", "Zed"}, {"scores", QVariantList{1}}}});
        QCOMPARE(m.ranked_cards().size(), 1);
        QCOMPARE(m.ranked().size(), 2);
        m.set_lower_score_is_better(true);
        QCOMPARE(m.ranked().first().shooter.value("name").toString(), QStringLiteral("Bob"));
    }

    // What the simulator sends a late tablet: taken whole, the countdown
    // too; numbers off the wire come as 64-bit, values of another kind are passed over.
    void a_state_is_taken_whole() {
        ScoreModel sim(ScoreModel::Redo::None);
        sim.set_shooters(named({"Ann", "Bob"}));
        sim.set_current_shooter(1);
        sim.set_show_totals(false);
        sim.set_counting(false);
        sim.set_remaining_seconds(0);
        sim.set_module_name("Meadow");
        ScoreModel tablet(ScoreModel::Redo::None);
        tablet.set_remaining_seconds(60);
        QSignalSpy board(&tablet, &ScoreModel::board_changed);
        tablet.take(sim.state());
        QCOMPARE(tablet.state(), sim.state());
        QVERIFY(!tablet.counting());
        QVERIFY(board.count() > 0);
        board.clear();
        tablet.take(sim.state());
        QCOMPARE(board.count(), 0);   // the same state rebuilds nothing

        tablet.take({{"current_shooter", qint64(0)}, {"round_count", "many"}, {"shooters", 3}, {"counting", 1}});
        QCOMPARE(tablet.current_shooter(), 0);
        QCOMPARE(tablet.round_count(), sim.round_count());
        QCOMPARE(tablet.shooters(), sim.shooters());
        QVERIFY(!tablet.counting());
        tablet.take({{"remaining_seconds", -4}});
        QCOMPARE(tablet.remaining_seconds(), 0);
    }

    void the_page_ends_once() {
        ScoreModel mid(ScoreModel::Redo::KeepsPage);
        QSignalSpy completed(&mid, &ScoreModel::completed), redo(&mid, &ScoreModel::redo_requested);
        mid.redo();
        mid.continue_match();
        mid.redo();
        QCOMPARE(redo.count(), 1);
        QCOMPARE(completed.count(), 0);
        // A page without Redo is not ended by one.
        ScoreModel post(ScoreModel::Redo::None);
        QSignalSpy post_completed(&post, &ScoreModel::completed);
        post.redo();
        post.continue_match();
        QCOMPARE(post_completed.count(), 1);
    }
};

QTEST_MAIN(TestScoreModel)
#include "tst_score_model.moc"
