// The module catalogue against a local server that answers the document
// database's REST listing as documented.
#include "CloudTestSupport.h"
#include "app/globals/Account.h"
#include "app/globals/Database.h"
#include "app/globals/cloud/FirestoreListing.h"
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtTest>
#include <cmath>

// One HTTP/1.1 answer per connection; each request is recorded and answered
// by `answer`.
class FakeFirestore {
public:
    struct Request {
        QString path;
        QUrlQuery query;
        QByteArray authorization;
    };
    struct Answer {
        int status;
        QByteArray body;
    };
    // Has to be set before a request arrives, since calling an empty std::function throws. Tests
    // swap it between fetches to change what the running server says.
    std::function<Answer(const Request&)> answer;
    QList<Request> requests;

    FakeFirestore() {
        // No port is given, so the system picks a free one and `host` reports it.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // drained until it returns null.
            while (QTcpSocket* s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { serve(s); });
                // The server would otherwise keep finished sockets as its children until it is
                // destroyed itself.
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
    void close() { server.close(); }

private:
    // A request may arrive in several pieces. Each call appends what is there to the buffer of
    // that socket and returns until the blank line that ends the headers has come; a request body
    // is not read.
    void serve(QTcpSocket* s) {
        QByteArray& buf = pending[s];
        buf += s->readAll();
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0) return;
        // The lines are copied out first, because removing the entry from `pending` leaves `buf`
        // referring to nothing.
        const QList<QByteArray> lines = buf.left(end).split('\n');
        pending.remove(s);
        // The request line reads "GET /path?query HTTP/1.1", so the second word is the target;
        // `value(1)` gives an empty one when the line is too short.
        const QUrl target(QString::fromLatin1(lines.first().split(' ').value(1)));
        // The path is compared decoded, so it does not matter whether the client sends the
        // parentheses of "(default)" percent-encoded.
        Request r{target.path(QUrl::FullyDecoded), QUrlQuery(target), {}};
        // Header names are matched in lower case, but the value is cut from the original line so
        // that the token keeps its case. 14 is the length of "authorization:", and trimming also
        // drops the "\r" that splitting at "\n" leaves behind.
        for (const QByteArray& l : lines)
            if (l.toLower().startsWith("authorization:")) r.authorization = l.mid(14).trimmed();
        requests.append(r);
        const Answer a = answer(r);
        // The exact length and "Connection: close" tell the client where the answer ends and that
        // the next page needs a new connection.
        s->write("HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: application/json\r\n"
                                                              "Connection: close\r\nContent-Length: "
                 + QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body);
        // Closes only after the bytes still waiting have been written, so the answer is not cut
        // off.
        s->disconnectFromHost();
    }
    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> pending;
};

// `fields` is the raw JSON between the braces and is pasted in without escaping, so the caller
// must pass valid members.
static QByteArray doc(const QString& id, const QByteArray& fields) {
    return "{\"name\":\"projects/demo-velmo/databases/(default)/documents/module/" + id.toUtf8() + "\",\"fields\":{" + fields + "},\"createTime\":\"2024-01-01T00:00:00Z\",\"updateTime\":\"2024-01-01T00:00:00Z\"}";
}

// Integers are given as JSON text, and the page token holds a space, a slash and a plus so that a
// mistake in encoding the query would show.
static const QByteArray PAGE_ONE =
    "{\"documents\":[" + doc("a", "\"name\":{\"stringValue\":\"Forest\"},\"type\":{\"stringValue\":\"video\"},"
                                  "\"size\":{\"integerValue\":\"123456789012\"},\"rating\":{\"doubleValue\":4.5},"
                                  "\"quick_start\":{\"booleanValue\":true}")
    + "," + doc("b", "\"name\":{\"stringValue\":\"Field\"},\"shooterMax\":{\"integerValue\":\"4\"}") + "],\"nextPageToken\":\"page two/+\"}";
// Without a nextPageToken this page ends the listing.
static const QByteArray PAGE_TWO = "{\"documents\":[" + doc("c", "\"name\":{\"stringValue\":\"Lake\"}") + "]}";
static const QByteArray PATH = "/v1/projects/demo-velmo/databases/(default)/documents/module";

class TestDatabase : public QObject {
    Q_OBJECT
    FakeFirestore fake;

