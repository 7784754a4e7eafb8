// The rules of a match that need no pages: score values, totals, ranking,
// dealing, the counters after each score page and the statistics record.
#include "MatchFixture.h"
#include "app/controllers/match/MatchProgress.h"
#include "app/controllers/match/MatchStats.h"
#include "app/controllers/match/Ranking.h"
#include "app/controllers/match/SceneDealer.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/match/ShotRecord.h"
#include "app/controllers/match/ShotTotals.h"
#include "app/globals/Files.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QtTest>
#include <limits>

// Builds n scene records whose only key is "file", with a distinct name in each (scenes(3) gives
// s0.json, s1.json, s2.json), so the dealing tests can compare scenes by file name and detect a
// repeat.
static QVariantList scenes(int n) {
    QVariantList out;
    for (int i = 0; i < n; ++i) out.append(QVariantMap{{"file", QStringLiteral("s%1.json").arg(i)}});
    return out;
}

// The text needs its trailing "Z": Qt::ISODate reads a time without an offset as local time, and
// the result would then depend on the machine's time zone.
static qint64 utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toSecsSinceEpoch(); }

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name. That slot then runs once per row. QFETCH looks a column up by name
// and type, so the string and type in addColumn must match the variable that fetches it.
class TestMatchRules : public QObject {
    Q_OBJECT
private slots:
    void score_values_data() {
        QTest::addColumn<QVariantList>("scores");
        QTest::addColumn<int>("total");
        QTest::newRow("records") << QVariantList{shot(12, 12), shot(5, 12)} << 17;
        QTest::newRow("no score counts") << QVariantList{shot(10, 12), shot(-3, 0)} << 7;
        // A null adds 0 and a bare number counts without a record around it. Fractions are cut,
        // not rounded: 0 + 4 + 2 = 6, where rounding 2.9 up would give 7.
        QTest::newRow("null and bare") << QVariantList{QVariant::fromValue(nullptr), 4, 2.9} << 6;
        // highest_possible must not stand in for a missing score, so this record adds 0 and not
        // 12.
        QTest::newRow("record without score") << QVariantList{QVariantMap{{"highest_possible", 12}}} << 0;
        QTest::newRow("fraction") << QVariantList{QVariantMap{{"score", 10.0}}} << 10;
        // Found by fuzzing the roster: the sum overflowed int.
        QTest::newRow("beyond int") << QVariantList{1e30, 1e30, 5} << std::numeric_limits<int>::max();
        // The limit holds at both ends: a sum under the int range stops at the smallest int and
        // does not wrap round to a positive total.
        QTest::newRow("beyond int, negative") << QVariantList{-1e30, -1e30} << std::numeric_limits<int>::min();
    }
    void score_values() {
        QFETCH(QVariantList, scores);
        QFETCH(int, total);
        QCOMPARE(ScoreValue::sum(scores), total);
    }

    void shot_totals_data() {
        QTest::addColumn<QVariantList>("shots");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("none") << QVariantList{}
                              << QVariantMap{{"hits", 0}, {"misses", 0}, {"ns", 0}, {"criticals", 0}, {"redos", 0}, {"edits", 0}, {"avg_time", 0.0}, {"score", 0}};
        // By row: 12 of 12 is a hit and a critical, 0 of 12 a miss, -3 with nothing possible an
        // ns, and 5 of 12 a hit. The time of -1 means no time and is left out of the average: (2 +
        // 1 + 3) / 3 = 2.0, where counting it would give 1.25. The score is 12 + 0 - 3 + 5 = 14.
        QTest::newRow("mixed") << QVariantList{shot(12, 12, 2.0), shot(0, 12, -1), shot(-3, 0, 1.0), shot(5, 12, 3.0, true, true)}
                               << QVariantMap{{"hits", 2}, {"misses", 1}, {"ns", 1}, {"criticals", 1}, {"redos", 1}, {"edits", 1}, {"avg_time", 2.0}, {"score", 14}};
        // Neither entry says what was possible, so both count as ns, yet the bare 7 still goes
        // into the score. Counters and score are therefore independent of each other here.
        QTest::newRow("bare and null") << QVariantList{7, QVariant::fromValue(nullptr)}
                                       << QVariantMap{{"hits", 0}, {"misses", 0}, {"ns", 2}, {"criticals", 0}, {"redos", 0}, {"edits", 0}, {"avg_time", 0.0}, {"score", 7}};
    }
    void shot_totals() {
        QFETCH(QVariantList, shots);
        QFETCH(QVariantMap, expected);
        QCOMPARE(ShotTotals::count(shots).to_map(), expected);
    }

