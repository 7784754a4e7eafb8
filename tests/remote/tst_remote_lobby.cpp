// The remote lobby on a remote instance: simulators found by discovery,
// the manifest fetch with its failures, the version gate, a whole Connect
// against a scripted loopback simulator, and the row's glide.
#include "TwoInstances.h"
#include "remote/ScriptedHttpServer.h"
#include "app/globals/Flags.h"
#include "app/globals/Network.h"
#include "app/globals/network/ServerAnnouncement.h"
#include "app/ui/components/LobbySimulatorCard.h"
#include "app/ui/components/LobbySimulatorList.h"
#include "app/ui/components/LobbySimulatorScroll.h"
#include "app/ui/pages/RemoteLobbyPage.h"
#include "app/ui/Theme.h"
#include "app/ui/components/Confirm.h"
#include "engine/PackBuilder.h"
#include "engine/Resources.h"
#include <QCryptographicHash>
#include <QDirIterator>
#include <QUdpSocket>
#include <QtTest>

static QString md5(const QByteArray& b) { return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex()); }

static RemoteLobbyPage* lobby(TestInstance& t) { return qobject_cast<RemoteLobbyPage*>(t.main()->_current_scene.data()); }

static QStringList files_of(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (!p.endsWith("portSettings.json")) out.append(p + ":" + QString::number(QFileInfo(p).size()));
    }
    out.sort();
    return out;
}

static QStringList alert_texts(Main* m) {
    QStringList out;
    if (QQuickItem* al = m->alert_list())
        for (QQuickItem* line : al->childItems()) out.append(line->property("alert_text").toString());
    return out;
}

static QByteArray make_pack(const QString& tmp, const QString& name, const QByteArray& content) {
    const QString root = tmp + "/src_" + name;
    QDir().mkpath(root + "/modules/" + name);
    QFile f(root + "/modules/" + name + "/data.txt");
    f.open(QIODevice::WriteOnly);
    f.write(content);
    f.close();
    const QString out = tmp + "/" + name + ".pck";
    if (!PackBuilder::build(root, out).isEmpty()) return {};
    QFile p(out);
    p.open(QIODevice::ReadOnly);
    return p.readAll();
}

class TestRemoteLobby : public QObject {
    Q_OBJECT
private slots:
    void opens_waiting_with_the_saved_address() {
        TestInstance t(true);
        t.frames(2);
        RemoteLobbyPage* page = lobby(t);
        QVERIFY(page);
        QCOMPARE(page->model()->description(), QString::fromLatin1(RemoteLobbyModel::SELECT_TEXT));
        QVERIFY(!page->model()->next_visible());
        QCOMPARE(page->model()->simulators()->rowCount(), 0);
        QCOMPARE(page->model()->http_port(), t.main()->Network->config().http_port);
        t.run(12.0);
        QCOMPARE(page->model()->description(), QString::fromLatin1(RemoteLobbyModel::SELECT_TEXT));
    }

