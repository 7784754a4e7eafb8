// What the statistics page reads from the match records and computes from
// them for a filter state: the lenient loader, which records, shooters and
// shots count, the option lists, the figures with their texts and the chart
// series of the average match total per UTC day.
#include "TestInstance.h"
#include "app/Main.h"
#include "app/globals/Files.h"
#include "app/statistics/StatsQuery.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

QJsonObject shot(int score, int highest = 10, double time = 1.0, bool redo = false, bool edit = false) {
    return {{"score", score}, {"highest_possible", highest}, {"shot_time", time}, {"redo_used", redo}, {"edit_used", edit}};
}

QJsonObject match(qint64 started, const QString& module, const QString& type, const QJsonArray& shooters,
                  bool completed = true) {
    return {{"completed", completed}, {"started_at", started}, {"module_name", module}, {"module_type", type}, {"shooters", shooters}};
}

QJsonObject shooter(const QString& name, const QJsonArray& shots) { return {{"shooter_name", name}, {"shots", shots}}; }

QVector<StatsMatch> records(const QJsonArray& array) {
    QVector<StatsMatch> out;
    StatsRecords::append_from_array(array, out);
    return out;
}

qint64 utc(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss), Qt::UTC).toSecsSinceEpoch();
}

}   // namespace

class TestStatsQuery : public QObject {
    Q_OBJECT

