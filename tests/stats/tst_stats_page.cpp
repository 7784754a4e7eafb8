// The statistics page on one instance and on a simulator with a remote: the
// records of each peer's own files, the default range in UTC days, the
// figures shown, and the filter state travelling between the peers.
#include "PageState.h"
#include "TwoInstances.h"
#include "app/Main.h"
#include "app/globals/Files.h"
#include "app/ScenePaths.h"
#include "app/ui/components/DatePicker.h"
#include "app/ui/pages/StatsPage.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <ctime>

namespace {

qint64 utc(int y, int m, int d, int hh = 12) { return QDateTime(QDate(y, m, d), QTime(hh, 0), Qt::UTC).toSecsSinceEpoch(); }

QJsonObject match(qint64 started, const QString& module, const QString& shooter, const QJsonArray& scores,
                  bool edited = false) {
    QJsonArray shots;
    for (const QJsonValue& s : scores)
        shots.append(QJsonObject{{"score", s}, {"highest_possible", 12}, {"shot_time", 2.0}, {"edit_used", edited}});
    return {{"completed", true},
            {"started_at", started},
            {"module_name", module},
            {"module_type", "video"},
            {"shooters", QJsonArray{QJsonObject{{"shooter_name", shooter}, {"shots", shots}}}}};
}

void write_stats(const QString& user_dir, const QJsonArray& records) {
    QDir().mkpath(user_dir + "/stats");
    QFile f(user_dir + "/stats/stats_2025-03.json");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(records).toJson());
}

// 2025-03-20 02:00 UTC: the evening of the 19th west of UTC.
constexpr qint64 NOW = 1742436000;

// A match saved as the match runner saves it; true once it is on disk.
bool save(TestInstance& t, const QJsonObject& record) {
    bool on_disk = false;
    t.main()->Files->append_stats(QStringLiteral("stats/stats_2025-03.json"), record.toVariantMap(), [&](bool ok) { on_disk = ok; });
    t.main()->Files->finish_stats_writes();
    return t.run_until([&] { return on_disk; });
}

StatsPage* live_page(TestInstance& t) {
    for (QQuickItem* c : t.main()->childItems())
        if (auto* p = qobject_cast<StatsPage*>(c); p && !p->is_queued_for_deletion()) return p;
    return nullptr;
}

}   // namespace

class TestStatsPage : public QObject {
    Q_OBJECT

    static QJsonArray march() {
        return {match(utc(2025, 3, 19, 23), "Deer", "Ann", {10, 12}),   // late on the 19th, UTC
                match(utc(2025, 3, 10), "Deer", "Bob", {5, 0}, true),
                match(utc(2025, 3, 12), "Boar", "Ann", {-3}),
                match(utc(2025, 1, 2), "Old", "Cy", {12})};   // before the default range
    }

    static StatsPage* open(TestInstance& t) {
        t.tree()->set_unix_time_source([] { return double(NOW); });
        t.run_until([&] { return !t.main()->get_current_scene_path().isEmpty(); });
        engine::detach(t.main()->change_scene(QLatin1String(ScenePaths::STATISTICS), false));
        StatsPage* page = nullptr;
        t.run_until([&] { return (page = live_page(t)) != nullptr; });
        return page;
    }

private slots:
    void default_range_ends_on_the_utc_date_wherever_the_clock_is_data() {
        QTest::addColumn<QByteArray>("tz");
        QTest::newRow("west of UTC") << QByteArray("America/Los_Angeles");
        QTest::newRow("east of UTC") << QByteArray("Asia/Tokyo");
        QTest::newRow("UTC") << QByteArray("UTC");
    }

    void default_range_ends_on_the_utc_date_wherever_the_clock_is() {
        QFETCH(QByteArray, tz);
        const QByteArray old = qgetenv("TZ");
        qputenv("TZ", tz);
        tzset();
        {
            TestInstance t;
            write_stats(t.user_dir(), march());
            StatsPage* page = open(t);
            QVERIFY(page);
            const QVariantMap range = page->model()->filter_state().value("date_range").toMap();
            QCOMPARE(DatePicker::format_date(range.value("end_date").toMap()), QStringLiteral("03/20/2025"));
            QCOMPARE(DatePicker::format_date(range.value("start_date").toMap()), QStringLiteral("02/18/2025"));
            QCOMPARE(page->model()->match_count_text(), QStringLiteral("3"));
            QCOMPARE(page->model()->shot_count_text(), QStringLiteral("5"));
            QCOMPARE(page->model()->total_score_text(), QStringLiteral("24"));
            QCOMPARE(page->model()->hit_rate_text(), QStringLiteral("60%"));
            QCOMPARE(page->model()->series().x.size(), 3);
            QVERIFY(page->model()->chart_visible());
            QCOMPARE(page->model()->shooter_options(), (QStringList{"All Shooters", "Ann", "Bob"}));
        }
        qputenv("TZ", old);
        tzset();
    }

