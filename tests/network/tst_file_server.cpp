// The simulator's file server over loopback: what is served and what is
// refused, HEAD, keep-alive, the busy port, what a hostile client may cost,
// and the live screenshot on the scene clock.
#include "ResidentMemory.h"
#include "TestFiles.h"
#include "TwoInstances.h"
#include "app/globals/Files.h"
#include "app/globals/Network.h"
#include "app/globals/network/NetworkHttpServer.h"
#include "engine/Timer.h"
#include "engine/multiplayer/WebSocketServerPeer.h"
#include <QCryptographicHash>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>
#include <atomic>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps freed memory resident in its quarantine.
constexpr double RESIDENT_SLACK_MB = 192.0;
#else
constexpr double RESIDENT_SLACK_MB = 32.0;
#endif

struct Reply {
    int status = 0;   // 0: no answer
    QByteArray headers;
    QByteArray body;
    qint64 content_length = -1;
};

// One raw request, sent byte for byte as given (a client library would
// tidy the path first), read until the server closes the connection: so a
// HEAD shows anything that followed its headers. The server runs on a thread
// of its own, so this waits on the event loop, not on the scene clock.
static Reply request(const QByteArray& method, const QByteArray& target, int port) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port));
    s.write(method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray data;
    static_cast<void>(QTest::qWaitFor([&] {
        data += s.readAll();
        return s.state() == QAbstractSocket::UnconnectedState;
    },
                                      20000));
    data += s.readAll();
    Reply r;
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0) return r;
    r.headers = data.left(end);
    r.status = data.mid(9, 3).toInt();
    for (const QByteArray& line : r.headers.split('\n'))
        if (line.toLower().startsWith("content-length:")) r.content_length = line.mid(15).trimmed().toLongLong();
    r.body = data.mid(end + 4);
    return r;
}

static NetworkHttpServer* server_of(TestInstance& t) { return qobject_cast<NetworkHttpServer*>(t.main()->Network->http_server()); }

// Each preparation result restarts the server; tests that time the
// screenshots begin once both are in.
static bool prepared(TwoInstances& two) {
    Network* n = two.sim_network();
    return two.run_until([&] { return n->main_prepared() && n->modules_prepared(); }, 30.0);
}

class TestFileServer : public QObject {
    Q_OBJECT
    std::unique_ptr<TwoInstances> two;
    QString dir;
    QTemporaryDir outside;

    TestInstance& sim() { return two->sim(); }

private slots:
    void initTestCase() {
        two = std::make_unique<TwoInstances>(0);
        Network* net = two->sim_network();
        QVERIFY(sim().run_until([&] { return net->main_prepared() && net->modules_prepared(); }, 30.0));
        QVERIFY(server_of(sim())->is_listening());
        dir = sim().user_dir();
        write_file(dir + "/favorites.json", "[\"demo\"]");
        write_file(dir + "/shooters.json", "[]");
        write_file(dir + "/exports/VelmoArcheryRemote.apk", "apk");
        write_file(dir + "/exports/screenshot.jpg", "jpeg");
        write_file(dir + "/modules/demo.pck", QByteArray(3 * 1024 * 1024 + 17, 'p'));
        write_file(dir + "/modules/Collection_1.json", "{}");
        write_file(dir + "/modules/sub/x.json", "{}");
        write_file(dir + "/stats/stats_2024-01.json", "[1]");
        write_file(dir + "/stats/nested/stats_x.json", "[]");
        write_file(dir + "/instance.lock", "123");
        write_file(dir + "/cloud.json", "{\"secret\":1}");
        write_file(dir + "/auth/session.json", "{\"token\":1}");
        write_file(outside.filePath("secret.json"), "outside");
        QVERIFY(QFile::link(outside.filePath("secret.json"), dir + "/stats/stats_out.json"));
        QVERIFY(QFile::link(dir + "/instance.lock", dir + "/stats/stats_lock.json"));
        QVERIFY(QFile::link(dir + "/cloud.json", dir + "/exports/cloud.json"));
        QVERIFY(QFile::link(dir + "/stats/stats_2024-01.json", dir + "/exports/stats.json"));
    }
    void cleanupTestCase() { two.reset(); }

