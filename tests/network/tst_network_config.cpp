// Port settings, the LAN announcement, local addresses and discovery on loopback.
#include "app/globals/network/LocalAddresses.h"
#include "app/globals/network/NetworkConfig.h"
#include "app/globals/network/NetworkDiscovery.h"
#include "app/globals/network/ServerAnnouncement.h"
#include "TwoInstances.h"
#include "engine/SceneTree.h"
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

class TestNetworkConfig : public QObject {
    Q_OBJECT

    static QVariantMap defaults() {
        return {{"serverName", "Velmo Archery Simulator"}, {"broadcastPort", 45555}, {"serverPort", 45556}, {"httpPort", 8080}, {"discoveryEnabled", true}, {"serverIP", ""}};
    }

private slots:
    void loading_data() {
        QTest::addColumn<QByteArray>("file");   // null: no file
        QTest::addColumn<QVariantMap>("changed");
        QTest::newRow("no file") << QByteArray() << QVariantMap{};
        QTest::newRow("empty file") << QByteArray("") << QVariantMap{};
        QTest::newRow("an array") << QByteArray("[1,2]") << QVariantMap{};
        QTest::newRow("not JSON") << QByteArray("serverPort=1") << QVariantMap{};
        QTest::newRow("server port alone") << QByteArray("{\"serverPort\":50000}") << QVariantMap{{"serverPort", 50000}};
        QTest::newRow("a real port") << QByteArray("{\"httpPort\":8081.0}") << QVariantMap{{"httpPort", 8081}};
        QTest::newRow("everything") << QByteArray("{\"serverName\":\"Range 2\",\"broadcastPort\":1000,\"serverPort\":1001,\"httpPort\":1002,\"discoveryEnabled\":false,\"serverIP\":\"10.0.0.7\"}")
                                    << QVariantMap{{"serverName", "Range 2"}, {"broadcastPort", 1000}, {"serverPort", 1001}, {"httpPort", 1002}, {"discoveryEnabled", false}, {"serverIP", "10.0.0.7"}};
        QTest::newRow("a name that is a number") << QByteArray("{\"serverName\":12}") << QVariantMap{{"serverName", "12"}};
        QTest::newRow("ports out of range are ignored") << QByteArray("{\"serverPort\":70000,\"httpPort\":0,\"broadcastPort\":-5}") << QVariantMap{};
        QTest::newRow("a port with a fraction is ignored") << QByteArray("{\"serverPort\":45556.5}") << QVariantMap{};
        QTest::newRow("a port that is not a number is ignored") << QByteArray("{\"serverPort\":\"abc\"}") << QVariantMap{};
        QTest::newRow("unknown keys are ignored") << QByteArray("{\"other\":1}") << QVariantMap{};
    }
    void loading() {
        QFETCH(QByteArray, file);
        QFETCH(QVariantMap, changed);
        QTemporaryDir dir;
        NetworkConfig c;
        c.settings_path = dir.filePath("portSettings.json");
        if (!file.isNull()) {
            QFile f(c.settings_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        if (file.contains("\"serverPort\":7") || file.contains("abc") || file.contains(".5"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ignoring serverPort outside 1..65535"));
        if (file.contains("\"httpPort\":0")) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ignoring httpPort"));
        if (file.contains("-5")) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ignoring broadcastPort"));
        c.load_settings();
        QVariantMap expected = defaults();
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) expected.insert(it.key(), it.value());
        QCOMPARE(c.to_dict(), expected);
    }

    void a_corrupt_file_is_set_aside_before_the_defaults_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("an array") << QByteArray("[1,2]");
        QTest::newRow("torn") << QByteArray("{\"serverPort\":500");
    }
    void a_corrupt_file_is_set_aside_before_the_defaults() {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        NetworkConfig c;
        c.settings_path = dir.filePath("portSettings.json");
        QFile f(c.settings_path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unreadable port settings .* set aside as .*portSettings\\.json\\.corrupt\\."));
        c.load_settings();
        QVERIFY(c.save_settings());
        const QStringList aside = QDir(dir.path()).entryList({"portSettings.json.corrupt.*"});
        QCOMPARE(aside.size(), 1);
        QFile kept(dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), file);
        QCOMPARE(c.to_dict(), defaults());
    }

    void saving_writes_compact_json_in_key_order() {
        QTemporaryDir dir;
        NetworkConfig c;
        c.settings_path = dir.filePath("portSettings.json");
        c.server_name = QString::fromUtf8("Bö \"2\"");
        QVERIFY(c.save_settings());
        QFile f(c.settings_path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QString::fromUtf8("{\"serverName\":\"Bö \\\"2\\\"\",\"broadcastPort\":45555,\"serverPort\":45556,\"httpPort\":8080,\"discoveryEnabled\":true,\"serverIP\":\"\"}").toUtf8());
        NetworkConfig back;
        back.settings_path = c.settings_path;
        back.load_settings();
        QCOMPARE(back.to_dict(), c.to_dict());
    }

    void announcement_round_trip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain") << "Range"
                               << "files/exports/screenshot.jpg"
                               << QByteArray("{\"name\":\"Range\",\"serverPort\":45556,\"httpPort\":8080,\"version\":\"1.2.0\",\"thumbnailPath\":\"files/exports/screenshot.jpg\"}");
        QTest::newRow("no screenshot: no key") << "Range"
                                               << ""
                                               << QByteArray("{\"name\":\"Range\",\"serverPort\":45556,\"httpPort\":8080,\"version\":\"1.2.0\"}");
        QTest::newRow("beyond ASCII: escaped") << QString::fromUtf8("Bögen ✓") << ""
                                               << QByteArray("{\"name\":\"B\\u00f6gen \\u2713\",\"serverPort\":45556,\"httpPort\":8080,\"version\":\"1.2.0\"}");
        QTest::newRow("quotes and backslash") << "a\"b\\c"
                                              << ""
                                              << QByteArray("{\"name\":\"a\\\"b\\\\c\",\"serverPort\":45556,\"httpPort\":8080,\"version\":\"1.2.0\"}");
    }
    void announcement_round_trip() {
        QFETCH(QString, name);
        QFETCH(QString, thumbnail);
        QFETCH(QByteArray, text);
        const ServerAnnouncement a{name, 45556, 8080, "1.2.0", thumbnail};
        const QByteArray bytes = a.encode();
        QCOMPARE(bytes, text);
        for (char ch : bytes) QVERIFY(uchar(ch) < 0x80);
        const auto decoded = ServerAnnouncement::decode(bytes);
        QVERIFY(decoded);
        const QVariantMap info = ServerAnnouncement::server_info(*decoded, "10.0.0.2", 1, 2);
        QCOMPARE(info.value("name").toString(), name);
        QCOMPARE(info.value("serverPort"), QVariant(45556));
        QCOMPARE(info.value("httpPort"), QVariant(8080));
        QCOMPARE(info.value("version").toString(), QStringLiteral("1.2.0"));
        QCOMPARE(info.value("ip").toString(), QStringLiteral("10.0.0.2"));
        QCOMPARE(info.contains("thumbnailPath"), !thumbnail.isEmpty());
    }

    void server_info_fills_gaps_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QVariantMap>("info");   // without "ip"
        const QVariantMap base{{"name", ""}, {"serverPort", 5000}, {"httpPort", 6000}, {"version", "0.0.0"}};
        auto with = [&](const QVariantMap& m) { QVariantMap out = base; for (auto it = m.cbegin(); it != m.cend(); ++it) out.insert(it.key(), it.value()); return out; };
        QTest::newRow("empty object") << QByteArray("{}") << base;
        QTest::newRow("no server port: the listener's") << QByteArray("{\"name\":\"A\",\"httpPort\":81}") << with({{"name", "A"}, {"httpPort", 81}});
        QTest::newRow("no version") << QByteArray("{\"serverPort\":7000}") << with({{"serverPort", 7000}});
        QTest::newRow("blank screenshot path dropped") << QByteArray("{\"thumbnailPath\":\"   \"}") << base;
        QTest::newRow("screenshot path trimmed") << QByteArray("{\"thumbnailPath\":\" a.jpg \"}") << with({{"thumbnailPath", "a.jpg"}});
        QTest::newRow("a real port") << QByteArray("{\"serverPort\":7000.0}") << with({{"serverPort", 7000}});
    }
    void server_info_fills_gaps() {
        QFETCH(QByteArray, datagram);
        QFETCH(QVariantMap, info);
        const auto decoded = ServerAnnouncement::decode(datagram);
        QVERIFY(decoded);
        info.insert("ip", "127.0.0.1");
        QCOMPARE(ServerAnnouncement::server_info(*decoded, "127.0.0.1", 5000, 6000), info);
    }

