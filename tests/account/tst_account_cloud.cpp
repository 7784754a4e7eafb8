// The account page against the local authentication emulator: creating an
// account and resetting a password wait for the service's answer and show
// its reason on every peer; Sign in pressed on a remote uses that remote's
// password alone; sign-out runs once on the simulator.
#include "AccountTestSupport.h"
#include "cloud/CloudTestSupport.h"
#include "TwoInstances.h"
#include "app/ScenePaths.h"
#include "app/globals/Account.h"
#include "app/globals/Flags.h"
#include "app/globals/cloud/FirebaseAuth.h"
#include "app/ui/components/Confirm.h"
#include "engine/SceneTree.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

using accounttest::live_page;

static const QString PASSWORD = QStringLiteral("correct-horse-7");
// The account of the sign-in test is made with this one, while the simulator types another, so a
// successful sign-in shows that the remote's password was the one used.
static const QString REMOTE_PASSWORD = QStringLiteral("typed-on-the-remote-9");

// An account made on the emulator directly, before any page is open.
static bool sign_up(const QString& host, const QString& email, const QString& password) {
    QNetworkAccessManager nam;
    QNetworkRequest req(QUrl("http://" + host + "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k"));
    req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const QJsonObject body{{"email", email}, {"password", password}, {"returnSecureToken", true}};
    QNetworkReply* r = nam.post(req, QJsonDocument(body).toJson());
    // The post returns before the answer is there, so a local event loop runs until the reply has
    // finished, or for ten seconds at most.
    QEventLoop loop;
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    r->deleteLater();
    return r->error() == QNetworkReply::NoError;
}

// A new address for each call, made of 16 hexadecimal digits from a UUID, so test rows that share
// one emulator do not meet each other's accounts.
static QString new_email() { return "p" + QUuid::createUuid().toString(QUuid::Id128).left(16) + "@velmo.test"; }

class TestAccountCloud : public QObject {
    Q_OBJECT
    QString host;

    // A simulator and a remote on the account page, the simulator's cloud
    // client pointed at auth_host.
    bool open(TwoInstances& two, const QString& auth_host, AccountPage*& sim, AccountPage*& remote) {
        // The order counts: the remote has to be connected and the configuration written before
        // Account reads it, and the client has to exist before the page is opened.
        if (!two.connect_remote()) return false;
        cloudtest::write_cloud_config(two.sim().user_dir(), auth_host, QStringLiteral("127.0.0.1:1"));
        two.sim().main()->Account->_ready();   // takes the configuration just written
        if (!two.sim().main()->Account->client()) return false;
        two.sim().main()->Flags->booted = true;
        two.sim().main()->Flags->internet_checked = false;
        engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::ACCOUNT), false));
        two.run(0.1);
        // The pages are looked up again at each check, since live_page gives null until a page is
        // ready. sim and remote are references, so the caller gets the pages found last. Waiting
        // for cloud_ready on the remote makes sure that the simulator's cloud state has arrived
        // there too.
        return two.run_until([&] {
            sim = live_page(two.sim());
            remote = live_page(two.remote());
            return sim && remote && sim->model()->panel() == "SignIn" && remote->model()->panel() == "SignIn" && remote->model()->cloud_ready();
        },
                             10.0);
    }

    // Measures real time, because the emulator answers over the network at its own pace. The
    // condition is tested before the deadline, so one that holds at the last moment still counts.
    static bool wait(TwoInstances& two, const std::function<bool()>& pred) {
        QDeadlineTimer deadline(15000);
        while (!pred()) {
            if (deadline.hasExpired()) return false;
            two.step();
        }
        return true;
    }

    // Looks for the secret as part of a longer text too, in each edited field, the status and the
    // e-mail address of the page's model.
    static bool carries(AccountPage* page, const QString& secret) {
        for (const QVariant& v : page->model()->field_texts())
            if (v.toString().contains(secret)) return true;
        return page->model()->status_text().contains(secret) || page->model()->email().contains(secret);
    }

