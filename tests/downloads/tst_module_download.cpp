// The download flow of a module card on one instance against a loopback
// HTTP server: what counts as installed, as needing a fetch and as an
// update; every server behaviour and what the card makes of it; Stop; the
// ".version" record; addresses and file names from the catalogue; removal
// without a catalogue; a card freed while its transfer runs.
#include "DownloadFixture.h"
#include "app/Main.h"
#include "app/globals/Database.h"
#include "app/globals/Flags.h"
#include "app/globals/Modules.h"
#include "app/globals/modules/ModuleBaseName.h"
#include "app/globals/modules/ModuleInstallInfo.h"
#include "app/ui/components/Confirm.h"
#include "engine/Resources.h"
#include <QDirIterator>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QtTest>

using namespace download_test;
// Route is the type of a test data column, and QFETCH passes its value through a QVariant, which
// needs the type declared to Qt's meta-type system.
Q_DECLARE_METATYPE(PackHttpServer::Route)

namespace {

// The four bodies differ in length and seed, so a pack stored under the wrong name or left from an
// older state cannot pass for another. A full video download adds up to 40000 + 30000 + 50000 =
// 120000 bytes.
const QByteArray MAIN = bytes(40000, 'a');
const QByteArray SD = bytes(30000, 'b');
const QByteArray HD = bytes(50000, 'c');
const QByteArray OLD = bytes(20000, 'z');

// The file name and version carry outer spaces and the main MD5 is in upper case, so the tests
// built on this entry also depend on the flow trimming and ignoring case. With md5s or sizes off
// the keys are absent, not empty. The 720p and 1080p keys exist for the type "video" alone.
QVariantMap entry(PackHttpServer& http, const QString& type, bool md5s = true, bool sizes = true) {
    QVariantMap e{{"name", "Deer Hunt"},
                  {"fileName", " Deer Hunt.pck "},
                  {"type", type},
                  {"version", " 2 "},
                  {"url", http.url("/main.pck")}};
    if (md5s) e.insert("md5", md5(MAIN).toUpper());
    if (sizes) e.insert("size", MAIN.size());
    if (type == "video") {
        e.insert("sdVideoUrl", http.url("/sd.pck"));
        e.insert("hdVideoUrl", http.url("/hd.pck"));
        if (md5s) {
            e.insert("sdVideoMd5", md5(SD));
            e.insert("hdVideoMd5", md5(HD));
        }
        if (sizes) {
            e.insert("sdVideoSize", SD.size());
            e.insert("hdVideoSize", HD.size());
        }
    }
    return e;
}

void serve_all(PackHttpServer& http) {
    http.set_body("/main.pck", MAIN);
    http.set_body("/sd.pck", SD);
    http.set_body("/hd.pck", HD);
}

// The path uses the trimmed name: " Deer Hunt.pck " in the catalogue must become "Deer Hunt.pck"
// on disk. The record shares the part before ".pck".
QString main_pack(TestInstance& t) { return modules_dir(t) + "Deer Hunt.pck"; }
QString version_file(TestInstance& t) { return modules_dir(t) + "Deer Hunt.version"; }

// Subfolders are searched too, and the suffix may be a whole file name, so "Deer.pck" is found
// wherever it lies under the folder. A folder that does not exist gives an empty list.
QStringList files_under(const QString& dir, const QString& suffix) {
    QStringList out;
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        if (f.endsWith(suffix)) out << f;
    }
    return out;
}

// An HTTPS server on loopback with a self-signed certificate (made by
// openssl for the test): it counts the connections it is offered and the
// requests that arrive through a finished handshake, and answers them.
class SelfSignedServer : public QTcpServer {
public:
    // Returns false when openssl is missing, fails or leaves unreadable files, so the caller can
    // skip its test. Port 0 lets the system choose a free port, which the caller reads with
    // serverPort().
    bool start(const QString& dir) {
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                                  "subjectAltName=IP:127.0.0.1", "-keyout", dir + "/key.pem", "-out", dir + "/cert.pem"});
        // waitForFinished() returns false both when the program could not start and when 30
        // seconds were not enough. The -1 covers these cases and a crash, since exitCode() means
        // something only after a normal exit.
        const int rc = openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit ? openssl.exitCode() : -1;
        QFile cert(dir + "/cert.pem"), key(dir + "/key.pem");
        if (rc != 0 || !cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) return false;
        _cert = QSslCertificate(&cert, QSsl::Pem);
        _key = QSslKey(&key, QSsl::Rsa, QSsl::Pem);
        return !_cert.isNull() && !_key.isNull() && listen(QHostAddress::LocalHost, 0);
    }
    // Counted when the socket is accepted, before its handshake. A client that refuses the
    // certificate therefore raises this count but not the count of requests.
    int connections = 0;
    int requests = 0;