    void announcements_give_one_card_per_simulator_and_next_past_five() {
        TestInstance t(true);
        t.frames(2);
        RemoteLobbyPage* page = lobby(t);
        Network* n = t.main()->Network;
        // Real datagrams to the remote's discovery port, three times from one simulator.
        QUdpSocket sender;
        const QByteArray a = ServerAnnouncement{"Range A", 45556, 8080, "1.0.0", "files/exports/screenshot.jpg"}.encode();
        for (int i = 0; i < 3; ++i) {
            sender.writeDatagram(a, QHostAddress::LocalHost, quint16(n->config().discovery_port));
            QVERIFY(t.run_until([&] { TestInstance::pump_events(); return page->model()->simulators()->rowCount() == 1; }, 2.0));
            t.run(0.2);
        }
        QCOMPARE(page->model()->simulators()->rowCount(), 1);
        QCOMPARE(page->model()->description(), QString::fromLatin1(RemoteLobbyModel::FOUND_TEXT));
        LobbySimulatorCard* card = page->model()->simulators()->cards().first();
        QCOMPARE(card->get_server_key(), QStringLiteral("127.0.0.1:45556:8080"));
        QCOMPARE(card->entry().value("thumbnail_url").toString(), QStringLiteral("http://127.0.0.1:8080/files/exports/screenshot.jpg"));
        // The same address with other ports is another simulator.
        for (int port = 1; port <= 5; ++port) {
            emit n->discovery_server_found({{"name", "B"}, {"serverPort", 45556}, {"httpPort", 9000 + port}, {"version", "1.0.0"}, {"ip", "127.0.0.1"}});
            QCOMPARE(page->model()->next_visible(), port == 5);
        }
        QCOMPARE(page->model()->simulators()->rowCount(), 6);
        // A tap fills the fields and shows the details; no Flags yet, so it always counts.
        page->model()->simulators()->cards().at(2)->_on_select_pressed();
        QCOMPARE(page->model()->server_ip(), QStringLiteral("127.0.0.1"));
        QCOMPARE(page->model()->http_port(), 9002);
        QCOMPARE(page->model()->description(), QStringLiteral("B\n\nIP: 127.0.0.1\nServer port: 45556\nHTTP port: 9002"));
        QVERIFY(page->model()->simulators()->cards().at(2)->selected());
        QVERIFY(page->model()->simulators()->cards().at(2)->show_title());
        QVERIFY(!page->model()->simulators()->cards().at(1)->selected());
        QVERIFY(page->model()->simulators()->cards().at(1)->show_title());   // offers no screenshot: its name shows
        page->_on_refresh_pressed();
        QCOMPARE(page->model()->simulators()->rowCount(), 0);
        QVERIFY(!page->model()->next_visible());
        QCOMPARE(page->model()->description(), QString::fromLatin1(RemoteLobbyModel::SEARCHING_TEXT));
        QCOMPARE(page->model()->server_ip(), QStringLiteral("127.0.0.1"));
    }

    void a_failed_fetch_shows_its_text_and_touches_no_file_data() {
        QTest::addColumn<int>("main_status");
        QTest::addColumn<QByteArray>("main_body");
        QTest::addColumn<int>("modules_status");
        QTest::addColumn<QByteArray>("modules_body");
        QTest::addColumn<int>("users_status");
        QTest::addColumn<QByteArray>("users_body");
        QTest::addColumn<bool>("closed_port");
        QTest::addColumn<QString>("text");
        const QByteArray main = "{\"version\":\"\",\"hash\":\"\",\"size\":0}";
        QTest::newRow("nobody answers") << 200 << main << 200 << QByteArray("{}") << 200 << QByteArray("[]") << true << "Could not reach simulator (0).";
        QTest::newRow("main 404") << 404 << main << 200 << QByteArray("{}") << 200 << QByteArray("[]") << false << "Could not reach simulator (404).";
        QTest::newRow("main not an object") << 200 << QByteArray("[1]") << 200 << QByteArray("{}") << 200 << QByteArray("[]") << false << "Invalid simulator version info.";
        QTest::newRow("main not json") << 200 << QByteArray("{oops") << 200 << QByteArray("{}") << 200 << QByteArray("[]") << false << "Invalid simulator version info.";
        QTest::newRow("modules 500") << 200 << main << 500 << QByteArray("{}") << 200 << QByteArray("[]") << false << "Could not reach simulator (500).";
        QTest::newRow("modules an array") << 200 << main << 200 << QByteArray("[]") << 200 << QByteArray("[]") << false << "Invalid module info.";
        QTest::newRow("users 404") << 200 << main << 200 << QByteArray("{}") << 404 << QByteArray("[]") << false << "Could not load user files (404).";
        QTest::newRow("users an object") << 200 << main << 200 << QByteArray("{}") << 200 << QByteArray("{}") << false << "Invalid user file info.";
        QTest::newRow("empty version record") << 200 << QByteArray("{}") << 200 << QByteArray("{}") << 200 << QByteArray("[]") << false << "No response from simulator.";
        QTest::newRow("another version") << 200 << QByteArray("{\"version\":\"99.0.0\"}") << 200 << QByteArray("{}") << 200 << QByteArray("[]") << false
                                         << RemoteLobbyModel::UPDATE_TEXT;
    }