    void serves_every_shared_file_data() {
        QTest::addColumn<QString>("path");
        for (const char* p : {"exports/VelmoArcherySimulator.pck", "exports/mainVersion.json", "exports/moduleVersions.json",
                              "exports/userFiles.json", "exports/screenshot.jpg", "exports/VelmoArcheryRemote.apk",
                              "modules/demo.pck", "modules/Collection_1.json", "stats/stats_2024-01.json", "favorites.json",
                              "shooters.json", "settings.json"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void serves_every_shared_file() {
        QFETCH(QString, path);
        const QByteArray content = read_file(dir + '/' + path);
        QVERIFY(!content.isEmpty());
        const Reply r = request("GET", "/files/" + path.toUtf8(), two->http_port());
        QCOMPARE(r.status, 200);
        QCOMPARE(r.content_length, content.size());
        QCOMPARE(QCryptographicHash::hash(r.body, QCryptographicHash::Md5), QCryptographicHash::hash(content, QCryptographicHash::Md5));
    }

    void refuses_everything_else_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        const QList<QPair<const char*, const char*>> rows{
            {"the route alone", "/files"},
            {"the route and a slash", "/files/"},
            {"a folder area alone", "/files/modules/"},
            {"a folder area without slash", "/files/stats"},
            {"the lock", "/files/instance.lock"},
            {"the cloud settings", "/files/cloud.json"},
            {"the sign-in", "/files/auth/session.json"},
            {"outside the route", "/instance.lock"},
            {"dot dot", "/files/exports/../instance.lock"},
            {"dot dot to the root", "/files/exports/../../../etc/passwd"},
            {"encoded dot dot", "/files/exports/%2e%2e/instance.lock"},
            {"encoded slash and dot dot", "/files/exports%2F..%2Finstance.lock"},
            {"double-encoded dot dot", "/files/exports/%252e%252e/instance.lock"},
            {"a dot segment", "/files/./settings.json"},
            {"an empty segment", "/files//settings.json"},
            {"an empty segment in an area", "/files/stats//stats_2024-01.json"},
            {"a trailing slash", "/files/settings.json/"},
            {"a backslash", "/files/exports%5C..%5Cinstance.lock"},
            {"a NUL", "/files/settings.json%00.jpg"},
            {"a drive", "/files/C:/settings.json"},
            {"an absolute path", "/files//etc/passwd"},
            {"a folder", "/files/modules/sub"},
            {"a file in a sub-folder", "/files/modules/sub/x.json"},
            {"a file in a stats sub-folder", "/files/stats/nested/stats_x.json"},
            {"a file outside the areas", "/files/portSettings.json"},
            {"a missing file", "/files/stats/stats_1999-01.json"},
            {"a link leaving the user folder", "/files/stats/stats_out.json"},
            {"a link to the lock", "/files/stats/stats_lock.json"},
            {"a link to the cloud settings", "/files/exports/cloud.json"},
            {"a link into another area", "/files/exports/stats.json"},
        };
        for (const auto& [name, target] : rows) QTest::newRow(name) << QByteArray("GET") << QByteArray(target);
        for (const char* m : {"POST", "PUT", "DELETE", "OPTIONS"}) QTest::newRow(m) << QByteArray(m) << QByteArray("/files/settings.json");
        QTest::newRow("HEAD of the lock") << QByteArray("HEAD") << QByteArray("/files/instance.lock");
    }
    void refuses_everything_else() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        const Reply r = request(method, target, two->http_port());
        QCOMPARE(r.status, 404);
        QCOMPARE(r.content_length, 0);
        QVERIFY(r.body.isEmpty());
        // The server still answers the next client.
        QCOMPARE(request("GET", "/files/shooters.json", two->http_port()).status, 200);
    }

    void a_pack_named_in_capitals_is_served_by_its_manifest_name() {
        const QByteArray content(4096, 'u');
        write_file(dir + "/modules/Upper.PCK", content);
        const Reply r = request("GET", "/files/modules/Upper.pck", two->http_port());
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, content);
        QCOMPARE(request("GET", "/files/modules/Upper.json.pck", two->http_port()).status, 404);
        QFile::remove(dir + "/modules/Upper.PCK");
    }

    void head_gives_the_length_without_the_body() {
        const Reply r = request("HEAD", "/files/modules/demo.pck", two->http_port());
        QCOMPARE(r.status, 200);
        QCOMPARE(r.content_length, QFileInfo(dir + "/modules/demo.pck").size());
        QVERIFY(r.body.isEmpty());
    }

