// One download of the lobby against a scripted loopback server, and the
// queue that runs a plan's downloads at most five at once.
#include "TwoInstances.h"
#include "remote/ScriptedHttpServer.h"
#include "app/ui/components/RemoteDownloadCard.h"
#include "app/ui/components/RemoteDownloadList.h"
#include "app/globals/network/StreamMd5.h"
#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

static QString md5(const QByteArray& b) { return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex()); }

static QByteArray body_of(int bytes) {
    QByteArray b(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i) b[i] = char('a' + (i * 7) % 26);
    return b;
}

static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Frames of the tree with the network's and the hash worker's events
// between them. Nothing here ticks a card's stall clock: the tests that
// want a stall tick it themselves once the server has sent all it will, so
// a slow machine never turns a download into a stall. The default bound
// only keeps a broken case from hanging.
static bool run_until(SceneTree* tree, const std::function<bool()>& pred, double seconds = 120.0) {
    for (int i = 0; i < int(seconds * 60); ++i) {
        if (pred()) return true;
        TestInstance::pump_events();
        tree->advance(1.0 / 60.0);
    }
    return pred();
}

// The free space the cards see while it lives; -1 leaves the disk's own.
struct FreeSpace {
    explicit FreeSpace(qint64 bytes) {
        if (bytes >= 0) RemoteDownloadCard::set_free_space_source([bytes](const QString&) { return bytes; });
    }
    ~FreeSpace() { RemoteDownloadCard::set_free_space_source({}); }
};

enum class Expect { Hash,
                    NoHash,
                    WrongHash };

class TestRemoteDownload : public QObject {
    Q_OBJECT
private slots:
    void download_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("send_length");
        QTest::addColumn<bool>("keep_open");
        QTest::addColumn<int>("cut_at");
        QTest::addColumn<bool>("close_at_cut");
        QTest::addColumn<bool>("give_size");
        QTest::addColumn<int>("hash");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("last_status");