    void filters_and_reset_on_one_instance() {
        TestInstance t;
        write_stats(t.user_dir(), march());
        StatsPage* page = open(t);
        QVERIFY(page);
        page->_on_shooter_selected(1);   // Ann
        QCOMPARE(page->model()->shooter_index(), 1);
        QCOMPARE(page->model()->match_count_text(), QStringLiteral("2"));
        QCOMPARE(page->model()->total_score_text(), QStringLiteral("19"));
        page->_on_shooter_selected(0);
        page->_on_hide_edits_toggled(true);
        QVERIFY(page->model()->hide_edits());
        QCOMPARE(page->model()->shot_count_text(), QStringLiteral("3"));
        page->_on_module_selected(page->model()->module_options().indexOf("Boar"));
        QCOMPARE(page->model()->match_count_text(), QStringLiteral("1"));
        QCOMPARE(page->model()->hit_rate_text(), QStringLiteral("0%"));
        QVERIFY(page->model()->hits_misses_text().contains("N.S.  |  [b]1[/b]"));
        page->_on_reset_button_up();
        QVERIFY(!page->model()->hide_edits());
        QCOMPARE(page->model()->module_index(), 0);
        QCOMPARE(page->model()->match_count_text(), QStringLiteral("3"));
        // With no counted shot the tiles read zero and the chart hides.
        page->model()->apply_filter_state({{"shooter", "Cy"}, {"date_range", QVariantMap{}}});
        QCOMPARE(page->model()->shooter_index(), 0);   // Cy is not in this range's options
        page->model()->apply_filter_state({{"module", "Deer"}, {"shooter", "Bob"}, {"exclude_edits", true}});
        QCOMPARE(page->model()->match_count_text(), QStringLiteral("0"));
        QCOMPARE(page->model()->hit_rate_text(), QStringLiteral("0%"));
        QVERIFY(!page->model()->chart_visible());
    }

    // A filter change works on the records the page holds; a match saved
    // while it is shown is in them at once.
    void records_are_kept_across_filter_changes_and_refreshed_by_a_save() {
        TestInstance t;
        write_stats(t.user_dir(), march());
        StatsPage* page = open(t);
        QVERIFY(page);
        const StatsMatch* held = page->model()->records().constData();
        QCOMPARE(page->model()->records().size(), 4);
        page->_on_shooter_selected(1);   // Ann
        page->_on_hide_edits_toggled(true);
        QCOMPARE(page->model()->records().constData(), held);
        QCOMPARE(page->model()->match_count_text(), QStringLiteral("2"));
        QVERIFY(save(t, match(utc(2025, 3, 15), "Deer", "Ann", {9})));
        QCOMPARE(page->model()->records().size(), 5);
        QCOMPARE(page->model()->match_count_text(), QStringLiteral("3"));
        QCOMPARE(page->model()->total_score_text(), QStringLiteral("28"));
        // A new name of the month is offered at once.
        QVERIFY(save(t, match(utc(2025, 3, 16), "Stag", "Dee", {4})));
        QVERIFY(page->model()->shooter_options().contains("Dee"));
        QVERIFY(page->model()->module_options().contains("Stag"));
        QCOMPARE(page->model()->shooter_index(), page->model()->shooter_options().indexOf("Ann"));
    }