    static void write(const QString& dir, const QString& name, const QByteArray& text) {
        QDir().mkpath(dir + "/stats");
        QFile f(dir + "/stats/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    void loader_reads_monthly_files_else_the_legacy_file() {
        TestInstance t;
        t.run(0.1);
        Files* files = t.main()->Files;
        const QByteArray one = QJsonDocument(QJsonArray{match(1, "A", "video", {})}).toJson();
        write(t.user_dir(), "stats.json", QJsonDocument(QJsonArray{match(1, "Legacy", "video", {}), 5}).toJson());
        QCOMPARE(StatsRecords::read_records(files).size(), 1);
        QCOMPARE(StatsRecords::read_records(files).first().module_name, QStringLiteral("Legacy"));
        write(t.user_dir(), "stats_2025-01.json", one);
        write(t.user_dir(), "stats_2025-02.json", "[ broken");
        write(t.user_dir(), "stats_2025-03.json", "{\"not\": \"an array\"}");
        write(t.user_dir(), "other_2025-01.json", one);
        const QVector<StatsMatch> got = StatsRecords::read_records(files);
        QCOMPARE(got.size(), 1);   // only the good monthly file; the legacy file and the others are not read
        QCOMPARE(got.first().module_name, QStringLiteral("A"));
        // Nothing is rewritten by reading.
        QFile broken(t.user_dir() + "/stats/stats_2025-02.json");
        QVERIFY(broken.open(QIODevice::ReadOnly));
        QCOMPARE(broken.readAll(), QByteArray("[ broken"));
    }

    void loader_reads_each_field_leniently() {
        const QJsonArray raw{
            QJsonObject{},   // every default
            QJsonObject{{"completed", "yes"}, {"started_at", 12.9}, {"module_name", "  Deer  "}, {"module_type", 7}, {"shooters", "none"}},
            QJsonObject{{"completed", 1},
                        {"shooters", QJsonArray{3, QJsonObject{{"shooter_name", " Ann "}, {"shots", QJsonArray{"x", QJsonObject{{"score", 9.7}, {"highest_possible", "10"}, {"redo_used", true}}}}},
                                                QJsonObject{{"shots", 4}}}}},
            "not a record"};
        const QVector<StatsMatch> got = records(raw);
        QCOMPARE(got.size(), 3);
        QCOMPARE(got[0].completed, false);
        QCOMPARE(got[0].started_at, 0);
        QVERIFY(got[0].shooters.isEmpty());
        QCOMPARE(got[1].completed, false);   // a text is no truth value
        QCOMPARE(got[1].started_at, 12);     // the fraction is cut off
        QCOMPARE(got[1].module_name, QStringLiteral("Deer"));
        QCOMPARE(got[1].module_type, QString());
        QVERIFY(got[1].shooters.isEmpty());
        QCOMPARE(got[2].completed, true);
        QCOMPARE(got[2].shooters.size(), 2);
        QCOMPARE(got[2].shooters[0].shooter_name, QStringLiteral("Ann"));
        QCOMPARE(got[2].shooters[0].shots.size(), 1);
        const StatsShot s = got[2].shooters[0].shots[0];
        QCOMPARE(s.score, 9);
        QCOMPARE(s.highest_possible, 0);
        QCOMPARE(s.shot_time, -1.0);
        QVERIFY(s.redo_used && !s.edit_used);
        QVERIFY(got[2].shooters[1].shots.isEmpty());
    }

    void filter_predicates_data() {
        QTest::addColumn<QString>("filter_shooter");
        QTest::addColumn<QString>("filter_module");
        QTest::addColumn<bool>("exclude_edits");
        QTest::addColumn<bool>("date_on");
        QTest::addColumn<qint64>("started");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<int>("matches");
        QTest::addColumn<int>("shots");
        // The range is 2025-03-01 .. 2025-03-10, both days whole, in UTC.
        QTest::newRow("in range") << ""
                                  << "" << false << true << utc(2025, 3, 5, 12) << true << 1 << 3;
        QTest::newRow("not completed") << ""
                                       << "" << false << false << utc(2025, 3, 5) << false << 0 << 0;
        QTest::newRow("last second of the end day") << ""
                                                    << "" << false << true << utc(2025, 3, 10, 23, 59, 59) << true << 1 << 3;
        QTest::newRow("first second after it") << ""
                                               << "" << false << true << utc(2025, 3, 11) << true << 0 << 0;
        QTest::newRow("first second of the start day") << ""
                                                       << "" << false << true << utc(2025, 3, 1) << true << 1 << 3;
        QTest::newRow("no date filter") << ""
                                        << "" << false << false << utc(1999, 1, 1) << true << 1 << 3;
        QTest::newRow("module, trimmed on both sides") << ""
                                                       << "Deer Walk" << false << false << utc(2025, 3, 5) << true << 1 << 3;
        QTest::newRow("module, case matters") << ""
                                              << "deer walk" << false << false << utc(2025, 3, 5) << true << 0 << 0;
        QTest::newRow("shooter Ann") << "Ann"
                                     << "" << false << false << utc(2025, 3, 5) << true << 1 << 2;
        QTest::newRow("shooter with only edited shots") << "Bob"
                                                        << "" << true << false << utc(2025, 3, 5) << true << 0 << 0;
        QTest::newRow("hide edits") << ""
                                    << "" << true << false << utc(2025, 3, 5) << true << 1 << 1;
    }

    void filter_predicates() {
        QFETCH(QString, filter_shooter);
        QFETCH(QString, filter_module);
        QFETCH(bool, exclude_edits);
        QFETCH(bool, date_on);
        QFETCH(qint64, started);
        QFETCH(bool, completed);
        QFETCH(int, matches);
        QFETCH(int, shots);
        const QVector<StatsMatch> recs = records(
            {match(started, " Deer Walk ", "video",
                   {shooter("Ann", {shot(10), shot(5, 10, 1.0, false, true)}), shooter(" Bob", {shot(12, 12, 2.0, true)})},
                   completed)});
        StatsFilter f;
        f.shooter = filter_shooter;
        f.module = filter_module;
        f.exclude_edits = exclude_edits;
        if (date_on) f.date_bounds = StatsQuery::utc_day_bounds(2025, 3, 1, 2025, 3, 10);
        const StatsFigures got = StatsQuery::figures(recs, f);
        QCOMPARE(got.matches, matches);
        QCOMPARE(got.shots, shots);
    }

    void figures_data() {
        QTest::addColumn<QJsonArray>("shots");
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("misses");
        QTest::addColumn<int>("no_scores");
        QTest::addColumn<int>("criticals");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<qint64>("total");
        QJsonArray many;
        for (int i = 0; i < 200; ++i) many.append(shot(i < 29 ? 5 : 0));
        QTest::newRow("hit and N.S.") << QJsonArray{shot(10, 12), shot(-3, 0)} << 1 << 0 << 1 << 0 << "50%" << qint64(7);
        QTest::newRow("two of three") << QJsonArray{shot(5), shot(12, 12), shot(0)} << 2 << 1 << 0 << 1 << "67%" << qint64(17);
        QTest::newRow("one of eight")
            << QJsonArray{shot(5), shot(0), shot(0), shot(0), shot(0), shot(0), shot(0), shot(0)} << 1 << 7 << 0 << 0 << "13%"
            << qint64(5);
        QTest::newRow("29 of 200 rounds half up") << many << 29 << 171 << 0 << 0 << "15%" << qint64(145);
        QTest::newRow("scored against no zone") << QJsonArray{shot(4, 0)} << 0 << 0 << 1 << 0 << "0%" << qint64(4);
        QTest::newRow("no shots") << QJsonArray{} << 0 << 0 << 0 << 0 << "0%" << qint64(0);
    }

    void figures() {
        QFETCH(QJsonArray, shots);
        QFETCH(int, hits);
        QFETCH(int, misses);
        QFETCH(int, no_scores);
        QFETCH(int, criticals);
        QFETCH(QString, rate);
        QFETCH(qint64, total);
        const StatsFigures f = StatsQuery::figures(records({match(1, "M", "video", {shooter("A", shots)})}), {});
        QCOMPARE(f.hits, hits);
        QCOMPARE(f.misses, misses);
        QCOMPARE(f.no_scores, no_scores);
        QCOMPARE(f.criticals, criticals);
        QCOMPARE(QString::asprintf("%d%%", f.hit_rate_percent()), rate);
        QCOMPARE(f.total_score, total);
        QCOMPARE(f.hits + f.misses + f.no_scores, f.shots);
    }

    void top_score_may_be_negative_and_ignores_matches_without_counted_shots() {
        const QVector<StatsMatch> recs = records({match(1, "M", "v", {shooter("A", {shot(-3, 0), shot(-3, 0)})}),
                                                  match(2, "M", "v", {shooter("A", {shot(-3, 0)})}),
                                                  match(3, "M", "v", {shooter("A", {})})});
        const StatsFigures f = StatsQuery::figures(recs, {});
        QCOMPARE(f.matches, 2);
        QCOMPARE(f.top_score, -3);
        QCOMPARE(f.total_score, -9);
        QCOMPARE(StatsQuery::figures({}, {}).top_score, 0);
    }

    void the_bold_line() {
        const StatsFigures f = StatsQuery::figures(
            records({match(1, "M", "v", {shooter("A", {shot(10, 10, 3.0), shot(5, 10, 3.8), shot(0, 10, -1.0), shot(-3, 0, 3.4)})})}),
            {});
        QCOMPARE(f.hits_misses_text(),
                 QStringLiteral("Hits  |  [b]2[/b]         Misses  |  [b]1[/b]         Criticals  |  [b]1[/b]         "
                                "N.S.  |  [b]1[/b]         Avg Shot Time  |  [b]3.40s[/b]         "
                                "Avg. Score Per Shot  |  [b]3.00[/b]         Top Score  |  [b]12[/b]"));
        QCOMPARE(StatsFigures().hits_misses_text().count(QStringLiteral("[b]0[/b]")), 5);
        QVERIFY(StatsFigures().hits_misses_text().contains(QStringLiteral("[b]0.00s[/b]")));
    }

    void options_from_completed_matches_in_range_trimmed_sorted_once() {
        const QVector<StatsMatch> recs = records({match(utc(2025, 3, 2), " beta ", "video", {shooter("Zed", {}), shooter("", {})}),
                                                  match(utc(2025, 3, 3), "Alpha", "photo", {shooter(" amy", {})}),
                                                  match(utc(2025, 3, 4), "beta", "video", {shooter("Zed", {})}),
                                                  match(utc(2025, 3, 4), "Quit", "game", {shooter("Q", {})}, false),
                                                  match(utc(2025, 5, 1), "Later", "video", {})});
        StatsFilter f;
        f.shooter = "Nobody";   // the choice of a list never narrows the options
        f.date_bounds = StatsQuery::utc_day_bounds(2025, 3, 1, 2025, 3, 31);
        const StatsOptions o = StatsQuery::options(recs, f);
        QCOMPARE(o.modules, (QStringList{"Alpha", "beta"}));
        QCOMPARE(o.module_types, (QStringList{"photo", "video"}));
        QCOMPARE(o.shooters, (QStringList{"Zed", "amy"}));   // code-point order: upper case first
    }

    void chart_series_averages_match_totals_per_utc_day() {
        const QVector<StatsMatch> recs = records({match(utc(2025, 3, 2, 23, 30), "M", "v", {shooter("A", {shot(30)})}),
                                                  match(utc(2025, 3, 2, 1), "M", "v", {shooter("A", {shot(20), shot(30)})}),
                                                  match(utc(2025, 3, 1, 9), "M", "v", {shooter("A", {shot(-3, 0)})}),
                                                  match(utc(2025, 3, 3), "M", "v", {shooter("A", {})})});
        const StatsSeries s = StatsQuery::series(recs, {});
        QCOMPARE(s.x, (QVector<double>{double(utc(2025, 3, 1)), double(utc(2025, 3, 2))}));
        QCOMPARE(s.y, (QVector<double>{-3.0, 40.0}));
    }
};

QTEST_MAIN(TestStatsQuery)
#include "tst_stats_query.moc"
