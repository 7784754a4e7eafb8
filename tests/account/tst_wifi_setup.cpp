// The Wi-Fi form against a fake nmcli: scan parsing, joining with the key on
// standard input only, the internet test after joining, state records on a
// remote, the layout per system and presses while busy.
#include "FakeNmcli.h"
#include "ProbeServer.h"
#include "TwoInstances.h"
#include "app/ScenePaths.h"
#include "app/globals/Flags.h"
#include "app/ui/components/WifiSetup.h"
#include "engine/SceneTree.h"
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

static const char* const FORM_NAME = "WifiSetupUnderTest";

class TestWifiSetup : public QObject {
    Q_OBJECT

    static WifiSetup* add_form(TestInstance& t) {
        auto* form = qobject_cast<WifiSetup*>(t.tree()->instantiate(QStringLiteral("app/ui/components/WifiSetup")));
        form->set_name(QLatin1String(FORM_NAME));
        t.main()->add_child(form);
        return form;
    }

    static void use_probe(TestInstance& t, const QString& url) {
        QFile f(t.user_dir() + "/settings.json");
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("{\"internetProbeUrl\":\"%1\"}").arg(url).toUtf8());
    }

    // Past the start road: the Wi-Fi form that an offline start opens has
    // scanned with the stand-in every test process has, not the test's own.
    static bool past_start(TwoInstances& two) {
        return two.run_until([&] { return two.sim().main()->get_current_scene_path() == ScenePaths::CALIBRATION; }, 10.0);
    }

    static bool idle(TwoInstances& two, WifiSetup* form) {
        two.run(0.05);
        return two.run_until([&] { return !form->busy(); });
    }

    // A simulator form with the networks "Home Net" and "Cafe" scanned.
    static void scanned(TwoInstances& two, FakeNmcli& nmcli, WifiSetup*& form) {
        nmcli.answer_scan("Home Net:80:WPA2\nCafe:40:\n", 0);
        form = add_form(two.sim());
        form->start_scan();
        QVERIFY(two.run_until([&] { return form->networks().size() == 2 && !form->busy(); }));
    }