    // A tablet's copies are those it downloaded when it joined; what it shows
    // are the simulator's figures of its records as they are now, also after
    // it joins again.
    void a_tablet_shows_the_simulators_records_as_they_are_now() {
        TwoInstances two;
        write_stats(two.sim().user_dir(), march());
        write_stats(two.remote().user_dir(), march());   // as downloaded when it joined
        QVERIFY(two.connect_remote());
        for (TestInstance* t : {&two.sim(), &two.remote()}) t->tree()->set_unix_time_source([] { return double(NOW); });
        QVERIFY(two.past_start_road());
        QVERIFY(save(two.sim(), match(utc(2025, 3, 18), "Stag", "Dee", {7, 7})));
        auto settled = [&](const QString& matches) {
            StatsPage *sim = nullptr, *remote = nullptr;
            return two.run_until([&] {
                sim = live_page(two.sim());
                remote = live_page(two.remote());
                return sim && remote && sim->model()->match_count_text() == matches && remote->model()->match_count_text() == matches &&
                       remote->model()->shot_count_text() == sim->model()->shot_count_text() && remote->model()->hits_misses_text() == sim->model()->hits_misses_text() &&
                       remote->model()->shooter_options() == sim->model()->shooter_options() && remote->model()->module_options() == sim->model()->module_options() &&
                       remote->model()->series().y == sim->model()->series().y;
            });
        };
        engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::STATISTICS), false));
        QVERIFY(settled("4"));
        StatsPage* remote = live_page(two.remote());
        QCOMPARE(remote->model()->shot_count_text(), QStringLiteral("7"));
        QCOMPARE(remote->model()->total_score_text(), QStringLiteral("38"));
        QVERIFY(remote->model()->shooter_options().contains("Dee"));
        // A filter chosen on the tablet narrows the simulator's records on both.
        remote->_on_shooter_selected(remote->model()->shooter_options().indexOf("Dee"));
        QVERIFY(settled("1"));
        QCOMPARE(live_page(two.remote())->model()->total_score_text(), QStringLiteral("14"));
        // The tablet leaves and joins again; another match is saved after that.
        live_page(two.sim())->_on_home_button_up();
        QVERIFY(two.run_until([&] { return !live_page(two.sim()) && !live_page(two.remote()); }));
        two.remote().tree()->multiplayer()->set_multiplayer_peer(nullptr);
        QVERIFY(two.run_until([&] { return two.sim().tree()->multiplayer()->get_peers().isEmpty(); }));
        QVERIFY(two.connect_remote());
        QVERIFY(save(two.sim(), match(utc(2025, 3, 19), "Stag", "Eve", {12})));
        engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::STATISTICS), false));
        QVERIFY(settled("5"));
        QVERIFY(live_page(two.remote())->model()->shooter_options().contains("Eve"));
    }

    void filters_travel_between_the_simulator_and_a_remote() {
        TwoInstances two;
        write_stats(two.sim().user_dir(), march());
        write_stats(two.remote().user_dir(), march());
        QVERIFY(two.connect_remote());
        for (TestInstance* t : {&two.sim(), &two.remote()}) t->tree()->set_unix_time_source([] { return double(NOW); });
        QVERIFY(two.past_start_road());
        engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::STATISTICS), false));
        StatsPage *sim = nullptr, *remote = nullptr;
        QVERIFY(two.run_until([&] { return (sim = live_page(two.sim())) && (remote = live_page(two.remote())); }));
        two.run(0.2);
        // A change on the remote shows on both.
        remote->_on_module_selected(remote->model()->module_options().indexOf("Deer"));
        QVERIFY(two.run_until([&] { return sim->model()->module_index() == sim->model()->module_options().indexOf("Deer") && remote->model()->match_count_text() == "2"; }));
        QCOMPARE(remote->model()->module_index(), remote->model()->module_options().indexOf("Deer"));
        QCOMPARE(sim->model()->match_count_text(), QStringLiteral("2"));
        // A change on the simulator crosses to the remote and shows in its
        // layout; a shooter the remote does not know leaves its selection.
        const auto shown = [&](const char* path) { return PageState::of(two.remote()).value(QLatin1String(path)).section(';', 0, 0); };
        sim->_on_hide_edits_toggled(true);
        QVERIFY(two.run_until([&] { return shown("Filters/HideEdits") == "on=true" && shown("Metrics/ShotCount/MetricValue") == "text=2"; }));
        sim->rpc(QStringLiteral("_rpc_apply_filter_state"), {QVariantMap{{"module", "Deer"}, {"shooter", "Ann"}, {"exclude_edits", true}}});
        QVERIFY(two.run_until([&] { return shown("Filters/Shooter") == "index=1" && shown("Metrics/MatchCount/MetricValue") == "text=1"; }));
        sim->rpc(QStringLiteral("_rpc_apply_filter_state"), {QVariantMap{{"module", ""}, {"shooter", "Nobody"}, {"exclude_edits", true}}});
        QVERIFY(two.run_until([&] { return shown("Filters/Module") == "index=0" && shown("Metrics/MatchCount/MetricValue") == "text=2"; }));
        QCOMPARE(shown("Filters/Shooter"), QStringLiteral("index=1"));
        QCOMPARE(remote->findChild<QQuickItem*>("Shooter")->property("displayText").toString(), QStringLiteral("Ann"));
        sim->rpc(QStringLiteral("_rpc_apply_filter_state"), {QVariantMap{{"module", "Deer"}, {"shooter", "Ann"}, {"exclude_edits", true}}});
        QVERIFY(two.run_until([&] { return remote->findChild<QQuickItem*>("Module")->property("displayText").toString() == "Deer"; }));
        // A remote that opens late asks and gets the simulator's state.
        const int late = two.add_remote();
        write_stats(two.remote(late).user_dir(), march());
        two.remote(late).tree()->set_unix_time_source([] { return double(NOW); });
        QVERIFY(two.connect_remote(late));
        StatsPage* late_page = nullptr;
        QVERIFY(two.run_until([&] { return (late_page = live_page(two.remote(late))) && late_page->model()->hide_edits(); }, 8.0));
        QCOMPARE(late_page->model()->module_index(), late_page->model()->module_options().indexOf("Deer"));
        QCOMPARE(late_page->model()->shooter_index(), 1);
    }
};

QTEST_MAIN(TestStatsPage)
#include "tst_stats_page.moc"