protected:
    // QTcpServer would make a plain socket here, so the descriptor is given to a QSslSocket
    // instead. The server is the socket's parent, and the socket deletes itself earlier when it
    // disconnects.
    void incomingConnection(qintptr fd) override {
        auto* s = new QSslSocket(this);
        if (!s->setSocketDescriptor(fd)) return s->deleteLater();
        ++connections;
        s->setLocalCertificate(_cert);
        s->setPrivateKey(_key);
        // In encrypted mode the bytes read here are already decrypted, so this handler has nothing
        // to count unless the handshake succeeded.
        QObject::connect(s, &QSslSocket::readyRead, s, [this, s] {
            if (!s->readAll().contains("\r\n\r\n")) return;
            ++requests;
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(MAIN.size()) + "\r\n\r\n" + MAIN);
        });
        QObject::connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
        // The certificate and key have to be set before this call, because the handshake presents
        // them.
        s->startServerEncryption();
    }

private:
    QSslCertificate _cert;
    QSslKey _key;
};

// The two states in which a run is over. A remote's state stays empty, so waiting for this on a
// remote would use up the whole time limit.
bool run_ended(ModuleDownloadFlow* f) { return f->state() == "complete" || f->state() == "cancelled"; }

// The entry's card after one run of its downloads has ended (null when it does not end).
HomeModuleThumbnail* card_after_a_run(TestInstance& t, const QVariantMap& e) {
    // Null stands both for a card that could not be made and for a run that did not end within the
    // default 10 seconds (600 frames), so callers check the pointer before using it. The card
    // stays owned by the holder node it was added to.
    HomeModuleThumbnail* card = make_card(t, e);
    if (!card) return nullptr;
    card->download()->_start_pck_downloads();
    return run_until(t, [&] { return run_ended(card->download()); }) ? card : nullptr;
}

}   // namespace

