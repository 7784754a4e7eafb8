// The account page without a cloud project: the opening decision, the going-on
// rule, the "not set up" start, mirrored e-mail fields, the remote showing
// the simulator's panel, and sign-out through its confirmation.
#include "AccountTestSupport.h"
#include "FakeNmcli.h"
#include "ProbeServer.h"
#include "app/ui/components/WifiSetup.h"
#include "TwoInstances.h"
#include "cloud/CloudTestSupport.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerPeer.h"
#include "app/ScenePaths.h"
#include "app/globals/Account.h"
#include "app/globals/Calibration.h"
#include "app/globals/Flags.h"
#include "app/ui/components/Confirm.h"
#include "engine/SceneTree.h"
#include <QSignalSpy>
#include <QtTest>

using accounttest::live_page;
using accounttest::shown_panel;

class TestAccountPage : public QObject {
    Q_OBJECT

    static int dialogs(AccountPage* page) {
        int n = 0;
        for (Confirm* c : page->findChildren<Confirm*>())
            if (!c->is_queued_for_deletion()) ++n;
        return n;
    }

    // Both peers on the account page, the simulator's user given by e-mail.
    static bool open_on_both(TwoInstances& two, AccountPage*& sim, AccountPage*& remote, const QString& email = {}) {
        if (!two.connect_remote()) return false;
        if (!two.run_until([&] { return live_page(two.sim()) != nullptr; }, 10.0)) return false;
        if (!email.isEmpty()) two.sim().main()->Account->User = QVariantMap{{"email", email}};
        two.sim().main()->Flags->booted = true;
        two.sim().main()->Flags->internet_checked = false;   // the sign-in panel, not the Wi-Fi form
        engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::ACCOUNT), false));
        two.run(0.1);
        return two.run_until([&] {
            sim = live_page(two.sim());
            remote = live_page(two.remote());
            return sim && remote && remote->model()->panel() == sim->model()->panel() && sim->model()->panel() != "Empty";
        });
    }

