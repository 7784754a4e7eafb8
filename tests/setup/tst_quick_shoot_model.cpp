// The quick-shoot picker's rules without a tree: the toggle within the
// module's maximum, Start within both limits, and the simulator's choice
// taken by a remote.
#include "app/ui/components/QuickShootModel.h"
#include <QtTest>

class TestQuickShootModel : public QObject {
    Q_OBJECT

    static void offer_abc(QuickShootModel& m) {
        QList<QPair<QVariantMap, QString>> rows;
        for (const char* id : {"a", "b", "c"}) rows.append({QVariantMap{{"id", id}}, QString(id)});
        m.offer(rows);
    }

private slots:
    void toggles_data() {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("start");
        QTest::newRow("one needed") << 1 << 0 << QStringList{} << QStringList{} << false;
        QTest::newRow("grid order, not tap order") << 1 << 0 << QStringList{"c", "a"} << QStringList{"a", "c"} << true;
        QTest::newRow("maximum 2: a third refused") << 1 << 2 << QStringList{"a", "b", "c"} << QStringList{"a", "b"} << true;
        QTest::newRow("maximum 2: deselecting frees a slot") << 1 << 2 << QStringList{"a", "b", "a", "c"} << QStringList{"b", "c"} << true;
        QTest::newRow("minimum 2 with one") << 2 << 0 << QStringList{"b"} << QStringList{"b"} << false;
        QTest::newRow("minimum 0 with none") << 0 << 0 << QStringList{} << QStringList{} << true;
        QTest::newRow("ids with blanks around") << 1 << 0 << QStringList{" b "} << QStringList{"b"} << true;
        QTest::newRow("an id nobody has") << 1 << 0 << QStringList{"z", ""} << QStringList{} << false;
    }
    void toggles() {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QStringList, taps);
        QuickShootModel m;
        m.set_limits(min, max);
        offer_abc(m);
        for (const QString& id : taps) m.toggle(id);
        QTEST(m.selected(), "selected");
        QTEST(m.start_enabled(), "start");
        offer_abc(m);   // the next open starts with none chosen
        QVERIFY(m.selected().isEmpty());
    }

    void taking_the_simulators_choice_data() {
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("taken in grid order") << QStringList{"c", "a"} << QStringList{"a", "c"};
        QTest::newRow("unknown ids left out") << QStringList{"b", "z"} << QStringList{"b"};
        QTest::newRow("past the maximum: refused whole") << QStringList{"a", "b", "c"} << QStringList{"a"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void taking_the_simulators_choice() {
        QFETCH(QStringList, choice);
        QuickShootModel m;
        m.set_limits(1, 2);
        offer_abc(m);
        m.toggle("a");
        m.take(choice);
        QTEST(m.selected(), "selected");
        QCOMPARE(m.start_enabled(), !m.selected().isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestQuickShootModel)
#include "tst_quick_shoot_model.moc"