// The tests keep their servers, instances and folders as locals and share just the constant bodies
// above, so each can run alone. The usual path is to lay out files and routes, make the card,
// start a run through _start_pck_downloads() and pump frames until it ends. The card, the disk and
// the server's request list are then compared.
class TestModuleDownload : public QObject {
    Q_OBJECT

private slots:
    // Installed, needing a fetch and offering an update, over the files on
    // disk, their MD5s, the ".version" record and the edition.
    void decision_table_data() {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("files");     // m/s/h: main, 720p, 1080p as listed; upper case: other bytes
        QTest::addColumn<QString>("record");    // the ".version" file
        QTest::addColumn<bool>("md5s");         // the catalogue lists MD5s
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("fetched");   // what a run requests
        QTest::addColumn<QString>("ends");      // the run's last state

        QTest::newRow("nothing there") << false << "photo" << "" << "none" << true << false << false << "/main.pck" << "complete";
        QTest::newRow("current") << false << "photo" << "m" << "same" << true << true << false << "" << "complete";
        // The bytes are wrong, yet the card counts as installed and offers no update, so neither
        // answer depends on the pack's content. It is the run that compares the MD5 and fetches
        // the pack again.
        QTest::newRow("damaged pack, record current") << false << "photo" << "M" << "same" << true << true << false << "/main.pck" << "complete";
        // The pack already has the listed MD5, so the run requests nothing. It just replaces the
        // record of version 1 with one of version 2, which clears the update.
        QTest::newRow("new version only") << false << "photo" << "m" << "old version" << true << true << true << "" << "complete";
        QTest::newRow("no record") << false << "photo" << "m" << "none" << true << true << false << "" << "complete";
        // An empty record, one that is not a JSON object and a missing one are treated alike: no
        // update is offered, and the run writes a proper record.
        QTest::newRow("blank record") << false << "photo" << "m" << "blank" << true << true << false << "" << "complete";
        QTest::newRow("record not an object") << false << "photo" << "m" << "array" << true << true << false << "" << "complete";
        QTest::newRow("new main md5") << false << "photo" << "M" << "old md5" << true << true << true << "/main.pck" << "complete";
        // On the simulator a video needs its three packs to count as installed. The run asks for
        // the missing one and leaves the two good ones alone.
        QTest::newRow("video without 1080p on the simulator") << false << "video" << "ms" << "same" << true << false << false << "/hd.pck" << "complete";
        // A field missing from the record counts as different from the catalogue, so an update is
        // offered. The packs themselves match, so the run has nothing to fetch and only the record
        // is renewed.
        QTest::newRow("video record lacks sdVideoMd5") << false << "video" << "msh" << "no sd" << true << true << true << "" << "complete";
        QTest::newRow("video with a damaged 1080p") << false << "video" << "msH" << "same" << true << true << false << "/hd.pck" << "complete";
        // Without a listed MD5 the pack on disk can be neither confirmed nor called wrong. The run
        // keeps it, requests nothing and ends as cancelled, whereas the next row fetches a missing
        // pack and completes.
        QTest::newRow("no md5s, pack there: kept, unverified") << false << "photo" << "M" << "same" << false << true << false << "" << "cancelled";
        QTest::newRow("no md5s, pack missing") << false << "photo" << "" << "none" << false << false << false << "/main.pck" << "complete";
        // The same two files that are not enough on the simulator count as installed on a remote,
        // which does not ask for the 1080p pack.
        QTest::newRow("remote: video with main and 720p") << true << "video" << "ms" << "same" << true << true << false << "" << "";
        QTest::newRow("remote: nothing there, never fetches") << true << "photo" << "" << "none" << true << false << false << "" << "";
    }
    void decision_table() {
        QFETCH(bool, remote);
        QFETCH(QString, type);
        QFETCH(QString, files);
        QFETCH(QString, record);
        QFETCH(bool, md5s);
        QFETCH(bool, installed);
        QFETCH(bool, update);
        QFETCH(QString, fetched);
        QFETCH(QString, ends);
        // The server is declared before the instance, so the instance and its transfers are
        // destroyed first, while the server still exists.
        PackHttpServer http;
        serve_all(http);
        TestInstance t(remote);
        const QString dir = modules_dir(t);
        const QVariantMap e = entry(http, type, md5s);
        // One file is written per letter: "msH" gives the listed main and 720p packs and a 1080p
        // pack holding the bytes of OLD. An empty string leaves the folder without packs.
        for (const QChar c : files) {
            const bool other = c.isUpper();
            switch (c.toLower().unicode()) {
            case 'm': write_file(dir + "Deer Hunt.pck", other ? OLD : MAIN); break;
            case 's': write_file(dir + "Deer Hunt_video_720p.pck", other ? OLD : SD); break;
            case 'h': write_file(dir + "Deer Hunt_video_1080p.pck", other ? OLD : HD); break;
            default: break;
            }
        }
        // The stored record starts as the catalogue entry and then differs in one field, so an
        // update offered can be traced to that field alone.
        QVariantMap stored = e;
        if (record == "old version") stored.insert("version", "1");
        if (record == "old md5") stored.insert("md5", md5(OLD));
        // The rows "blank", "array" and "no sd" also get this full record first. Their own text
        // then takes its place below, so these writes must stay after this one.
        if (record != "none") write_file(version_file(t), ModuleInstallInfo::from_entry(stored).to_json());
        if (record == "blank") write_file(version_file(t), "  \n");
        if (record == "array") write_file(version_file(t), "[1,2]");
        if (record == "no sd") write_file(version_file(t), QString("{\"version\":\"2\",\"md5\":\"%1\",\"hdVideoMd5\":\"%2\"}").arg(md5(MAIN), md5(HD)).toUtf8());

        HomeModuleThumbnail* card = make_card(t, e);
        QVERIFY(card);
        ModuleDownloadFlow* flow = card->download();
        QCOMPARE(flow->_pck_module_installed(), installed);
        QCOMPARE(flow->has_update(), update);
        QCOMPARE(flow->download_shown(), !installed || update);
        // The two buttons exclude each other: remove is shown exactly when download is not, so an
        // installed card with an update offers the download.
        QCOMPARE(card->show_remove(), installed && !update);

        // Requests made while the card was being set up are dropped, so the list compared later
        // holds those of the run.
        http.clear_requests();
        flow->_start_pck_downloads();
        if (remote) {
            // A remote has no final state to wait for. Half a second, 30 frames, gives a wrongly
            // started transfer time to show itself as a request or a state.
            run_until(t, [] { return false; }, 0.5);
            QCOMPARE(flow->state(), QString());
        } else {
            QVERIFY(run_until(t, [&] { return run_ended(flow); }));
            QCOMPARE(flow->state(), ends);
        }
        QStringList packs;
        for (const QString& r : http.requests())
            if (r.endsWith(".pck")) packs << r;
        // The joined list fixes the order and number of the requests as well as their paths.
        QCOMPARE(packs.join(','), fetched);
        if (ends == "complete") {
            QVERIFY(!flow->has_update());
            QVERIFY(flow->_pck_module_installed());
            // The comparison is byte for byte, and it applies to completed runs that fetched
            // nothing too: they must also leave a record that matches the catalogue.
            QCOMPARE(read_file(version_file(t)), ModuleInstallInfo::from_entry(e).to_json());
            QVERIFY(t.main()->Flags->module_download_or_remove_pending_restart);
        }
        QVERIFY(files_under(dir, ".part").isEmpty());
    }