    void a_failed_fetch_shows_its_text_and_touches_no_file() {
        QFETCH(int, main_status);
        QFETCH(QByteArray, main_body);
        QFETCH(int, modules_status);
        QFETCH(QByteArray, modules_body);
        QFETCH(int, users_status);
        QFETCH(QByteArray, users_body);
        QFETCH(bool, closed_port);
        QFETCH(QString, text);
        ScriptedHttpServer server;
        server.set("/files/exports/mainVersion.json", main_status, main_body);
        server.set("/files/exports/moduleVersions.json", modules_status, modules_body);
        server.set("/files/exports/userFiles.json", users_status, users_body);
        TestInstance t(true);
        t.frames(2);
        RemoteLobbyPage* page = lobby(t);
        // A stale pack and collection that a plan would delete.
        const QString uuid = "0f0e0d0c-0b0a-4908-8706-050403020100";
        for (const QString& p : {QStringLiteral("/modules/old.pck"), "/modules/Collection_" + uuid + ".json"}) {
            QFile f(t.user_dir() + p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        const QStringList before = files_of(t.user_dir());
        page->model()->set_server_ip("  127.0.0.1 ");
        page->model()->set_http_port(closed_port ? TestInstance::free_tcp_port() : server.port());
        page->_on_connect_pressed();
        QCOMPARE(page->model()->description(), QString::fromLatin1(RemoteLobbyModel::LOADING_TEXT));
        QVERIFY2(t.run_until([&] { TestInstance::pump_events(); return page->model()->description() == text; }, 5.0), qPrintable(page->model()->description()));
        t.run(0.5);
        QCOMPARE(page->model()->description(), text);
        QCOMPARE(files_of(t.user_dir()), before);
        QVERIFY(!page->model()->downloads_visible());
        QCOMPARE(alert_texts(t.main()).contains(RemoteLobbyModel::UPDATE_ALERT), text == RemoteLobbyModel::UPDATE_TEXT);
        // The address is kept for the next start.
        QCOMPARE(t.main()->Network->get_settings().value("serverIP").toString(), QStringLiteral("127.0.0.1"));
    }

    void a_blank_address_saves_nothing() {
        TestInstance t(true);
        t.frames(2);
        RemoteLobbyPage* page = lobby(t);
        const QByteArray saved = [&] { QFile f(t.user_dir() + "/portSettings.json"); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        page->model()->set_server_ip("   ");
        page->_on_connect_pressed();
        QCOMPARE(page->model()->description(), QString::fromLatin1(RemoteLobbyModel::NO_IP_TEXT));
        QFile f(t.user_dir() + "/portSettings.json");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);
    }

    void connect_downloads_what_differs_mounts_in_order_and_connects() {
        QTemporaryDir tmp;
        const QByteArray core = make_pack(tmp.path(), "core", "core");
        const QByteArray deer = make_pack(tmp.path(), "deer", "deer");
        const QByteArray deer720 = make_pack(tmp.path(), "deer720", "deer720");
        const QByteArray still = make_pack(tmp.path(), "still", "still");
        QVERIFY(!core.isEmpty() && !deer.isEmpty() && !deer720.isEmpty() && !still.isEmpty());
        const QByteArray shooters = "[{\"id\":\"1\",\"name\":\"Ann\"}]";
        TestInstance t(true);
        t.frames(2);
        RemoteLobbyPage* page = lobby(t);
        Network* n = t.main()->Network;
        ScriptedHttpServer server;
        const QVariantMap main{{"hash", md5(core)}, {"version", n->config().app_version}, {"size", core.size()}, {"file", "x"}};
        const QVariantMap modules{
            {"deer", QVariantMap{{"hash", md5(deer)}, {"size", deer.size()}, {"format", ".pck"}, {"video_packs", QVariantMap{{"720p", QVariantMap{{"hash", md5(deer720)}, {"size", deer720.size()}}}, {"1080p", QVariantMap{{"hash", md5("x")}, {"size", 1}}}}}}},
            {"still", QVariantMap{{"hash", md5(still)}, {"size", still.size()}}}};
        const QVariantList users{QVariantMap{{"path", "shooters.json"}, {"hash", md5(shooters)}, {"size", shooters.size()}},
                                 QVariantMap{{"path", "../escape.json"}, {"hash", ""}, {"size", 1}}};
        server.set_manifests(main, modules, users);
        server.set("/files/exports/VelmoArcherySimulator.pck", 200, core);
        server.set("/files/modules/deer.pck", 200, deer);
        server.set("/files/modules/deer_video_720p.pck", 200, deer720);
        server.set("/files/modules/still.pck", 200, still);
        server.set("/files/shooters.json", 200, shooters);
        // Already here with the same MD5: not fetched again. Stale: deleted.
        for (const auto& [path, content] : {std::pair<QString, QByteArray>{"/modules/still.pck", still}, {"/modules/gone.pck", QByteArray("old")}}) {
            QFile f(t.user_dir() + path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Remote lobby: skipping manifest entry: user file \\.\\./escape\\.json"));
        QPointer<RemoteLobbyPage> guard(page);
        page->model()->set_server_ip("127.0.0.1");
        page->model()->set_http_port(server.port());
        const int ws_port = TestInstance::free_tcp_port();
        page->model()->set_server_port(ws_port);
        page->_on_connect_pressed();
        bool saw_downloads = false;
        QVERIFY(t.run_until([&] {
            TestInstance::pump_events();
            if (guard && guard->model()->downloads_visible()) saw_downloads = true;
            return !guard;
        },
                            10.0));
        QVERIFY(saw_downloads);
        QStringList fetched = server.requests();
        fetched.sort();
        QCOMPARE(fetched, (QStringList{"/files/exports/VelmoArcherySimulator.pck", "/files/exports/mainVersion.json",
                                       "/files/exports/moduleVersions.json", "/files/exports/userFiles.json",
                                       "/files/modules/deer.pck", "/files/modules/deer_video_720p.pck", "/files/shooters.json"}));
        const QString dir = t.user_dir();
        QVERIFY(!QFile::exists(dir + "/modules/gone.pck"));
        QVERIFY(!QFile::exists(dir + "/modules/deer_video_1080p.pck"));
        QVERIFY(!QFile::exists(tmp.path() + "/../escape.json"));
        QCOMPARE([&] { QFile f(dir + "/shooters.json"); f.open(QIODevice::ReadOnly); return f.readAll(); }(), shooters);
        QStringList mounted;
        for (const QString& p : t.tree()->resources()->mounted_packs())
            if (p.startsWith(QFileInfo(dir).canonicalFilePath()) || p.startsWith(dir)) mounted.append(QFileInfo(p).fileName());
        QCOMPARE(mounted.mid(0, 4), (QStringList{"VelmoArcherySimulator.pck", "deer.pck", "deer_video_720p.pck", "still.pck"}));
        QVERIFY(t.main()->services_ready);
        QVERIFY(t.main()->Flags);
        QCOMPARE(n->server_ip(), QStringLiteral("127.0.0.1"));
        QCOMPARE(n->module_files(), modules);
        // Nobody listens on the WebSocket port: the remote is back on a fresh lobby.
        QVERIFY(t.run_until([&] { TestInstance::pump_events(); return lobby(t) != nullptr && lobby(t) != guard.data(); }, 10.0));
        QCOMPARE(lobby(t)->model()->server_ip(), QStringLiteral("127.0.0.1"));
        QCOMPARE(lobby(t)->model()->server_port(), ws_port);
    }

    void a_mounted_pack_is_replaced_by_rename_and_a_stale_mounted_one_kept() {
        QTemporaryDir old_dir, new_dir;
        const QByteArray old_core = make_pack(old_dir.path(), "core", "old");
        const QByteArray new_core = make_pack(new_dir.path(), "core", "new");
        const QByteArray stale = make_pack(old_dir.path(), "stale", "stale");
        TestInstance t(true);
        t.frames(2);
        RemoteLobbyPage* page = lobby(t);
        Network* n = t.main()->Network;
        const QString dir = t.user_dir();
        for (const auto& [path, content] : {std::pair<QString, QByteArray>{"/VelmoArcherySimulator.pck", old_core}, {"/modules/stale.pck", stale}}) {
            QFile f(dir + path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
            f.close();
            QVERIFY(t.tree()->resources()->mount(dir + path));
        }
        QCOMPARE(t.tree()->resources()->read("modules/core/data.txt"), QByteArray("old"));
        ScriptedHttpServer server;
        server.set_manifests({{"hash", md5(new_core)}, {"version", n->config().app_version}, {"size", new_core.size()}}, {}, {});
        ScriptedHttpServer::Answer held;
        held.body = new_core;
        held.held = true;
        server.set("/files/exports/VelmoArcherySimulator.pck", held);
        QPointer<RemoteLobbyPage> guard(page);
        page->model()->set_server_ip("127.0.0.1");
        page->model()->set_http_port(server.port());
        page->model()->set_server_port(TestInstance::free_tcp_port());
        page->_on_connect_pressed();
        QVERIFY(t.run_until([&] { TestInstance::pump_events(); return server.held_count() == 1; }, 5.0));
        // While the new pack comes in, the mounted one reads as before.
        QCOMPARE(t.tree()->resources()->read("modules/core/data.txt"), QByteArray("old"));
        server.release_all();
        QVERIFY(t.run_until([&] { TestInstance::pump_events(); return !guard; }, 10.0));
        QCOMPARE(t.tree()->resources()->read("modules/core/data.txt"), QByteArray("new"));
        QCOMPARE(t.tree()->resources()->mounted_packs().count(QFileInfo(dir + "/VelmoArcherySimulator.pck").absoluteFilePath()), 1);
        // Stale but mounted: left in place for the next start.
        QVERIFY(QFile::exists(dir + "/modules/stale.pck"));
    }

    // A remote killed mid-download leaves "<file>.part" behind. The lobby
    // removes them from every download folder when it opens, and at Connect
    // those that no file of the plan owns.
    void orphan_part_files_go_at_start_and_at_connect() {
        TestInstance t(true, false);
        const QString dir = t.user_dir();
        const auto put = [&](const QString& rel) {
            QDir().mkpath(QFileInfo(dir + "/" + rel).path());
            QFile f(dir + "/" + rel);
            return f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, 'p')) == 4096;
        };
        const QStringList left{"VelmoArcherySimulator.pck.part", "shooters.json.part", "modules/gone.pck.part", "modules/gone_video_720p.pck.part", "stats/stats_2024-01.json.part"};
        for (const QString& rel : left) QVERIFY(put(rel));
        QVERIFY(put("modules/kept.pck"));
        t.start();
        t.frames(2);
        RemoteLobbyPage* page = lobby(t);
        QVERIFY(page);
        for (const QString& rel : left) QVERIFY2(!QFile::exists(dir + "/" + rel), qPrintable(rel));
        QVERIFY(QFile::exists(dir + "/modules/kept.pck"));

        // Killed again later: the plan's own pack is still on its way, the other module is gone from the simulator.
        QVERIFY(put("modules/gone.pck.part"));
        QVERIFY(put("VelmoArcherySimulator.pck.part"));
        ScriptedHttpServer server;
        server.set_manifests({{"hash", md5("core")}, {"version", t.main()->Network->config().app_version}, {"size", 4}}, {}, {});
        ScriptedHttpServer::Answer held;
        held.held = true;
        held.body = "core";
        server.set("/files/exports/VelmoArcherySimulator.pck", held);
        page->model()->set_server_ip("127.0.0.1");
        page->model()->set_http_port(server.port());
        page->_on_connect_pressed();
        QVERIFY(t.run_until([&] { TestInstance::pump_events(); return server.held_count() == 1; }, 5.0));
        QVERIFY(!QFile::exists(dir + "/modules/gone.pck.part"));
        QVERIFY(QFile::exists(dir + "/VelmoArcherySimulator.pck.part"));
    }

    // A network full of announcements: the lobby keeps MAX_SIMULATORS
    // cards and says so once per FULL_LOG_INTERVAL; a simulator not heard
    // for EXPIRY_SECONDS of the scene clock leaves, one still heard stays.
    void the_list_is_bounded_and_forgets_silent_simulators() {
        TestInstance t(true);
        t.frames(2);
        RemoteLobbyPage* page = lobby(t);
        Network* n = t.main()->Network;
        static int full_lines;
        full_lines = 0;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.startsWith(QStringLiteral("Remote lobby: %1 simulators listed; ignoring").arg(LobbySimulatorList::MAX_SIMULATORS))) ++full_lines;
        });
        const auto announce = [&](int i) {
            emit n->discovery_server_found({{"name", "S"}, {"serverPort", 45556}, {"httpPort", 1000 + i}, {"version", "1.0.0"}, {"ip", "127.0.0.1"}});
        };
        for (int i = 0; i < 5000; ++i) announce(i);
        const int flooded = page->model()->simulators()->rowCount();
        const int lines_at_once = full_lines;
        t.run(LobbySimulatorList::EXPIRY_SECONDS / 2);
        announce(3);
        t.run(LobbySimulatorList::EXPIRY_SECONDS / 2 + 0.5);
        const int after_silence = page->model()->simulators()->rowCount();
        const QString survivor = after_silence == 1 ? page->model()->simulators()->cards().first()->get_server_key() : QString();
        for (int i = 0; i < 5000; ++i) announce(i);
        qInstallMessageHandler(previous);
        QCOMPARE(flooded, LobbySimulatorList::MAX_SIMULATORS);
        QCOMPARE(lines_at_once, 1);
        QCOMPARE(after_silence, 1);
        QCOMPARE(survivor, QStringLiteral("127.0.0.1:45556:1003"));
        QCOMPARE(page->model()->simulators()->rowCount(), LobbySimulatorList::MAX_SIMULATORS);
        QCOMPARE(full_lines, 2);
        QVERIFY(page->model()->next_visible());
    }