    // A simulator whose catalogue is served by `fake`, signed in with a token.
    std::unique_ptr<TestInstance> signed_in_simulator() {
        // Only the second address leads to `fake`; the first is for the other service and points
        // at port 1.
        auto inst = cloudtest::simulator(QStringLiteral("127.0.0.1:1"), fake.host());
        inst->main()->Account->User = QVariantMap{{"email", "a@velmo.test"}, {"idtoken", "id-token-1"}};
        return inst;
    }
    // Chooses by the presence of a token alone: the first request has none and gets PAGE_ONE, the
    // follow-up gets PAGE_TWO. Whether the token is the right one is checked in
    // `listing_over_two_pages`.
    void answer_two_pages() {
        fake.answer = [](const FakeFirestore::Request& r) -> FakeFirestore::Answer {
            return {200, r.query.hasQueryItem("pageToken") ? PAGE_TWO : PAGE_ONE};
        };
    }
    // The count is taken before the call because `got_modules` can be emitted inside
    // `get_modules`; counting afterwards would miss that signal and wait in vain. True means that
    // a fetch ended, not that it succeeded.
    bool fetch(TestInstance& inst, QSignalSpy& spy) {
        const int before = spy.count();
        inst.main()->Database->get_modules();
        return cloudtest::wait_until(inst, [&] { return spy.count() > before; });
    }

private slots:
    void initTestCase() { cloudtest::capture_console(); }
    // `fake` is shared by the whole class, and this runs before each data row, so request counts
    // start at zero. `answer` is not reset: a test that reaches the server sets its own.
    void init() { fake.requests.clear(); }

    void listing_over_two_pages() {
        answer_two_pages();
        auto inst = signed_in_simulator();
        Database* db = inst->main()->Database;
        QVERIFY(db->has_client());
        QSignalSpy got(db, &Database::got_modules);
        QVERIFY(fetch(*inst, got));
        // One signal for the whole listing, not one per page.
        QCOMPARE(got.count(), 1);

        QCOMPARE(fake.requests.size(), 2);
        for (const auto& r : fake.requests) {
            QCOMPARE(r.path, QString::fromLatin1(PATH));
            QCOMPARE(r.authorization, QByteArray("Bearer id-token-1"));
            QCOMPARE(r.query.queryItemValue("pageSize"), QString::number(Database::PAGE_SIZE));
        }
        QVERIFY(!fake.requests[0].query.hasQueryItem("pageToken"));
        // Decoded, the token must equal the one in PAGE_ONE; a plus sent unencoded or a space
        // encoded twice would fail here.
        QCOMPARE(fake.requests[1].query.queryItemValue("pageToken", QUrl::FullyDecoded), QString("page two/+"));

        const QVariantList modules = db->Modules.toList();
        // Two documents from the first page and one from the second, in the order served.
        QCOMPARE(modules.size(), 3);
        const QVariantMap a = modules[0].toMap();
        QCOMPARE(a.value("name"), QVariant("Forest"));
        // 123456789012 does not fit into 32 bits, and the type is checked too because a double
        // would also convert to the right number.
        QCOMPARE(a.value("size").typeId(), QMetaType::LongLong);
        QCOMPARE(a.value("size").toLongLong(), 123456789012LL);
        QCOMPARE(a.value("rating").toDouble(), 4.5);
        QCOMPARE(a.value("quick_start"), QVariant(true));
        QVERIFY(!a.contains("fileName"));   // absent, not empty
        QCOMPARE(modules[1].toMap().value("shooterMax").toLongLong(), 4LL);
        QCOMPARE(modules[2].toMap().value("name"), QVariant("Lake"));
        QVERIFY(db->last_error.isEmpty());
    }