    void ranking_data() {
        QTest::addColumn<QList<int>>("totals");
        QTest::addColumn<bool>("lower");
        QTest::addColumn<QList<int>>("sorted");
        QTest::addColumn<QList<int>>("ranks");
        // Tied shooters share a rank and the next one skips the places they used: 22, 22, 17 gives
        // 1, 1, 3 and not 1, 1, 2.
        QTest::newRow("tie first") << QList<int>{22, 17, 22} << false << QList<int>{22, 22, 17} << QList<int>{1, 1, 3};
        QTest::newRow("tie middle") << QList<int>{25, 30, 20, 25} << false << QList<int>{30, 25, 25, 20} << QList<int>{1, 2, 2, 4};
        QTest::newRow("negative below zero") << QList<int>{-3, 0} << false << QList<int>{0, -3} << QList<int>{1, 2};
        QTest::newRow("lower is better") << QList<int>{5, 9, 5} << true << QList<int>{5, 5, 9} << QList<int>{1, 1, 3};
        QTest::newRow("one") << QList<int>{4} << false << QList<int>{4} << QList<int>{1};
    }
    void ranking() {
        QFETCH(QList<int>, totals);
        QFETCH(bool, lower);
        QFETCH(QList<int>, sorted);
        QFETCH(QList<int>, ranks);
        QVariantList shooters;
        // Each shooter gets a single score equal to the wanted total, so the table can state
        // totals directly.
        for (int t : totals) shooters.append(shooter(QString::number(t), {t}));
        QList<int> got_totals, got_ranks;
        // Ranking::rank returns its rows already in order, so totals and ranks are collected as
        // they come and compared as two parallel lists.
        for (const RankedShooter& r : Ranking::rank(shooters, false, lower)) {
            got_totals.append(r.shown_total);
            got_ranks.append(r.rank);
        }
        QCOMPARE(got_totals, sorted);
        QCOMPARE(got_ranks, ranks);
    }