    // Each server behaviour, and what becomes of the pack, the installed
    // copy it would replace and the card.
    void server_behaviour_data() {
        QTest::addColumn<PackHttpServer::Route>("route");
        QTest::addColumn<bool>("md5s");
        QTest::addColumn<bool>("sizes");
        QTest::addColumn<bool>("old_installed");
        // A failed transfer is tried four times in all, so 4 means that the tries were used up. A
        // 1 means the first answer was final, whether good or bad.
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("pack");   // "new", "old" or "none" afterwards
        QTest::addColumn<double>("seconds");

        // Each route starts as a good answer with MAIN as its body and gets one edit, so a row
        // differs from the plain 200 case in the behaviour it names.
        const auto route = [](auto edit) {
            PackHttpServer::Route r;
            r.body = MAIN;
            edit(r);
            return r;
        };
        using R = PackHttpServer::Route;
        using F = PackHttpServer::Framing;
        QTest::newRow("200 with length") << route([](R&) {}) << true << true << false << 1 << "new" << 5.0;
        QTest::newRow("404") << route([](R& r) { r.status = 404; }) << true << true << false << 4 << "none" << 5.0;
        QTest::newRow("500 over an installed pack") << route([](R& r) { r.status = 500; }) << true << true << true << 4 << "old" << 5.0;
        // "/moved.pck" serves the right bytes, so following the redirect would succeed. The test
        // expects four requests to the first address and none to the second.
        QTest::newRow("redirect is not followed") << route([](R& r) { r.status = 301; r.location = "/moved.pck"; }) << true << true << false << 4 << "none" << 5.0;
        QTest::newRow("truncated") << route([](R& r) { r.truncate_at = 1000; }) << true << true << false << 4 << "none" << 5.0;
        // With no size in the catalogue, the 1000 of 40000 bytes must still be seen as a broken
        // transfer. Four requests show this, because a body judged by its MD5 alone would be given
        // up after one.
        QTest::newRow("truncated, no size listed") << route([](R& r) { r.truncate_at = 1000; }) << true << false << false << 4 << "none" << 5.0;
        QTest::newRow("chunked without length") << route([](R& r) { r.framing = F::Chunked; }) << true << true << false << 1 << "new" << 5.0;
        // Chunked framing marks its own end, so a complete body can be accepted although neither a
        // length, a size nor an MD5 is known.
        QTest::newRow("chunked, no md5 nor size") << route([](R& r) { r.framing = F::Chunked; }) << false << false << false << 1 << "new" << 5.0;
        QTest::newRow("ends by close, md5 listed") << route([](R& r) { r.framing = F::Close; }) << true << false << false << 1 << "new" << 5.0;
        // When the closing connection is the only end mark, a whole body looks the same as one cut
        // short. With neither MD5 nor size to compare, the flow does not accept it, while the rows
        // that list one of the two complete.
        QTest::newRow("ends by close, no md5 nor size") << route([](R& r) { r.framing = F::Close; }) << false << false << false << 4 << "none" << 5.0;
        QTest::newRow("ends by close, size listed") << route([](R& r) { r.framing = F::Close; }) << false << true << false << 1 << "new" << 5.0;
        // The limit must cover four stalled tries one after the other. run_until() counts frames,
        // so 90.0 allows 5400 steps of 1/60 s on the tree's clock and is no limit on real time.
        QTest::newRow("stall") << route([](R& r) { r.stall_at = 1000; }) << true << true << false << 4 << "none" << 90.0;
        // The transfer itself is complete here, so the wrong MD5 is final and the run ends after a
        // single request.
        QTest::newRow("wrong md5 is not tried again") << route([](R& r) { r.corrupt = true; }) << true << true << false << 1 << "none" << 5.0;
        QTest::newRow("wrong md5 over an installed pack") << route([](R& r) { r.corrupt = true; }) << true << true << true << 1 << "old" << 5.0;
    }
    void server_behaviour() {
        QFETCH(PackHttpServer::Route, route);
        QFETCH(bool, md5s);
        QFETCH(bool, sizes);
        QFETCH(bool, old_installed);
        QFETCH(int, requests);
        QFETCH(QString, pack);
        QFETCH(double, seconds);
        PackHttpServer http;
        http.set("/main.pck", route);
        http.set_body("/moved.pck", MAIN);
        TestInstance t;
        const QVariantMap e = entry(http, "photo", md5s, sizes);
        if (old_installed) {
            write_file(main_pack(t), OLD);
            // Version "1" differs from the catalogue's "2" even in a row that lists no MD5, so the
            // card starts out offering an update.
            write_file(version_file(t), "{\"version\":\"1\",\"md5\":\"00\"}");
        }
        HomeModuleThumbnail* card = make_card(t, e);
        ModuleDownloadFlow* flow = card->download();
        QCOMPARE(flow->has_update(), old_installed);
        http.clear_requests();
        flow->_start_pck_downloads();
        QVERIFY(run_until(t, [&] { return run_ended(flow); }, seconds));
        // A body that ends with the connection may make Qt's client send a try
        // again on a fresh connection itself: the server then counts more.
        if (route.framing == PackHttpServer::Framing::Close) QVERIFY(http.count("/main.pck") >= requests);
        else QCOMPARE(http.count("/main.pck"), requests);
        QCOMPARE(http.count("/moved.pck"), 0);
        // The alert belongs to the pack and not to the try: four failed requests still give one
        // alert.
        QCOMPARE(t.alerts(), pack == "new" ? QStringList() : QStringList{"Download failed: Deer Hunt"});
        if (pack == "new") {
            QCOMPARE(flow->state(), QString("complete"));
            QCOMPARE(read_file(main_pack(t)), MAIN);
            QVERIFY(!flow->download_shown() && card->show_remove());
        } else {
            QCOMPARE(flow->state(), QString("cancelled"));
            QVERIFY(flow->download_shown() && !flow->stop_shown() && !flow->progress_shown());
            // A failed update must leave the installed pack byte for byte as it was, so received
            // data may not be written over it before it has passed its checks.
            if (pack == "old") QCOMPARE(read_file(main_pack(t)), OLD);
            else QVERIFY(!QFile::exists(main_pack(t)));
            // A failed update keeps its record and its badge.
            QCOMPARE(QFile::exists(version_file(t)), old_installed);
            QCOMPARE(flow->has_update(), old_installed);
            // Nothing that is installed has changed after a failed run, so no restart may be asked
            // for.
            QVERIFY(!t.main()->Flags->module_download_or_remove_pending_restart);
        }
        QVERIFY(files_under(t.user_dir(), ".part").isEmpty());
    }