    // `page_one` answers the request without a token; `status` and `body` answer the ones that
    // carry a token.
    void failed_listing_keeps_previous_list_data() {
        QTest::addColumn<QByteArray>("page_one");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("error answer") << PAGE_ONE << 403
                                      << QByteArray(R"({"error":{"code":403,"message":"Missing or insufficient permissions.","status":"PERMISSION_DENIED"}})")
                                      << "PERMISSION_DENIED: Missing or insufficient permissions.";
        QTest::newRow("malformed body") << PAGE_ONE << 200 << QByteArray("{\"documents\": [") << "MALFORMED_ANSWER: the answer is not a JSON object";
        QTest::newRow("not a listing") << PAGE_ONE << 200 << QByteArray(R"({"documents": {"a": 1}})")
                                       << "MALFORMED_ANSWER: the answer is not a document listing";
        // With no body to take a code from, the error is built from the status: 503 gives
        // HTTP_503.
        QTest::newRow("error without body") << PAGE_ONE << 503 << QByteArray() << "HTTP_503: the service answered HTTP 503";
        // Both answers name the same next page, so following tokens without a limit would never
        // finish. The fetch has to give up by itself and report it.
        QTest::newRow("endless listing") << QByteArray(R"({"documents": [], "nextPageToken": "again"})") << 200
                                         << QByteArray(R"({"documents": [], "nextPageToken": "again"})") << "MALFORMED_ANSWER: the listing does not end";
    }
    void failed_listing_keeps_previous_list() {
        QFETCH(QByteArray, page_one);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        answer_two_pages();
        auto inst = signed_in_simulator();
        Database* db = inst->main()->Database;
        QSignalSpy got(db, &Database::got_modules);
        QVERIFY(fetch(*inst, got));
        // This copy of the three modules is what the failed fetch below must leave in place.
        const QVariant before = db->Modules;
        QCOMPARE(before.toList().size(), 3);

        // The first page answers, a later one fails: nothing of it is taken.
        fake.answer = [&](const FakeFirestore::Request& r) -> FakeFirestore::Answer {
            if (!r.query.hasQueryItem("pageToken")) return {200, page_one};
            return {status, body};
        };
        // A failed fetch emits `got_modules` as well, which is why `fetch` returns true here and
        // the count reaches 2.
        QVERIFY(fetch(*inst, got));
        QCOMPARE(got.count(), 2);
        QCOMPARE(db->Modules, before);
        QCOMPARE(db->last_error, error);
        QVERIFY(cloudtest::console_has("Database error: " + error));

        // A later success clears the error of the failed fetch.
        answer_two_pages();
        QVERIFY(fetch(*inst, got));
        QVERIFY(db->last_error.isEmpty());
    }

    void unreachable_service_is_reported() {
        FakeFirestore gone;
        // The address is read while the server still listens, because a closed server reports port
        // 0. Afterwards nobody listens on that port and the connection is refused.
        const QString host = gone.host();
        gone.close();
        auto inst = cloudtest::simulator(QStringLiteral("127.0.0.1:1"), host);
        inst->main()->Account->User = QVariantMap{{"email", "a@velmo.test"}, {"idtoken", "t"}};
        Database* db = inst->main()->Database;
        QSignalSpy got(db, &Database::got_modules);
        QVERIFY(fetch(*inst, got));
        // There was no earlier list to keep, so `Modules` stays invalid instead of becoming an
        // empty list.
        QVERIFY(!db->Modules.isValid());
        QCOMPARE(db->last_error, QString("NETWORK_ERROR: ConnectionRefusedError"));
    }

    void skipped_fetch_emits_at_once_data() {
        QTest::addColumn<QVariant>("user");
        QTest::newRow("signed out") << QVariant();
        QTest::newRow("record without idtoken") << QVariant(QVariantMap{{"email", "a@velmo.test"}});
    }
    void skipped_fetch_emits_at_once() {
        QFETCH(QVariant, user);
        answer_two_pages();
        auto inst = signed_in_simulator();
        // Replaces the signed-in user, so the missing token is the only reason to skip: the server
        // is reachable and has answers ready.
        inst->main()->Account->User = user;
        Database* db = inst->main()->Database;
        QSignalSpy got(db, &Database::got_modules);
        db->get_modules();
        // No event loop runs between the call and this check, so the signal must come from within
        // `get_modules`.
        QCOMPARE(got.count(), 1);   // before get_modules returned
        QVERIFY(!db->Modules.isValid());
        // Gives a request sent by mistake time to arrive before the list is found empty.
        inst->run(0.5);
        QVERIFY(fake.requests.isEmpty());
    }

    void no_client_skips_fetch_data() {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("firestore_host");   // "" = the program's own configuration: no project
        // The address is a working one, so only the edition can be what prevents the client.
        QTest::newRow("remote edition") << true << fake.host();
        QTest::newRow("no project configured") << false << "";
        // Tokens never travel in clear text beyond this machine.
        QTest::newRow("plain http to another host") << false << "example.invalid";
    }
    void no_client_skips_fetch() {
        QFETCH(bool, remote);
        QFETCH(QString, firestore_host);
        answer_two_pages();
        // An empty Firestore host also empties the first address, so the row without a project
        // runs with neither set.
        auto inst = cloudtest::instance(remote, firestore_host.isEmpty() ? "" : "127.0.0.1:1", firestore_host);
        Database* db = inst->main()->Database;
        QVERIFY(db);
        QVERIFY(!db->has_client());
        if (firestore_host == "example.invalid")
            QVERIFY(cloudtest::console_has("Cloud configuration: \"firestoreUrl\" must be an https address (or http on this machine)"));
        // A user with a token is set, so the fetch below is skipped for want of a client and not
        // for want of a sign-in.
        inst->main()->Account->User = QVariantMap{{"email", "a@velmo.test"}, {"idtoken", "t"}};
        QSignalSpy got(db, &Database::got_modules);
        db->get_modules();
        QCOMPARE(got.count(), 1);
        QVERIFY(!db->Modules.isValid());
        inst->run(0.5);
        QVERIFY(fake.requests.isEmpty());
    }

