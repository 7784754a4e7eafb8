// The settings page's model on its own, without a tree or a peer: what an
// edit is fitted to, what a peer's value must be, panel resets, stored
// values that do not fit, and a whole state taken from the simulator.
#include "app/ui/pages/SettingsModel.h"
#include <QSignalSpy>
#include <QtTest>
#include <limits>

class TestSettingsModel : public QObject {
    Q_OBJECT

private slots:
    void an_edit_is_fitted_to_its_field_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<QVariant>("taken");   // invalid: refused
        QTest::newRow("real on the step") << "shotLoadingTime" << QVariant(7.5) << QVariant(7.5);
        QTest::newRow("real between steps") << "shotLoadingTime" << QVariant(7.04) << QVariant(7.0);
        QTest::newRow("real above the range") << "sampleTime" << QVariant(5.0) << QVariant(2.0);
        QTest::newRow("whole number rounded") << "calibrationGridRows" << QVariant(3.6) << QVariant(4);
        QTest::newRow("whole number below the range") << "calibrationGridRows" << QVariant(1) << QVariant(2);
        QTest::newRow("port below 1024") << "httpPort" << QVariant(912) << QVariant(1024);
        QTest::newRow("arrow type in the list") << "arrowTypeIndex" << QVariant(3) << QVariant(3);
        QTest::newRow("arrow type past the list") << "arrowTypeIndex" << QVariant(4) << QVariant();
        QTest::newRow("not a number") << "postShotTime" << QVariant(std::numeric_limits<double>::quiet_NaN()) << QVariant();
        QTest::newRow("name cut to its length") << "serverName" << QVariant(QString(70, 'n')) << QVariant(QString(64, 'n'));
        QTest::newRow("no such field") << "gridScreenPoints" << QVariant(1) << QVariant();
    }
    void an_edit_is_fitted_to_its_field() {
        QFETCH(QString, key);
        QFETCH(QVariant, typed);
        QFETCH(QVariant, taken);
        SettingsModel m;
        const QVariant before = m.value(key);
        const QVariant v = m.edit(key, typed);
        QCOMPARE(v, taken);
        QCOMPARE(m.value(key), taken.isValid() ? taken : before);
        // What an edit takes is what a peer may send.
        if (taken.isValid()) QCOMPARE(m.check(key, v), QString());
    }

    void the_rows_read_their_definition() {
        const QVariantMap all = SettingsModel::definitions();
        const QVariantMap d = all.value("midRoundScoreTime").toMap();
        QCOMPARE(d.value("label").toString(), QString("Score time after each shot (s)"));
        QCOMPARE(d.value("max_value").toDouble(), 120.0);
        QCOMPARE(d.value("step").toDouble(), 0.1);
        // The arrow type is stored as its row.
        const QVariantList types = all.value("arrowTypeIndex").toMap().value("options").toList();
        QCOMPARE(types.size(), 4);
        QCOMPARE(types.at(3).toMap(), (QVariantMap{{"label", "Crossbow bolt"}, {"value", 3}}));
        QCOMPARE(all.size(), SettingsModel::fields().size());
    }

    void stored_values_that_do_not_fit_count_as_absent() {
        SettingsModel m;
        m.load({{"shotLoadingTime", "7"}, {"postShotTime", 700.0}, {"rememberCalibration", 1}, {"arrowTypeIndex", 9}, {"sampleTime", 0.5}}, false);
        QCOMPARE(m.value("shotLoadingTime").toDouble(), 5.0);
        QCOMPARE(m.value("postShotTime").toDouble(), 60.0);   // within the range
        QCOMPARE(m.value("rememberCalibration").toBool(), false);
        QCOMPARE(m.value("arrowTypeIndex").toInt(), 0);   // left as it was
        QCOMPARE(m.value("sampleTime").toDouble(), 0.5);
        QVERIFY(!m.values_of(false).contains("httpPort"));
        QVERIFY(m.values_of(true).contains("httpPort"));
    }

    // A stored value outside its field is fitted as the row shows it, so
    // the simulator holds what a tablet takes from it whole.
    void a_loaded_state_is_what_a_peer_takes() {
        SettingsModel sim, tablet;
        sim.load({{"httpPort", 80}, {"broadcastPort", 70000}, {"serverName", QString(70, 'n')}}, true);
        sim.load({{"shotLoadingTime", 7.04}}, false);
        QCOMPARE(sim.value("httpPort").toInt(), 1024);
        QCOMPARE(sim.value("broadcastPort").toInt(), 65535);
        QCOMPARE(sim.value("serverName").toString(), QString(64, 'n'));
        QCOMPARE(sim.value("shotLoadingTime").toDouble(), 7.0);
        QTest::failOnWarning(QRegularExpression("^Settings: dropped"));
        tablet.take_whole(sim.state());
        QCOMPARE(tablet.values(), sim.values());
    }

    void a_reset_puts_back_one_panel() {
        SettingsModel m;
        m.edit("shotLoadingTime", 8.0);
        m.edit("sampleTime", 0.5);
        m.edit("autoContinuePostRoundScore", false);
        QVERIFY(!m.post_round_time_visible());
        m.reset_panel("Timing");
        QCOMPARE(m.value("shotLoadingTime").toDouble(), 5.0);
        QVERIFY(m.post_round_time_visible());
        QCOMPARE(m.value("sampleTime").toDouble(), 0.5);
    }

    void a_whole_state_is_taken_field_by_field() {
        SettingsModel from, to;
        from.edit("serverName", "Lane 2");
        from.set_active_panel("Info");
        QVariantMap state = from.state();
        state.insert("postShotTime", 900.0);   // out of range: this one is dropped
        state.insert("panel", "Info");
        QTest::ignoreMessage(QtWarningMsg, "Settings: dropped a value out of range for \"postShotTime\"");
        to.take_whole(state);
        QCOMPARE(to.value("serverName").toString(), QString("Lane 2"));
        QCOMPARE(to.value("postShotTime").toDouble(), 10.0);
        QCOMPARE(to.active_panel(), QString("Info"));
        to.take_whole({{"panel", "Nowhere"}});
        QCOMPARE(to.active_panel(), QString("Info"));
    }

    void a_peers_text_moves_a_focused_caret_only() {
        SettingsModel m;
        QSignalSpy carets(&m, &SettingsModel::caret_requested);
        m.set_server_name(QString("Range"), 9);
        QCOMPARE(carets.count(), 0);
        m.set_focus("serverName", true);
        m.set_server_name(QString("Range 4"), 9);
        QCOMPARE(carets.count(), 1);
        QCOMPARE(carets.first(), (QVariantList{"serverName", 7}));
        QTest::ignoreMessage(QtWarningMsg, "Settings: dropped a caret that is no integer for \"serverName\"");
        m.set_server_name(QString("X"), 1.5);
        QCOMPARE(m.value("serverName").toString(), QString("Range 4"));
    }
};

QTEST_MAIN(TestSettingsModel)
#include "tst_settings_model.moc"
