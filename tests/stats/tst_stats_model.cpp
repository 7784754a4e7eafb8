// The statistics page's rules on its model alone, with no tree: received
// states are checked, a control that shows what the model holds sends
// nothing, and a remote shows the simulator's view in place of its copies.
#include "app/statistics/StatsRecords.h"
#include "app/ui/components/DatePicker.h"
#include "app/ui/pages/StatsModel.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

qint64 utc(int y, int m, int d, int hh = 12) { return QDateTime(QDate(y, m, d), QTime(hh, 0), Qt::UTC).toSecsSinceEpoch(); }

QJsonObject match(qint64 started, const QString& module, const QString& shooter, const QJsonArray& scores, bool edited = false) {
    QJsonArray shots;
    for (const QJsonValue& s : scores)
        shots.append(QJsonObject{{"score", s}, {"highest_possible", 12}, {"shot_time", 2.0}, {"edit_used", edited}});
    return {{"completed", true}, {"started_at", started}, {"module_name", module}, {"module_type", "video"},
            {"shooters", QJsonArray{QJsonObject{{"shooter_name", shooter}, {"shots", shots}}}}};
}

QVector<StatsMatch> march() {
    QVector<StatsMatch> out;
    StatsRecords::append_from_array({match(utc(2025, 3, 19, 23), "Deer", "Ann", {10, 12}), match(utc(2025, 3, 10), "Deer", "Bob", {5, 0}, true),
                                     match(utc(2025, 3, 12), "Boar", "Ann", {-3}), match(utc(2025, 1, 2), "Old", "Cy", {12})},
                                    out);
    return out;
}

// 2025-03-20 02:00 UTC.
constexpr qint64 NOW = 1742436000;

QVariantMap range(const QVariantMap& s, const QVariantMap& e) { return {{"start_date", s}, {"end_date", e}, {"is_complete", true}}; }

void open(StatsModel& model, bool remote, bool simulator, QVector<StatsMatch> records = march()) {
    model.set_edition(remote, simulator);
    model.set_picker_range(StatsModel::default_range(NOW));
    model.set_records(std::move(records));
}

}   // namespace

class TestStatsModel : public QObject {
    Q_OBJECT

private slots:
    void default_range_is_the_last_31_utc_days() {
        const QVariantMap r = StatsModel::default_range(NOW);
        QCOMPARE(DatePicker::format_date(r.value("start_date").toMap()), QStringLiteral("02/18/2025"));
        QCOMPARE(DatePicker::format_date(r.value("end_date").toMap()), QStringLiteral("03/20/2025"));
        QVERIFY(r.value("is_complete").toBool());
    }

    void received_states_are_checked() {
        StatsModel model;
        open(model, false, true);
        QSignalSpy picker(&model, &StatsModel::date_range_set);
        // Ends in the wrong order are put in order: the whole of March and before.
        model.apply_filter_state({{"date_range", range(DatePicker::make_date(2025, 3, 31), DatePicker::make_date(2025, 1, 1))}});
        QCOMPARE(model.match_count_text(), QStringLiteral("4"));
        QCOMPARE(picker.size(), 1);
        QCOMPARE(DatePicker::format_date(picker.at(0).at(0).toMap()), QStringLiteral("01/01/2025"));
        // An invalid date leaves the range as it is; so does the same range again.
        model.apply_filter_state({{"date_range", range(DatePicker::make_date(2025, 2, 30), DatePicker::make_date(2025, 3, 1))}});
        model.apply_filter_state({{"date_range", range(DatePicker::make_date(2025, 1, 1), DatePicker::make_date(2025, 3, 31))}});
        QCOMPARE(model.match_count_text(), QStringLiteral("4"));
        QCOMPARE(picker.size(), 1);
        // A long or non-text value leaves the selection; "" selects all.
        model.apply_filter_state({{"shooter", "Ann"}});
        QCOMPARE(model.shooter_index(), 1);
        model.apply_filter_state({{"shooter", QString(10000, 'A')}, {"module", 5}});
        QCOMPARE(model.shooter_index(), 1);
        model.apply_filter_state({{"shooter", ""}});
        QCOMPARE(model.shooter_index(), 0);
        // A half chosen range in the picker: no date filter.
        model.set_picker_range({{"start_date", DatePicker::make_date(2025, 3, 19)}, {"end_date", QVariantMap()}, {"is_complete", false}});
        model.apply_filter_state({});
        QCOMPARE(model.match_count_text(), QStringLiteral("4"));
    }

    // Ann is selected and HideEdits is off.
    void a_user_change_sends_only_what_changes_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("sent");   // invalid: nothing is sent
        QTest::newRow("the selected shooter again") << "shooter" << QVariant(1) << QVariant();
        QTest::newRow("another shooter") << "shooter" << QVariant(2) << QVariant("Bob");
        QTest::newRow("the all-entry") << "shooter" << QVariant(0) << QVariant("");
        QTest::newRow("HideEdits as it is") << "exclude_edits" << QVariant(false) << QVariant();
        QTest::newRow("HideEdits switched") << "exclude_edits" << QVariant(true) << QVariant(true);
        QTest::newRow("the module all-entry as it is") << "module" << QVariant(0) << QVariant();
        QTest::newRow("a range picked, the one shown") << "date_range" << QVariant(StatsModel::default_range(NOW))
                                                        << QVariant(StatsModel::default_range(NOW));
        QTest::newRow("no filter of the page") << "colour" << QVariant(1) << QVariant();
    }

    void a_user_change_sends_only_what_changes() {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, sent);
        StatsModel model;
        open(model, false, true);
        model.apply_filter_state({{"shooter", "Ann"}});
        const QVariantMap state = model.user_change(key, value);
        QCOMPARE(state.isEmpty(), !sent.isValid());
        if (!sent.isValid()) return;
        QCOMPARE(state.value(key), sent);
        QCOMPARE(state.value("shooter"), QVariant(key == "shooter" ? sent : QVariant("Ann")));
    }

    // The remote's copies are from when it joined (none here); it shows the
    // simulator's filters, options, figures and series once its view arrives.
    void a_remote_shows_the_simulators_view() {
        StatsModel sim, remote;
        open(sim, false, true);
        open(remote, true, false, {});
        QCOMPARE(remote.match_count_text(), QStringLiteral("0"));
        sim.apply_filter_state({{"shooter", "Ann"}, {"exclude_edits", true}});
        remote.set_simulator_view(sim.simulator_view());
        remote.synchronized();
        for (const char* p : {"match_count_text", "shot_count_text", "total_score_text", "hit_rate_text", "hits_misses_text",
                              "shooter_options", "module_options", "shooter_index", "hide_edits", "chart_visible"})
            QCOMPARE(remote.property(p), sim.property(p));
        QCOMPARE(remote.match_count_text(), QStringLiteral("2"));
        QCOMPARE(remote.series().y, sim.series().y);
        QCOMPARE(remote.filter_state(), sim.filter_state());
        // The simulator publishes; a remote does not.
        QVERIFY(!sim.simulator_view().isEmpty());
        StatsModel other;
        open(other, true, false);
        QVERIFY(other.simulator_view().isEmpty());
        QCOMPARE(other.match_count_text(), QStringLiteral("3"));
    }
};

QTEST_MAIN(TestStatsModel)
#include "tst_stats_model.moc"