    void answers_pipelined_requests_in_order_on_one_connection() {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(two->http_port()));
        const QByteArray get = " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        // More than one wake-up of the server answers, all sent before any is read.
        const int repeats = 100;
        const QByteArray shooters = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n[]";
        s.write("GET /files/favorites.json" + get + "GET /files/instance.lock" + get + "HEAD /files/modules/demo.pck" + get +
                ("GET /files/shooters.json" + get).repeated(repeats));
        const QByteArray expected = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 8\r\n\r\n[\"demo\"]"
                                    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"
                                    "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 3145745\r\n\r\n" +
                                    shooters.repeated(repeats);
        QByteArray got;
        QVERIFY(QTest::qWaitFor([&] {
            got += s.readAll();
            return got.size() >= expected.size();
        },
                                20000));
        QCOMPARE(got, expected);
        QCOMPARE(s.state(), QAbstractSocket::ConnectedState);   // kept open for more
    }

    void a_busy_port_shows_the_alert_and_takes_no_screenshots() {
        QTcpServer blocker;
        QVERIFY(blocker.listen(QHostAddress::Any, 0));
        TwoInstances other(0);
        QVERIFY(prepared(other));
        NetworkHttpServer* server = server_of(other.sim());
        server->start(blocker.serverPort());
        QVERIFY(!server->is_listening());
        other.sim().frames(1);   // the timers of the previous start are freed
        QVERIFY(other.sim().alerts().contains(QStringLiteral("Download port %1 is in use. Change it in Settings > Remote.").arg(blocker.serverPort())));
        QVERIFY(!server->findChild<Timer*>("ScreenshotTimer"));
        // A free port brings it back.
        server->start(TestInstance::free_tcp_port());
        QVERIFY(server->is_listening());
    }

    void the_remote_edition_never_serves() {
        TwoInstances with_remote(1);
        auto* server = server_of(with_remote.remote());
        QVERIFY(server);
        const int port = TestInstance::free_tcp_port();
        server->start(port);
        QVERIFY(!server->is_listening());
        QVERIFY(!server->findChild<Timer*>("ScreenshotTimer"));
    }
};

// One hostile device on the range's Wi-Fi per row, with a well-behaved
// client served meanwhile. The server's time-outs are shortened, so a row
// waits for what the server does (on the event loop), never for a time.
enum class Hostile { IdlePastTheCap, HeadNeverEnds, HeadJustUnder, HeadJustOver, BodyOnGet, PostBody, PipelinedNeverRead, StopsReadingMidFile, Slowloris };
Q_DECLARE_METATYPE(Hostile)

static constexpr int WAIT_MS = 10000;
static constexpr qint64 FLOOD_BYTES = qint64{64} * 1024 * 1024;

static int open_descriptors() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return int(limit.rlim_cur) - WebSocketServerPeer::free_descriptors();
}

// A head for GET of `path`, padded with one header to exactly `size` bytes.
static QByteArray padded_head(const QByteArray& path, qsizetype size) {
    const QByteArray start = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ";
    return start + QByteArray(size - start.size() - 4, 'a') + "\r\n\r\n";
}

// Writes `head` and then filler bytes, topping the socket up as it drains,
// until `total` bytes have gone or the server has closed the connection.
struct Flood {
    Flood(QTcpSocket& s, const QByteArray& head, qint64 total) : socket(s), left(total) {
        socket.write(head);
        left -= head.size();
        QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, [this](qint64 n) {
            sent += n;
            top_up();
        });
        top_up();
    }
    void top_up() {
        const QByteArray filler(qsizetype{256} * 1024, 'f');
        while (left > 0 && socket.bytesToWrite() < qint64{1024} * 1024 && socket.state() == QAbstractSocket::ConnectedState) {
            socket.write(filler.left(qsizetype(qMin<qint64>(left, filler.size()))));
            left -= qMin<qint64>(left, filler.size());
        }
    }
    bool done() const { return socket.state() == QAbstractSocket::UnconnectedState || (left == 0 && socket.bytesToWrite() == 0); }
    QTcpSocket& socket;
    qint64 left;
    qint64 sent = 0;
};

class TestHostileClients : public QObject {
    Q_OBJECT
    std::unique_ptr<TwoInstances> two;
    NetworkHttpServer* server = nullptr;
    int port = 0;
    QByteArray demo;

