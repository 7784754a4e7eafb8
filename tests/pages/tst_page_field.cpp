// The rules of a page's field without a tree: what an edit takes (clamped,
// on the step, an offered option, a text cut to its length), what a peer's
// value must be to be taken as sent, and what a stored value becomes. What
// an edit takes is always what a peer may send.
#include "app/ui/mirrors/PageField.h"
#include <QtTest>
#include <limits>

namespace {
using K = PageField::Kind;
const PageField TOGGLE{"toggle", "g", K::Bool, true, 0, 0, 0, "Toggle"};
const PageField COUNT{"count", "g", K::Int, 5, 1, 20, 1, "Count"};
const PageField MINUTES{"minutes", "g", K::Int, 0, 0, 180, 5, "Minutes"};
const PageField SECONDS{"seconds", "g", K::Real, 5.0, 0.1, 60, 0.1, "Seconds"};
const PageField CHOICE{"choice", "g", K::Option, 1, 0, 0, 0, "Choice",
                       {QVariantMap{{"label", "In"}, {"value", 0}}, QVariantMap{{"label", "Normal"}, {"value", 1}}, QVariantMap{{"label", "Out"}, {"value", 4}}}};
const PageField NAME{"name", "g", K::Text, QString("Lane"), 0, 8, 0, "Name", {}, "Shooter"};
const QVector<PageField> ALL{TOGGLE, COUNT, MINUTES, SECONDS, CHOICE, NAME};
const double NaN = std::numeric_limits<double>::quiet_NaN();
const QString PAIR = QString::fromUtf8("\U0001F3F9");   // a character pair
}   // namespace

class TestPageField : public QObject {
    Q_OBJECT

private slots:
    void rules_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("edit");    // what an edit here takes (invalid: none)
        QTest::addColumn<QString>("check");    // why a peer's value is dropped ("" taken)
        QTest::addColumn<QVariant>("stored");  // what a stored value becomes
        // kind, value -> edit, peer, store
        QTest::newRow("bool") << "toggle" << QVariant(false) << QVariant(false) << "" << QVariant(false);
        QTest::newRow("bool as a number") << "toggle" << QVariant(0) << QVariant(false) << "a value that is no bool" << QVariant(true);
        QTest::newRow("int in range") << "count" << QVariant(7) << QVariant(7) << "" << QVariant(7);
        QTest::newRow("int rounded") << "count" << QVariant(3.6) << QVariant(4) << "a value that is no integer" << QVariant(4);
        QTest::newRow("int below") << "count" << QVariant(0) << QVariant(1) << "a value out of range" << QVariant(1);
        QTest::newRow("int above") << "count" << QVariant(21) << QVariant(20) << "a value out of range" << QVariant(20);
        QTest::newRow("int off its step") << "minutes" << QVariant(7) << QVariant(5) << "a value off the step" << QVariant(5);
        QTest::newRow("int on its step") << "minutes" << QVariant(35) << QVariant(35) << "" << QVariant(35);
        QTest::newRow("int as text") << "count" << QVariant("7") << QVariant() << "a value that is no integer" << QVariant(5);
        QTest::newRow("int not a number") << "count" << QVariant(NaN) << QVariant() << "a value that is no integer" << QVariant(5);
        QTest::newRow("real on the step") << "seconds" << QVariant(7.5) << QVariant(7.5) << "" << QVariant(7.5);
        QTest::newRow("real between steps") << "seconds" << QVariant(7.04) << QVariant(7.0) << "a value off the step" << QVariant(7.0);
        QTest::newRow("real above") << "seconds" << QVariant(90.0) << QVariant(60.0) << "a value out of range" << QVariant(60.0);
        QTest::newRow("real as an integer") << "seconds" << QVariant(8) << QVariant(8.0) << "a value that is no finite number" << QVariant(8.0);
        QTest::newRow("real infinite") << "seconds" << QVariant(std::numeric_limits<double>::infinity()) << QVariant() << "a value that is no finite number" << QVariant(5.0);
        QTest::newRow("option offered") << "choice" << QVariant(4) << QVariant(4) << "" << QVariant(4);
        QTest::newRow("option by its row") << "choice" << QVariant(2) << QVariant() << "a value not in the list" << QVariant(1);
        QTest::newRow("option negative") << "choice" << QVariant(-1) << QVariant() << "a value not in the list" << QVariant(1);
        QTest::newRow("option as a real") << "choice" << QVariant(4.0) << QVariant(4) << "a value that is no integer" << QVariant(4);
        QTest::newRow("text") << "name" << QVariant("Range 2") << QVariant("Range 2") << "" << QVariant("Range 2");
        QTest::newRow("text too long") << "name" << QVariant("Range 12 west") << QVariant("Range 12") << "a text too long" << QVariant("Range 12");
        QTest::newRow("text cut before a pair") << "name" << QVariant("Lane 12" + PAIR) << QVariant("Lane 12") << "a text too long" << QVariant("Lane 12");
        QTest::newRow("text as a number") << "name" << QVariant(5) << QVariant("5") << "a value that is no text" << QVariant("Lane");
    }
    void rules() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, edit);
        QFETCH(QString, check);
        QFETCH(QVariant, stored);
        const PageField* f = PageField::find(ALL, key);
        QVERIFY(f);
        const QVariant taken = f->fit(value);
        QCOMPARE(taken, edit);
        if (taken.isValid()) QCOMPARE(taken.typeId(), f->default_value().typeId());
        QCOMPARE(f->check(value), check);
        // What an edit took is what the receiving side takes as sent.
        if (taken.isValid()) QCOMPARE(f->check(taken), QString());
        QCOMPARE(f->fit_or_default(value), stored);
    }

    void a_row_binds_to_its_definition() {
        const QVariantMap all = PageField::definitions(ALL);
        QCOMPARE(all.keys(), (QStringList{"choice", "count", "minutes", "name", "seconds", "toggle"}));
        QCOMPARE(all.value("minutes").toMap(), (QVariantMap{{"label", "Minutes"}, {"hint", ""}, {"min_value", 0.0}, {"max_value", 180.0}, {"step", 5.0}, {"options", QVariantList()}}));
        QCOMPARE(all.value("name").toMap().value("hint").toString(), QString("Shooter"));
        QCOMPARE(all.value("choice").toMap().value("options").toList().size(), 3);
        QCOMPARE(CHOICE.option_at(2), QVariant(4));
        QVERIFY(!CHOICE.option_at(3).isValid());
        QVERIFY(!PageField::find(ALL, "nothing"));
        QCOMPARE(PageField::rows({"Carbon", "Wood"}), (QVariantList{QVariantMap{{"label", "Carbon"}, {"value", 0}}, QVariantMap{{"label", "Wood"}, {"value", 1}}}));
    }
};

QTEST_MAIN(TestPageField)
#include "tst_page_field.moc"
