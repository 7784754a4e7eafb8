// The checks behind the settings page's network save and the choice of the
// address that the installer's QR code carries.
#include "TwoInstances.h"
#include "app/settings/InstallerAddress.h"
#include "app/settings/NetworkSettingsCheck.h"
#include <QTcpServer>
#include <QtTest>

class TestSettingsChecks : public QObject {
    Q_OBJECT

private slots:
    void ports_are_checked_before_they_are_applied_data() {
        QTest::addColumn<int>("discovery");
        QTest::addColumn<int>("download");
        QTest::addColumn<int>("communication");
        QTest::addColumn<QString>("refusal");   // "" when accepted; "busy" stands for the port held below
        QTest::newRow("unchanged") << 45555 << 8080 << 45556 << "";
        QTest::newRow("equal download and communication ports")
            << 45555 << 9100 << 9100
            << "Download port 9100 is the same as the communication port. The network settings were not changed.";
        QTest::newRow("port 0") << 0 << 8080 << 45556
                                << "Discovery port 0 is outside 1024-65535. The network settings were not changed.";
        QTest::newRow("port 70000") << 45555 << 70000 << 45556
                                    << "Download port 70000 is outside 1024-65535. The network settings were not changed.";
        QTest::newRow("port 1023") << 45555 << 8080 << 1023
                                   << "Communication port 1023 is outside 1024-65535. The network settings were not changed.";
        QTest::newRow("highest port") << 45555 << 8080 << 65535 << "";
        QTest::newRow("busy communication port") << 45555 << 8080 << -1 << "busy";
    }

    void ports_are_checked_before_they_are_applied() {
        QFETCH(int, discovery);
        QFETCH(int, download);
        QFETCH(int, communication);
        QFETCH(QString, refusal);
        QTcpServer holder;
        if (communication < 0) {
            QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
            communication = holder.serverPort();
            refusal = QString("Communication port %1 is in use. The network settings were not changed.").arg(communication);
        }
        const QVariantMap current = {{"broadcastPort", 45555}, {"httpPort", 8080}, {"serverPort", 45556}};
        const QVariantMap wanted = {{"broadcastPort", discovery}, {"httpPort", download}, {"serverPort", communication}};
        QCOMPARE(NetworkSettingsCheck::refusal(wanted, current), refusal);
    }

    void a_port_our_own_server_holds_counts_as_free() {
        QTcpServer ours;
        QVERIFY(ours.listen(QHostAddress::AnyIPv4, 0));
        const int port = ours.serverPort();
        const QVariantMap settings = {{"broadcastPort", 45555}, {"httpPort", 8080}, {"serverPort", port}};
        QCOMPARE(NetworkSettingsCheck::refusal(settings, settings), QString());
        QVERIFY(!NetworkSettingsCheck::can_bind(port, false));
    }

    void server_names_are_cleaned_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("announced");
        QTest::newRow("plain") << "Range 2"
                               << "Range 2";
        QTest::newRow("trimmed") << "  Range 2 \t"
                                 << "Range 2";
        QTest::newRow("control characters") << QString("Ran\x01ge\n 2") << "Range 2";
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("cut at 64") << QString(70, 'a') << QString(64, 'a');
        QTest::newRow("non-Latin letters") << QString::fromUtf8("Schießstand Süd") << QString::fromUtf8("Schießstand Süd");
    }

    void server_names_are_cleaned() {
        QFETCH(QString, typed);
        QFETCH(QString, announced);
        QCOMPARE(NetworkSettingsCheck::clean_name(typed), announced);
    }

    void the_installer_address_is_chosen_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("ips");
        QTest::addColumn<QString>("best");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("the range network wins over the best")
            << "" << QStringList{"192.168.1.10", "192.168.8.20"} << "192.168.1.10"
            << "192.168.8.20";
        QTest::newRow("the first of the range network")
            << "" << QStringList{"192.168.8.30", "192.168.8.20"} << "192.168.8.20"
            << "192.168.8.30";
        QTest::newRow("the best without the range network")
            << "" << QStringList{"10.0.0.5", "192.168.1.10"} << "192.168.1.10"
            << "192.168.1.10";
        QTest::newRow("an address still held is kept")
            << "10.0.0.5" << QStringList{"10.0.0.5", "192.168.8.20"} << "10.0.0.5"
            << "10.0.0.5";
        QTest::newRow("an address gone is chosen again")
            << "10.0.0.9" << QStringList{"10.0.0.5", "192.168.8.20"} << "10.0.0.5"
            << "192.168.8.20";
        QTest::newRow("no address at all") << "" << QStringList{} << ""
                                           << "";
    }

    void the_installer_address_is_chosen() {
        QFETCH(QString, current);
        QFETCH(QStringList, ips);
        QFETCH(QString, best);
        QFETCH(QString, chosen);
        QCOMPARE(InstallerAddress::choose(current, ips, best), chosen);
    }

    void cycling_walks_the_addresses_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("ips");
        QTest::addColumn<QStringList>("presses");
        const QStringList abc = {"10.0.0.1", "10.0.0.2", "10.0.0.3"};
        QTest::newRow("from B: C, A, B") << "10.0.0.2" << abc << QStringList{"10.0.0.3", "10.0.0.1", "10.0.0.2"};
        QTest::newRow("from an address gone: the first") << "10.0.0.9" << abc << QStringList{"10.0.0.1", "10.0.0.2"};
        QTest::newRow("from none: the first") << "" << abc << QStringList{"10.0.0.1"};
        QTest::newRow("one address stays") << "10.0.0.1" << QStringList{"10.0.0.1"} << QStringList{"10.0.0.1"};
        QTest::newRow("no addresses: nothing changes") << "10.0.0.7" << QStringList{} << QStringList{"10.0.0.7"};
    }

    void cycling_walks_the_addresses() {
        QFETCH(QString, current);
        QFETCH(QStringList, ips);
        QFETCH(QStringList, presses);
        for (const QString& expected : presses) {
            current = InstallerAddress::cycle(current, ips);
            QCOMPARE(current, expected);
        }
    }

    void the_address_text() {
        QCOMPARE(InstallerAddress::url("192.168.8.20", 8080),
                 QString("http://192.168.8.20:8080/files/exports/VelmoArcheryRemote.apk"));
        QCOMPARE(InstallerAddress::url("", 9000), QString("http://:9000/files/exports/VelmoArcheryRemote.apk"));
    }
};

QTEST_MAIN(TestSettingsChecks)
#include "tst_settings_checks.moc"