    // A connected client socket of the server, or null.
    std::unique_ptr<QTcpSocket> connected() {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, quint16(port));
        return QTest::qWaitFor([&] { return s->state() == QAbstractSocket::ConnectedState; }, WAIT_MS) ? std::move(s) : nullptr;
    }
    // The status of the answer to what `s` sent, once its head is in (0: none before the server closed).
    static int status_of(QTcpSocket& s, QByteArray& got) {
        static_cast<void>(QTest::qWaitFor([&] {
            got += s.readAll();
            return got.contains("\r\n\r\n") || s.state() == QAbstractSocket::UnconnectedState;
        },
                                          WAIT_MS));
        got += s.readAll();
        return got.startsWith("HTTP/1.1 ") ? got.mid(9, 3).toInt() : 0;
    }
    static bool closed_by_server(QTcpSocket& s) {
        return QTest::qWaitFor([&] {
            s.readAll();
            return s.state() == QAbstractSocket::UnconnectedState;
        },
                               WAIT_MS);
    }
    // A well-behaved client: the 3 MB pack whole, on a connection of its own.
    bool served() {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port));
        s.write("GET /files/modules/demo.pck HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QByteArray got;
        static_cast<void>(QTest::qWaitFor([&] {
            got += s.readAll();
            return s.state() == QAbstractSocket::UnconnectedState;
        },
                                          WAIT_MS));
        got += s.readAll();
        return got.startsWith("HTTP/1.1 200") && got.endsWith(demo);
    }