    // However many cards, at most two screenshot requests run at once, and
    // every card still gets its turn.
    void at_most_two_screenshot_requests_at_once() {
        ScriptedHttpServer server;
        ScriptedHttpServer::Answer held;
        held.held = true;
        held.status = 404;
        held.body = "none";
        server.set("/shot.jpg", held);
        TestInstance t(true);
        t.frames(2);
        RemoteLobbyPage* page = lobby(t);
        Network* n = t.main()->Network;
        for (int i = 0; i < LobbySimulatorList::MAX_SIMULATORS; ++i)
            emit n->discovery_server_found({{"name", "S"}, {"serverPort", 40000 + i}, {"httpPort", server.port()}, {"version", "1.0.0"}, {"ip", "127.0.0.1"}, {"thumbnailPath", "/shot.jpg"}});
        int most = 0;
        const auto run = [&](double seconds) {
            t.run_until([&] {
                TestInstance::pump_events();
                most = qMax(most, qMax(server.held_count(), page->model()->simulators()->thumbnail_requests()));
                return false;
            }, seconds);
        };
        run(1.0);
        QCOMPARE(most, LobbySimulatorList::MAX_THUMBNAIL_REQUESTS);
        QCOMPARE(server.held_count(), LobbySimulatorList::MAX_THUMBNAIL_REQUESTS);
        // Answered at once from now on.
        server.set("/shot.jpg", 404, "none");
        server.release_all();
        const int before = int(server.requests().size());
        run(10.0);
        QCOMPARE(most, LobbySimulatorList::MAX_THUMBNAIL_REQUESTS);
        for (LobbySimulatorCard* c : page->model()->simulators()->cards()) QVERIFY(c->failed());
        // Each card is due once per refresh interval, and no more often.
        const int asked = int(server.requests().size()) - before;
        QVERIFY2(asked >= LobbySimulatorList::MAX_SIMULATORS && asked <= LobbySimulatorList::MAX_SIMULATORS * 3, qPrintable(QString::number(asked)));
    }

