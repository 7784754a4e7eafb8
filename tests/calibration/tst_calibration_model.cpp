// The calibration pages' rules without a tree: the grid and its collection
// order, the sample clock, which controls show, and what a late peer takes.
#include "app/ui/pages/CalibrationModel.h"
#include "app/ui/pages/CalibrationTestModel.h"
#include <QSignalSpy>
#include <QtTest>

static const QRectF AREA(0, 0, 1920, 1080);

class TestCalibrationModel : public QObject {
    Q_OBJECT

private slots:
    void grid_size_data() {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<int>("size");
        QTest::newRow("missing") << QVariant() << 2;
        QTest::newRow("in range") << QVariant(7) << 7;
        QTest::newRow("below") << QVariant(1) << 2;
        QTest::newRow("above") << QVariant(12) << 10;
        QTest::newRow("real cut") << QVariant(3.9) << 3;
        QTest::newRow("not finite") << QVariant(qQNaN()) << 2;
        QTest::newRow("text") << QVariant("many") << 2;
    }
    void grid_size() {
        QFETCH(QVariant, setting);
        QFETCH(int, size);
        QCOMPARE(CalibrationModel::grid_size(setting), size);
    }

    // Column by column: the fifth target (column 1, row 1) of 3 x 4 is the
    // grid's row-major index 5.
    void collection_order_and_row_major() {
        CalibrationModel m;
        m.set_grid(3, 4);
        m.reset(AREA);
        QCOMPARE(m.screen_points().size(), 12);
        QCOMPARE(m.screen_points().at(2), QPointF(150, 930));
        QCOMPARE(m.screen_points().at(4), QPointF(150 + 1620.0 / 3, 540));
        const QList<QPointF> grid = m.row_major(m.screen_points());
        QCOMPARE(grid.at(5), m.screen_points().at(4));
        QCOMPARE(grid.at(1), m.screen_points().at(3));   // row 0, column 1
        QCOMPARE(grid.at(4), m.screen_points().at(1));   // row 1, column 0
    }

    void sample_clock() {
        CalibrationModel m;
        m.reset(AREA);
        QVERIFY(!m.begin_sampling({10, 10}, 0));   // no target shown yet
        m.target_shown({150, 150});
        QVERIFY(m.begin_sampling({10, 10}, 0));
        QVERIFY(!m.begin_sampling({20, 20}, 0));
        m.advance(0.99);
        QVERIFY(m.sampling().samples.isEmpty());   // warming up
        m.advance(0.02);                           // 0.01 past the warm-up: no sample yet
        QVERIFY(m.sampling().samples.isEmpty());
        m.pointer_moved(3, {900, 900});            // another touch
        m.pointer_moved(0, {12, 14});
        m.advance(0.2);                            // a long frame: four samples
        QCOMPARE(m.sampling().samples, QList<QPointF>(4, QPointF(12, 14)));
        m.mark_frame(CalibrationModel::SAMPLING_END_FRAME - 1);
        m.advance(0.05);
        QCOMPARE(m.sampling().samples.size(), 5);
        m.mark_frame(CalibrationModel::SAMPLING_END_FRAME);
        m.advance(0.5);
        QCOMPARE(m.sampling().samples.size(), 5);
        QVERIFY(!m.finish_target());
        QCOMPARE(m.touch_points(), QList<QPointF>{QPointF(12, 14)});
        QCOMPARE(m.target_index(), 1);
        QVERIFY(!m.sampling().active);
    }

    void a_press_without_samples_gives_its_position() {
        CalibrationModel m;
        m.reset(AREA);
        const int before = m.sequence();
        for (int i = 0; i < 4; ++i) {
            m.target_shown(m.screen_points().at(i));
            QVERIFY(m.begin_sampling({100.0 + i, 200}, -1));
            QCOMPARE(m.finish_target(), i == 3);
        }
        QCOMPARE(m.touch_points().at(3), QPointF(103, 200));
        m.reset(AREA);
        QCOMPARE(m.sequence(), before + 1);
        QVERIFY(m.touch_points().isEmpty());
        QCOMPARE(m.target_index(), 0);
    }

    // The simulator hides its controls from the first shot on; that is its
    // own. The skip question, which hides them on every peer, is shared.
    void controls_and_the_shared_state() {
        CalibrationModel sim, remote;
        sim.reset(AREA);
        sim.target_shown({150, 150});
        QSignalSpy asking(&sim, &CalibrationModel::asking_changed);
        QVERIFY(sim.begin_sampling({150, 150}, 0));
        QVERIFY(!sim.controls_visible());
        QCOMPARE(asking.size(), 0);
        remote.take_whole(sim.state());
        QVERIFY(remote.controls_visible());
        sim.set_asking(true);
        QCOMPARE(asking.size(), 1);
        remote.take_whole(sim.state());
        QVERIFY(!remote.controls_visible());
        remote.take_whole({{CalibrationModel::ASKING_KEY, "false"}});   // not a bool: kept
        QVERIFY(!remote.controls_visible());
        sim.show_controls();   // cancelled: shown again, also after the shot
        QVERIFY(sim.controls_visible());
        remote.take_whole(sim.state());
        QVERIFY(remote.controls_visible());
    }

    void skip_or_close() {
        CalibrationModel m;
        QVERIFY(m.skip_visible() && !m.close_visible());
        m.set_calibrated(true);
        QVERIFY(!m.skip_visible() && m.close_visible());
    }

    void a_mark_from_a_peer_is_bounded_data() {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<bool>("taken");
        QTest::newRow("on the page") << QPointF(640, 480) << true;
        QTest::newRow("off the page") << QPointF(-5000, 90000) << true;
        QTest::newRow("not a number") << QPointF(qQNaN(), 10) << false;
        QTest::newRow("infinite") << QPointF(10, qInf()) << false;
        QTest::newRow("beyond any screen") << QPointF(1e300, 10) << false;
    }
    void a_mark_from_a_peer_is_bounded() {
        QFETCH(QPointF, position);
        QFETCH(bool, taken);
        CalibrationTestModel m;
        QSignalSpy shown(&m, &CalibrationTestModel::mark_shown);
        m.show_mark(position);
        QCOMPARE(shown.size(), taken ? 1 : 0);
        QCOMPARE(m.mark().has_value(), taken);
        QCOMPARE(CalibrationTestModel::fits(position), taken);
    }

    // A late peer takes the mark once; the same mark again does not start it anew.
    void test_page_state_taken_whole() {
        CalibrationTestModel sim, remote;
        QSignalSpy shown(&remote, &CalibrationTestModel::mark_shown);
        QSignalSpy cleared(&remote, &CalibrationTestModel::mark_cleared);
        remote.take_whole(sim.state());
        QCOMPARE(shown.size() + cleared.size(), 0);
        sim.show_mark({300.5, 400.4});
        remote.take_whole(sim.state());
        remote.take_whole(sim.state());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(1).toString(), QStringLiteral("301, 400"));
        remote.take_whole({});
        QCOMPARE(cleared.size(), 1);
        QVERIFY(!remote.mark());
    }
};

QTEST_MAIN(TestCalibrationModel)
#include "tst_calibration_model.moc"