        const int h = int(Expect::Hash), none = int(Expect::NoHash), wrong = int(Expect::WrongHash);
        QTest::newRow("size reached, connection held open") << 200 << 300000 << false << true << -1 << false << true << h << "modules/a.pck" << true << "Done";
        QTest::newRow("404 leaves the file alone") << 404 << 10 << true << false << -1 << false << true << h << "modules/a.pck" << false << "Download failed.";
        QTest::newRow("stall before the size") << 200 << 200000 << true << true << 50000 << false << true << h << "modules/a.pck" << false << "Download stalled.";
        QTest::newRow("stall without a size, hash known") << 200 << 200000 << false << true << 50000 << false << false << h << "modules/a.pck" << false << "Download stalled.";
        QTest::newRow("early close before the size") << 200 << 200000 << true << false << 50000 << true << true << h << "modules/a.pck" << false << "Download incomplete.";
        QTest::newRow("no size, body ends") << 200 << 2621440 << true << false << -1 << false << false << h << "modules/a.pck" << true << "Done";
        QTest::newRow("md5 mismatch") << 200 << 5000 << true << false << -1 << false << true << wrong << "modules/a.pck" << false << "Checksum mismatch.";
        QTest::newRow("empty hash, complete length") << 200 << 5000 << true << false << -1 << false << false << none << "shooters.json" << true << "Done";
        QTest::newRow("empty hash, length unknown") << 200 << 5000 << false << false << -1 << false << false << none << "shooters.json" << false << "Download incomplete.";
        QTest::newRow("nested destination made") << 200 << 100 << true << false << -1 << false << true << h << "stats/deep/er/stats_2024-05.json" << true << "Done";
    }

    void download() {
        QFETCH(int, status);
        QFETCH(int, bytes);
        QFETCH(bool, success);
        QFETCH(QString, destination);
        QFETCH(int, hash);
        TestInstance t(true, false);
        ScriptedHttpServer server;
        const QByteArray body = body_of(bytes);
        ScriptedHttpServer::Answer a;
        a.status = status;
        a.body = body;
        QFETCH(bool, send_length);
        QFETCH(bool, keep_open);
        QFETCH(int, cut_at);
        QFETCH(bool, close_at_cut);
        a.send_length = send_length;
        a.keep_open = keep_open;
        a.cut_at = cut_at;
        a.close_at_cut = close_at_cut;
        server.set("/files/x", a);
        const QString dest = t.user_dir() + "/" + destination;
        QDir().mkpath(QFileInfo(dest).path());
        if (!destination.startsWith("stats/")) {
            QFile old(dest);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QFETCH(bool, give_size);
        QString expected = hash == int(Expect::Hash) ? md5(body) : hash == int(Expect::WrongHash) ? md5("other")
                                                                                                  : QString();
        if (hash == int(Expect::WrongHash))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Checksum mismatch for .*a\\.pck \\(expected=" + expected + " actual=" + md5(body) + "\\)$"));

        QNetworkAccessManager http;
        RemoteDownloadCard card(t.tree(), &http);
        card.setup({{"label", "A"}, {"url", server.base() + "/files/x"}, {"path", dest}, {"hash", expected}, {"size", give_size ? bytes : 0}});
        QCOMPARE(card.label(), QStringLiteral("A"));
        QSignalSpy done(&card, &RemoteDownloadCard::download_completed);
        QStringList statuses;
        double max_progress_before_end = 0;
        connect(&card, &RemoteDownloadCard::status_changed, this, [&] { statuses.append(card.status()); });
        connect(&card, &RemoteDownloadCard::progress_changed, this, [&] { if (card.is_active()) max_progress_before_end = qMax(max_progress_before_end, card.progress()); });
        card.start_download();
        card.start_download();
        if (keep_open && cut_at >= 0) {
            // Everything the server sends is in; then the stall clock runs out.
            QVERIFY(run_until(t.tree(), [&] { return card.bytes_downloaded() == cut_at; }));
            card.tick(RemoteDownloadCard::STALL_TIMEOUT - 0.1);
            TestInstance::pump_events();
            QCOMPARE(done.count(), 0);
            card.tick(0.2);
        }
        QVERIFY(run_until(t.tree(), [&] { return done.count() > 0; }));
        t.tree()->advance_frames(30);
        QCOMPARE(done.count(), 1);
        QTEST(done.first().at(0).toBool(), "success");
        QTEST(card.status(), "last_status");
        // One download for two starts. (A server that closes the connection with or straight after
        // its answer may see the network layer's retry of the same request, depending on whether the
        // close arrives before the answer has been read.)
        const bool server_closes = close_at_cut || (!send_length && !keep_open);
        if (server_closes) QVERIFY(server.requests().size() <= 2);
        else QCOMPARE(server.requests().size(), 1);
        QVERIFY(!QFile::exists(dest + ".part"));
        if (success) QCOMPARE(read(dest), body);
        else QCOMPARE(read(dest), QByteArray("old"));
        if (!give_size && bytes > 2 * 1048576 && success) {
            QVERIFY(statuses.contains("Downloading... 2.5 MB"));
            QVERIFY(max_progress_before_end <= 99.0);
            QVERIFY(max_progress_before_end >= 2.0);
        }
    }

    // Nothing the network sends reaches the disk past what was promised, or
    // past the free space: no size means the cap, a longer body stops where
    // the size ends, and a size the disk cannot take is never asked for.
    void bounded_by_the_promise_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("given_hash");
        QTest::addColumn<int>("body_bytes");
        QTest::addColumn<bool>("send_length");
        QTest::addColumn<bool>("endless");
        QTest::addColumn<qint64>("free_space");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<qint64>("most_written");   // at any moment, on disk or counted
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("last_status");
        const qint64 cap = RemoteDownloadCard::MAX_UNSIZED_BYTES, mib = 1 << 20, margin = RemoteDownloadCard::FREE_SPACE_MARGIN;
        const QString too_large = RemoteDownloadCard::TOO_LARGE_TEXT, mismatch = RemoteDownloadCard::SIZE_MISMATCH_TEXT,
                      no_space = RemoteDownloadCard::NO_SPACE_TEXT;
        QTest::newRow("body never ends, no size, no hash") << qint64(0) << false << 0 << false << true << qint64(-1) << true << cap << false << too_large;
        QTest::newRow("body never ends, no size, hash") << qint64(0) << true << 0 << false << true << qint64(-1) << true << cap << false << too_large;
        QTest::newRow("longer than promised, length sent") << qint64(1000) << true << 3 * int(mib) << true << false << qint64(-1) << true << qint64(0) << false << mismatch;
        QTest::newRow("longer than promised, no length") << qint64(1000) << true << 3 * int(mib) << false << false << qint64(-1) << true << qint64(1000) << false << mismatch;
        QTest::newRow("9e15 bytes promised") << qint64(9e15) << true << 1000 << true << false << qint64(-1) << false << qint64(0) << false << no_space;
        QTest::newRow("more than the free space less the margin") << 10 * mib << true << 1000 << true << false << margin + 9 * mib << false << qint64(0) << false << no_space;
        QTest::newRow("unsized past the free space") << qint64(0) << false << 1000 << true << false << margin + cap - 1 << false << qint64(0) << false << no_space;
        QTest::newRow("fits the free space") << qint64(5000) << true << 5000 << true << false << margin + 5000 << true << qint64(5000) << true << "Done";
    }

    void bounded_by_the_promise() {
        QFETCH(qint64, size);
        QFETCH(bool, given_hash);
        QFETCH(int, body_bytes);
        QFETCH(bool, send_length);
        QFETCH(bool, endless);
        QFETCH(qint64, free_space);
        QFETCH(bool, success);
        TestInstance t(true, false);
        ScriptedHttpServer server;
        const QByteArray body = body_of(body_bytes);
        ScriptedHttpServer::Answer a;
        a.body = body;
        a.send_length = send_length;
        a.endless = endless;
        server.set("/files/x", a);
        const FreeSpace free(free_space);
        const QString dest = t.user_dir() + "/shooters.json";
        {
            QFile old(dest);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QNetworkAccessManager http;
        RemoteDownloadCard card(t.tree(), &http);
        card.setup({{"url", server.base() + "/files/x"}, {"path", dest}, {"hash", given_hash && !endless ? md5(body) : given_hash ? md5("x") : QString()}, {"size", size}});
        QSignalSpy done(&card, &RemoteDownloadCard::download_completed);
        QFETCH(QString, last_status);
        if (last_status == QLatin1String(RemoteDownloadCard::NO_SPACE_TEXT)) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Not enough free space for .*shooters\\.json"));
        card.start_download();
        qint64 most = 0;
        // A broken bound ends the wait long before the disk fills.
        run_until(t.tree(), [&] {
            most = qMax(most, qMax(card.bytes_downloaded(), QFileInfo(dest + ".part").size()));
            return done.count() > 0 || most > 4 * RemoteDownloadCard::MAX_UNSIZED_BYTES;
        });
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().at(0).toBool(), success);
        QCOMPARE(card.status(), last_status);
        QFETCH(qint64, most_written);
        QVERIFY2(most <= most_written, qPrintable(QString::number(most)));
        QTEST(!server.requests().isEmpty(), "asked");
        QVERIFY(!QFile::exists(dest + ".part"));
        QCOMPARE(read(dest), success ? body : QByteArray("old"));
    }

    // Five downloads run at once: what the running ones may still write is
    // kept free too, so together they never pass the free space. One refused
    // holds nothing back.
    void running_downloads_count_against_the_free_space() {
        TestInstance t(true, false);
        ScriptedHttpServer server;
        const qint64 promised = qint64(40) << 20;
        const FreeSpace free(RemoteDownloadCard::FREE_SPACE_MARGIN + promised + promised / 2);
        RemoteDownloadList list(t.tree());
        QSignalSpy failed(&list, &RemoteDownloadList::download_failed);
        for (int i = 0; i < 3; ++i) {
            ScriptedHttpServer::Answer a;
            a.held = true;
            a.body = "x";
            server.set(QStringLiteral("/f%1").arg(i), a);
            list.add({{"url", server.base() + QStringLiteral("/f%1").arg(i)}, {"path", t.user_dir() + QStringLiteral("/modules/f%1.pck").arg(i)}, {"hash", md5("x")}, {"size", i == 0 ? qint64(9e15) : promised}});
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Not enough free space for .*f0\\.pck"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Not enough free space for .*f2\\.pck"));
        list.start();
        QVERIFY(run_until(t.tree(), [&] { return server.held_count() == 1 && failed.count() == 2; }, 5.0));
        QCOMPARE(failed.at(0).at(0).toMap().value("path").toString(), t.user_dir() + "/modules/f0.pck");
        QCOMPARE(failed.at(1).at(0).toMap().value("path").toString(), t.user_dir() + "/modules/f2.pck");
        QCOMPARE(server.requests(), QStringList{"/f1"});
    }

    // Chunks fed faster than they are hashed: the feeder is told to hold
    // back, then to go on, and the digest is that of the whole stream. A
    // hash freed before its answer never answers.
    void stream_md5_holds_back_and_hashes_in_order() {
        TestInstance t(true, false);
        StreamMd5 stream;
        QSignalSpy drained(&stream, &StreamMd5::backlog_drained);
        QByteArray all;
        QList<QByteArray> chunks;
        for (int i = 0; i < int(StreamMd5::MAX_BACKLOG / (1 << 20)) * 2; ++i) {
            chunks.append(body_of(1 << 20));
            chunks.last()[0] = char(i);
            all += chunks.last();
        }
        for (const QByteArray& chunk : std::as_const(chunks)) stream.add(chunk);
        QVERIFY(stream.backlogged());
        QVERIFY(run_until(t.tree(), [&] { return drained.count() == 1; }));
        QString digest;
        stream.finish([&](const QString& d) { digest = d; });
        QVERIFY(run_until(t.tree(), [&] { return !digest.isEmpty(); }));
        QCOMPARE(digest, md5(all));
        QVERIFY(!stream.backlogged());
        bool answered = false;
        auto* freed = new StreamMd5;
        freed->add(all);
        freed->finish([&](const QString&) { answered = true; });
        delete freed;
        run_until(
            t.tree(), [] { return false; }, 0.5);
        QVERIFY(!answered);
    }

    void freed_card_reports_nothing_and_leaves_no_part() {
        TestInstance t(true, false);
        ScriptedHttpServer server;
        ScriptedHttpServer::Answer a;
        a.body = body_of(100000);
        a.cut_at = 1000;
        a.keep_open = true;
        server.set("/f", a);
        QNetworkAccessManager http;
        const QString dest = t.user_dir() + "/modules/a.pck";
        auto* card = new RemoteDownloadCard(t.tree(), &http);
        bool reported = false;
        connect(card, &RemoteDownloadCard::download_completed, this, [&] { reported = true; });
        card->setup({{"url", server.base() + "/f"}, {"path", dest}, {"size", 100000}});
        card->start_download();
        QVERIFY(run_until(t.tree(), [&] { return card->bytes_downloaded() >= 1000; }));
        QVERIFY(QFile::exists(dest + ".part"));
        delete card;
        run_until(
            t.tree(), [] { return false; }, 0.2);
        QVERIFY(!reported);
        QVERIFY(!QFile::exists(dest + ".part"));
        QVERIFY(!QFile::exists(dest));
    }

    void queue_runs_five_at_once_and_goes_on_past_a_failure_data() {
        QTest::addColumn<int>("failing");
        QTest::newRow("all succeed") << -1;
        QTest::newRow("one fails") << 3;
    }

    void queue_runs_five_at_once_and_goes_on_past_a_failure() {
        QFETCH(int, failing);
        TestInstance t(true, false);
        ScriptedHttpServer server;
        RemoteDownloadList list(t.tree());
        QAbstractItemModelTester checked(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy succeeded(&list, &RemoteDownloadList::all_succeeded);
        QSignalSpy failed(&list, &RemoteDownloadList::download_failed);
        for (int i = 0; i < 12; ++i) {
            ScriptedHttpServer::Answer a;
            a.status = i == failing ? 404 : 200;
            a.body = body_of(1000 + i);
            a.held = true;
            server.set(QStringLiteral("/f%1").arg(i), a);
            list.add({{"label", QString::number(i)}, {"url", server.base() + QStringLiteral("/f%1").arg(i)}, {"path", t.user_dir() + QStringLiteral("/modules/f%1.pck").arg(i)}, {"hash", md5(body_of(1000 + i))}, {"size", 1000 + i}});
        }
        QCOMPARE(list.rowCount(), 12);
        list.start();
        int most_held = 0;
        auto step = [&] {
            most_held = qMax(most_held, server.held_count());
            QVERIFY(list.in_flight() <= RemoteDownloadList::MAX_CONCURRENT_DOWNLOADS);
        };
        QVERIFY(run_until(t.tree(), [&] { step(); return server.held_count() == 5; }));
        run_until(
            t.tree(), [&] { step(); return false; }, 0.3);
        QCOMPARE(server.held_count(), 5);
        QCOMPARE(server.requests(), (QStringList{"/f0", "/f1", "/f2", "/f3", "/f4"}));
        // One answer at a time: each end lets exactly one more start.
        while (server.held_count() > 0) {
            const int requested = int(server.requests().size());
            const int held = server.held_count();
            server.release_one();
            if (requested < 12)
                QVERIFY(run_until(t.tree(), [&] { step(); return server.requests().size() == requested + 1 && server.held_count() == held; }));
            else
                QVERIFY(run_until(t.tree(), [&] { step(); return server.held_count() == held - 1; }));
        }
        server.release_all();
        QVERIFY(run_until(t.tree(), [&] { step(); return list.rowCount() == 0; }));
        QCOMPARE(most_held, 5);
        QCOMPARE(server.requests().size(), 12);
        QCOMPARE(succeeded.count(), failing < 0 ? 1 : 0);
        QCOMPARE(failed.count(), failing < 0 ? 0 : 1);
        QCOMPARE(list.pending(), failing < 0 ? 0 : 1);
        for (int i = 0; i < 12; ++i)
            QCOMPARE(QFile::exists(t.user_dir() + QStringLiteral("/modules/f%1.pck").arg(i)), i != failing);
    }
};

QTEST_MAIN(TestRemoteDownload)
#include "tst_remote_download.moc"