    void a_card_refreshes_its_screenshot_every_five_seconds() {
        ScriptedHttpServer server;
        server.set("/files/exports/screenshot.jpg", 404, "none");
        TestInstance t(true);
        t.frames(2);
        RemoteLobbyPage* page = lobby(t);
        Network* n = t.main()->Network;
        emit n->discovery_server_found({{"name", "Range A"}, {"serverPort", 45556}, {"httpPort", server.port()}, {"version", "1.0.0"}, {"ip", "127.0.0.1"}, {"thumbnailPath", " /files/exports/screenshot.jpg "}});
        LobbySimulatorCard* card = page->model()->simulators()->cards().first();
        auto run = [&](double s) { t.run_until([&] { TestInstance::pump_events(); return false; }, s); };
        run(0.5);
        QCOMPARE(server.requests().size(), 1);
        // No picture: the name shows in its place.
        QVERIFY(card->failed());
        QVERIFY(card->show_title());
        QVERIFY(!card->has_picture());
        QImage shot(1280, 720, QImage::Format_RGB32);
        shot.fill(Qt::darkGreen);
        QByteArray jpeg;
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        shot.save(&b, "JPEG");
        server.set("/files/exports/screenshot.jpg", 200, jpeg);
        run(4.0);
        QCOMPARE(server.requests().size(), 1);
        run(1.0);
        QCOMPARE(server.requests().size(), 2);
        QVERIFY(card->has_picture());
        QCOMPARE(card->picture().size(), QSize(Theme::lobby_card_width(), Theme::lobby_card_height()));
        QVERIFY(!card->failed());
        QVERIFY(!card->show_title());
        // A body past the limit is not decoded.
        server.set("/files/exports/screenshot.jpg", 200, jpeg + QByteArray(LobbySimulatorCard::MAX_PICTURE_BYTES, 'x'));
        run(5.0);
        QCOMPARE(server.requests().size(), 3);
        QVERIFY(card->failed());
        QVERIFY(!card->has_picture());
        // Connected to a simulator: no more screenshots.
        n->_remote_is_connected_to_host = true;
        run(11.0);
        QCOMPARE(server.requests().size(), 3);
    }