    void ranking_by_display_score() {
        QVariantMap a = shooter("A", {50});
        // The sort key and the shown score differ on purpose. A must sort by 3 and fall behind C's
        // 7, while its row still shows 40; sorting by the shown score would put A first.
        a.insert("sort_display_score", 3);
        a.insert("display_score", 40);
        // With display scores on, the 99 must not be used as a fallback: without either display
        // key, B sorts and shows as 0.
        const QVariantMap none = shooter("B", {99});
        QVariantMap c = shooter("C", {});
        c.insert("display_score", 7);   // sorts by display_score when there is no sort key
        // The plain string is dropped and gets no empty row, which leaves three rows in the order
        // C (7), A (3), B (0).
        const auto rows = Ranking::rank({a, none, c, QStringLiteral("not a record")}, true);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].shooter.value("name").toString(), QStringLiteral("C"));
        QCOMPARE(rows[1].sort_total, 3);
        QCOMPARE(rows[1].shown_total, 40);
        QCOMPARE(rows[2].sort_total, 0);
        QCOMPARE(rows[2].shown_total, 0);
    }

    // Shooters must face the same scenes for a fair comparison, but in their own order. Eight
    // scenes with a cap of 5 and three shooters give three hands of five, drawn from one common
    // subset.
    void dealing_gives_every_shooter_the_same_subset() {
        QRandomGenerator rng(42);
        const auto hands = SceneDealer::deal(scenes(8), 5, 3, rng);
        QCOMPARE(hands.size(), 3);
        auto files = [](const QVariantList& h) {
            QStringList f;
            for (const QVariant& e : h) f.append(e.toMap().value("file").toString());
            return f;
        };
        QStringList first = files(hands[0]);
        QCOMPARE(first.size(), 5);
        // A set drops repeats, so a size of 5 proves that no scene was dealt twice within the
        // hand.
        QCOMPARE(QSet<QString>(first.begin(), first.end()).size(), 5);
        bool orders_differ = false;
        for (const auto& h : hands) {
            QStringList f = files(h);
            // Order is compared before f is sorted, since sorting removes the difference. For the
            // same reason a copy of first is sorted below: first has to keep its dealt order for
            // the later hands.
            if (f != first) orders_differ = true;
            std::sort(f.begin(), f.end());
            QStringList s = first;
            std::sort(s.begin(), s.end());
            QCOMPARE(f, s);
        }
        QVERIFY(orders_differ);
        // The same seed deals the same match.
        QRandomGenerator again(42);
        // A fresh generator is needed because a generator moves on with each draw. Whole hands are
        // compared, so both the subset and the order for each shooter must repeat.
        QCOMPARE(SceneDealer::deal(scenes(8), 5, 3, again), hands);
    }

    void dealing_without_a_cap_uses_every_scene() {
        QRandomGenerator rng(7);
        // A cap of 0 means no cap, not an empty hand.
        QCOMPARE(SceneDealer::deal(scenes(4), 0, 1, rng).first().size(), 4);
        // A cap above the number of scenes is cut to that number; scenes are not repeated to fill
        // up to 9.
        QCOMPARE(SceneDealer::deal(scenes(4), 9, 1, rng).first().size(), 4);
    }

    void shot_counts_data() {
        QTest::addColumn<int>("scene_count");
        QTest::addColumn<int>("max_arrows");
        QTest::addColumn<int>("arrows_per_round");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("rounds");
        // Five shots at two per round make rounds of 2, 2 and 1, so the division rounds up to 3.
        // The "exact rounds" row guards the other side: 6 / 3 must stay 2, with no empty round
        // added.
        QTest::newRow("worked example") << 5 << 0 << 2 << 5 << 3;
        QTest::newRow("cap below scenes") << 10 << 4 << 3 << 4 << 2;
        QTest::newRow("cap above scenes") << 3 << 9 << 5 << 3 << 1;
        QTest::newRow("exact rounds") << 6 << 0 << 3 << 6 << 2;
    }
    void shot_counts() {
        QFETCH(int, scene_count);
        QFETCH(int, max_arrows);
        QFETCH(int, arrows_per_round);
        QFETCH(int, total);
        QFETCH(int, rounds);
        QCOMPARE(MatchProgress::total_shots(scene_count, max_arrows), total);
        // Takes the expected total from the table, not the result of total_shots, so the two
        // functions are checked separately.
        QCOMPARE(MatchProgress::round_count(total, arrows_per_round), rounds);
    }

    // Letters per score page: T next turn, R page after the round, F final page.
    void progress_data() {
        QTest::addColumn<int>("shooters");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("apr");
        QTest::addColumn<int>("time_out_at");   // score page after which the time is up; -1 never
        QTest::addColumn<QString>("steps");
        // Three rounds of 2, 2 and 1 shots for two shooters give 4 + 4 + 2 = 10 score pages. A
        // round's last page is R, except in the last round, where F takes its place.
        QTest::newRow("worked example") << 2 << 5 << 2 << -1 << "TTTRTTTRTF";
        QTest::newRow("one shooter one round") << 1 << 5 << 5 << -1 << "TTTTF";
        QTest::newRow("last round short") << 1 << 3 << 2 << -1 << "TRF";
        // Time is up from the first page, but the other two shooters still get their turn, so that
        // everyone has shot equally often. The match ends on the third page, in the middle of the
        // round.
        QTest::newRow("time during first of three") << 3 << 4 << 4 << 0 << "TTF";
        // Time runs out on the page that closes round one, so that page is F where it would
        // otherwise be R, and round two is not started.
        QTest::newRow("time at end of a round") << 1 << 4 << 2 << 1 << "TF";
    }
    void progress() {
        QFETCH(int, shooters);
        QFETCH(int, total);
        QFETCH(int, apr);
        QFETCH(int, time_out_at);
        QFETCH(QString, steps);
        // One object serves the whole row, because it carries the counters from one score page to
        // the next.
        MatchProgress p;
        const int rounds = MatchProgress::round_count(total, apr);
        QString got;
        // The limit of 64 letters stops the loop if Final never comes; the comparison then fails
        // and the test does not hang. The longest expected row has 10 letters.
        for (int page = 0; got.size() < 64; ++page) {
            // Once the time is up it stays up for the later pages, as with a real clock.
            const bool late = time_out_at >= 0 && page >= time_out_at;
            const auto next = p.advance(shooters, total, apr, rounds, [late] { return late; });
            got += next == MatchProgress::Next::Turn ? 'T' : next == MatchProgress::Next::PostRound ? 'R'
                                                                                                    : 'F';
            if (next == MatchProgress::Next::Final) break;
        }
        QCOMPARE(got, steps);
    }

    void shot_record_from_reports_data() {
        QTest::addColumn<int>("best");
        QTest::addColumn<int>("possible");
        QTest::addColumn<int>("score");
        QTest::newRow("hit") << 10 << 12 << 10;
        // Nothing possible decides the score before the best value does: even a best of 12 gives
        // the -3 penalty.
        QTest::newRow("no zone active") << 12 << 0 << -3;
        // A best of 0 with 12 possible is a plain miss worth 0, not the -3 penalty.
        QTest::newRow("no shot") << 0 << 12 << 0;
    }
    void shot_record_from_reports() {
        QFETCH(int, best);
        QFETCH(int, possible);
        QFETCH(int, score);
        QCOMPARE(ShotRecord::from_report(best, possible, -1, std::nullopt).score, score);
    }

    void module_naming_data() {
        QTest::addColumn<QVariantMap>("module");
        QTest::addColumn<QVariantMap>("scene_module");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        QTest::newRow("file name") << QVariantMap{{"type", "video"}, {"fileName", "deer.pck"}, {"name", "Deer"}} << QVariantMap{} << "deer.pck"
                                   << "video";
        // An empty fileName counts as missing, so the id falls back to the name.
        QTest::newRow("name fallback") << QVariantMap{{"type", "photo"}, {"fileName", ""}, {"name", "Deer"}} << QVariantMap{} << "Deer"
                                       << "photo";
        QTest::newRow("nothing") << QVariantMap{} << QVariantMap{} << ""
                                 << "";
        // A collection has the fixed id "collection", whatever its name, and takes its type from
        // the module of the scene. If that module has no type, as in the next row, the type stays
        // "collection".
        QTest::newRow("collection") << QVariantMap{{"type", "collection"}, {"name", "Mine"}} << QVariantMap{{"type", "photo"}} << "collection"
                                    << "photo";
        QTest::newRow("collection, untyped scene module") << QVariantMap{{"type", "collection"}} << QVariantMap{{"name", "x"}} << "collection"
                                                          << "collection";
    }
    void module_naming() {
        QFETCH(QVariantMap, module);
        QFETCH(QVariantMap, scene_module);
        QFETCH(QString, id);
        QFETCH(QString, type);
        QCOMPARE(ShotRecord::module_id_of(module), id);
        QCOMPARE(ShotRecord::module_type_of(module, scene_module), type);
    }

    // Pins the statistics record as exact JSON text, so a renamed, added or lost key, or a changed
    // default, fails here.
    void record_shape() {
        MatchStats m;
        m.match_id = "1700000000-1234";
        m.started_at = 1700000000;
        m.ended_at = 1700000123.5;
        m.module = {{"type", "collection"}, {"name", "Mine"}};
        m.arrows_per_round = 2;
        m.completed = true;
        ShotRecord s = ShotRecord::from_report(12, 12, 2.5, QPointF(10, 20));
        // from_report is given only the shot itself; the scene and module fields are filled in
        // separately afterwards.
        s.scene_path = "s0.json";
        s.module_id = "collection";
        s.module_type = "photo";
        // Ann's scores hold a shot already turned into a map. Bob lacks an id, vitals and shots,
        // to show the defaults: an empty shooter_id, vitals 0, zoom 1 and zero totals.
        m.shooters = {QVariantMap{{"id", "a"}, {"name", "Ann"}, {"vitals", 2.0}, {"scores", QVariantList{s.to_map()}}},
                      QVariantMap{{"name", "Bob"}, {"scores", QVariantList{}}}};
        const QJsonDocument doc = QJsonDocument::fromVariant(m.to_map());
        // Keys stand in alphabetical order because QJsonObject sorts them, so a new key belongs at
        // its sorted place. Whole doubles are written without a fraction: 2.0 becomes 2, while 2.5
        // stays.
        const QByteArray expected = R"({"arrows_per_round":2,"completed":true,"ended_at":1700000123.5,"match_id":"1700000000-1234",)"
                                    R"("module_id":"collection","module_name":"Mine","module_type":"collection","shooters":[)"
                                    R"({"pause_on_best":false,"shooter_id":"a","shooter_name":"Ann","shots":[{"coordinates":{"x":10,"y":20},"edit_used":false,)"
                                    R"("highest_possible":12,"module_id":"collection","module_type":"photo","redo_used":false,"scene_path":"s0.json","score":12,"shot_time":2.5}],)"
                                    R"("totals":{"avg_time":2.5,"criticals":1,"edits":0,"hits":1,"misses":0,"ns":0,"redos":0,"score":12},"vitals":2,"zoom":1},)"
                                    R"({"pause_on_best":false,"shooter_id":"","shooter_name":"Bob","shots":[],)"
                                    R"("totals":{"avg_time":0,"criticals":0,"edits":0,"hits":0,"misses":0,"ns":0,"redos":0,"score":0},"vitals":0,"zoom":1}],)"
                                    R"("started_at":1700000000})";
        QCOMPARE(doc.toJson(QJsonDocument::Compact), expected);
    }

    void shot_without_position_has_null_coordinates() {
        const QJsonDocument doc = QJsonDocument::fromVariant(ShotRecord::from_report(0, 12, -1, std::nullopt).to_map());
        // The key must be present with a null value. For a missing key, value() returns Undefined,
        // and isNull() is false for that.
        QVERIFY(doc.object().value("coordinates").isNull());
    }

    void file_is_the_start_month_in_utc() {
        // Thirty seconds before midnight UTC is already February in zones east of UTC, so a path
        // built from local time would fail there. The next check takes the first second of
        // February, which must go to the new file.
        const qint64 start = utc("2024-01-31T23:59:30Z");
        QCOMPARE(MatchStats::file_path(start), QStringLiteral("stats/stats_2024-01.json"));
        QCOMPARE(MatchStats::file_path(utc("2024-02-01T00:00:00Z")), QStringLiteral("stats/stats_2024-02.json"));
    }
};

// Supplies main() and runs the slots of the class. As a Q_OBJECT class defined in a .cpp file, it
// also needs its generated .moc included after the definition, or linking fails.
QTEST_MAIN(TestMatchRules)
#include "tst_match_rules.moc"
#include "moc_MatchFixture.cpp"
