// The Shooters page's model without a tree: what an edit on this peer
// takes and gives to send, what a peer's values must look like, the bound
// on typed names, and a whole state taken by a late peer.
#include "app/ui/pages/ShootersModel.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString A = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const QString B = QStringLiteral("1f8fad5b-d9cb-469f-a165-70867728950e");
const QString C = QStringLiteral("2f8fad5b-d9cb-469f-a165-70867728950e");

QVariantList roster() {
    return {QVariantMap{{"id", A}, {"name", "Ann"}, {"vitals", 3}},
            QVariantMap{{"id", B}, {"name", "Bob"}, {"default_arrow_count", 250}},
            QVariantMap{{"id", C}, {"name", "Cy"}}};
}

void watch(ShootersModel& m) {
    new QAbstractItemModelTester(m.shooters(), QAbstractItemModelTester::FailureReportingMode::QtTest, &m);
}
}   // namespace

class TestShootersModel : public QObject {
    Q_OBJECT
private slots:
    // A control that shows the model's value reports it back as if edited;
    // that is no edit and is not sent. A real edit comes back fitted.
    void edits_give_what_to_send_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("sent");
        QTest::newRow("vitals shown") << "vitals" << QVariant(3) << QVariant();
        QTest::newRow("vitals chosen") << "vitals" << QVariant(1) << QVariant(1);
        QTest::newRow("vitals no option has") << "vitals" << QVariant(9) << QVariant();
        QTest::newRow("zoom as a real") << "zoom" << QVariant(2.0) << QVariant(2);
        QTest::newRow("arrows cut") << "default_arrow_count" << QVariant(7.6) << QVariant(7);
        QTest::newRow("arrows above the range") << "default_arrow_count" << QVariant(500) << QVariant(99);
        QTest::newRow("arrows shown") << "default_arrow_count" << QVariant(5) << QVariant();
        QTest::newRow("toggle shown") << "quick_shoot" << QVariant(false) << QVariant();
        QTest::newRow("toggle on") << "pause_on_best" << QVariant(true) << QVariant(true);
        QTest::newRow("no such field") << "scores" << QVariant(1) << QVariant();
    }
    void edits_give_what_to_send() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, sent);
        ShootersModel m;
        watch(m);
        m.load(roster());
        QCOMPARE(m.selected_id(), A);
        const QVariant out = m.edit_field(field, value);
        QCOMPARE(out, sent);
        if (sent.isValid()) QCOMPARE(m.shooters()->record(A).value(field), sent);
    }

    void values_from_a_peer_must_have_their_type_and_range() {
        ShootersModel m;
        m.load(roster());
        QSignalSpy form(&m, &ShootersModel::form_changed);
        m.set_shooter_field(A, "vitals", 9);
        m.set_shooter_field(A, "vitals", 1.0);
        m.set_shooter_field(A, "quick_shoot", 1);
        m.set_shooter_field(A, "default_arrow_count", 4.5);
        m.set_shooter_field("no-such-id", "vitals", 1);
        QCOMPARE(form.count(), 0);
        QCOMPARE(m.form_vitals(), 3);
        m.set_shooter_field(A, "default_arrow_count", 1000);
        QCOMPARE(m.form_arrow_count(), 99);
        // A stored count out of range shows within it, and is stored so.
        m.select_shooter(B);
        QCOMPARE(m.form_arrow_count(), 99);
        QCOMPARE(m.state().value("records").toList().at(1).toMap().value("default_arrow_count"), QVariant(99));
    }

    // A name longer than the line takes is neither sent nor taken.
    void a_typed_name_is_bounded_on_both_sides() {
        ShootersModel m;
        m.load(roster());
        const QString longest(m.max_name_length(), QLatin1Char('x'));
        const QString too_long = longest + QLatin1Char('x');
        QVERIFY(!m.edit_name(too_long));
        QVERIFY(m.edit_name(longest));
        QVERIFY(!m.edit_name(longest));   // what the line holds already
        m.set_shooter_name(A, too_long, 3);
        QCOMPARE(m.form_name(), longest);
        QCOMPARE(m.shooters()->label(A), longest);
        // Another peer's text, with its caret only where the line has the focus here.
        QSignalSpy caret(&m, &ShootersModel::name_caret_requested);
        m.set_shooter_name(A, "Anna", 9);
        QCOMPARE(caret.count(), 0);
        m.set_focus(true);
        m.set_shooter_name(A, "Annie", 9);
        QCOMPARE(caret.count(), 1);
        QCOMPARE(caret.last().first().toInt(), 5);
        QCOMPARE(m.form_name(), QStringLiteral("Annie"));
    }

    // A late peer's list, selection, next number and the deletion waiting for
    // its OK are the simulator's, whatever it held before.
    void a_state_taken_whole_replaces_the_page() {
        ShootersModel sim;
        sim.load(roster());
        sim.apply_new_shooter(sim.new_shooter());
        sim.select_shooter(B);
        QVERIFY(sim.edit_name("Robert "));
        sim.edit_field("quick_shoot", true);
        QVERIFY(sim.ask_delete(C));
        ShootersModel late;
        watch(late);
        late.load({QVariantMap{{"id", C}, {"name", "Zed"}}, QVariantMap{{"id", "x"}, {"name", "Other"}}});
        late.take_whole(sim.state());
        QCOMPARE(late.shooters()->ids(), sim.shooters()->ids());
        // The name as typed, trimmed once the form is stored.
        QCOMPARE(late.shooters()->labels(), (QStringList{"Ann", "Robert ", "Cy", "Shooter 4"}));
        QCOMPARE(late.selected_id(), B);
        QVERIFY(late.form_quick_shoot());
        QCOMPARE(late.form_name(), QStringLiteral("Robert "));
        QCOMPARE(late.new_shooter().value("name"), QVariant("Shooter 5"));
        late.delete_pending();
        QVERIFY(!late.shooters()->contains(C));
        // Nobody selected there: nobody here, and no form.
        ShootersModel none;
        none.take_whole({{"records", sim.state().value("records")}, {"selected", QString()}});
        QVERIFY(!none.form_visible());
        QCOMPARE(none.shooters()->count(), 4);
    }

    // Stored records without an id, or with one an earlier record has, still
    // get an entry each.
    void every_record_gets_an_entry() {
        ShootersModel m;
        m.load({QVariantMap{{"id", A}, {"name", "Ann"}}, QVariantMap{{"id", A}, {"name", "Bob"}}, QVariantMap{{"name", "Cy"}}, QVariant("no record")});
        QCOMPARE(m.shooters()->labels(), (QStringList{"Ann", "Bob", "Cy"}));
        const QStringList ids = m.shooters()->ids();
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 3);
        QCOMPARE(m.roster().size(), 3);
    }
};

QTEST_MAIN(TestShootersModel)
#include "tst_shooters_model.moc"
