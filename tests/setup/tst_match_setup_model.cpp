// The match setup page's model without a tree: a state taken whole makes
// this peer's page the simulator's, and what a taken state may hold is
// bounded as a peer's own edits are.
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/globals/Shooters.h"
#include "app/ui/pages/MatchSetupModel.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

static const QString ID_A = "5d2e7a10-3c4b-4d5e-8f60-00000000000a";
static const QString ID_B = "5d2e7a10-3c4b-4d5e-8f60-00000000000b";
static const QString ID_C = "5d2e7a10-3c4b-4d5e-8f60-00000000000c";

static QVariantMap record(const QString& id, const QString& name, int arrows = 5) {
    return SetupShooterRecords::normalize({{"id", id}, {"name", name}, {"default_arrow_count", arrows}}, 5);
}

class TestMatchSetupModel : public QObject {
    Q_OBJECT

private slots:
    void a_whole_state_replaces_this_peers() {
        MatchSetupModel sim;
        sim.set_module("Meadow Range", "res://covers/meadow.jpg", 3);
        for (const auto& [id, name] : {std::pair{ID_A, "Ann"}, std::pair{ID_B, "Bob"}}) sim.list_shooter(record(id, name, 4));
        sim.follow_shooters_arrows();
        sim.select_shooter(ID_B);
        sim.set_shooter_field(ID_B, "vitals", 2);
        sim.edit_name("Bobby ");
        sim.set_value("max_time", 30);
        sim.open_picker({{record(ID_C, "Cid"), "Cid"}});

        // A remote that joined late: one shooter the simulator has since
        // deleted, one it has not heard of yet, nothing selected.
        MatchSetupModel remote;
        QAbstractItemModelTester tester(remote.shooters(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        remote.list_shooter(record(ID_C, "Cid"));
        remote.list_shooter(record(ID_A, "Ann"));
        QSignalSpy picker(&remote, &MatchSetupModel::picker_taken);
        remote.take_whole(sim.state());

        QCOMPARE(remote.shooters()->ids(), (QStringList{ID_A, ID_B}));
        QCOMPARE(remote.shooters()->labels(), (QStringList{"Ann", "Bobby "}));
        QCOMPARE(remote.shooters()->chosen_ids(), QStringList{ID_B});
        QCOMPARE(remote.shooters()->record(ID_B).value("vitals").toInt(), 2);
        QCOMPARE(remote.form().value("name").toString(), QString("Bobby "));
        QCOMPARE(remote.form().value("vitals").toInt(), 2);
        QCOMPARE(remote.values(), (QVariantMap{{"arrows_per_round", 4}, {"max_arrows", 3}, {"max_time", 30}}));
        QCOMPARE(remote.max_arrows_limit(), 3);
        QCOMPARE(remote.module_title(), QString("Meadow Range"));
        QCOMPARE(remote.picture(), QString("res://covers/meadow.jpg"));
        QVERIFY(!remote.form_visible());   // the picker is open over it
        QCOMPARE(picker.size(), 1);
        QCOMPARE(picker.at(0).at(0).toBool(), true);
        // Its next Add New takes the simulator's count, and its state is the simulator's.
        QCOMPARE(remote.state(), sim.state());
        QCOMPARE(remote.take_new_name(), sim.take_new_name());
    }

    // The rows bind to the fields' definitions; the most arrows follow the
    // module, and a peer's value is bounded by the same field.
    void the_fields_bound_the_rows_and_the_peers() {
        MatchSetupModel m;
        QSignalSpy changed(&m, &MatchSetupModel::definitions_changed);
        const auto def = [&](const char* key) { return m.definitions().value(key).toMap(); };
        QCOMPARE(def("max_time").value("step").toDouble(), 5.0);
        QCOMPARE(def("max_arrows").value("max_value").toDouble(), 100.0);
        QCOMPARE(def("vitals").value("options").toList(), Shooters::VITALS_OPTIONS);
        QCOMPARE(def("name").value("hint").toString(), QString("Shooter"));
        m.set_module("Meadow Range", "", 3);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(def("max_arrows").value("max_value").toDouble(), 3.0);
        m.set_value("max_arrows", 9);
        QCOMPARE(m.value("max_arrows"), 3);
        m.set_value("max_time", 32);
        QCOMPARE(m.value("max_time"), 30);
        m.set_value("arrows_per_round", "7");
        QVERIFY(!m.arrows_set_by_hand());
        m.list_shooter(record(ID_A, "Ann"));
        QVERIFY(m.set_shooter_field(ID_A, "zoom", int(Shooters::OUT)));
        QVERIFY(!m.set_shooter_field(ID_A, "vitals", 9));
        QVERIFY(!m.set_shooter_field(ID_A, "pause_on_best", 1));
        QVERIFY(!m.set_shooter_field(ID_A, "name", "Bob"));
        QVERIFY(!m.set_shooter_field(ID_A, "max_time", 10));
        QCOMPARE(m.shooters()->record(ID_A).value("zoom").toInt(), int(Shooters::OUT));
        QCOMPARE(m.shooters()->record(ID_A).value("vitals").toInt(), int(Shooters::IMPACT));
    }

    // A taken state holds no more than a peer could send: names cut as
    // typed ones are, values within their fields, a selection only of a
    // listed shooter, a row only once.
    void a_taken_state_is_bounded() {
        MatchSetupModel remote;
        const QString long_name = "\u202E" + QString(200, QChar('x'));
        const QVariantList rows{QVariantMap{{"record", record(ID_A, "Ann")}, {"label", long_name}},
                                QVariantMap{{"record", record(ID_A, "Ann again")}, {"label", "Ann again"}},
                                QVariantMap{{"record", QVariantMap{{"name", "no id"}}}, {"label", "no id"}}};
        remote.take_whole({{"values", QVariantMap{{"arrows_per_round", 0}, {"max_arrows", 50}, {"max_time", 999}}},
                           {"limit", 3},
                           {"title", long_name},
                           {"shooters", rows},
                           {"selected", ID_C},
                           {"form", QVariantMap{{"name", long_name}, {"vitals", 9}}}});
        QCOMPARE(remote.shooters()->ids(), QStringList{ID_A});
        QCOMPARE(remote.shooters()->labels(), QStringList{QString(64, QChar('x'))});
        QCOMPARE(remote.module_title(), QString(64, QChar('x')));
        QCOMPARE(remote.values(), (QVariantMap{{"arrows_per_round", 1}, {"max_arrows", 3}, {"max_time", 180}}));
        QVERIFY(remote.selected_id().isEmpty());
        QCOMPARE(remote.form().value("name").toString(), QString(64, QChar('x')));
        QCOMPARE(remote.form().value("vitals").toInt(), 0);
        QVERIFY(!remote.no_shooters_visible());
    }
};

QTEST_MAIN(TestMatchSetupModel)
#include "tst_match_setup_model.moc"