private slots:
    void initTestCase() {
        two = std::make_unique<TwoInstances>(0);
        QVERIFY(prepared(*two));
        server = server_of(two->sim());
        server->limits.head_deadline_ms = 300;
        server->limits.idle_ms = 300;
        server->limits.stall_ms = 300;
        server->limits.linger_ms = 300;
        port = two->http_port();
        server->start(port);
        QVERIFY(server->is_listening());
        const QString dir = two->sim().user_dir();
        demo = QByteArray(3 * 1024 * 1024 + 17, 'p');
        write_file(dir + "/modules/demo.pck", demo);
        write_file(dir + "/shooters.json", "[]");
        QFile big(dir + "/modules/big.pck");   // sparse, far past what the kernel's socket buffers take
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64{256} * 1024 * 1024));
    }
    void cleanupTestCase() { two.reset(); }
    // Each row starts with a fresh server: nothing of the last row is still closing.
    void init() {
        server->start(port);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(server->is_listening());
    }

    void holds_and_serves_meanwhile_data() {
        QTest::addColumn<Hostile>("hostile");
        QTest::addColumn<int>("more_descriptors");   // at most, beyond the hostile client's own sockets
        QTest::newRow("idle connections past the cap") << Hostile::IdlePastTheCap << FileServingLimits{}.max_connections + 8;
        QTest::newRow("a head that never ends") << Hostile::HeadNeverEnds << 8;
        QTest::newRow("a head just under the bound") << Hostile::HeadJustUnder << 8;
        QTest::newRow("a head just over the bound") << Hostile::HeadJustOver << 8;
        QTest::newRow("a body on GET") << Hostile::BodyOnGet << 8;
        QTest::newRow("a POST claiming 4 GiB") << Hostile::PostBody << 8;
        QTest::newRow("pipelined requests never read") << Hostile::PipelinedNeverRead << 8;
        QTest::newRow("a client that stops reading mid-file") << Hostile::StopsReadingMidFile << 8;
        QTest::newRow("slowloris") << Hostile::Slowloris << 8;
    }
    void holds_and_serves_meanwhile() {
        QFETCH(Hostile, hostile);
        QFETCH(int, more_descriptors);
        const int fds_before = open_descriptors();
        const double rss_before = resident_mb();
        const qsizetype bound = FileServingLimits{}.head_bytes;
        auto s = connected();
        QVERIFY(s);
        QByteArray got;
        int own_sockets = 1;
        switch (hostile) {
        case Hostile::IdlePastTheCap: {
            // As many as it takes to run the process out of descriptors were
            // each of them to hold one of the server's.
            const int idle_count = 400;
            own_sockets += idle_count;
            rlimit old{};
            QVERIFY(getrlimit(RLIMIT_NOFILE, &old) == 0);
            rlimit tight = old;
            tight.rlim_cur = rlim_t(fds_before) + rlim_t(idle_count) + 3 * rlim_t(FileServingLimits{}.max_connections) + 40;
            QVERIFY(setrlimit(RLIMIT_NOFILE, &tight) == 0);
            auto restore = qScopeGuard([&] { setrlimit(RLIMIT_NOFILE, &old); });
            std::vector<std::unique_ptr<QTcpSocket>> idle;
            for (int i = 0; i < idle_count; ++i) {
                idle.push_back(std::make_unique<QTcpSocket>());
                idle.back()->connectToHost(QHostAddress::LocalHost, quint16(port));
            }
            static_cast<void>(QTest::qWaitFor([&] { return std::all_of(idle.begin(), idle.end(), [](const auto& c) { return c->state() != QAbstractSocket::ConnectingState; }); }, WAIT_MS));
            QVERIFY(open_descriptors() - fds_before <= own_sockets + more_descriptors);
            QVERIFY(served());
            QWebSocket ws;
            ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(two->server_port())));
            QVERIFY(QTest::qWaitFor([&] { return ws.state() == QAbstractSocket::ConnectedState; }, WAIT_MS));
            ws.close();
            QVERIFY(open_descriptors() - fds_before <= own_sockets + more_descriptors);
            // Idle connections time out, also those that waited in the kernel's queue.
            QVERIFY(QTest::qWaitFor([&] {
                return std::all_of(idle.begin(), idle.end(), [](const auto& c) {
                    c->readAll();
                    return c->state() == QAbstractSocket::UnconnectedState;
                });
            },
                                    WAIT_MS));
            break;
        }
        case Hostile::HeadNeverEnds:
        case Hostile::PostBody: {
            const QByteArray head = hostile == Hostile::PostBody ? "POST /files/settings.json HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 4294967296\r\n\r\n"
                                                                 : "GET /files/shooters.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Fill: ";
            Flood flood(*s, head, FLOOD_BYTES);
            QVERIFY(served());
            QVERIFY(QTest::qWaitFor([&] { return flood.done(); }, WAIT_MS));
            // Refused and closed long before the flood was through.
            QCOMPARE(s->state(), QAbstractSocket::UnconnectedState);
            QVERIFY(flood.sent < FLOOD_BYTES / 2);
            break;
        }
        case Hostile::HeadJustUnder:
            s->write(padded_head("/files/shooters.json", bound));
            QCOMPARE(status_of(*s, got), 200);
            QVERIFY(served());
            break;
        case Hostile::HeadJustOver:
            s->write(padded_head("/files/shooters.json", bound + 1));
            QCOMPARE(status_of(*s, got), 431);
            QVERIFY(closed_by_server(*s));
            QVERIFY(served());
            break;
        case Hostile::BodyOnGet:
            s->write("GET /files/shooters.json HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 65536\r\n\r\n" + QByteArray(65536, 'b'));
            QCOMPARE(status_of(*s, got), 400);
            QVERIFY(closed_by_server(*s));
            QVERIFY(served());
            break;
        case Hostile::PipelinedNeverRead: {
            s->setReadBufferSize(qint64{64} * 1024);
            QByteArray requests;
            for (int i = 0; i < 3000; ++i) requests += "GET /files/modules/demo.pck HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            s->write(requests);
            QVERIFY(QTest::qWaitFor([&] { return s->bytesToWrite() == 0; }, WAIT_MS));
            QVERIFY(served());
            break;
        }
        case Hostile::StopsReadingMidFile:
            s->setReadBufferSize(qint64{64} * 1024);
            s->write("GET /files/modules/big.pck HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            QVERIFY(QTest::qWaitFor([&] { return s->bytesAvailable() > 0; }, WAIT_MS));
            QVERIFY(served());
            // The stalled answer is given up: its socket and its file are closed.
            QVERIFY(QTest::qWaitFor([&] { return open_descriptors() - fds_before <= own_sockets; }, WAIT_MS));
            break;
        case Hostile::Slowloris: {
            const QByteArray head = padded_head("/files/shooters.json", 4000);
            qsizetype at = 0;
            QTimer drip;
            QObject::connect(&drip, &QTimer::timeout, s.get(), [&] {
                if (at < head.size() && s->state() == QAbstractSocket::ConnectedState) s->write(head.mid(at++, 1));
            });
            drip.start(5);
            QVERIFY(served());
            QVERIFY(closed_by_server(*s));
            QVERIFY(at < head.size());   // before its head was through
            break;
        }
        }
        QVERIFY2(open_descriptors() - fds_before <= own_sockets + more_descriptors, qPrintable(QString::number(open_descriptors() - fds_before)));
        QVERIFY2(resident_mb() - rss_before < RESIDENT_SLACK_MB, qPrintable(QString::number(resident_mb() - rss_before)));
    }
};