    // "Download failed: %s" once per pack that finally failed, on the simulator's screen.
    void failure_alert_names_the_module() {
        PackHttpServer http;
        http.set_body("/main.pck", MAIN);
        http.set_body("/sd.pck", SD);
        TestInstance t;
        HomeModuleThumbnail* card = card_after_a_run(t, entry(http, "video"));   // "/hd.pck" answers 404
        QVERIFY(card);
        QCOMPARE(card->download()->state(), QString("cancelled"));
        QCOMPARE(http.count("/hd.pck"), 4);
        QCOMPARE(t.alerts(), QStringList{"Download failed: Deer Hunt"});
        // The packs that passed stay; the next run fetches the 1080p pack alone.
        QCOMPARE(read_file(main_pack(t)), MAIN);
        QCOMPARE(read_file(modules_dir(t) + "Deer Hunt_video_720p.pck"), SD);
        // The record is written when the whole set is there. Two good packs out of three leave
        // none, so the card does not pass for a finished install.
        QVERIFY(!QFile::exists(version_file(t)));
        http.set_body("/hd.pck", HD);
        http.clear_requests();
        card->download()->_start_pck_downloads();
        QVERIFY(run_until(t, [&] { return card->download()->state() == "complete"; }));
        // The two packs on disk match their MD5s and are not requested again, which makes a new
        // run continue where the failed one ended.
        QCOMPARE(http.requests(), QStringList{"/hd.pck"});
    }

    // Stop deletes only the pack being received; finished packs stay and are mounted.
    void stop_keeps_finished_packs() {
        // A finished pack gets mounted, and this test checks that, so it needs a real pack instead
        // of the patterned bytes in MAIN.
        const QByteArray pack = built_pack("deer");
        QVERIFY(!pack.isEmpty());
        PackHttpServer http;
        http.set_body("/main.pck", pack);
        // The server sends 5000 of the 30000 bytes and then goes quiet. That holds the run in the
        // middle of its second pack, so the numbers below do not move.
        http.set_stalled("/sd.pck", SD, 5000);
        TestInstance t;
        QVariantMap e = entry(http, "video");
        // entry() lists the MD5 and size of MAIN. Both have to be replaced by those of the real
        // pack, or the first download would be rejected.
        e.insert("md5", md5(pack));
        e.insert("size", pack.size());
        HomeModuleThumbnail* card = make_card(t, e);
        ModuleDownloadFlow* flow = card->download();
        flow->_start_pck_downloads();
        const QString part = modules_dir(t) + "Deer Hunt_video_720p.pck.part";
        // QFileInfo gives size 0 for a missing file, so this waits for the file to appear and to
        // be filled.
        QVERIFY(run_until(t, [&] { return QFileInfo(part).size() == 5000; }));
        QVERIFY(flow->stop_shown() && flow->progress_shown());
        // Progress counts over the whole set: the finished main pack plus the 5000 bytes received
        // so far. The maximum already includes the 1080p pack, which has not been requested yet.
        QCOMPARE(flow->progress(), double(pack.size() + 5000));
        QCOMPARE(flow->maximum(), double(pack.size() + SD.size() + HD.size()));
        QVERIFY(t.tree()->resources()->is_mounted(main_pack(t)));
        flow->_on_stop_button_up();
        QCOMPARE(flow->state(), QString("cancelled"));
        QVERIFY(flow->download_shown() && !flow->stop_shown() && !flow->progress_shown());
        QVERIFY(!QFile::exists(part));
        QCOMPARE(read_file(main_pack(t)), pack);
        // The extra half second shows that Stop ends the whole run: the 1080p pack, next in line,
        // must not be requested.
        run_until(t, [] { return false; }, 0.5);
        QCOMPARE(http.count("/hd.pck"), 0);
        QVERIFY(files_under(t.user_dir(), ".part").isEmpty());
    }

    // A run started while one runs starts over: the first transfer is dropped.
    void restart_aborts_the_running_transfer() {
        PackHttpServer http;
        http.set_stalled("/main.pck", MAIN, 1000);
        TestInstance t;
        HomeModuleThumbnail* card = make_card(t, entry(http, "photo"));
        card->download()->_start_pck_downloads();
        const QString part = main_pack(t) + ".part";
        QVERIFY(run_until(t, [&] { return QFileInfo(part).size() == 1000; }));
        // The route changes while the first transfer still hangs at 1000 bytes, so just a new
        // request can get the complete body.
        http.set_body("/main.pck", MAIN);
        card->download()->_start_pck_downloads();
        QVERIFY(run_until(t, [&] { return card->download()->state() == "complete"; }));
        // One request per run: the dropped transfer must not count as a failed try and be repeated
        // beside the new one.
        QCOMPARE(http.count("/main.pck"), 2);
        QCOMPARE(read_file(main_pack(t)), MAIN);
        // Both runs use the same ".part" name, so dropping the first must not leave it behind or
        // disturb the second.
        QVERIFY(!QFile::exists(part));
    }