    void calls_are_not_merged() {
        answer_two_pages();
        auto inst = signed_in_simulator();
        Database* db = inst->main()->Database;
        QSignalSpy got(db, &Database::got_modules);
        db->get_modules();
        db->get_modules();
        // Both calls are made before the event loop runs, so the second starts while the first is
        // unanswered. Each fetches two pages, which makes 2 x 2 = 4 requests, and each emits its
        // own signal.
        QVERIFY(cloudtest::wait_until(*inst, [&] { return got.count() == 2; }));
        QCOMPARE(fake.requests.size(), 4);
        // Three and not six: a finished fetch replaces the list instead of adding to it.
        QCOMPARE(db->Modules.toList().size(), 3);
    }

    // An invalid `expected` means that the field must be missing from the document.
    void typed_values_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("string") << QByteArray(R"({"stringValue": "x"})") << QVariant("x");
        // The number is -(2^53 + 1), which a double cannot hold; a detour through one would give
        // -9007199254740992.
        QTest::newRow("integer as text") << QByteArray(R"({"integerValue": "-9007199254740993"})") << QVariant(qlonglong(-9007199254740993LL));
        QTest::newRow("integer as number") << QByteArray(R"({"integerValue": 7})") << QVariant(qlonglong(7));
        QTest::newRow("double") << QByteArray(R"({"doubleValue": 0.25})") << QVariant(0.25);
        // JSON has no literal for infinity, so it comes as text.
        QTest::newRow("double infinity") << QByteArray(R"({"doubleValue": "Infinity"})") << QVariant(qInf());
        QTest::newRow("boolean") << QByteArray(R"({"booleanValue": false})") << QVariant(false);
        // A null is a value that was read: its QVariant is valid, so the field is present, unlike
        // in the rows with a plain QVariant().
        QTest::newRow("null") << QByteArray(R"({"nullValue": null})") << QVariant::fromValue(nullptr);
        QTest::newRow("timestamp") << QByteArray(R"({"timestampValue": "2024-01-01T00:00:00Z"})") << QVariant("2024-01-01T00:00:00Z");
        QTest::newRow("bytes") << QByteArray(R"({"bytesValue": "aGk="})") << QVariant(QByteArray("hi"));
        QTest::newRow("array") << QByteArray(R"({"arrayValue": {"values": [{"integerValue": "1"}, {"stringValue": "b"}]}})")
                               << QVariant(QVariantList{qlonglong(1), "b"});
        // An empty array has no "values" member and must still give a list.
        QTest::newRow("empty array") << QByteArray(R"({"arrayValue": {}})") << QVariant(QVariantList{});
        QTest::newRow("map") << QByteArray(R"({"mapValue": {"fields": {"k": {"booleanValue": true}}}})")
                             << QVariant(QVariantMap{{"k", true}});
        QTest::newRow("geo point") << QByteArray(R"({"geoPointValue": {"latitude": 1.5, "longitude": -2}})")
                                   << QVariant(QVariantMap{{"latitude", 1.5}, {"longitude", -2.0}});
        // Leading digits are not enough; the whole text has to be a number.
        QTest::newRow("integer not a number") << QByteArray(R"({"integerValue": "12abc"})") << QVariant();
        QTest::newRow("string of wrong type") << QByteArray(R"({"stringValue": 5})") << QVariant();
        QTest::newRow("unknown type") << QByteArray(R"({"vectorValue": {}})") << QVariant();
        QTest::newRow("two types") << QByteArray(R"({"stringValue": "a", "booleanValue": true})") << QVariant();
        // One unreadable element drops the whole array, not just that element, so positions never
        // shift unnoticed.
        QTest::newRow("array with a broken value") << QByteArray(R"({"arrayValue": {"values": [{"integerValue": "x"}]}})") << QVariant();
    }
    void typed_values() {
        QFETCH(QByteArray, value);
        QFETCH(QVariant, expected);
        // Wraps the value as field "f" of a single document and hands it straight to the parser,
        // with no server or instance involved.
        const auto page = QJsonDocument::fromJson("{\"documents\":[{\"fields\":{\"f\":" + value + "}}]}").object();
        const auto listing = FirestoreListing::parse(page);
        QVERIFY(listing);
        const QVariantMap fields = listing->documents.value(0).toMap();
        // A value that cannot be read leaves its field out, not the document.
        QCOMPARE(fields.contains("f"), expected.isValid());
        if (expected.isValid()) QCOMPARE(fields.value("f"), expected);
    }
};

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
