// The cloud account against the authentication service's own local
// emulator, which the test runner starts (tools/test_peers/); its address is
// in VELMO_AUTH_EMULATOR ("127.0.0.1:9099").
#include "CloudTestSupport.h"
#include "app/globals/Account.h"
#include "app/globals/cloud/FirebaseAuth.h"
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>
#include <sys/stat.h>

static const QString PASSWORD = QStringLiteral("right-horse-battery");

// Direct calls to the emulator, to set up and check accounts from outside.
class Emulator {
public:
    QString host;
    QJsonObject call(const QString& path, const QJsonObject& body, bool admin = false, bool get = false) {
        QNetworkRequest req(QUrl("http://" + host + path));
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (admin) req.setRawHeader("Authorization", "Bearer owner");
        QNetworkReply* r = get ? nam.get(req) : nam.post(req, QJsonDocument(body).toJson());
        QEventLoop loop;
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        r->deleteLater();
        return QJsonDocument::fromJson(r->readAll()).object();
    }
    // A new account; its sign-in answer (localId, refreshToken, ...).
    QJsonObject create(const QString& email) {
        return call("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k",
                    {{"email", email}, {"password", PASSWORD}, {"returnSecureToken", true}});
    }
    void admin(const QString& op, const QJsonObject& body) {
        call("/identitytoolkit.googleapis.com/v1/projects/demo-velmo/accounts:" + op, body, true);
    }
    QJsonArray oob_codes() {
        return call("/emulator/v1/projects/demo-velmo/oobCodes", {}, false, true).value("oobCodes").toArray();
    }

private:
    QNetworkAccessManager nam;
};

static QString new_email() {
    return "u" + QUuid::createUuid().toString(QUuid::Id128).left(16) + "@velmo.test";
}

static QString email_of(const Account* a) { return a->User.toMap().value("email").toString(); }
static QString id_token_of(const Account* a) { return a->User.toMap().value("idtoken").toString(); }