    // The record's bytes: compact, in its own key order, values trimmed and lower-cased.
    void version_record_bytes_data() {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<QByteArray>("json");
        // The type is matched in any case, and a photo's record leaves out the video MD5s even
        // though this entry lists one.
        QTest::newRow("photo") << QVariantMap{{"type", "Photo"}, {"version", " 1.2 "}, {"md5", "ABCdef"}, {"sdVideoMd5", "11"}}
                               << QByteArray("{\"version\":\"1.2\",\"md5\":\"abcdef\"}");
        QTest::newRow("video") << QVariantMap{{"type", "VIDEO"}, {"version", "3"}, {"md5", "AA"}, {"sdVideoMd5", "BB"}, {"hdVideoMd5", "Cc"}}
                               << QByteArray("{\"version\":\"3\",\"md5\":\"aa\",\"sdVideoMd5\":\"bb\",\"hdVideoMd5\":\"cc\"}");
        // MD5s missing from the catalogue are written as empty strings, so a video's record has
        // the same keys whatever the entry lists.
        QTest::newRow("video without its MD5s") << QVariantMap{{"type", "video"}} << QByteArray("{\"version\":\"\",\"md5\":\"\",\"sdVideoMd5\":\"\",\"hdVideoMd5\":\"\"}");
        // An entry without a type is recorded like a photo. The quote and the backslash must be
        // escaped for the JSON to be readable again.
        QTest::newRow("quotes") << QVariantMap{{"version", "a\"b\\c"}} << QByteArray("{\"version\":\"a\\\"b\\\\c\",\"md5\":\"\"}");
    }
    void version_record_bytes() {
        QFETCH(QVariantMap, entry);
        QFETCH(QByteArray, json);
        const ModuleInstallInfo info = ModuleInstallInfo::from_entry(entry);
        QCOMPARE(info.to_json(), json);
        QTemporaryDir dir;
        QVERIFY(info.write(dir.filePath("x.version")));
        QCOMPARE(read_file(dir.filePath("x.version")), json);
        const auto back = ModuleInstallInfo::read(dir.filePath("x.version"));
        QVERIFY(back);
        // The entry still has its spaces and capitals here, so the comparison must clean its
        // values the same way as the record: " 1.2 " equals "1.2" and "ABCdef" equals "abcdef".
        QVERIFY(!back->differs_from(entry));
    }

    // Addresses: scheme in any case, ports, queries, and what fails all four tries.
    void addresses_data() {
        QTest::addColumn<QString>("url");   // "%1": the server's host and port
        QTest::addColumn<QString>("requested");
        QTest::addColumn<int>("requests");
        QTest::newRow("plain") << "http://%1/main.pck" << "/main.pck" << 1;
        QTest::newRow("scheme in upper case") << "HTTP://%1/main.pck" << "/main.pck" << 1;
        QTest::newRow("query is sent with the path") << "http://%1/main.pck?v=2&x=y" << "/main.pck?v=2&x=y" << 1;
        QTest::newRow("spaces around") << "  http://%1/main.pck  " << "/main.pck" << 1;
        // The server has no route for "/", so it answers 404 and the four tries are used up.
        QTest::newRow("no path asks for /") << "http://%1" << "/" << 4;
        // These addresses fail before an HTTP request is sent. The run still has to end as
        // cancelled instead of waiting for an answer.
        QTest::newRow("other scheme") << "ftp://%1/main.pck" << "" << 0;
        QTest::newRow("no scheme") << "%1/main.pck" << "" << 0;
        QTest::newRow("no host") << "http://:80/main.pck" << "" << 0;
        // The server reads plain HTTP but is sent a TLS handshake, so no request for a path
        // reaches it.
        QTest::newRow("https to a plain server fails its TLS") << "https://%1/main.pck" << "" << 0;
    }
    void addresses() {
        QFETCH(QString, url);
        QFETCH(QString, requested);
        QFETCH(int, requests);
        PackHttpServer http;
        http.set_body("/main.pck", MAIN);
        // The query is part of what the server looks up, so the address with a query needs its own
        // route.
        http.set_body("/main.pck?v=2&x=y", MAIN);
        TestInstance t;
        QVariantMap e = entry(http, "photo");
        // The inner arg() puts the port behind the host, and the outer one puts the result into
        // the row's address.
        e.insert("url", url.arg(QStringLiteral("127.0.0.1:%1").arg(http.port())));
        HomeModuleThumbnail* card = card_after_a_run(t, e);
        QVERIFY(card);
        QStringList got = http.requests();
        // An entry without a path is no request for the pack, so it is left out before counting.
        got.removeAll(QString());
        QCOMPARE(int(got.size()), requests);
        if (requests) QCOMPARE(got.first(), requested);
        // A single request stands for success here. The failing rows have either four requests or
        // none.
        QCOMPARE(card->download()->state(), QString(requests == 1 ? "complete" : "cancelled"));
    }

