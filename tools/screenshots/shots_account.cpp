// The account page, panel by panel: the Wi-Fi form that an offline start
// shows first (networks from a stand-in nmcli), sign-in without a cloud
// project (the shipped default) and with one, account creation with its
// repetition refused, the two confirmation panels, the password reset, and
// the signed-in panel with its sign-out question; and a tablet that joined
// while the simulator showed its Wi-Fi form, beside the simulator.
#include "FakeNmcli.h"
#include "ScreenshotWindow.h"
#include "TwoInstances.h"
#include "account/AccountTestSupport.h"
#include "cloud/CloudTestSupport.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Account.h"
#include "app/globals/Flags.h"
#include "app/ui/components/WifiSetup.h"
#include <QtTest>

using accounttest::live_page;

class AccountShots : public QObject {
    Q_OBJECT

    // Shows the account page again, as the home page's Account button does.
    static AccountPage* reopen(TestInstance& t) {
        AccountPage* old = live_page(t);
        engine::detach(t.main()->change_scene(QLatin1String(ScenePaths::ACCOUNT), false));
        AccountPage* page = nullptr;
        t.run_until([&] { return (page = live_page(t)) && page != old && page->model()->panel() != "Empty"; });
        t.run(0.6);
        return page;
    }

    static bool shows(TestInstance& t, AccountPage* page, const char* panel) {
        const bool ok = t.run_until([&] { return accounttest::shown_panel(page) == QLatin1String(panel); });
        t.run(0.1);
        return ok;
    }

private slots:
    void initTestCase() { TestInstance::pass_account_page = false; }

    void panels() {
        FakeNmcli nmcli;
        nmcli.answer_scan("Range Office:82:WPA2\nLane Hall 5G:64:WPA2\n:40:WPA2\nClubhouse Guest:31:\n", 0);
        TestInstance t;
        ScreenshotWindow shots(t);
        AccountPage* page = nullptr;
        QVERIFY(t.run_until([&] { return (page = live_page(t)) && page->model()->panel() == "WifiSetup"; }, 10.0));
        auto* wifi = page->findChild<WifiSetup*>("WifiSetup");
        QVERIFY(wifi);
        // The stand-in tool runs in real time.
        QVERIFY(QTest::qWaitFor([&] { t.frames(1); return wifi->networks().size() == 3 && !wifi->busy(); }, 10000));
        wifi->_on_ssid_selected(0);
        QVERIFY(shows(t, page, "WifiSetup"));
        shots.grab(QStringLiteral("account_wifi"));

        emit wifi->wifi_connected();   // as after a working internet test
        QVERIFY(shows(t, page, "SignIn"));
        shots.grab(QStringLiteral("account_sign_in_not_set_up"));

        // A cloud project configured (nothing answers: no request is made).
        cloudtest::write_cloud_config(t.user_dir(), QStringLiteral("127.0.0.1:1"), QStringLiteral("127.0.0.1:1"));
        t.main()->Account->_ready();
        t.main()->Flags->internet_checked = false;
        page = reopen(t);
        QVERIFY(page && page->model()->cloud_ready());
        page->_on_field_edited(AccountModel::SIGN_IN_EMAIL, QStringLiteral("robin@sherwood-archers.test"), 27);
        QVERIFY(shows(t, page, "SignIn"));
        shots.grab(QStringLiteral("account_sign_in"));

        page->_on_show_create_button_up();
        QVERIFY(shows(t, page, "CreateAccount"));
        page->_on_field_edited(AccountModel::CREATE_EMAIL, QStringLiteral("marian@sherwood-archers.test"), 28);
        page->_on_create_button_up(QStringLiteral("longbow-12"), QStringLiteral("longbow-21"));
        t.run(0.1);
        shots.grab(QStringLiteral("account_create_mismatch"));

        page->model()->show_verify_account();
        QVERIFY(shows(t, page, "VerifyAccount"));
        shots.grab(QStringLiteral("account_verify_account"));

        page->_on_continue_button_up();
        QVERIFY(shows(t, page, "SignIn"));
        page->_on_show_reset_button_up();
        QVERIFY(shows(t, page, "ResetPassword"));
        page->_on_field_edited(AccountModel::RESET_EMAIL, QStringLiteral("robin@sherwood-archers.test"), 27);
        t.run(0.1);
        shots.grab(QStringLiteral("account_reset_password"));

        page->model()->show_verify_reset();
        QVERIFY(shows(t, page, "VerifyReset"));
        shots.grab(QStringLiteral("account_verify_reset"));

        t.main()->Account->User = QVariantMap{{"email", "robin@sherwood-archers.test"}};
        t.main()->Flags->booted = true;
        page = reopen(t);
        QVERIFY(page && page->model()->panel() == "SignedIn");
        QVERIFY(shows(t, page, "SignedIn"));
        shots.grab(QStringLiteral("account_signed_in"));

        page->_on_sign_out_button_up();
        t.run(0.6);
        shots.grab(QStringLiteral("account_sign_out_confirm"));
    }

    // The tablet takes the simulator's panel whole: the Wi-Fi form alone.
    void tablet_joined() {
        FakeNmcli nmcli;
        nmcli.answer_scan("Range Office:82:WPA2\nLane Hall 5G:64:WPA2\n", 0);
        TwoInstances two;
        ScreenshotWindow simulator(two.sim());
        ScreenshotWindow tablet(two.remote());
        QVERIFY(two.run_until([&] { AccountPage* p = live_page(two.sim()); return p && p->model()->panel() == "WifiSetup"; }, 10.0));
        two.run(1.0);
        QVERIFY(two.connect_remote());
        QVERIFY(two.run_until([&] { AccountPage* p = live_page(two.remote()); return p && accounttest::shown_panel(p) == "WifiSetup"; }));
        two.run(1.0);
        simulator.grab(QStringLiteral("account_joined_simulator"));
        tablet.grab(QStringLiteral("account_joined_tablet"));
    }
};

QTEST_MAIN(AccountShots)
#include "shots_account.moc"
