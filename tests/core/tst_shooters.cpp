/*
 * Runs the app's Shooters object inside a test instance and checks how it loads and saves its
 * roster, picks the shooters to use and sets up a quick shoot. The roster is a list of QVariants
 * that can hold elements that are not records, so several cases mix in numbers or strings. Cases
 * about loading put a shooters.json in place through the instance's set-up callback, while the
 * others start an instance without one and assign the fields directly. cleanup() drops the
 * instance after each test, so no state carries over.
 */
#include "CoreFixture.h"
#include "app/globals/Files.h"
#include "app/globals/Shooters.h"
#include <QJsonArray>
#include <QtTest>

using namespace core_test;

// The id and name are inserted after the extra keys are copied, so they win over the same keys in
// "more". The name is the upper-cased id: rec("a") is named "A", which a later test relies on.
static QVariantMap rec(const QString& id, const QVariantMap& more = {}) {
    QVariantMap r = more;
    r.insert("id", id);
    r.insert("name", id.toUpper());
    return r;
}

// The result has one string per element. An element that is no map turns into an empty map and so
// gives an empty string instead of being skipped.
static QStringList ids(const QVariantList& list) {
    QStringList out;
    for (const QVariant& v : list) out.append(v.toMap().value("id").toString());
    return out;
}

class TestShooters : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> t;
    Shooters* roster() const { return t->main()->Shooters; }
    QString file() const { return t->user_dir() + "/shooters.json"; }
    void start_with(const QByteArray& content) {
        // The file is written from the set-up callback. The tests call no load function
        // afterwards, so the roster has to pick the file up while the instance starts.
        t = instance([&](const QString& dir) { write_file(dir + "/shooters.json", content); });
    }