    // An "https" address is checked against the system's certificates: a
    // self-signed server is refused at its handshake, four times, and never
    // gets the request.
    void tls_certificate_is_verified() {
        QTemporaryDir dir;
        SelfSignedServer https;
        // The test needs TLS support in Qt and the openssl program. Where one is missing it is
        // skipped, not failed.
        if (!QSslSocket::supportsSsl() || !https.start(dir.path())) QSKIP("no TLS or openssl here");
        TestInstance t;
        // This server is there because entry() builds its addresses from one. The address it gives
        // is replaced below.
        PackHttpServer unused;
        QVariantMap e = entry(unused, "photo");
        e.insert("url", QStringLiteral("https://127.0.0.1:%1/main.pck").arg(https.serverPort()));
        HomeModuleThumbnail* card = card_after_a_run(t, e);
        QVERIFY(card);
        QCOMPARE(card->download()->state(), QString("cancelled"));
        // Four connections without a request show that each try got as far as the handshake and
        // stopped there, before the address's path was sent.
        QCOMPARE(https.connections, 4);
        QCOMPARE(https.requests, 0);
        QVERIFY(!QFile::exists(main_pack(t)));
    }

    // The catalogue's "fileName" names every file; one that is not a plain
    // "<name>.pck" makes the card a catalogue error that touches no file.
    void file_names_data() {
        QTest::addColumn<QString>("file_name");
        // The name without ".pck" that the module's files share, or an empty string when the file
        // name is refused.
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "Deer.pck" << "Deer";
        QTest::newRow("spaces trimmed") << "  Deer Hunt.pck " << "Deer Hunt";
        QTest::newRow("folder part") << "sub/Deer.pck" << "";
        QTest::newRow("backslash") << "sub\\Deer.pck" << "";
        QTest::newRow("parent") << "../Deer.pck" << "";
        // Two dots in a row are refused anywhere in the name, not just as a folder of their own.
        QTest::newRow("dots inside") << "a..b.pck" << "";
        QTest::newRow("twice .pck") << "Deer.pck.pck" << "";
        QTest::newRow("no .pck") << "Deer" << "";
        QTest::newRow("hidden") << ".Deer.pck" << "";
        QTest::newRow("only .pck") << ".pck" << "";
        // This is the name that the 720p pack of a module "Deer" has on disk, so accepting it
        // would let two modules claim one file.
        QTest::newRow("video mark") << "Deer_video_720p.pck" << "";
        QTest::newRow("absolute") << "/tmp/Deer.pck" << "";
    }
    void file_names() {
        QFETCH(QString, file_name);
        QFETCH(QString, base);
        QCOMPARE(ModuleBaseName::from_file_name(file_name), base);
        PackHttpServer http;
        http.set_body("/main.pck", MAIN);
        TestInstance t;
        QVariantMap e = entry(http, "photo");
        e.insert("fileName", file_name);
        HomeModuleThumbnail* card = make_card(t, e);
        ModuleDownloadFlow* flow = card->download();
        QCOMPARE(flow->catalogue_error(), base.isEmpty());
        // The key is the trimmed file name even when the name is refused, so a faulty entry can
        // still be told from others.
        QCOMPARE(flow->file_key(), file_name.trimmed());
        flow->_start_pck_downloads();
        run_until(t, [&] { return run_ended(flow); });
        QCOMPARE(http.count("/main.pck"), base.isEmpty() ? 0 : 1);
        if (base.isEmpty()) {
            QCOMPARE(flow->state(), QString("cancelled"));
            // The search covers the whole data root and not just the modules folder, because a
            // name such as "../Deer.pck" would end up outside that folder.
            QStringList written = files_under(t.data_root(), "Deer.pck") + files_under(t.data_root(), "Deer.version");
            QVERIFY2(written.isEmpty(), qPrintable(written.join(' ')));
            // The absolute name points outside the data root, where the search above does not
            // look.
            QVERIFY(!QFile::exists("/tmp/Deer.pck"));
            // Removal is called on a card with a refused name as well, and has to cope with having
            // no base name to build paths from.
            flow->_execute_remove_module_pcks();
        } else {
            QVERIFY(QFile::exists(modules_dir(t) + base + ".pck"));
        }
    }

