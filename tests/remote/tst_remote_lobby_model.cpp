// The remote lobby's rules without a tree: which announcements make a card,
// what a tap fills in and shows, what "Refresh", "Connect" and a lost
// connection leave, and the bounds of the port fields.
#include "app/ui/components/LobbySimulatorCard.h"
#include "app/ui/components/LobbySimulatorList.h"
#include "app/ui/pages/RemoteLobbyModel.h"
#include <QAbstractItemModelTester>
#include <QtTest>

using M = RemoteLobbyModel;

static QVariantMap announcement(const QString& name, int server_port, int http_port) {
    return {{"name", name}, {"ip", "10.0.0.7"}, {"serverPort", server_port}, {"httpPort", http_port}, {"version", "1.0.0"}};
}

class TestRemoteLobbyModel : public QObject {
    Q_OBJECT
private slots:
    void announcements_make_one_card_per_address_and_ports() {
        M m;
        QAbstractItemModelTester tester(m.simulators(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(m.description(), QString::fromLatin1(M::SELECT_TEXT));
        m.add_simulator(announcement("A", 45556, 8080));
        m.add_simulator(announcement("A renamed", 45556, 8080));   // the first announcement of a key stays
        QCOMPARE(m.simulators()->rowCount(), 1);
        QCOMPARE(m.simulators()->cards().first()->title(), QStringLiteral("A"));
        QCOMPARE(m.description(), QString::fromLatin1(M::FOUND_TEXT));
        for (int i = 1; i < M::MAX_VISIBLE_CARDS; ++i) m.add_simulator(announcement("A", 45556, 9000 + i));
        QVERIFY(!m.next_visible());
        m.add_simulator(announcement("F", 45556, 9100));
        QCOMPARE(m.simulators()->rowCount(), M::MAX_VISIBLE_CARDS + 1);
        QVERIFY(m.next_visible());
        // "Refresh" forgets them at once, keeps the fields and tells the row to go back.
        m.set_server_ip("10.0.0.9");
        QSignalSpy back(&m, &M::simulators_forgotten);
        m.refresh();
        QCOMPARE(m.simulators()->rowCount(), 0);
        QVERIFY(!m.next_visible());
        QCOMPARE(back.count(), 1);
        QCOMPARE(m.description(), QString::fromLatin1(M::SEARCHING_TEXT));
        QCOMPARE(m.server_ip(), QStringLiteral("10.0.0.9"));
    }

    void a_tap_fills_the_fields_and_shows_the_details_data() {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<int>("server_port");
        QTest::addColumn<int>("http_port");
        QTest::addColumn<QString>("details");
        QTest::newRow("every key") << announcement("Lane 2", 45900, 45901) << 45900 << 45901
                                   << "Lane 2\n\nIP: 10.0.0.7\nServer port: 45900\nHTTP port: 45901";
        QTest::newRow("no name, no ports") << QVariantMap{{"ip", "10.0.0.8"}} << int(M::DEFAULT_SERVER_PORT) << int(M::DEFAULT_HTTP_PORT)
                                           << "Simulator\n\nIP: 10.0.0.8\nServer port: 0\nHTTP port: 0";
    }
    void a_tap_fills_the_fields_and_shows_the_details() {
        QFETCH(QVariantMap, info);
        QFETCH(int, server_port);
        QFETCH(int, http_port);
        QFETCH(QString, details);
        M m;
        m.add_simulator(announcement("Other", 1000, 1001));
        m.add_simulator(info);
        LobbySimulatorCard* tapped = m.simulators()->cards().last();
        tapped->_on_select_pressed();
        QCOMPARE(m.selected_server_key(), tapped->get_server_key());
        QCOMPARE(m.server_ip(), info.value("ip").toString());
        QCOMPARE(m.server_port(), server_port);
        QCOMPARE(m.http_port(), http_port);
        QCOMPARE(m.description(), details);
        QVERIFY(tapped->selected());
        QVERIFY(!m.simulators()->cards().first()->selected());
        // A key no longer listed.
        m.select_simulator("10.0.0.1:1:2");
        QCOMPARE(m.description(), QString::fromLatin1(M::SELECT_TEXT));
        QVERIFY(!tapped->selected());
    }

    void a_tap_during_a_drag_selects_nothing() {
        M m;
        bool dragging = true;
        m.simulators()->set_surroundings({{}, [&] { return dragging; }});
        m.add_simulator(announcement("A", 45556, 8080));
        LobbySimulatorCard* card = m.simulators()->cards().first();
        card->_on_select_pressed();
        QVERIFY(m.selected_server_key().isEmpty());
        dragging = false;
        card->_on_select_pressed();
        QCOMPARE(m.selected_server_key(), card->get_server_key());
    }

    void connect_takes_the_trimmed_address_or_asks_for_one_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        QTest::newRow("blank") << "   " << "" << M::NO_IP_TEXT;
        QTest::newRow("padded") << " 10.0.0.7\t" << "10.0.0.7" << M::LOADING_TEXT;
    }
    void connect_takes_the_trimmed_address_or_asks_for_one() {
        QFETCH(QString, field);
        QFETCH(QString, address);
        QFETCH(QString, text);
        M m;
        m.set_server_ip(field);
        QCOMPARE(m.connect_address(), address);
        QCOMPARE(m.description(), text);
    }

    void the_fields_take_the_saved_settings_within_bounds_data() {
        QTest::addColumn<QVariantMap>("saved");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("server_port");
        QTest::addColumn<int>("http_port");
        QTest::newRow("nothing saved") << QVariantMap{{"serverIP", ""}} << "typed" << int(M::DEFAULT_SERVER_PORT) << int(M::DEFAULT_HTTP_PORT);
        QTest::newRow("the last attempt") << QVariantMap{{"serverIP", "10.0.0.7"}, {"serverPort", 46000}, {"httpPort", 8081}} << "10.0.0.7"
                                          << 46000 << 8081;
        QTest::newRow("out of range") << QVariantMap{{"serverPort", 0}, {"httpPort", 70000}} << "typed" << M::MIN_PORT << M::MAX_PORT;
    }
    void the_fields_take_the_saved_settings_within_bounds() {
        QFETCH(QVariantMap, saved);
        QFETCH(QString, ip);
        QFETCH(int, server_port);
        QFETCH(int, http_port);
        M m;
        m.set_server_ip("typed");
        m.take_port_settings(saved);
        QCOMPARE(m.server_ip(), ip);
        QCOMPARE(m.server_port(), server_port);
        QCOMPARE(m.http_port(), http_port);
    }

    void a_lost_connection_starts_the_lobby_afresh() {
        M m;
        m.add_simulator(announcement("A", 45556, 8080));
        m.set_downloads_visible(true);
        m.set_description(QString());
        m.disconnected();
        QCOMPARE(m.simulators()->rowCount(), 0);
        QVERIFY(!m.downloads_visible());
        QCOMPARE(m.description(), QString::fromLatin1(M::SELECT_TEXT));
    }
};

QTEST_MAIN(TestRemoteLobbyModel)
#include "tst_remote_lobby_model.moc"