// The screenshot: its size, and when it is taken, on the scene clock.
class TestScreenshot : public QObject {
    Q_OBJECT
    static QSize saved_size(TestInstance& t) {
        server_of(t)->wait_for_screenshot();
        QImageReader reader(t.user_dir() + "/exports/screenshot.jpg");
        return reader.size();
    }
    static bool taken(TestInstance& t) {
        server_of(t)->wait_for_screenshot();
        return QFile::exists(t.user_dir() + "/exports/screenshot.jpg");
    }
    static void forget(TestInstance& t) {
        server_of(t)->wait_for_screenshot();
        QFile::remove(t.user_dir() + "/exports/screenshot.jpg");
    }
    // A window of that size on screen, as the picture is of what it has drawn.
    static void show(QQuickWindow& window, const QSize& size) {
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The simulator shown in an 800x600 window with its file server started, until it goes.
    struct ServingWindow {
        explicit ServingWindow(TestInstance& t) : sim(t), server(server_of(t)) {
            show(window, QSize(800, 600));
            sim.tree()->attach_window(&window);
            server->start(TestInstance::free_tcp_port());
        }
        ~ServingWindow() { sim.tree()->attach_window(nullptr); }
        ServingWindow(const ServingWindow&) = delete;
        ServingWindow& operator=(const ServingWindow&) = delete;
        TestInstance& sim;
        NetworkHttpServer* server;
        QQuickWindow window;
    };

private slots:
    void is_at_most_640_wide_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("saved");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(640, 360);
        QTest::newRow("1366x768: height cut") << QSize(1366, 768) << QSize(640, 359);
        QTest::newRow("641x100") << QSize(641, 100) << QSize(640, 99);
        QTest::newRow("640 wide") << QSize(640, 480) << QSize(640, 480);
        QTest::newRow("600 wide: its own size") << QSize(600, 400) << QSize(600, 400);
    }
    void is_at_most_640_wide() {
        QFETCH(QSize, window);
        QFETCH(QSize, saved);
        TwoInstances two(0);
        QQuickWindow w;
        show(w, window);
        two.sim().tree()->attach_window(&w);
        server_of(two.sim())->take_screenshot();
        QCOMPARE(saved_size(two.sim()), saved);
        // Written whole and renamed over: nothing is left beside it.
        QCOMPARE(QDir(two.sim().user_dir() + "/exports").entryList({"screenshot*"}, QDir::Files), QStringList{"screenshot.jpg"});
        two.sim().tree()->attach_window(nullptr);
    }

    // The frame loop only asks: the picture is drawn by the window's next
    // frame, at the remotes' size, and no frame is rendered on the spot.
    void the_request_renders_nothing_and_the_next_frame_brings_it() {
        TwoInstances two(0);
        QQuickWindow w;
        show(w, QSize(1920, 1080));
        w.setColor(Qt::blue);
        two.sim().tree()->attach_window(&w);
        std::atomic<int> rendered{0};
        connect(&w, &QQuickWindow::afterRendering, &w, [&rendered] { ++rendered; }, Qt::DirectConnection);
        server_of(two.sim())->take_screenshot();
        QCOMPARE(rendered.load(), 0);
        QCOMPARE(saved_size(two.sim()), QSize(640, 360));
        QVERIFY(rendered.load() > 0);
        // Laid on the window's own colour.
        const QImage saved(two.sim().user_dir() + "/exports/screenshot.jpg");
        QVERIFY(qAbs(saved.pixelColor(320, 180).blue() - 255) < 16);
        two.sim().tree()->attach_window(nullptr);
    }