private slots:
    void cleanup() { t.reset(); }

    void no_file_means_empty_roster_and_no_file() {
        t = instance();
        QVERIFY(roster()->shooters.isEmpty());
        // Starting without a roster must not leave a default file behind.
        QVERIFY(!QFile::exists(file()));
    }

    void round_trip_keeps_unknown_keys_and_drops_selected() {
        start_with(R"([{"id":"a","name":"Ann","vitals":1,"zoom":2,"selected":true,"bow":"recurve","extra":{"x":[1,2]}},
                       7, {"id":"b","name":"Bo","selected":false}])");
        // The bare 7 stays in the list as its second element, so Bo is at index 2 and not 1.
        QCOMPARE(roster()->shooters.size(), 3);
        const QVariantMap a = roster()->shooters.at(0).toMap();
        QVERIFY(!a.contains("selected"));
        QCOMPARE(a.value("bow").toString(), QString("recurve"));
        QCOMPARE(roster()->shooters.at(1).toInt(), 7);   // kept as loaded
        // Both the list and the map taken from it are copies. The changed map has to be put back
        // into the list, and the list handed to set_shooters(), before the roster sees the edit.
        QVariantList next = roster()->shooters;
        QVariantMap b = next[2].toMap();
        // The load has already dropped this key, so it is put in again to show that saving drops
        // it too.
        b["selected"] = true;
        b["default_arrow_count"] = 3;
        next[2] = b;
        QVERIFY(roster()->set_shooters(next));
        const QJsonArray on_disk = QJsonDocument::fromJson(read_file(file())).array();
        QCOMPARE(on_disk.size(), 3);
        QVERIFY(!on_disk.at(2).toObject().contains("selected"));
        QCOMPARE(on_disk.at(2).toObject().value("default_arrow_count").toInt(), 3);
        QCOMPARE(on_disk.at(0).toObject().value("extra").toObject().value("x").toArray().size(), 2);
        // The key must be gone from the list in memory as well, not just from the JSON that was
        // written.
        QVERIFY(!roster()->shooters.at(2).toMap().contains("selected"));
    }

    void unreadable_file_gives_empty_roster() {
        // The message is announced before start_with() because the file is read during the start.
        // Qt Test also fails the test if an announced message does not appear.
        QTest::ignoreMessage(QtCriticalMsg, "Invalid JSON format (expected array): shooters.json");
        start_with("{\"id\":\"a\"}");
        QVERIFY(roster()->shooters.isEmpty());
    }

    void selected_shooters_data() {
        QTest::addColumn<QVariantList>("match");
        QTest::addColumn<bool>("quick");
        QTest::addColumn<QStringList>("expected");
        const QVariantList m{rec("m1"), rec("m2")};
        QTest::newRow("match list wins over quick shoot") << m << true << QStringList{"m1", "m2"};
        QTest::newRow("quick shoot: flagged roster records") << QVariantList() << true << QStringList{"a", "c"};
        QTest::newRow("neither: whole roster") << QVariantList() << false << QStringList{"a", "b", "c", "d"};
    }
    void selected_shooters() {
        QFETCH(QVariantList, match);
        QFETCH(bool, quick);
        QFETCH(QStringList, expected);
        t = instance();
        // Two elements probe the quick shoot filter: "junk" has no keys at all, and "d" is a
        // record without the flag. Both must count as not flagged.
        roster()->shooters = {rec("a", {{"quick_shoot", true}}), rec("b", {{"quick_shoot", false}}), "junk",
                              rec("c", {{"quick_shoot", true}}), rec("d")};
        roster()->match_shooters = match;
        roster()->quick_shoot = quick;
        QStringList got = ids(roster()->get_selected_shooters());
        // For the whole roster ids() gives a, b, "", c, d, the empty string standing for "junk".
        // It is taken out in this case alone, so one that slipped through in the other rows would
        // still fail the comparison.
        if (!quick && match.isEmpty()) got.removeAll(QString());   // the element that is no record rides along
        QCOMPARE(got, expected);
    }

    // The rows fit the smallest count in the list, with a missing count taken as 5: 7 and 3 give
    // 3, 7 and missing give 5. A count of 0 is raised to 1, and a list without records falls back
    // to 5.
    void quick_shoot_with_list_data() {
        QTest::addColumn<QVariantList>("list");
        QTest::addColumn<int>("arrows");
        QTest::newRow("empty") << QVariantList() << 5;
        QTest::newRow("7 and 3") << QVariantList{rec("a", {{"default_arrow_count", 7}}), rec("b", {{"default_arrow_count", 3}})} << 3;
        QTest::newRow("7 and missing") << QVariantList{rec("a", {{"default_arrow_count", 7}}), rec("b")} << 5;
        QTest::newRow("real count") << QVariantList{rec("a", {{"default_arrow_count", 4.0}})} << 4;
        QTest::newRow("zero is one arrow") << QVariantList{rec("a", {{"default_arrow_count", 0}})} << 1;
        QTest::newRow("no records") << QVariantList{3, "x"} << 5;
    }
    void quick_shoot_with_list() {
        QFETCH(QVariantList, list);
        QFETCH(int, arrows);
        t = instance();
        // Both fields get values that tell a reset from no change: max_arrows must go from 6 to 0,
        // while shooting_time must still be 10 afterwards.
        roster()->shooting_time = 10;
        roster()->max_arrows = 6;
        roster()->quick_shoot_setup_with_list(list);
        QCOMPARE(roster()->arrows_per_round, arrows);
        QCOMPARE(roster()->max_arrows, 0);
        QVERIFY(roster()->quick_shoot);
        QCOMPARE(roster()->match_shooters, list);
        QCOMPARE(roster()->shooting_time, 10);
    }

    void quick_shoot_setup_copies_flagged_shooters() {
        t = instance();
        roster()->shooters = {rec("a", {{"quick_shoot", true}, {"default_arrow_count", 6}}), rec("b"),
                              rec("c", {{"quick_shoot", true}})};
        roster()->quick_shoot_setup();
        QCOMPARE(ids(roster()->match_shooters), (QStringList{"a", "c"}));
        // "a" asks for 6 arrows and "c" names no count, which is taken as 5, so the smaller value
        // 5 is used.
        QCOMPARE(roster()->arrows_per_round, 5);
        // Renaming the shooter in the match list must leave the roster's "A" as it was, so the two
        // lists may not share their records.
        QVariantMap changed = roster()->match_shooters[0].toMap();
        changed["name"] = "Changed";
        roster()->match_shooters[0] = changed;
        QCOMPARE(roster()->shooters[0].toMap().value("name").toString(), QString("A"));
    }

    void option_tables() {
        QCOMPARE(Shooters::VITALS_OPTIONS.size(), 4);
        QCOMPARE(Shooters::VITALS_OPTIONS[3].toMap().value("label").toString(), QString("At Best Shot"));
        QCOMPARE(Shooters::VITALS_OPTIONS[3].toMap().value("value").toInt(), int(Shooters::BESTSHOT));
        QStringList zoom;
        // The labels are gathered in table order, so moving an option fails here just like
        // renaming one.
        for (const QVariant& o : Shooters::ZOOM_OPTIONS) zoom << o.toMap().value("label").toString();
        QCOMPARE(zoom, (QStringList{"In", "Normal", "Out"}));
        QCOMPARE(int(Shooters::ZOOM_DEFAULT), 1);
    }
};

QTEST_MAIN(TestShooters)
#include "tst_shooters.moc"
