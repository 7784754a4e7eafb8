// The scene players' model without a tree: what a pause, a shot and an Edit
// show, and a late peer taking the simulator's state whole.
#include "app/players/PlayerModel.h"
#include <QtTest>
#include <limits>

class TestPlayerModel : public QObject {
    Q_OBJECT

    // "p" pause toggle, "s" a shot, "e" an Edit.
    static void play(PlayerModel& m, const QString& steps) {
        for (const QChar c : steps) {
            if (c == 'p') m.set_paused(!m.paused());
            else if (c == 's') m.show_shot();
            else if (c == 'e') m.open_edit();
        }
    }

private slots:
    void what_the_page_shows_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<bool>("after_shot");
        QTest::newRow("running") << "" << false << false << false;
        QTest::newRow("paused") << "p" << true << true << false;
        QTest::newRow("resumed") << "pp" << false << false << false;
        QTest::newRow("a shot") << "s" << false << true << true;
        QTest::newRow("paused after a shot") << "sp" << true << true << true;
        QTest::newRow("a shot, paused, resumed") << "spp" << false << false << true;
        QTest::newRow("an Edit") << "se" << false << false << false;
        QTest::newRow("paused, then an Edit") << "spe" << true << false << false;
        QTest::newRow("a shot while paused") << "ps" << true << true << true;
    }
    void what_the_page_shows() {
        QFETCH(QString, steps);
        PlayerModel m;
        play(m, steps);
        QFETCH(bool, paused);
        QFETCH(bool, overlay);
        QFETCH(bool, after_shot);
        QCOMPARE(m.paused(), paused);
        QCOMPARE(m.overlay_visible(), overlay);
        QCOMPARE(m.after_shot(), after_shot);
    }

    // A late peer takes the simulator's state; what it does not name stays.
    void taking_the_simulators_state_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<double>("clock");
        QTest::addColumn<bool>("overlay");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("paused at 0:12") << "" << QVariantMap{{"paused", true}, {"clock", 12.0}} << true << 12.0 << true;
        QTest::newRow("a peer paused alone resumes") << "p" << QVariantMap{{"paused", false}, {"clock", 3.0}} << false << 3.0 << false;
        QTest::newRow("running while a shot stands keeps the dimming") << "s" << QVariantMap{{"paused", false}, {"clock", 9.0}} << false << 9.0 << true;
        QTest::newRow("a clock that is no number") << "" << QVariantMap{{"paused", false}, {"clock", nan}} << false << 30.0 << false;
        QTest::newRow("nothing named") << "p" << QVariantMap{} << true << 30.0 << true;
    }
    void taking_the_simulators_state() {
        QFETCH(QString, steps);
        QFETCH(QVariantMap, state);
        PlayerModel m;
        m.set_clock(30.0);
        play(m, steps);
        m.take_whole(state);
        QTEST(m.paused(), "paused");
        QTEST(m.clock(), "clock");
        QTEST(m.overlay_visible(), "overlay");
        PlayerModel again;
        again.take_whole(m.state());
        QCOMPARE(again.state(), m.state());
    }
};

QTEST_APPLESS_MAIN(TestPlayerModel)
#include "tst_player_model.moc"