private slots:
    void initTestCase() {
        cloudtest::capture_console();
        TestInstance::pass_account_page = false;
        // The address comes from the environment. When it is missing the check fails here, and Qt
        // Test then runs none of the test functions.
        host = qEnvironmentVariable("VELMO_AUTH_EMULATOR");
        QVERIFY2(!host.isEmpty(), "VELMO_AUTH_EMULATOR is not set: tools/test.sh starts the emulator");
    }

    void create_account_data() {
        QTest::addColumn<bool>("emulator");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("status");   // "" = created
        QTest::newRow("success") << true << false << PASSWORD << PASSWORD << "";
        // Here the account is made on the emulator after the page has opened and before Create is
        // pressed, so the refusal comes from the service.
        QTest::newRow("address in use") << true << true << PASSWORD << PASSWORD
                                        << "An account already exists for this e-mail address.";
        // The repetition is equally short, so the two match and the password's length alone is
        // what gets refused.
        QTest::newRow("weak password") << true << false << "abc"
                                       << "abc"
                                       << "The password is too weak: use at least 6 characters.";
        QTest::newRow("mismatched repetition") << true << false << PASSWORD << PASSWORD + "x"
                                               << "The passwords do not match.";
        QTest::newRow("emulator stopped") << false << false << PASSWORD << PASSWORD
                                          << "The cloud service cannot be reached. Please check the internet connection.";
    }

    // Pressed on the remote: VerifyAccount only after a creation that
    // succeeded; otherwise the reason on both peers and no panel change.
    void create_account() {
        // Runs once for each row above. The rows part at the status: a mismatch ends early, a
        // creation goes on to the next page, and a refusal has to leave both peers where they
        // were.
        QFETCH(bool, emulator);
        QFETCH(bool, existing);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, status);
        TwoInstances two;
        AccountPage *sim = nullptr, *remote = nullptr;
        // For the rows without the emulator, the client is pointed at a loopback port where no
        // service is expected to answer.
        if (!open(two, emulator ? host : QStringLiteral("127.0.0.1:1"), sim, remote)) QFAIL("The account page did not open on both peers");
        const QString email = new_email();
        sim->_on_show_create_button_up();
        QVERIFY(two.run_until([&] { return remote->model()->panel() == "CreateAccount"; }));
        if (existing) QVERIFY(sign_up(host, email, PASSWORD));
        remote->_on_field_edited("create_email", email, int(email.size()));
        // The create press hands over only the password and its repetition, so the address must
        // have reached the simulator before it.
        QVERIFY(two.run_until([&] { return sim->model()->field_texts().value("create_email") == email; }));
        remote->_on_create_button_up(password, repeat);
        remote->_on_create_button_up(password, repeat);   // a second press while pending: nothing
        // The remote finds the mismatch itself, so the text shows there alone. The half second
        // gives a request sent by mistake the time to show on the simulator, which must still have
        // no status, no new panel and no user.
        if (status == AccountModel::MISMATCH_TEXT) {
            two.run(0.5);
            QCOMPARE(remote->model()->status_text(), status);
            QVERIFY(sim->model()->status_text().isEmpty());
            QCOMPARE(sim->model()->panel(), QString("CreateAccount"));
            QVERIFY(!two.sim().main()->Account->User.isValid());
            return;
        }
        if (status.isEmpty()) {
            QVERIFY(wait(two, [&] { return sim->model()->panel() == "VerifyAccount" && remote->model()->panel() == "VerifyAccount"; }));
            QCOMPARE(two.sim().main()->Account->User.toMap().value("email").toString(), email);
            // The address is mirrored to the remote separately from the panel, so it gets a wait
            // of its own.
            QVERIFY(wait(two, [&] { return remote->model()->email() == email; }));
            for (AccountPage* p : {sim, remote}) QVERIFY(!carries(p, password));
            remote->_on_continue_button_up();   // signed in: on to the next page
            QVERIFY(wait(two, [&] { return two.remote().main()->get_current_scene_path() == ScenePaths::CALIBRATION; }));
        } else {
            QVERIFY(wait(two, [&] { return sim->model()->status_text() == status && remote->model()->status_text() == status; }));
            // Both peers already show the reason; the extra time would let a late change of panel
            // appear before the panels are compared.
            two.run(0.3);
            QCOMPARE(sim->model()->panel(), QString("CreateAccount"));
            QCOMPARE(remote->model()->panel(), QString("CreateAccount"));
            QVERIFY(!remote->model()->pending() && !sim->model()->pending());
            for (AccountPage* p : {sim, remote}) QVERIFY(!carries(p, password));
        }
        // Reached by the created and the refused rows alike: neither outcome may write the
        // password to the console.
        for (const QString& line : cloudtest::console()) QVERIFY(!line.contains(password));
    }

    void reset_password_data() {
        QTest::addColumn<bool>("emulator");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("panel");
        QTest::newRow("existing address") << true << true << AccountModel::RESET_SENT_TEXT << "VerifyReset";
        // Expects the same text and panel as an existing address, so the page does not reveal
        // whether an account exists.
        QTest::newRow("unknown address") << true << false << AccountModel::RESET_SENT_TEXT << "VerifyReset";
        // existing is true here, but reset_password makes no account without the emulator, as
        // sign_up needs it too.
        QTest::newRow("emulator stopped") << false << true
                                          << "The cloud service cannot be reached. Please check the internet connection."
                                          << "ResetPassword";
    }

    void reset_password() {
        QFETCH(bool, emulator);
        QFETCH(bool, existing);
        QFETCH(QString, status);
        QFETCH(QString, panel);
        TwoInstances two;
        AccountPage *sim = nullptr, *remote = nullptr;
        if (!open(two, emulator ? host : QStringLiteral("127.0.0.1:1"), sim, remote)) QFAIL("The account page did not open on both peers");
        const QString email = new_email();
        if (existing && emulator) QVERIFY(sign_up(host, email, PASSWORD));
        remote->_on_show_reset_button_up();
        QVERIFY(two.run_until([&] { return sim->model()->panel() == "ResetPassword" && remote->model()->panel() == "ResetPassword"; }));
        remote->_on_field_edited("reset_email", email, 0);
        // The reset press carries no address, so the simulator must have the edited field before
        // the button is pressed.
        QVERIFY(two.run_until([&] { return sim->model()->field_texts().value("reset_email") == email; }));
        remote->_on_reset_button_up();
        QVERIFY(wait(two, [&] { return sim->model()->status_text() == status && remote->model()->status_text() == status; }));
        two.run(0.3);
        // The panel moves on to VerifyReset only after the service has answered; with the emulator
        // stopped both peers stay on ResetPassword.
        QCOMPARE(sim->model()->panel(), panel);
        QCOMPARE(remote->model()->panel(), panel);
    }

    // The remote's password reaches the simulator once, in its Sign in; no
    // mirrored field, status or console line ever carries it.
    void remote_sign_in_then_sign_out_once() {
        TwoInstances two;
        AccountPage *sim = nullptr, *remote = nullptr;
        if (!open(two, host, sim, remote)) QFAIL("The account page did not open on both peers");
        const QString email = new_email();
        Account* account = two.sim().main()->Account.data();
        QVERIFY(sign_up(host, email, REMOTE_PASSWORD));
        // Set up before the first attempt, so it would also count a sign-in wrongly granted to the
        // simulator's password.
        QSignalSpy signed_in(account, &Account::signed_in);
        remote->_on_field_edited("sign_in_email", email, 0);
        QVERIFY(two.run_until([&] { return sim->model()->field_texts().value("sign_in_email") == email; }));
        sim->_on_sign_in_button_up("typed-on-the-simulator");   // the wrong one, refused
        QVERIFY(wait(two, [&] { return !sim->model()->pending(); }));
        QVERIFY(!sim->model()->status_text().isEmpty());
        remote->_on_sign_in_button_up(REMOTE_PASSWORD);
        // A successful sign-in moves both instances to another scene, which can delete these pages
        // during the wait. The QPointers turn null then, and the check passes over them.
        QPointer<AccountPage> sim_page = sim, remote_page = remote;
        // The pages are searched at each step, since a password mirrored for a moment would be
        // gone by the end. Finding it ends the wait early, and with the count still at 0 the
        // comparison below fails.
        QVERIFY(wait(two, [&] {
            for (AccountPage* p : {sim_page.data(), remote_page.data()})
                if (p && carries(p, REMOTE_PASSWORD)) return true;
            return signed_in.count() == 1;
        }));
        QCOMPARE(signed_in.count(), 1);
        QVERIFY(wait(two, [&] {
            return two.sim().main()->get_current_scene_path() == ScenePaths::CALIBRATION && two.remote().main()->get_current_scene_path() == ScenePaths::CALIBRATION;
        }));
        for (const QString& line : cloudtest::console()) QVERIFY(!line.contains(REMOTE_PASSWORD));

        // Back on the page from home: SignedIn everywhere; sign out once.
        engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::ACCOUNT), false));
        // The earlier page pointers are stale after the scene changes, so both are looked up again
        // until the new pages show.
        QVERIFY(wait(two, [&] {
            sim = live_page(two.sim());
            remote = live_page(two.remote());
            return sim && remote && sim->model()->panel() == "SignedIn" && remote->model()->panel() == "SignedIn";
        }));
        QCOMPARE(remote->model()->email(), email);
        // Created only now, so it counts the sign-out alone.
        QSignalSpy logged_out(account->client(), &FirebaseAuth::logged_out);
        sim->_on_sign_out_button_up();
        // Sign out is pressed on the simulator and confirmed on the remote, which shows that the
        // question appears on the other peer and that its answer is accepted from there.
        QVERIFY(two.run_until([&] { return !remote->findChildren<Confirm*>().isEmpty(); }));
        remote->findChildren<Confirm*>().first()->_on_ok_button_up();
        QVERIFY(two.run_until([&] { return sim->model()->panel() == "SignIn" && remote->model()->panel() == "SignIn"; }));
        // Both panels have changed by now; the extra half second lets a second sign-out, if there
        // were one, reach the spy before the count is compared.
        two.run(0.5);
        QCOMPARE(logged_out.count(), 1);
        QVERIFY(!account->User.isValid());
    }
};

QTEST_MAIN(TestAccountCloud)
#include "tst_account_cloud.moc"
