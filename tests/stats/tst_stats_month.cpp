// The statistics month on disk: appends in place, a save cut off anywhere is
// recovered by the readers and closed by the next append, a corrupt month is
// set aside once with the user told, and a writer killed mid-run loses no
// record it had confirmed.
#include "TestInstance.h"
#include "app/globals/Files.h"
#include "app/globals/Network.h"
#include "engine/FileHash.h"
#include "app/globals/stats/StatsMonthFile.h"
#include "app/statistics/StatsRecords.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <cstdio>

static const char* KILL_WRITER_ENV = "VELMO_STATS_KILL_WRITER";
static const QString MONTH = QStringLiteral("stats/stats_2024-03.json");

static QByteArray record(int n) {
    return QJsonDocument(QJsonObject{{"match_id", QString::number(n)}, {"started_at", 1709294400 + n}, {"shooters", QJsonArray{QJsonObject{{"shooter_name", "Ann \"A\" \\ B"}}}}})
        .toJson(QJsonDocument::Compact);
}

static QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

static void write_all(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

static QStringList ids(const QJsonArray& records) {
    QStringList out;
    for (const QJsonValue& v : records) out.append(v.toObject().value("match_id").toString());
    return out;
}

static QStringList count_up(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out.append(QString::number(i));
    return out;
}

// The child of the kill test: appends records for ever, saying each one's
// number once it is on disk.
static int run_kill_writer(const QString& path) {
    StatsMonthFile::Appender appender;
    for (int n = 0;; ++n) {
        if (!appender.append(path, record(n), QStringLiteral("x")).ok) return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}

class TestStatsMonth : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> t;
    Files* files() const { return t->main()->Files; }
    QString month() const { return t->user_dir() + '/' + MONTH; }
    bool append(int n) {
        bool done = false, ok = false;
        files()->append_stats(MONTH, QJsonDocument::fromJson(record(n)).object().toVariantMap(), [&](bool on_disk) {
            done = true;
            ok = on_disk;
        });
        files()->finish_stats_writes();
        QCoreApplication::sendPostedEvents();
        return done && ok;
    }
    QStringList alerts() const {
        QStringList out;
        for (QQuickItem* line : t->main()->alert_list()->childItems()) out.append(line->property("alert_text").toString());
        return out;
    }

private slots:
    void init() { t = std::make_unique<TestInstance>(); }
    void cleanup() { t.reset(); }

    void appends_in_place_and_every_reader_reads_the_month() {
        for (int n = 0; n < 3; ++n) QVERIFY(append(n));
        const QByteArray text = read_all(month());
        QCOMPARE(text, '[' + record(0) + ',' + record(1) + ',' + record(2) + ']');
        QCOMPARE(StatsRecords::read_records(files()).size(), 3);
        QCOMPARE(files()->read_stats_range(0, 2000000000).size(), 3);
        // Trailing white space from another writer is overwritten, not kept before the record.
        write_all(month(), "[ " + record(0) + " ]\n\n   \n");
        QVERIFY(append(1));
        QCOMPARE(ids(QJsonDocument::fromJson(read_all(month())).array()), count_up(2));
        // The page's readers keep what they parsed only while the month is unchanged.
        QCOMPARE(StatsRecords::read_records(files()).size(), 2);
    }

    // The hash an append hands on is the MD5 of the whole month as it is on
    // disk, from a month that is new, empty, padded or cut off, and the
    // user-file list that remotes compare with their copies carries it.
    void each_append_gives_the_whole_months_md5_data() {
        QTest::addColumn<QByteArray>("before");   // the month's text before the run; null: no file
        QTest::newRow("no month") << QByteArray();
        QTest::newRow("empty month") << QByteArray("[]");
        QTest::newRow("white space after the bracket") << QByteArray("[ " + record(90) + " ]\n\n   \n");
        QTest::newRow("a cut-off append") << QByteArray("[" + record(90) + ",{\"match_id\":\"9");
    }
    void each_append_gives_the_whole_months_md5() {
        QFETCH(QByteArray, before);
        const QString path = month();
        if (!before.isNull()) write_all(path, before);
        else QDir().mkpath(QFileInfo(path).absolutePath());
        StatsMonthFile::Appender appender;
        for (int n = 0; n < 4; ++n) {
            const StatsMonthFile::Outcome out = appender.append(path, record(n), QStringLiteral("x"));
            QVERIFY(out.ok);
            QCOMPARE(out.md5, FileHash::md5_hex(path));
            QCOMPARE(out.size, QFileInfo(path).size());
            QCOMPARE(out.modified, QFileInfo(path).lastModified());
        }
        // Through the files service: the list's entry for the month.
        QVERIFY(append(4));
        Network* network = t->main()->Network;
        QVERIFY(network);
        network->finish_user_files_manifest();
        const QJsonArray list = QJsonDocument::fromJson(read_all(t->user_dir() + "/exports/userFiles.json")).array();
        QJsonObject entry;
        for (const QJsonValue& v : list)
            if (v.toObject().value("path") == MONTH) entry = v.toObject();
        QCOMPARE(entry.value("hash").toString(), FileHash::md5_hex(path));
        QCOMPARE(qint64(entry.value("size").toDouble()), QFileInfo(path).size());
    }

    // Every length a cut-off append can leave: the month before it is read whole.
    void a_cut_off_append_is_recovered_data() {
        QTest::addColumn<int>("before");   // records on disk before the cut append
        QTest::newRow("into an empty month") << 0;
        QTest::newRow("after one record") << 1;
        QTest::newRow("after three records") << 3;
    }
    void a_cut_off_append_is_recovered() {
        QFETCH(int, before);
        QByteArray base = "[";
        for (int n = 0; n < before; ++n) base += (n ? "," : "") + record(n);
        const QByteArray tail = (before ? "," : "") + record(before) + ']';
        for (int cut = 0; cut < tail.size(); ++cut) {
            const QByteArray text = base + tail.left(cut);
            const auto parsed = StatsMonthFile::parse(text);
            QVERIFY2(parsed, text.constData());
            // Only the closing bracket missing: the record was whole.
            const int expected = cut == tail.size() - 1 ? before + 1 : before;
            QCOMPARE(ids(parsed->records), count_up(expected));
            QCOMPARE(parsed->recovered, true);
        }
        // The next append closes the month on disk and goes after the kept records.
        write_all(month(), base + tail.left(tail.size() / 2));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("closed after a save that was cut off"));
        QVERIFY(append(before + 1));
        const QJsonDocument doc = QJsonDocument::fromJson(read_all(month()));
        QVERIFY(doc.isArray());
        QStringList want = count_up(before);
        want.append(QString::number(before + 1));
        QCOMPARE(ids(doc.array()), want);
        QVERIFY(alerts().isEmpty());
    }

    void a_corrupt_month_is_set_aside_once_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("brackets balance, a comma missing") << QByteArray("[{\"match_id\":\"a\"} {\"match_id\":\"b\"}]");
        QTest::newRow("a trailing comma") << QByteArray("[{\"match_id\":\"a\"},]");
        QTest::newRow("an object, not an array") << QByteArray("{\"match_id\":\"a\"}");
        QTest::newRow("closed twice") << QByteArray("[{\"match_id\":\"a\"}]]");
        QTest::newRow("not JSON") << QByteArray("\x00\x01garbage", 9);
    }
    void a_corrupt_month_is_set_aside_once() {
        QFETCH(QByteArray, text);
        QVERIFY(append(0));   // the month is known to this run...
        write_all(month(), text);   // ...and changed behind its back: validated again
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unreadable statistics month .* set aside as"));
        QVERIFY(append(1));
        QVERIFY(append(2));
        QCOMPARE(ids(QJsonDocument::fromJson(read_all(month())).array()), QStringList({"1", "2"}));
        const QStringList aside = QDir(t->user_dir() + "/stats").entryList({"stats_2024-03.json.corrupt.*"});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(read_all(t->user_dir() + "/stats/" + aside.first()), text);
        // Once, whatever else the running instance may have had to say.
        const QStringList shown = alerts();
        QVERIFY2(shown.count(QString::fromLatin1(Files::STATS_SET_ASIDE_TEXT)) == 1, qPrintable(shown.join(QStringLiteral(" | "))));
        // Readers do not take the aside file for a month.
        QCOMPARE(StatsRecords::read_records(files()).size(), 2);
    }

    // A real writer process killed with SIGKILL at random points: every record
    // it confirmed is read back, in order, and the month takes appends again.
    void a_killed_writer_loses_no_confirmed_record() {
        const QString path = month();
        QDir().mkpath(QFileInfo(path).absolutePath());
        int confirmed = -1;
        for (int round = 0; round < 5; ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QLatin1String(KILL_WRITER_ENV), path);
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            const int stop_after = 20 + round * 7;
            int seen = 0;
            QByteArray out;
            while (seen < stop_after && child.state() == QProcess::Running) {
                child.waitForReadyRead(2000);
                out += child.readAllStandardOutput();
                seen = int(out.count('\n'));
            }
            child.kill();
            QVERIFY(child.waitForFinished());
            out += child.readAllStandardOutput();
            const QList<QByteArray> lines = out.trimmed().split('\n');
            QVERIFY(lines.size() >= stop_after);
            confirmed = lines.last().toInt();
            const auto parsed = StatsMonthFile::parse(read_all(path));
            QVERIFY(parsed);
            // Each child starts its numbers at 0 again: the last run's are at the end.
            const QStringList got = ids(parsed->records);
            QVERIFY(got.size() >= confirmed + 1);
            QCOMPARE(got.mid(got.lastIndexOf(QStringLiteral("0")), confirmed + 1), count_up(confirmed + 1));
        }
        QVERIFY(append(1000));
        QVERIFY(QJsonDocument::fromJson(read_all(path)).isArray());
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(KILL_WRITER_ENV)) return run_kill_writer(qEnvironmentVariable(KILL_WRITER_ENV));
    QGuiApplication app(argc, argv);
    TestStatsMonth test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_stats_month.moc"