    // What the window shows, upright: its top half a red item, the rest
    // bare window in the window's own colour.
    void shows_the_window_upright_in_its_colour() {
        TwoInstances two(0);
        QQuickWindow w;
        w.setColor(Qt::blue);
        QQmlEngine engine;
        QQmlComponent top(&engine);
        top.setData("import QtQuick\nRectangle { color: \"red\"; width: 1920; height: 540 }", QUrl());
        std::unique_ptr<QQuickItem> band(qobject_cast<QQuickItem*>(top.create()));
        QVERIFY2(band, qPrintable(top.errorString()));
        band->setParentItem(w.contentItem());
        show(w, QSize(1920, 1080));
        two.sim().tree()->attach_window(&w);
        server_of(two.sim())->take_screenshot();
        QCOMPARE(saved_size(two.sim()), QSize(640, 360));
        const QImage saved(two.sim().user_dir() + "/exports/screenshot.jpg");
        auto near = [](const QColor& seen, const QColor& meant) {
            return qAbs(seen.red() - meant.red()) < 24 && qAbs(seen.green() - meant.green()) < 24 && qAbs(seen.blue() - meant.blue()) < 24;
        };
        QVERIFY2(near(saved.pixelColor(320, 60), Qt::red), qPrintable(saved.pixelColor(320, 60).name()));
        QVERIFY2(near(saved.pixelColor(320, 300), Qt::blue), qPrintable(saved.pixelColor(320, 300).name()));
        two.sim().tree()->attach_window(nullptr);
    }

    void a_window_not_shown_gives_no_picture() {
        TwoInstances two(0);
        QQuickWindow w;
        w.resize(800, 600);
        two.sim().tree()->attach_window(&w);
        forget(two.sim());
        server_of(two.sim())->take_screenshot();
        QVERIFY(!taken(two.sim()));
        two.sim().tree()->attach_window(nullptr);
    }

    void no_window_no_picture() {
        TwoInstances two(0);
        QVERIFY(prepared(two));
        forget(two.sim());
        server_of(two.sim())->take_screenshot();
        QVERIFY(!taken(two.sim()));
    }

    void at_once_after_one_second_and_every_five() {
        TwoInstances two(0);
        QVERIFY(prepared(two));
        TestInstance& sim = two.sim();
        ServingWindow shown(sim);
        forget(sim);
        sim.frames(1);
        QVERIFY(taken(sim));   // at the end of the frame
        forget(sim);
        sim.run(0.9);
        QVERIFY(!taken(sim));
        sim.run(0.15);
        QVERIFY(taken(sim));   // 1.0 s
        forget(sim);
        sim.run(3.85);
        QVERIFY(!taken(sim));
        sim.run(0.15);
        QVERIFY(taken(sim));   // 5.0 s
        forget(sim);
        sim.run(4.9);
        QVERIFY(!taken(sim));
        sim.run(0.15);
        QVERIFY(taken(sim));   // 10.0 s
    }

    void paused_takes_none_and_resumed_takes_the_next() {
        TwoInstances two(0);
        QVERIFY(prepared(two));
        TestInstance& sim = two.sim();
        ServingWindow shown(sim);
        NetworkHttpServer* server = shown.server;
        sim.run(1.5);
        server->set_screenshot_paused(true);
        forget(sim);
        sim.run(10.0);
        QVERIFY(!taken(sim));
        server->set_screenshot_paused(false);
        sim.run(5.1);
        QVERIFY(taken(sim));
    }

    void start_twice_leaves_one_timer() {
        TwoInstances two(0);
        QVERIFY(prepared(two));
        TestInstance& sim = two.sim();
        NetworkHttpServer* server = server_of(sim);
        const int port = TestInstance::free_tcp_port();
        server->start(port);
        server->start(port);
        QVERIFY(server->is_listening());
        QCOMPARE(server->port(), port);
        sim.frames(1);
        QCOMPARE(server->findChildren<Timer*>("ScreenshotTimer").size(), 1);
        server->stop();
        QVERIFY(!server->is_listening());
        sim.frames(1);
        QCOMPARE(server->findChildren<Timer*>("ScreenshotTimer").size(), 0);
    }

    void a_connected_remote_pauses_it_until_the_server_is_replaced() {
        TwoInstances two(1);
        QVERIFY(two.connect_remote());
        NetworkHttpServer* server = server_of(two.sim());
        QVERIFY(server->is_screenshot_paused());
        QVERIFY(!two.sim_network()->remote_packs_ready().isEmpty());
        two.sim_network()->apply_settings({{"serverPort", TestInstance::free_tcp_port()}});
        QVERIFY(two.run_until([&] { return !server->is_screenshot_paused(); }));
        QVERIFY(two.sim_network()->remote_packs_ready().isEmpty());
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        TestFileServer t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestHostileClients t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestScreenshot t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
#include "tst_file_server.moc"