    void quit_asks_first_on_this_peer_only() {
        TestInstance t(true);
        t.frames(2);
        RemoteLobbyPage* page = lobby(t);
        page->_on_quit_button_up();
        page->_on_quit_button_up();
        QList<Confirm*> dialogs = page->findChildren<Confirm*>();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->confirm_text(), QString::fromLatin1(RemoteLobbyPage::QUIT_TEXT));
        dialogs.first()->_on_cancel_button_up();
        t.frames(2);
        QVERIFY(page->findChildren<Confirm*>().isEmpty());
        page->_on_quit_button_up();
        QCOMPARE(page->findChildren<Confirm*>().size(), 1);
    }

    void glide_covers_the_same_distance_at_30_and_60_fps() {
        TestInstance t(true, false);
        double ends[2];
        const double rates[2] = {30.0, 60.0};
        for (int i = 0; i < 2; ++i) {
            auto* row = new LobbySimulatorScroll;
            row->setSize({1000, 200});
            auto* content = new QQuickItem(row);
            content->setSize({6000, 200});
            t.tree()->root()->add_child(row);
            row->set_scroll_horizontal(3000);
            row->fling({40, 0});
            QVERIFY(row->is_scrolling());
            int frames = 0;
            while (row->has_momentum() && frames < 2000) {
                t.tree()->advance(1.0 / rates[i]);
                ++frames;
            }
            QVERIFY(!row->has_momentum());
            // The flag outlasts the glide by the end delay.
            QVERIFY(row->is_scrolling());
            t.tree()->advance(0.1);
            QVERIFY(row->is_scrolling());
            t.tree()->advance(0.1);
            QVERIFY(!row->is_scrolling());
            ends[i] = row->scroll_horizontal();
            t.tree()->root()->remove_child(row);
            delete row;
        }
        const double expected = 3000 - (40 - LobbySimulatorScroll::MIN_VELOCITY) / -std::log(LobbySimulatorScroll::FRICTION);
        QVERIFY2(std::abs(ends[0] - expected) < 1e-6, qPrintable(QString::number(ends[0])));
        QVERIFY2(std::abs(ends[1] - expected) < 1e-6, qPrintable(QString::number(ends[1])));
    }

    void crop_fills_the_target_from_the_middle() {
        QImage wide(1600, 400, QImage::Format_RGB32);
        wide.fill(Qt::red);
        for (int x = 700; x < 900; ++x)
            for (int y = 0; y < 400; ++y) wide.setPixel(x, y, qRgb(0, 0, 255));
        const QImage c = LobbySimulatorCard::_crop_to_fill(wide, {200, 400});
        QCOMPARE(c.size(), QSize(200, 400));
        QCOMPARE(QColor(c.pixel(100, 200)), QColor(Qt::blue));
        QCOMPARE(LobbySimulatorCard::_crop_to_fill(QImage(100, 300, QImage::Format_RGB32), {0, 0}).size(), QSize(264, 384));
        // Too big to decode: refused before any pixel is made.
        QImage huge(5000, 10, QImage::Format_RGB32);
        huge.fill(Qt::white);
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        huge.save(&b, "PNG");
        QVERIFY(LobbySimulatorCard::decode_picture(png).isNull());
        QVERIFY(LobbySimulatorCard::decode_picture("not a picture").isNull());
    }
};

QTEST_MAIN(TestRemoteLobby)
#include "tst_remote_lobby.moc"