private slots:
    void init() {
        WifiSetup::set_platform_source([] { return QStringLiteral("Linux"); });
    }
    void cleanup() { WifiSetup::set_platform_source({}); }

    void scan_data() {
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("status");
        QTest::newRow("two networks") << QByteArray("Home:70:WPA2\nCafe:30:\n") << 0 << QStringList{"Home", "Cafe"}
                                      << "Select a network and connect.";
        QTest::newRow("hidden skipped") << QByteArray(":90:WPA2\nHome:70:WPA2\n") << 0 << QStringList{"Home"}
                                        << "Select a network and connect.";
        QTest::newRow("duplicate kept") << QByteArray("Home:70:WPA2\nHome:20:WPA2\n") << 0
                                        << QStringList{"Home", "Home"} << "Select a network and connect.";
        QTest::newRow("escaped colon and backslash") << QByteArray("A\\:B\\\\C:55:WPA1 WPA2\n") << 0
                                                     << QStringList{"A:B\\C"} << "Select a network and connect.";
        QTest::newRow("only hidden") << QByteArray(":90:WPA2\n") << 0 << QStringList{} << "No networks found.";
        QTest::newRow("zero lines") << QByteArray("\n\n") << 0 << QStringList{} << "No networks found.";
        QTest::newRow("no output: no Wi-Fi device") << QByteArray() << 0 << QStringList{} << "Failed to scan Wi-Fi networks. No Wi-Fi device was found.";
        QTest::newRow("tool fails: its reason") << QByteArray("Error: NetworkManager is not running.\n") << 8 << QStringList{}
                                                << "Failed to scan Wi-Fi networks. Error: NetworkManager is not running.";
        QTest::newRow("tool fails silently") << QByteArray() << 10 << QStringList{} << "Failed to scan Wi-Fi networks. nmcli ended with code 10.";
    }

    void scan() {
        QFETCH(QByteArray, out);
        QFETCH(int, rc);
        QFETCH(QStringList, names);
        QFETCH(QString, status);
        TwoInstances two(0);
        QVERIFY(past_start(two));
        FakeNmcli nmcli;
        nmcli.answer_scan(out, rc);
        WifiSetup* form = add_form(two.sim());
        QCOMPARE(form->status_text(), QString("Configure Wi-Fi and connect."));
        form->start_scan();
        QCOMPARE(form->status_text(), QString("Scanning for Wi-Fi networks..."));
        QVERIFY(form->busy());
        QVERIFY(two.run_until([&] { return !form->busy(); }));
        QCOMPARE(form->networks(), names);
        QCOMPARE(form->status_text(), status);
        // Connect waits for a network to be chosen; an empty list leaves it off.
        QQuickItem* connect_button = form->findChild<QQuickItem*>("Connect");
        QVERIFY(connect_button);
        QVERIFY(connect_button->property("disabled").toBool());
        if (!names.isEmpty()) {
            form->_on_ssid_selected(0);
            QVERIFY(two.run_until([&] { return !connect_button->property("disabled").toBool(); }));
        }
        QCOMPARE(nmcli.calls(), 1);
        QCOMPARE(nmcli.argv(0), (QStringList{"-t", "-f", "SSID,SIGNAL,SECURITY", "dev", "wifi", "list"}));
    }

    void scan_tool_missing() {
        TwoInstances two(0);
        QVERIFY(past_start(two));
        FakeNmcli nmcli;
        nmcli.remove();
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QTemporaryDir().path().toLocal8Bit());   // no nmcli anywhere
        WifiSetup* form = add_form(two.sim());
        form->start_scan();
        QVERIFY(two.run_until([&] { return !form->busy(); }));
        qputenv("PATH", path);
        QCOMPARE(form->status_text(), QString("Failed to scan Wi-Fi networks. nmcli is not installed."));
        QVERIFY(form->networks().isEmpty());
    }

    void connect_data() {
        QTest::addColumn<int>("pick");   // -1: no selection
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QStringList>("argv");   // empty: nmcli not run
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("status");
        QTest::newRow("no selection") << -1 << "pw" << 0 << QByteArray() << QStringList{} << QByteArray()
                                      << "Please select a network.";
        QTest::newRow("empty password: no key") << 1 << "" << 0 << QByteArray()
                                                << QStringList{"dev", "wifi", "connect", "Cafe"} << QByteArray()
                                                << "Checking internet...";
        QTest::newRow("password on stdin only") << 0 << "s3cret pass;rm -rf" << 0 << QByteArray()
                                                << QStringList{"--ask", "dev", "wifi", "connect", "Home Net"}
                                                << QByteArray("s3cret pass;rm -rf\n") << "Checking internet...";
        QTest::newRow("failure shows the tool's text")
            << 0 << "wrong" << 4 << QByteArray("Error: Secrets were required, but not provided.\n")
            << QStringList{"--ask", "dev", "wifi", "connect", "Home Net"} << QByteArray("wrong\n")
            << "Failed to connect: Error: Secrets were required, but not provided.";
    }

    void connect() {
        QFETCH(int, pick);
        QFETCH(QString, password);
        QFETCH(int, rc);
        QFETCH(QByteArray, out);
        QFETCH(QStringList, argv);
        QFETCH(QByteArray, input);
        QFETCH(QString, status);
        ProbeServer probe(true);   // the test after joining stays pending
        TwoInstances two(0);
        QVERIFY(past_start(two));
        FakeNmcli nmcli;
        use_probe(two.sim(), probe.url());
        WifiSetup* form = nullptr;
        scanned(two, nmcli, form);
        if (pick >= 0) {
            form->_on_ssid_selected(pick);
            QCOMPARE(form->selected_index(), pick);
        }
        form->set_password(password);
        nmcli.answer_connect(out, rc);
        form->_on_connect_button_up();
        two.run_until([&] { return nmcli.calls() == 1 + int(!argv.isEmpty()) && form->status_text() == status; });
        QCOMPARE(form->status_text(), status);
        QCOMPARE(nmcli.calls(), 1 + int(!argv.isEmpty()));
        if (!argv.isEmpty()) {
            QCOMPARE(nmcli.argv(1), argv);
            QCOMPARE(nmcli.input(1), input);
        }
        const int tests = rc == 0 && !argv.isEmpty() ? 1 : 0;
        two.run_until([&] { return probe.requests == tests; }, 1.0);
        QCOMPARE(probe.requests, tests);
    }

    // Joined: the test starts at once, the remote hears two records (the
    // second with the result) and the simulator reports wifi_connected.
    void success_checks_and_sends_two_records() {
        ProbeServer probe;
        TwoInstances two;
        QVERIFY(past_start(two));
        FakeNmcli nmcli;
        use_probe(two.sim(), probe.url());
        QVERIFY(two.connect_remote());
        WifiSetup* form = nullptr;
        scanned(two, nmcli, form);
        WifiSetup* remote = add_form(two.remote());
        two.run(0.1);
        form->_on_ssid_selected(1);
        QVERIFY(two.run_until([&] { return form->selected_index() == 1; }));
        two.run(0.2);
        QSignalSpy connected(form, &WifiSetup::wifi_connected);
        QSignalSpy applied(remote, &WifiSetup::busy_changed);   // on and off per record
        QSignalSpy remote_status(remote, &WifiSetup::status_text_changed);
        remote->_on_connect_button_up();   // acted on by the simulator only
        QVERIFY(two.run_until([&] { return connected.count() == 1 && applied.count() == 4; }));
        two.run(0.2);
        QCOMPARE(applied.count(), 4);
        QCOMPARE(nmcli.calls(), 2);
        QCOMPARE(nmcli.argv(1), (QStringList{"dev", "wifi", "connect", "Cafe"}));
        QCOMPARE(form->status_text(), QString("Connected."));
        QCOMPARE(remote->status_text(), QString("Connected."));
        QCOMPARE(remote_status.count(), 1);   // the first record still said offline
        QVERIFY(two.sim().main()->Flags->internet_checked);
        QVERIFY(two.sim().main()->Flags->internet_online);
        QVERIFY(remote->networks().isEmpty());
    }

    // A password typed on one peer is never used, sent or shown by another.
    void password_stays_on_its_peer() {
        TwoInstances two;
        QVERIFY(past_start(two));
        FakeNmcli nmcli;
        QVERIFY(two.connect_remote());
        WifiSetup* form = nullptr;
        scanned(two, nmcli, form);
        WifiSetup* remote = add_form(two.remote());
        two.run(0.1);
        form->_on_ssid_selected(0);
        QVERIFY(two.run_until([&] { return form->selected_index() == 0; }));
        remote->set_password("typed-on-remote");
        remote->_on_connect_button_up();
        QVERIFY(two.run_until([&] { return nmcli.calls() == 2; }));
        QVERIFY(idle(two, form));
        QCOMPARE(nmcli.argv(1), (QStringList{"dev", "wifi", "connect", "Home Net"}));
        QVERIFY(nmcli.input(1).isEmpty());
        QVERIFY(!form->wifi_state().value("password_present").toBool());
        form->set_password("typed-on-sim");
        const QVariantMap state = form->wifi_state();
        QVERIFY(state.value("password_present").toBool());
        for (const QVariant& v : state) QVERIFY(!v.toString().contains("typed-on"));
        QVERIFY(!nmcli.everything().contains("typed-on-remote"));
    }

    void apply_state_data() {
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<QString>("status");
        const QString before = "Configure Wi-Fi and connect.";
        QTest::newRow("other form") << QVariantMap{{"form", "settings"}, {"online", true}}
                                    << "Wi-Fi configuration not active on main.";
        QTest::newRow("online") << QVariantMap{{"form", "wifi"}, {"online", true}} << "Connected.";
        QTest::newRow("form missing counts as wifi") << QVariantMap{{"online", true}} << "Connected.";
        QTest::newRow("offline leaves the status") << QVariantMap{{"form", "wifi"}, {"online", false}} << before;
        QTest::newRow("not a text form") << QVariantMap{{"form", QVariantList{}}, {"online", true}}
                                         << "Wi-Fi configuration not active on main.";
    }

    // Records count only from the simulator: the same record sent by
    // another remote, or called locally, changes nothing.
    void apply_state() {
        QFETCH(QVariantMap, state);
        QFETCH(QString, status);
        TwoInstances two(2);
        QVERIFY(two.connect_remote(0) && two.connect_remote(1));
        WifiSetup* sim = add_form(two.sim());
        WifiSetup* remote = add_form(two.remote(0));
        WifiSetup* other = add_form(two.remote(1));
        two.run(0.1);
        const QString before = remote->status_text();
        remote->rpc("_rpc_apply_wifi_state", {state});
        other->rpc_id(two.remote_id(0), "_rpc_apply_wifi_state", {state});
        two.run(0.3);
        QCOMPARE(remote->status_text(), before);
        sim->rpc_id(two.remote_id(0), "_rpc_apply_wifi_state", {state});
        QVERIFY(two.run_until([&] { return remote->status_text() == status; }));
        two.run(0.1);
        QCOMPARE(remote->status_text(), status);
        QVERIFY(!remote->busy());
    }

    void layout_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("linux_form");
        QTest::addColumn<bool>("android_note");
        QTest::addColumn<bool>("windows_row");
        QTest::addColumn<QString>("status");
        QTest::newRow("Linux") << "Linux" << true << false << false << "Configure Wi-Fi and connect.";
        QTest::newRow("Windows") << "Windows" << false << false << true << "Open Windows Wi-Fi settings to connect.";
        QTest::newRow("Android") << "Android" << false << true << true
                                 << "Wi-Fi is controlled by the main device. When the main device is online, tap Retry.";
        QTest::newRow("macOS") << "macOS" << false << false << false << "Wi-Fi setup is not available on this platform.";
    }

    void layout() {
        QFETCH(QString, platform);
        QFETCH(bool, linux_form);
        QFETCH(bool, android_note);
        QFETCH(bool, windows_row);
        QFETCH(QString, status);
        WifiSetup::set_platform_source([platform] { return platform; });
        TwoInstances two(0);
        WifiSetup* form = add_form(two.sim());
        QCOMPARE(form->platform(), platform);
        QCOMPARE(form->status_text(), status);
        auto shown = [form](const char* name) { return form->findChild<QQuickItem*>(name)->isVisible(); };
        QCOMPARE(shown("LinuxForm"), linux_form);
        QCOMPARE(shown("AndroidNote"), android_note);
        QCOMPARE(shown("WindowsButtonRow"), windows_row);
        QCOMPARE(form->linux_form_visible(), linux_form);
    }

    // An Android remote asks for the state when its form is created; its
    // Retry runs the test on the simulator (Windows here), which reports
    // wifi_connected; the Windows scan runs no tool.
    void android_remote_and_windows_simulator() {
        ProbeServer probe;
        TwoInstances two;
        QVERIFY(past_start(two));
        FakeNmcli nmcli;
        use_probe(two.sim(), probe.url());
        QVERIFY(two.connect_remote());
        WifiSetup::set_platform_source([] { return QStringLiteral("Windows"); });
        WifiSetup* sim = add_form(two.sim());
        sim->start_scan();
        two.run(0.2);
        QCOMPARE(nmcli.calls(), 0);
        two.sim().main()->Flags->internet_online = true;
        WifiSetup::set_platform_source([] { return QStringLiteral("Android"); });
        WifiSetup* remote = add_form(two.remote());
        QVERIFY(two.run_until([&] { return remote->status_text() == "Connected."; }));
        two.sim().main()->Flags->internet_online = false;
        QSignalSpy connected(sim, &WifiSetup::wifi_connected);
        remote->_on_open_windows_wifi_button_up();   // not the simulator: nothing
        remote->_on_retry_button_up();
        QVERIFY(two.run_until([&] { return connected.count() == 1; }));
        QCOMPARE(probe.requests, 1);
        QCOMPARE(sim->status_text(), QString("Connected."));
    }

    // The page is left while nmcli still runs: its end finds the form out
    // of the tree and changes nothing.
    void leaving_while_the_tool_runs() {
        TwoInstances two(0);
        QVERIFY(past_start(two));
        FakeNmcli nmcli;
        nmcli.answer_scan("Home:70:WPA2\n", 0);
        nmcli.hold(true);
        WifiSetup* form = add_form(two.sim());
        form->start_scan();
        QVERIFY(two.run_until([&] { return nmcli.calls() == 1; }));
        two.sim().main()->remove_child(form);
        nmcli.hold(false);
        auto* tool = form->findChild<QProcess*>();
        QVERIFY(tool);
        QVERIFY(two.run_until([&] { return tool->state() == QProcess::NotRunning; }));
        two.run(0.2);
        QVERIFY(form->networks().isEmpty());
        delete form;
    }

    // While the internet test runs, Refresh, Connect and Retry do nothing.
    void presses_while_busy_are_ignored() {
        ProbeServer probe(true);
        TwoInstances two;
        QVERIFY(past_start(two));
        FakeNmcli nmcli;
        use_probe(two.sim(), probe.url());
        QVERIFY(two.connect_remote());
        WifiSetup* form = nullptr;
        scanned(two, nmcli, form);
        WifiSetup* remote = add_form(two.remote());
        form->_on_retry_button_up();
        QVERIFY(two.run_until([&] { return probe.requests == 1; }));
        QVERIFY(form->busy());
        form->_on_refresh_button_up();
        form->_on_connect_button_up();
        form->_on_retry_button_up();
        form->start_scan();
        remote->_on_refresh_button_up();   // reaches the busy simulator
        remote->_on_retry_button_up();
        two.run(0.5);
        QCOMPARE(nmcli.calls(), 1);
        QCOMPARE(probe.requests, 1);
        QCOMPARE(form->status_text(), QString("Checking internet..."));
        probe.release();
        QVERIFY(two.run_until([&] { return form->status_text() == "Connected."; }));
        QVERIFY(!form->busy());
        form->_on_refresh_button_up();
        QVERIFY(two.run_until([&] { return nmcli.calls() == 2; }));
        QVERIFY(idle(two, form));
    }
};

QTEST_MAIN(TestWifiSetup)
#include "tst_wifi_setup.moc"