private slots:
    void initTestCase() {
        TestInstance::pass_account_page = false;
        cloudtest::capture_console();
    }

    void opening_decision_data() {
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("booted");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("form");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("go_on");
        QTest::addColumn<bool>("scan");
        QTest::newRow("restored sign-in at start") << true << false << true << false << true << false << "Empty" << true << false;
        QTest::newRow("signed in, from home") << true << true << true << true << true << false << "SignedIn" << false << false;
        QTest::newRow("online") << false << false << true << true << true << false << "SignIn" << false << false;
        QTest::newRow("offline: Wi-Fi first") << false << false << true << false << true << false << "WifiSetup" << false << true;
        QTest::newRow("offline, no form") << false << false << true << false << false << false << "SignIn" << false << false;
        QTest::newRow("test not answered") << false << false << false << false << true << false << "SignIn" << false << false;
        QTest::newRow("offline, from home") << false << true << true << false << true << false << "WifiSetup" << false << true;
        QTest::newRow("remote edition") << false << false << true << false << true << true << "SignIn" << false << false;
    }

    void opening_decision() {
        QFETCH(bool, user);
        QFETCH(bool, booted);
        QFETCH(bool, checked);
        QFETCH(bool, online);
        QFETCH(bool, form);
        QFETCH(bool, remote);
        QFETCH(QString, panel);
        QFETCH(bool, go_on);
        QFETCH(bool, scan);
        const AccountModel::Opening o = AccountModel::decide(user, booted, checked, online, form, remote);
        QCOMPARE(o.panel, panel);
        QCOMPARE(o.go_on, go_on);
        QCOMPARE(o.scan, scan);
    }

    void going_on_rule() {
        QCOMPARE(QString(AccountPage::next_page(nullptr)), QString(ScenePaths::CALIBRATION));
        TestInstance t;
        t.start();
        QVERIFY(!t.main()->Calibration->has_calibration());
        QCOMPARE(QString(AccountPage::next_page(t.main()->Calibration.data())), QString(ScenePaths::CALIBRATION));
    }

    // Offline at start (the probe is a closed port) and no cloud project, the
    // shipped default: the Wi-Fi form comes first and scans at once, the
    // cloud requests do nothing, and Skip goes on.
    void start_offline_without_cloud_project() {
        FakeNmcli nmcli;
        nmcli.answer_scan("Home:70:WPA2\n", 0);
        TwoInstances two(0);
        AccountPage* page = nullptr;
        QVERIFY(two.run_until([&] { return (page = live_page(two.sim())) && page->model()->panel() == "WifiSetup"; }, 10.0));
        QVERIFY(two.run_until([&] { return nmcli.calls() == 1; }));
        two.run(0.5);
        QCOMPARE(shown_panel(page), QString("WifiSetup"));
        QVERIFY(two.sim().main()->Flags->internet_checked);
        QVERIFY(!page->model()->cloud_ready());
        // Once the form's test finds the simulator online, the sign-in panel follows.
        ProbeServer probe;
        QFile settings(two.sim().user_dir() + "/settings.json");
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("{\"internetProbeUrl\":\"%1\"}").arg(probe.url()).toUtf8());
        settings.close();
        QSignalSpy focus(page->model(), &AccountModel::focus_requested);
        page->findChild<WifiSetup*>("WifiSetup")->_on_retry_button_up();
        QVERIFY(two.run_until([&] { return page->model()->panel() == "SignIn"; }));
        QVERIFY(two.run_until([&] { return focus.count() == 1; }, 0.5));
        QCOMPARE(focus.first().first().toString(), QString("sign_in_email"));
        two.run(0.5);
        QCOMPARE(shown_panel(page), QString("SignIn"));
        // Panel changes give focus 0.2 s after they start.
        focus.clear();
        page->_on_show_create_button_up();
        two.run(0.15);
        QCOMPARE(focus.count(), 0);
        QVERIFY(two.run_until([&] { return focus.count() == 1; }, 0.1));
        QCOMPARE(focus.first().first().toString(), QString("create_email"));
        page->_on_back_button_up();
        QVERIFY(two.run_until([&] { return page->model()->panel() == "SignIn"; }));
        page->_on_sign_in_button_up("x");
        page->_on_reset_button_up();
        QVERIFY(!page->model()->pending());
        page->_on_skip_button_up();
        QVERIFY(two.run_until([&] { return two.sim().main()->get_current_scene_path() == ScenePaths::CALIBRATION; }));
    }

    // E-mail fields go to every peer with their caret; the peer where the
    // text was typed is left alone; unknown keys and overlong texts change nothing.
    void mirrored_fields() {
        TwoInstances two;
        AccountPage *sim = nullptr, *remote = nullptr;
        if (!open_on_both(two, sim, remote)) QFAIL("The account page did not open on every peer");
        QSignalSpy sim_carets(sim->model(), &AccountModel::caret_requested);
        QSignalSpy remote_carets(remote->model(), &AccountModel::caret_requested);
        sim->model()->set_focus("sign_in_email", true);   // a focused line takes the sender's caret
        remote->model()->set_focus("sign_in_email", true);
        remote->_on_field_edited("sign_in_email", "ann@velmo.test", 99);
        QVERIFY(two.run_until([&] { return sim->model()->field_texts().value("sign_in_email") == "ann@velmo.test"; }));
        QCOMPARE(remote->model()->field_texts().value("sign_in_email").toString(), QString("ann@velmo.test"));
        QCOMPARE(sim_carets.count(), 1);
        QCOMPARE(sim_carets.first().at(1).toInt(), 14);   // clamped to the text
        QCOMPARE(remote_carets.count(), 0);
        sim->_on_field_edited("password", "secret", 1);
        sim->_on_field_edited("reset_email", QString(400, 'a'), 1);
        two.run(0.3);
        QVERIFY(!remote->model()->field_texts().contains("password"));
        QVERIFY(!remote->model()->field_texts().contains("reset_email"));
        // The layout's e-mail line shows the mirrored text.
        QQuickItem* line = nullptr;
        for (QQuickItem* c : remote->findChild<QQuickItem*>("SignIn")->childItems())
            if (c->property("key") == "sign_in_email") line = c;
        QVERIFY(line);
        QCOMPARE(line->property("text").toString(), QString("ann@velmo.test"));
    }

    // A remote shows the simulator's panel and e-mail; Sign out asks once on
    // every peer; OK signs out on each and shows SignIn everywhere.
    void remote_follows_and_signs_out() {
        TwoInstances two;
        AccountPage *sim = nullptr, *remote = nullptr;
        if (!open_on_both(two, sim, remote, "ann@velmo.test")) QFAIL("The account page did not open on every peer");
        QCOMPARE(sim->model()->panel(), QString("SignedIn"));
        QCOMPARE(remote->model()->panel(), QString("SignedIn"));
        QCOMPARE(remote->model()->email(), QString("ann@velmo.test"));
        QCOMPARE(shown_panel(remote), QString("SignedIn"));
        remote->_on_sign_out_button_up();
        QVERIFY(two.run_until([&] { return dialogs(sim) == 1 && dialogs(remote) == 1; }));
        remote->_on_sign_out_button_up();
        sim->_on_sign_out_button_up();
        two.run(0.3);
        QCOMPARE(dialogs(sim), 1);
        QCOMPARE(dialogs(remote), 1);
        remote->findChildren<Confirm*>().first()->_on_ok_button_up();
        QVERIFY(two.run_until([&] { return sim->model()->panel() == "SignIn" && remote->model()->panel() == "SignIn"; }));
        two.run(0.5);
        QCOMPARE(shown_panel(sim), QString("SignIn"));
        QCOMPARE(shown_panel(remote), QString("SignIn"));
        QVERIFY(sim->model()->email().isEmpty() && remote->model()->email().isEmpty());
        // Skip then goes on without an account, on every peer.
        remote->_on_skip_button_up();
        QVERIFY(two.run_until([&] {
            return two.sim().main()->get_current_scene_path() == ScenePaths::CALIBRATION && two.remote().main()->get_current_scene_path() == ScenePaths::CALIBRATION;
        },
                              8.0));
    }

    // A password typed on a remote travels once, to the simulator alone, in
    // the request it was typed for; no other peer, no mirrored field, status
    // or console line ever has it. The cloud project is configured but
    // answers nothing here: the requests fail without the emulator.
    void passwords_reach_the_simulator_alone() {
        TwoInstances two(2);
        QVERIFY(two.connect_remote(1));
        cloudtest::write_cloud_config(two.sim().user_dir(), "127.0.0.1:1", "127.0.0.1:1");
        two.sim().main()->Account->_ready();
        QVERIFY(two.sim().main()->Account->client());
        AccountPage *sim = nullptr, *remote = nullptr, *other = nullptr;
        if (!open_on_both(two, sim, remote)) QFAIL("The account page did not open on every peer");
        QVERIFY(two.run_until([&] { return (other = live_page(two.remote(1))) && remote->model()->cloud_ready() && other->model()->cloud_ready(); }));
        // Every frame each peer receives that carries a password, by receiver.
        QHash<QString, QList<WireMessage>> heard;
        auto listen = [&](TestInstance& t, const QString& who) {
            connect(t.tree()->multiplayer()->multiplayer_peer(), &MultiplayerPeer::message_received, this,
                    [&heard, who](int, const WireMessage& m) {
                        const QByteArray frame = m.encode();
                        if (frame.contains("pw-sign-in-7") || frame.contains("pw-create-7") || frame.contains("pw-repeat-7"))
                            heard[who].append(m);
                    });
        };
        listen(two.sim(), "sim");
        listen(two.remote(0), "remote");
        listen(two.remote(1), "other");
        remote->_on_field_edited(AccountModel::SIGN_IN_EMAIL, "ann@velmo.test", 0);
        QVERIFY(two.run_until([&] { return sim->model()->field_texts().value("sign_in_email") == "ann@velmo.test"; }));
        remote->_on_sign_in_button_up("pw-sign-in-7");
        QVERIFY(two.run_until([&] { return !sim->model()->status_text().isEmpty() && !remote->model()->pending(); }, 10.0));
        remote->_on_show_create_button_up();
        QVERIFY(two.run_until([&] { return sim->model()->panel() == "CreateAccount" && remote->model()->panel() == "CreateAccount"; }));
        remote->_on_create_button_up("pw-create-7", "pw-create-7");
        QVERIFY(two.run_until([&] { return heard.value("sim").size() == 2 && !sim->model()->pending() && !remote->model()->pending(); }, 10.0));
        two.run(0.3);
        QCOMPARE(heard.value("sim").size(), 2);
        QCOMPARE(heard["sim"].at(0).name, QString("_rpc_sign_in"));
        QCOMPARE(heard["sim"].at(0).target, 1);
        QCOMPARE(heard["sim"].at(0).args, (QVariantList{"ann@velmo.test", "pw-sign-in-7"}));
        QCOMPARE(heard["sim"].at(1).name, QString("_rpc_create_account"));
        QCOMPARE(heard["sim"].at(1).target, 1);
        QVERIFY(!heard.contains("remote") && !heard.contains("other"));
        for (AccountPage* p : {sim, remote, other}) {
            for (const QVariant& v : p->model()->field_texts()) QVERIFY(!v.toString().contains("pw-"));
            QVERIFY(!p->model()->status_text().contains("pw-") && !p->model()->email().contains("pw-"));
        }
        for (const QString& line : cloudtest::console()) QVERIFY2(!line.contains("pw-"), qPrintable(line));
    }

    // Answers count only from the simulator.
    void answers_only_from_the_simulator() {
        TwoInstances two(2);
        QVERIFY(two.connect_remote(1));
        AccountPage *sim = nullptr, *remote = nullptr;
        if (!open_on_both(two, sim, remote, "ann@velmo.test")) QFAIL("The account page did not open on every peer");
        AccountPage* other = nullptr;
        QVERIFY(two.run_until([&] { return (other = live_page(two.remote(1))) != nullptr; }));
        const QVariantMap forged{{"panel", "SignIn"}, {"email", "eve@velmo.test"}};
        other->rpc_id(two.remote_id(0), "_rpc_apply_account_state", {forged});
        other->rpc("_rpc_go_home_after_sign_in");
        other->rpc("_rpc_show_status", {"forged"});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("RPC _rpc_apply_account_state not sent: only the authority calls it"));
        remote->rpc("_rpc_apply_account_state", {forged});
        two.run(0.5);
        QCOMPARE(remote->model()->panel(), QString("SignedIn"));
        QCOMPARE(remote->model()->email(), QString("ann@velmo.test"));
        QVERIFY(remote->model()->status_text().isEmpty() && sim->model()->status_text().isEmpty());
        QVERIFY(live_page(two.sim()) == sim);
    }
};

QTEST_MAIN(TestAccountPage)
#include "tst_account_page.moc"
