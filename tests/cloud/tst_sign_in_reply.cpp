// What the account service's answers to a sign-in and a token exchange give,
// without the service: the answers found by fuzzing among them.
#include "app/globals/cloud/SignInReply.h"
#include <QtTest>

class TestSignInReply : public QObject {
    Q_OBJECT
private slots:
    // Rows that fail still expect DEFAULT_SECONDS, so `expires_seconds` holds a usable number
    // whatever the answer was.
    void answers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("expires");
        // The lifetime arrives as text here and as a JSON number in the next row; both forms are
        // read.
        QTest::newRow("tokens") << 200 << QByteArray(R"({"idToken":"t","refreshToken":"r","localId":"u","expiresIn":"3600"})") << true << "" << 3600.0;
        QTest::newRow("a lifetime too long is held to a day") << 200 << QByteArray(R"({"idToken":"t","refreshToken":"r","expiresIn":1e300})") << true << ""
                                                             << SignInReply::LONGEST_SECONDS;
        QTest::newRow("a lifetime that is no number") << 200 << QByteArray(R"({"idToken":"t","refreshToken":"r","expiresIn":"soon"})") << true << ""
                                                      << SignInReply::DEFAULT_SECONDS;
        // An ID token alone does not make a sign-in: without the refresh token the answer counts
        // as malformed even with status 200.
        QTest::newRow("no refresh token") << 200 << QByteArray(R"({"idToken":"t"})") << false << "MALFORMED_ANSWER" << SignInReply::DEFAULT_SECONDS;
        // Only the part before " :" becomes the code; the explanation after it is not part of it.
        QTest::newRow("the service's code") << 400 << QByteArray(R"({"error":{"message":"WEAK_PASSWORD : Password should be at least 6 characters"}})")
                                            << false << "WEAK_PASSWORD" << SignInReply::DEFAULT_SECONDS;
        // Found by fuzzing: a message starting with a space gave an empty code.
        QTest::newRow("a message after a space") << 400 << QByteArray(R"({"error":{"message":" _"}})") << false << "_" << SignInReply::DEFAULT_SECONDS;
        // Nothing is left after trimming, so the code falls back to the status.
        QTest::newRow("a blank message") << 400 << QByteArray(R"({"error":{"message":"   "}})") << false << "HTTP_400" << SignInReply::DEFAULT_SECONDS;
        QTest::newRow("no answer") << 0 << QByteArray() << false << "NETWORK_ERROR" << SignInReply::DEFAULT_SECONDS;
    }
    void answers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, code);
        QFETCH(double, expires);
        // Status 0 stands for no HTTP answer and is paired with a network error. Other statuses,
        // 400 included, pass NoError, so their failure must be recognised from status and body.
        const RestReply r = RestReply::from(status, status ? QNetworkReply::NoError : QNetworkReply::ConnectionRefusedError, body);
        const SignInReply a = SignInReply::of_sign_in(r);
        QCOMPARE(a.ok, ok);
        QCOMPARE(a.code, code);
        QCOMPARE(a.expires_seconds, expires);
        QVERIFY(ok || !a.message.trimmed().isEmpty());
        // The token is empty exactly when the sign-in failed, even in the row whose body does
        // carry an idToken.
        QCOMPARE(a.id_token.isEmpty(), !ok);
    }
};

QTEST_GUILESS_MAIN(TestSignInReply)
#include "tst_sign_in_reply.moc"