static unsigned mode_of(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

static QJsonObject read_json(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

class TestAccount : public QObject {
    Q_OBJECT
    Emulator emu;
    QStringList secrets;   // every password and token the tests saw

    std::unique_ptr<TestInstance> simulator(const QString& data_root = {}) {
        return cloudtest::simulator(emu.host, QStringLiteral("127.0.0.1:1"), data_root);
    }
    static Account* account(TestInstance& inst) { return inst.main()->Account; }

    // Signs in through the service and waits for signed_in.
    bool sign_in(TestInstance& inst, const QString& email) {
        QSignalSpy spy(account(inst), &Account::signed_in);
        account(inst)->sign_in(email, PASSWORD);
        const bool ok = cloudtest::wait_until(inst, [&] { return spy.count() == 1; });
        remember_tokens(inst);
        return ok;
    }
    void remember_tokens(TestInstance& inst) {
        if (!id_token_of(account(inst)).isEmpty()) secrets << id_token_of(account(inst));
        if (account(inst)->client() && !account(inst)->client()->refresh_token().isEmpty())
            secrets << account(inst)->client()->refresh_token();
    }
    // A saved sign-in for `email` with `token`, in a fresh data folder.
    static void save(const QString& user_dir, const QString& email, const QString& token) {
        const QString path = user_dir + "/" + Account::SAVED_SIGN_IN_PATH;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(QJsonObject{{"email", email}, {"refresh_token", token}}).toJson());
    }

private slots:
    void initTestCase() {
        cloudtest::capture_console();
        emu.host = qEnvironmentVariable("VELMO_AUTH_EMULATOR");
        QVERIFY2(!emu.host.isEmpty(),
                 "VELMO_AUTH_EMULATOR is not set: start tools/test_peers/start_auth_emulator.sh and export its address");
        QVERIFY2(emu.call("/", {}, false, true).contains("authEmulator"),
                 qPrintable("no authentication emulator answers at " + emu.host));
        secrets << PASSWORD;
    }

    void create_account_signs_in_and_saves() {
        auto inst = simulator();
        Account* a = account(*inst);
        QVERIFY(a->client());
        const QString email = new_email();
        QSignalSpy signed_in(a, &Account::signed_in);
        a->create_account(email, PASSWORD);
        QVERIFY(cloudtest::wait_until(*inst, [&] { return signed_in.count() == 1; }));
        remember_tokens(*inst);
        QCOMPARE(email_of(a), email);
        QVERIFY(!id_token_of(a).isEmpty());

        // Only the e-mail and the refresh token, readable by the owner alone.
        const QString path = a->saved_sign_in_path();
        QCOMPARE(path, inst->user_dir() + "/auth/session.json");
        const QJsonObject saved = read_json(path);
        QCOMPARE(saved.keys(), (QStringList{"email", "refresh_token"}));
        QCOMPARE(saved.value("email").toString(), email);
        QCOMPARE(saved.value("refresh_token").toString(), a->client()->refresh_token());
        QCOMPARE(mode_of(path), 0600u);
        QCOMPARE(mode_of(QFileInfo(path).absolutePath()), 0700u);
        QFile settings(inst->user_dir() + "/settings.json");
        if (settings.open(QIODevice::ReadOnly)) QVERIFY(!settings.readAll().contains(saved.value("refresh_token").toString().toUtf8()));
    }

    void sign_in_with_right_password() {
        const QString email = new_email();
        emu.create(email);
        auto inst = simulator();
        QVERIFY(sign_in(*inst, email));
        QCOMPARE(email_of(account(*inst)), email);
        QVERIFY(QFile::exists(account(*inst)->saved_sign_in_path()));
    }

    void refused_request_data() {
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("code");
        QTest::newRow("wrong password") << false << true << "not-the-password"
                                        << "INVALID_PASSWORD";
        QTest::newRow("unknown e-mail") << false << false << PASSWORD << "EMAIL_NOT_FOUND";
        QTest::newRow("account exists") << true << true << PASSWORD << "EMAIL_EXISTS";
        QTest::newRow("weak password") << true << false << "abc"
                                       << "WEAK_PASSWORD";
    }
    void refused_request() {
        QFETCH(bool, create);
        QFETCH(bool, existing);
        QFETCH(QString, password);
        QFETCH(QString, code);
        secrets << password;
        const QString email = new_email();
        if (existing) emu.create(email);
        auto inst = simulator();
        Account* a = account(*inst);
        QSignalSpy signed_in(a, &Account::signed_in);
        QSignalSpy failed(a, create ? &Account::create_account_failed : &Account::sign_in_failed);
        if (create) a->create_account(email, password);
        else a->sign_in(email, password);
        QVERIFY(cloudtest::wait_until(*inst, [&] { return failed.count() == 1; }));
        QCOMPARE(failed.first().at(0).toString(), code);
        QVERIFY(cloudtest::console_has("error code: " + code));
        QVERIFY(cloudtest::console_has("message: " + failed.first().at(1).toString()));
        QCOMPARE(signed_in.count(), 0);
        QVERIFY(!a->User.isValid());
        QVERIFY(!QFile::exists(a->saved_sign_in_path()));
    }

    void password_reset_mail_is_sent() {
        const QString email = new_email();
        emu.create(email);
        auto inst = simulator();
        account(*inst)->send_password_reset_email(email);
        auto sent = [&] {
            for (const QJsonValue& c : emu.oob_codes())
                if (c["email"].toString() == email && c["requestType"].toString() == "PASSWORD_RESET") return true;
            return false;
        };
        QVERIFY(cloudtest::wait_until(*inst, sent));

        const QString unknown = new_email();
        const int before = cloudtest::console().size();
        account(*inst)->send_password_reset_email(unknown);
        QVERIFY(cloudtest::wait_until(*inst, [&] {
            return cloudtest::console().mid(before).contains("error code: EMAIL_NOT_FOUND");
        }));
    }

    void sign_out_forgets_the_sign_in() {
        const QString email = new_email();
        emu.create(email);
        auto inst = simulator();
        Account* a = account(*inst);
        QVERIFY(sign_in(*inst, email));
        a->sign_out();
        QVERIFY(!a->User.isValid());
        QVERIFY(!QFile::exists(a->saved_sign_in_path()));
        QVERIFY(a->client()->refresh_token().isEmpty());
    }

    void saved_sign_in_is_restored_at_start() {
        const QString email = new_email();
        emu.create(email);
        QTemporaryDir root;
        QString saved_token;
        {
            auto first = simulator(root.path());
            QVERIFY(sign_in(*first, email));
            saved_token = account(*first)->client()->refresh_token();
        }
        const int before = cloudtest::console().size();
        auto inst = simulator(root.path());
        Account* a = account(*inst);
        // Taken at once from the file, so the account page finds it signed in.
        QCOMPARE(email_of(a), email);
        QSignalSpy signed_in(a, &Account::signed_in);
        QVERIFY(cloudtest::wait_until(*inst, [&] { return !id_token_of(a).isEmpty() && email_of(a) == email; }));
        remember_tokens(*inst);
        QVERIFY(cloudtest::console().mid(before).contains("token refresh, get user info"));
        QCOMPARE(signed_in.count(), 0);
        QCOMPARE(read_json(a->saved_sign_in_path()).value("email").toString(), email);
    }

    void token_is_refreshed_before_it_runs_out() {
        const QString email = new_email();
        emu.create(email);
        auto inst = simulator();
        Account* a = account(*inst);
        QVERIFY(sign_in(*inst, email));
        QSignalSpy signed_in(a, &Account::signed_in);
        const int before = cloudtest::console().size();
        // The emulator's tokens last an hour.
        inst->tree()->advance(3600.0 - FirebaseAuth::REFRESH_AHEAD_SECONDS);
        QVERIFY(cloudtest::wait_until(*inst, [&] {
            return cloudtest::console().mid(before).contains("token refresh, get user info") && email_of(a) == email;
        }));
        remember_tokens(*inst);
        QVERIFY(!id_token_of(a).isEmpty());
        QCOMPARE(signed_in.count(), 0);
        QCOMPARE(read_json(a->saved_sign_in_path()).value("refresh_token").toString(), a->client()->refresh_token());
    }

    // A refresh keeps what its answer does not name: the user stays signed
    // in from the new token on, not only once the look-up of the e-mail
    // has answered (a look-up that fails changes nothing after it).
    void refresh_keeps_the_user_record() {
        const QString email = new_email();
        emu.create(email);
        auto inst = simulator();
        Account* a = account(*inst);
        QVERIFY(sign_in(*inst, email));
        QStringList seen;   // the e-mail at each new token, before any look-up answers
        connect(a->client(), &FirebaseAuth::login_succeeded, this, [&] { seen << email_of(a); });
        inst->tree()->advance(3600.0 - FirebaseAuth::REFRESH_AHEAD_SECONDS);
        QVERIFY(cloudtest::wait_until(*inst, [&] { return !seen.isEmpty(); }));
        remember_tokens(*inst);
        QCOMPARE(seen, QStringList{email});
        QVERIFY(!id_token_of(a).isEmpty());
        QCOMPARE(a->email(), email);
    }

    void revoked_saved_sign_in_is_dropped_data() {
        QTest::addColumn<QString>("revoke");
        QTest::addColumn<QString>("code");
        QTest::newRow("account disabled") << "disable"
                                          << "USER_DISABLED";
        QTest::newRow("account deleted") << "delete"
                                         << "INVALID_REFRESH_TOKEN";
        QTest::newRow("token not valid") << "garble"
                                         << "INVALID_REFRESH_TOKEN";
    }
    void revoked_saved_sign_in_is_dropped() {
        QFETCH(QString, revoke);
        QFETCH(QString, code);
        const QString email = new_email();
        const QJsonObject created = emu.create(email);
        QString token = created.value("refreshToken").toString();
        secrets << token << created.value("idToken").toString();
        const QString local_id = created.value("localId").toString();
        if (revoke == "disable") emu.admin("update", {{"localId", local_id}, {"disableUser", true}});
        if (revoke == "delete") emu.admin("delete", {{"localId", local_id}});
        if (revoke == "garble") token = "not-a-refresh-token";
        QTemporaryDir root;
        save(root.path() + "/VelmoArcherySimulator", email, token);

        const int before = cloudtest::console().size();
        auto inst = simulator(root.path());
        Account* a = account(*inst);
        QVERIFY(cloudtest::wait_until(*inst, [&] { return !a->User.isValid(); }));
        QVERIFY(cloudtest::console().mid(before).contains("error code: " + code));
        QVERIFY(!QFile::exists(a->saved_sign_in_path()));
    }

    void saved_sign_in_kept_while_service_unreachable() {
        QTemporaryDir root;
        save(root.path() + "/VelmoArcherySimulator", "kept@velmo.test", "kept-token");
        auto inst = cloudtest::simulator("127.0.0.1:1", "127.0.0.1:1", root.path());
        Account* a = account(*inst);
        QVERIFY(cloudtest::wait_until(*inst, [&] { return cloudtest::console_has("error code: NETWORK_ERROR"); }));
        QCOMPARE(email_of(a), QString("kept@velmo.test"));
        QVERIFY(QFile::exists(a->saved_sign_in_path()));
    }

    void no_client_does_nothing_data() {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("auth_host");   // "" = the program's own configuration: no project
        QTest::newRow("remote edition") << true << emu.host;
        QTest::newRow("no project configured") << false << "";
    }
    void no_client_does_nothing() {
        QFETCH(bool, remote);
        QFETCH(QString, auth_host);
        auto inst = cloudtest::instance(remote, auth_host, "127.0.0.1:1");
        Account* a = account(*inst);
        QVERIFY(a);
        save(inst->user_dir(), "kept@velmo.test", "kept-token");
        QVERIFY(!a->client());
        QSignalSpy failed(a, &Account::sign_in_failed);
        a->sign_in(new_email(), PASSWORD);
        a->restore_saved_sign_in();
        inst->run(0.5);
        QVERIFY(!a->User.isValid());
        QCOMPARE(failed.count(), 0);
    }

    // Last: everything the tests above wrote to the console.
    void console_shows_no_secret() {
        QVERIFY(secrets.size() > 5);
        const QStringList& lines = cloudtest::console();
        for (int i = 0; i < lines.size(); ++i)
            for (const QString& s : secrets)
                QVERIFY2(!lines[i].contains(s), qPrintable(QString("console line %1 holds a secret").arg(i)));
    }
};

QTEST_MAIN(TestAccount)
#include "tst_account.moc"