    void non_dictionaries_are_not_announcements_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("array") << QByteArray("[1]");
        QTest::newRow("number") << QByteArray("45556");
        QTest::newRow("garbage") << QByteArray("\xff\xfe{", 3);
        QTest::newRow("cut short") << QByteArray("{\"name\":\"A\"");
        QTest::newRow("port out of range") << QByteArray("{\"serverPort\":99999}");
        QTest::newRow("port as text") << QByteArray("{\"httpPort\":\"x\"}");
    }
    void non_dictionaries_are_not_announcements() {
        QFETCH(QByteArray, datagram);
        QVERIFY(!ServerAnnouncement::decode(datagram));
    }

    void best_local_ip_data() {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("usable");
        QTest::addColumn<QString>("best");
        QTest::newRow("192.168 beats 10") << QStringList{"10.0.0.5", "192.168.1.20"} << QStringList{"10.0.0.5", "192.168.1.20"} << "192.168.1.20";
        QTest::newRow("a bridge alone still counts") << QStringList{"192.168.122.1"} << QStringList{"192.168.122.1"} << "192.168.122.1";
        QTest::newRow("172 beats a bridge") << QStringList{"192.168.122.1", "172.17.0.1"} << QStringList{"192.168.122.1", "172.17.0.1"} << "172.17.0.1";
        QTest::newRow("ties go to the first") << QStringList{"10.0.0.5", "172.20.0.3"} << QStringList{"10.0.0.5", "172.20.0.3"} << "10.0.0.5";
        QTest::newRow("loopback, link-local and IPv6 never appear")
            << QStringList{"127.0.0.1", "169.254.3.4", "::1", "fe80::1", "192.168.56.9"} << QStringList{"192.168.56.9"} << "192.168.56.9";
        QTest::newRow("other addresses are not considered") << QStringList{"8.8.8.8"} << QStringList{"8.8.8.8"} << "";
        QTest::newRow("none left") << QStringList{"127.0.0.1"} << QStringList{} << "";
    }
    void best_local_ip() {
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, usable);
        QFETCH(QString, best);
        QCOMPARE(LocalAddresses::usable(addresses), usable);
        QCOMPARE(LocalAddresses::best(usable), best);
    }

    void discovery_announces_and_hears_on_loopback() {
        SceneTree tree;
        const int port = TestInstance::free_udp_port();
        auto* speaker = new NetworkDiscovery("127.0.0.1");
        auto* ear = new NetworkDiscovery("127.0.0.1");
        auto* deaf = new NetworkDiscovery("127.0.0.1");
        for (NetworkDiscovery* d : {speaker, ear, deaf}) tree.root()->add_child(d);
        QVERIFY(!speaker->is_processing());
        speaker->discovery_port = ear->discovery_port = port;
        deaf->discovery_port = TestInstance::free_udp_port();
        speaker->server_name = "Range";
        speaker->server_port = 4001;
        speaker->http_port = 4002;
        speaker->app_version = "2.0.0";
        QSignalSpy heard(ear, &NetworkDiscovery::server_found);
        QSignalSpy not_heard(deaf, &NetworkDiscovery::server_found);
        ear->start_listening();
        deaf->start_listening();
        speaker->start_broadcasting();
        QVERIFY(ear->is_listening());
        // Frames of no time let the listener poll until the datagram is in.
        auto settle = [&](int want) {
            for (int i = 0; i < 50 && heard.count() < want; ++i) {
                TestInstance::pump_events();
                tree.advance(0.0);
            }
            return heard.count();
        };
        // The first announcement goes out on the next frame, then one every 3.0 s.
        tree.advance(0.1);
        QCOMPARE(settle(1), 1);
        tree.advance(2.8);
        QCOMPARE(settle(2), 1);
        tree.advance(0.25);
        QCOMPARE(settle(2), 2);
        const QVariantMap info = heard.first().first().toMap();
        QCOMPARE(info.value("name").toString(), QStringLiteral("Range"));
        QCOMPARE(info.value("serverPort"), QVariant(4001));
        QCOMPARE(info.value("httpPort"), QVariant(4002));
        QCOMPARE(info.value("version").toString(), QStringLiteral("2.0.0"));
        QCOMPARE(info.value("ip").toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(not_heard.count(), 0);   // another discovery port
        speaker->stop();
        QVERIFY(!speaker->is_broadcasting() && !speaker->is_processing());
    }

    void discovery_reports_a_port_it_cannot_bind() {
        SceneTree tree;
        QUdpSocket taken;
        QVERIFY(taken.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
        auto* ear = new NetworkDiscovery("127.0.0.1");
        tree.root()->add_child(ear);
        ear->discovery_port = taken.localPort();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Discovery listen failed on port %1 \\(err=\\d+\\)").arg(taken.localPort())));
        ear->start_listening();
        QVERIFY(!ear->is_listening());
    }
};

QTEST_MAIN(TestNetworkConfig)
#include "tst_network_config.moc"