    // Without a catalogue the card stands for a registry record: the removal
    // deletes its packs, drops the record, its favourite and the selection
    // that named it, tells who shows the records, and frees every card of
    // the module.
    void removal_without_catalogue() {
        TestInstance t;
        show_holder(t);
        Main* m = t.main();
        QVariantMap record{{"name", "Boar"}, {"type", "video"}};
        m->Modules->register_module("boar", record);
        m->Modules->set_favorite("boar", true);
        m->Modules->set_selected_module_key("boar");
        for (const char* f : {"boar.pck", "boar_video_720p.pck", "boar_video_1080p.pck", "boar.version"}) write_file(modules_dir(t) + f, "x");
        // This name begins like the module's own files, so a removal that matched by prefix would
        // delete it by mistake.
        write_file(modules_dir(t) + "boar2.pck", "keep");
        HomeModuleThumbnail* card = make_card(t, record, "Card", nullptr, "boar");
        // A second card for the same module: the removal is started on the first one but has to
        // free both.
        HomeModuleThumbnail* twin = make_card(t, record, "Twin", nullptr, "boar");
        QPointer<HomeModuleThumbnail> card_guard(card), twin_guard(twin);
        // The registry record has no "fileName", so the key is made from the module key: "boar"
        // gives "boar.pck".
        QCOMPARE(card->download()->file_key(), QString("boar.pck"));
        QVERIFY(card->show_remove() && !card->download()->download_shown());
        // The spy starts after the module was registered, marked and selected, so the single
        // signal expected below stands for the whole removal.
        QSignalSpy changed(m->Modules, &Modules::modules_changed);
        card->download()->_on_remove_button_up();   // no page spawner: asked on this peer alone
        auto dialogs = t.tree()->root()->findChildren<Confirm*>();
        QCOMPARE(int(dialogs.size()), 1);
        QCOMPARE(dialogs.first()->confirm_text(), QString("Are you sure you want to remove this module?"));
        dialogs.first()->_on_ok_button_up();
        // The cards are not expected to be gone as soon as the button handler returns, so up to 60
        // frames are allowed for freeing them.
        QVERIFY(run_until(t, [&] { return !card_guard && !twin_guard; }, 1.0));
        for (const char* f : {"boar.pck", "boar_video_720p.pck", "boar_video_1080p.pck", "boar.version"}) QVERIFY(!QFile::exists(modules_dir(t) + f));
        QVERIFY(QFile::exists(modules_dir(t) + "boar2.pck"));
        QVERIFY(!m->Modules->modules().contains("boar"));
        QVERIFY(!m->Modules->favorite_keys().contains("boar"));
        // The favourite must leave the saved file as well as the list in memory, or it would be
        // back at the next start.
        QVERIFY(!read_file(t.user_dir() + "/favorites.json").contains("boar"));
        QVERIFY(m->Modules->selected_module_key().isEmpty() && m->Modules->selected_module_data().isEmpty());
        QCOMPARE(changed.count(), 1);
        QVERIFY(m->Flags->module_download_or_remove_pending_restart);
    }

    // A removal that cannot delete a pack (here a folder stands in its name)
    // says so, sends no "removed" and keeps the card as installed.
    void removal_that_fails_is_reported() {
        PackHttpServer http;
        TestInstance t;
        t.main()->Database->Modules = QVariantList{entry(http, "photo")};
        // Writing a file beneath the pack's name makes that name a folder. It is not empty, so
        // neither deleting it as a file nor removing it as an empty folder can succeed.
        write_file(main_pack(t) + "/inside", "x");
        HomeModuleThumbnail* card = make_card(t, entry(http, "photo"));
        QVERIFY(card->show_remove());
        card->download()->_execute_remove_module_pcks();
        QVERIFY(card->show_remove());
        QVERIFY(!card->download()->download_shown());
        QVERIFY(card->download()->state() != "removed");
        QCOMPARE(t.alerts(), QStringList{"Remove failed: Deer Hunt"});
    }

    // A card freed while its writer thread holds data and its request runs:
    // the transfer stops, the thread is joined, the ".part" goes, and nothing
    // calls back into the freed card.
    void card_freed_mid_transfer() {
        PackHttpServer http;
        // The body is 8 MiB and the server stops after 6 MiB, so the request cannot finish by
        // itself before the card is deleted.
        const QByteArray big = bytes(8 << 20, 'q');
        http.set_stalled("/main.pck", big, 6 << 20);
        TestInstance t;
        QVariantMap e = entry(http, "photo");
        e.insert("size", big.size());
        e.insert("md5", md5(big));
        HomeModuleThumbnail* card = make_card(t, e);
        card->download()->_start_pck_downloads();
        const QString part = main_pack(t) + ".part";
        // Any byte on disk is enough: it shows that the writer has started, and waiting longer
        // would give it time to catch up with the data received.
        QVERIFY(run_until(t, [&] { return QFileInfo(part).size() > 0; }));
        // The card is deleted directly and not at the end of a frame. The next line checks at
        // once, so the destructor itself has to stop the transfer, join the thread and remove the
        // file.
        delete card;
        QVERIFY(!QFile::exists(part));
        // These frames let late network events and queued calls arrive. One that still reached the
        // flow could write the ".part" file again or touch freed memory.
        run_until(t, [] { return false; }, 0.5);
        QVERIFY(!QFile::exists(part));
        QVERIFY(!QFile::exists(main_pack(t)));
    }
};

QTEST_MAIN(TestModuleDownload)
#include "tst_module_download.moc"
