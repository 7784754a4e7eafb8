// What a remote downloads from the manifests, and the parsers of outside
// input on the way: manifest names, download addresses, announcements.
#include "app/globals/network/RemoteDownloadPlan.h"
#include "app/globals/network/ServerAnnouncement.h"
#include "app/ui/components/RemoteDownloadCard.h"
#include <QtTest>

using Plan = RemoteDownloadPlan;

// Gives a 32-character string of one repeated character, the length of an MD5 in hex. Different
// characters stand for different file contents, so a test shows a changed file by swapping the
// letter.
static QString h(char c) { return QString(32, QLatin1Char(c)); }
static const QString UUID = QStringLiteral("0f0e0d0c-0b0a-4908-8706-050403020100");
// Built from UUID, so it must stay below it: statics in one file are initialised in the order they
// are written. USERS further down leans on COLLECTION in the same way.
static const QString COLLECTION = QStringLiteral("modules/Collection_") + UUID + QStringLiteral(".json");

// Builds a module record that is valid by default. The extras go in last and insert() replaces an
// existing key, so {"format", ".zip"} overrides ".pck" while the hash and size stay usable.
static QVariantMap entry(const QString& hash, qint64 size, const QVariantMap& extra = {}) {
    QVariantMap e{{"hash", hash}, {"size", size}, {"version", "1.0.0"}, {"format", ".pck"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) e.insert(it.key(), it.value());
    return e;
}

static QVariantMap user(const QString& path, const QString& hash) { return {{"path", path}, {"hash", hash}, {"size", 10}}; }

static const QVariantMap MAIN{{"hash", h('a')}, {"version", "1.0.0"}, {"size", 100}, {"file", "user://exports/VelmoArcherySimulator.pck"}};

// A module with both video packs, as the simulator lists complete video modules.
static QVariantMap deer() {
    // The three packs have different hashes, b, c and d. A plan that picked the 1080p record by
    // mistake would therefore show up as hash d instead of c.
    return entry(h('b'), 200, {{"video_packs", QVariantMap{{"720p", QVariantMap{{"hash", h('c')}, {"size", 300}}}, {"1080p", QVariantMap{{"hash", h('d')}, {"size", 400}}}}}});
}

// Everything on disk as the simulator has it.
static QVariantMap all_local() {
    // Keys are paths relative to the remote's data folder and values are MD5s that match MAIN,
    // MODULES and USERS. There is no 1080p pack here, because the plan never fetches one.
    return {{"VelmoArcherySimulator.pck", h('a')}, {"modules/deer.pck", h('b')}, {"modules/deer_video_720p.pck", h('c')}, {"modules/still.pck", h('e')}, {"favorites.json", h('f')}, {COLLECTION, h('1')}};
}

// A QVariantMap iterates in key order, so "deer" comes before "still" whatever order they are
// written in. The expected download and label lists depend on that.
static const QVariantMap MODULES{{"deer", deer()}, {"still", entry(h('e'), 50)}};
static const QVariantList USERS{user("favorites.json", h('f')), user(COLLECTION, h('1'))};

class TestRemotePlan : public QObject {
    Q_OBJECT
private slots:
    // Feeds plan() one row at a time. "folder" holds bare file names as a directory listing gives
    // them, while "mounted", "deletions" and "deferred" hold paths that start with "modules/".
    void plan_data() {
        QTest::addColumn<QVariantMap>("modules");
        QTest::addColumn<QVariantList>("users");
        QTest::addColumn<QVariantMap>("local");
        QTest::addColumn<QStringList>("folder");
        QTest::addColumn<QStringList>("mounted");
        QTest::addColumn<QStringList>("downloads");
        QTest::addColumn<QStringList>("deletions");
        QTest::addColumn<QStringList>("deferred");
        QTest::addColumn<int>("warnings");

        const QStringList folder{"deer.pck", "deer_video_720p.pck", "still.pck", "Collection_" + UUID + ".json"};
        // User files are expected in the downloads even when the local hash equals the listed one,
        // which is why this list turns up in rows where nothing has changed.
        const QStringList jsons{"favorites.json", COLLECTION};

        QTest::newRow("all matching: only the json user files") << MODULES << USERS << all_local() << folder << QStringList() << jsons
                                                                << QStringList() << QStringList() << 0;
        // Works on a copy with one pack gone and the main pack's hash changed from a to 9. Both
        // reasons for a download, absent and different, are thus covered by one row.
        QVariantMap missing = all_local();
        missing.remove("modules/still.pck");
        missing.insert("VelmoArcherySimulator.pck", h('9'));
        QTest::newRow("missing module and changed main pack")
            << MODULES << USERS << missing << folder << QStringList()
            << (QStringList{"VelmoArcherySimulator.pck", "modules/still.pck"} + jsons) << QStringList() << QStringList() << 0;
        // With nothing on disk the order becomes visible: main pack, module, then its video pack.
        // Leaving out 1080p is normal and must not count as a warning.
        QTest::newRow("720p fetched, 1080p never")
            << QVariantMap{{"deer", deer()}} << QVariantList() << QVariantMap() << QStringList() << QStringList()
            << QStringList{"VelmoArcherySimulator.pck", "modules/deer.pck", "modules/deer_video_720p.pck"} << QStringList() << QStringList() << 0;
        QVariantMap only720 = all_local();
        only720.remove("modules/deer.pck");
        // The folder also holds a 1080p pack that the remote would not fetch itself. As its module
        // is still listed, the pack must not be deleted.
        QTest::newRow("720p already on the remote")
            << QVariantMap{{"deer", deer()}} << QVariantList() << only720 << QStringList{"deer_video_720p.pck", "deer_video_1080p.pck"}
            << QStringList() << QStringList{"modules/deer.pck"} << QStringList() << QStringList() << 0;
        // Only "still" and the favorites file are listed, so the deer packs and the collection go.
        // The extension is matched without regard to case (".PCK"), notes.txt is left alone
        // because it is no pack or collection, and gone.pck is deferred because it is mounted.
        QTest::newRow("unlisted collection and stale packs deleted, a mounted one deferred")
            << QVariantMap{{"still", entry(h('e'), 50)}} << QVariantList{user("favorites.json", h('f'))} << all_local()
            << (folder + QStringList{"gone.pck", "gone_video_720p.PCK", "notes.txt"}) << QStringList{"modules/gone.pck"}
            << QStringList{"favorites.json"}
            << QStringList{"modules/deer.pck", "modules/deer_video_720p.pck", "modules/Collection_" + UUID + ".json", "modules/gone_video_720p.PCK"}
            << QStringList{"modules/gone.pck"} << 0;
        // The disk has still.pck with hash e, but an empty listed hash gives nothing to compare
        // with, so the pack is fetched again. Its size of 50 is what keeps the record acceptable.
        QTest::newRow("empty hash is always planned")
            << QVariantMap{{"still", entry(QString(), 50)}} << QVariantList() << all_local() << QStringList() << QStringList()
            << QStringList{"modules/still.pck"} << QStringList() << QStringList() << 0;
        QVariantMap no_format = entry(h('e'), 50);
        no_format.remove("format");
        QTest::newRow("absent format means .pck")
            << QVariantMap{{"still", no_format}} << QVariantList() << QVariantMap() << QStringList() << QStringList()
            << QStringList{"VelmoArcherySimulator.pck", "modules/still.pck"} << QStringList() << QStringList() << 0;
        // One format is the wrong text and the other is not text at all. Each costs one warning,
        // which makes two, and neither stops the rest of the plan.
        QTest::newRow("another format is skipped")
            << QVariantMap{{"still", entry(h('e'), 50, {{"format", ".zip"}})}, {"deer2", entry(h('e'), 1, {{"format", 7}})}}
            << QVariantList() << all_local() << QStringList() << QStringList() << QStringList() << QStringList() << QStringList() << 2;

        // A module entry the remote cannot use never costs it its own copy.
        QVariantMap with_x = all_local();
        with_x.insert("modules/X.pck", h('e'));
        // The key X gives the local name "X.pck" although the listed format is ".PCK". The hash on
        // disk matches, so there is no download, no deletion and no warning.
        QTest::newRow("format .PCK is .pck: accepted, the remote's copy kept")
            << QVariantMap{{"X", entry(h('e'), 50, {{"format", ".PCK"}})}} << QVariantList() << with_x << QStringList{"X.pck"}
            << QStringList() << QStringList() << QStringList() << QStringList() << 0;
        QTest::newRow("another format keeps the remote's copy")
            << QVariantMap{{"still", entry(h('e'), 50, {{"format", ".zip"}})}} << QVariantList() << all_local() << QStringList{"still.pck"}
            << QStringList() << QStringList() << QStringList() << QStringList() << 1;
        // "still" has no size or hash, and the 720p record has size 0 and no hash: two refusals,
        // two warnings. The deer pack itself is accepted and matches. The folder files of refused
        // records must not be mistaken for unlisted ones and deleted.
        QTest::newRow("a pack with neither size nor hash is refused, the remote's copy kept")
            << QVariantMap{{"still", QVariantMap{{"format", ".pck"}}}, {"deer", entry(h('b'), 200, {{"video_packs", QVariantMap{{"720p", QVariantMap{{"size", 0}}}}}})}}
            << QVariantList() << all_local() << QStringList{"still.pck", "deer.pck", "deer_video_720p.pck"}
            << QStringList() << QStringList() << QStringList() << QStringList() << 2;
        // The opposite of the rule for packs: a user file is fetched anyway, so a missing size and
        // hash do not disqualify it.
        QTest::newRow("a user file with neither size nor hash is planned")
            << QVariantMap() << QVariantList{QVariantMap{{"path", "shooters.json"}}, QVariantMap{{"path", "stats/stats_2024-05.json"}}} << all_local() << QStringList()
            << QStringList() << QStringList{"shooters.json", "stats/stats_2024-05.json"} << QStringList() << QStringList() << 0;

        QVariantMap hostile_modules = MODULES;
        // Nine keys, each with a valid record, so only the key can be the cause of the refusal.
        // They cover path separators, parent folders, a NUL, a line break, a drive-like colon, the
        // empty key, and a key whose file name would read as a video pack of deer.
        for (const QString& key : {QStringLiteral("../evil"), QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(".."),
                                   QStringLiteral("x") + QChar(0) + QStringLiteral("y"), QStringLiteral("x\ny"), QStringLiteral("c:evil"),
                                   QStringLiteral("deer_video_x"), QString()})
            hostile_modules.insert(key, entry(h('e'), 5));
        // These three have harmless keys and bad values: not a map, a hash that is not 32 hex
        // digits, and a negative size. With the nine keys above they make the 12 warnings of the
        // row.
        hostile_modules.insert("notanobject", 5);
        hostile_modules.insert("badhash", entry("zz", 5));
        hostile_modules.insert("badsize", entry(h('e'), -5));
        QTest::newRow("hostile module entries skipped one by one")
            << hostile_modules << USERS << all_local() << folder << QStringList() << jsons << QStringList() << QStringList() << 12;

        QVariantList hostile_users = USERS;
        // Ten paths that miss the accepted names, some only just: a collection without a UUID, a
        // month with one digit, a trailing NUL, a backslash as separator. Matching must cover the
        // whole path, or "favorites.json/x" would pass as a favorites file.
        for (const QString& path : {QStringLiteral("../settings.json"), QStringLiteral("/etc/passwd"), QStringLiteral("stats/../../x.json"),
                                    QStringLiteral("modules/Collection_1.json"), QStringLiteral("modules/other.json"),
                                    QStringLiteral("stats/stats_2024-5.json"), QStringLiteral("favorites.json/x"),
                                    QStringLiteral("settings.json") + QChar(0), QStringLiteral("stats\\stats_2024-05.json"),
                                    QStringLiteral("exports/mainVersion.json")})
            hostile_users.append(user(path, h('f')));
        // A path that is not text and a list item that is not a map bring the warnings from ten to
        // 12.
        hostile_users.append(QVariantMap{{"path", 5}});
        hostile_users.append(QStringLiteral("favorites.json"));
        // A good file placed after the bad ones. It reaches the downloads only if the reader
        // carries on past a refused item.
        hostile_users.append(user("stats/stats_2024-05.json", h('2')));
        QTest::newRow("hostile user files skipped one by one")
            << MODULES << hostile_users << all_local() << folder << QStringList() << (jsons + QStringList{"stats/stats_2024-05.json"})
            << QStringList() << QStringList() << 12;
    }

    // Runs the two stages in order: read_manifests() filters the outside data and counts warnings,
    // then plan() compares the accepted files with the local state. The warnings are checked
    // first, so a parsing error is reported before its effects on the plan.
    void plan() {
        QFETCH(QVariantMap, modules);
        QFETCH(QVariantList, users);
        QFETCH(QVariantMap, local);
        QFETCH(QStringList, folder);
        QFETCH(QStringList, mounted);
        const Plan::Manifests m = Plan::read_manifests(MAIN, modules, users);
        QTEST(int(m.warnings.size()), "warnings");
        Plan::Local l;
        for (auto it = local.begin(); it != local.end(); ++it) l.md5.insert(it.key(), it.value().toString());
        l.module_folder = folder;
        l.mounted = QSet<QString>(mounted.begin(), mounted.end());
        const Plan::Plan p = Plan::plan(m, l);
        QStringList paths;
        // Paths are collected in plan order and compared as a list, so a change of order fails the
        // row as well.
        for (const Plan::File& f : p.downloads) paths.append(f.path);
        QTEST(paths, "downloads");
        QTEST(p.deletions, "deletions");
        QTEST(p.deferred, "deferred");
        // Looks through the accepted files instead of the downloads, so a path that climbs out of
        // the folder is caught even when its hash matches and it would not be fetched.
        for (const Plan::File& f : m.files) QVERIFY2(!f.path.contains(".."), qPrintable(f.path));
    }

    void labels_hashes_and_mount_order() {
        const Plan::Manifests m = Plan::read_manifests(MAIN, MODULES, USERS);
        QStringList labels;
        for (const Plan::File& f : m.files) labels.append(f.label);
        // Fixes the order of the files as well as their labels. The checks below rely on it: index
        // 2 is the 720p pack, with hash c and size 300.
        QCOMPARE(labels, (QStringList{"Core App", "deer", "deer (720p)", "still", "favorites.json", COLLECTION}));
        QCOMPARE(m.files.at(2).hash, h('c'));
        QCOMPARE(m.files.at(2).size, 300);
        // Mounting covers packs only, so the json files drop out. The main pack comes first and a
        // video pack follows its own module.
        QCOMPARE(Plan::mount_order(m), (QStringList{"VelmoArcherySimulator.pck", "modules/deer.pck", "modules/deer_video_720p.pck", "modules/still.pck"}));
    }

    // The simulator's name of the pack is asked for; the remote keeps it as "<key>.pck".
    // A main pack record with neither size nor hash plans no download.
    void an_upper_case_format_is_fetched_by_its_name() {
        // The main record has a version but no size or hash, so it accounts for the one warning
        // and leaves X as the only file.
        const Plan::Manifests m = Plan::read_manifests({{"version", "1.0.0"}}, {{"X", entry(h('e'), 5, {{"format", ".PCK"}})}}, {});
        QCOMPARE(m.warnings.size(), 1);
        QCOMPARE(m.files.size(), 1);
        QCOMPARE(m.files.first().path, QStringLiteral("modules/X.pck"));
        QCOMPARE(m.files.first().url_segments, (QStringList{"modules", "X.PCK"}));
    }

    void urls_encode_each_segment() {
        // The key holds a space and a "#". Unencoded, the "#" would start a URL fragment and cut
        // the name short on the way to the server.
        const Plan::Manifests m = Plan::read_manifests({}, {{"my deer#1", entry(h('b'), 1)}}, {});
        QCOMPARE(m.files.size(), 1);
        const QVariantMap info = Plan::download_info(m.files.first(), "http://10.0.0.2:8080/files", "/data/modules/my deer#1.pck");
        // Segments are encoded one by one and then joined, so the slashes between them survive
        // while the space becomes %20 and the "#" becomes %23. The label keeps the plain name.
        QCOMPARE(info.value("url").toString(), QStringLiteral("http://10.0.0.2:8080/files/modules/my%20deer%231.pck"));
        QCOMPARE(info.value("label").toString(), QStringLiteral("my deer#1"));
        QCOMPARE(info.value("size").toLongLong(), 1);
    }

    // In rows with valid set to false the remaining columns are never compared, because
    // parse_url() returns early. Their values are not a promise about what a refused address
    // holds.
    void parse_url_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << "" << false << false << "" << 80 << "/";
        QTest::newRow("other scheme") << "ftp://h/x" << false << false << "" << 80 << "/";
        QTest::newRow("no scheme") << "h:80/x" << false << false << "" << 80 << "/";
        QTest::newRow("plain") << "http://host" << true << false << "host" << 80 << "/";
        // The scheme is matched without regard to case, the host keeps its own case, and a missing
        // port follows the scheme: 443 here, 80 for http.
        QTest::newRow("https without port") << "HTTPS://Host" << true << true << "Host" << 443 << "/";
        QTest::newRow("port and path") << "https://h:8443/a/b" << true << true << "h" << 8443 << "/a/b";
        // Only the text between the first and second colon counts as the port, so "81:99" gives
        // 81.
        QTest::newRow("second colon") << "http://h:81:99/p" << true << false << "h" << 81 << "/p";
        // The path is passed on as written: %20 is not decoded and the query stays attached.
        QTest::newRow("query kept") << "http://h/a%20b?x=1" << true << false << "h" << 80 << "/a%20b?x=1";
        QTest::newRow("no host") << "http://:80/x" << false << false << "" << 80 << "/x";
        QTest::newRow("port not a number") << "http://h:abc/" << false << false << "" << 0 << "/";
        // Together with the next row this marks the limits of a port: 0 is too low, 70000 is past
        // 65535.
        QTest::newRow("port 0") << "http://h:0/" << false << false << "" << 0 << "/";
        QTest::newRow("port too big") << "http://h:70000/" << false << false << "" << 70000 << "/";
    }

    void parse_url() {
        QFETCH(QString, url);
        const RemoteDownloadCard::Address a = RemoteDownloadCard::_parse_url(url);
        QTEST(a.valid, "valid");
        if (!a.valid) return;
        QTEST(a.tls, "tls");
        QTEST(a.host, "host");
        QTEST(a.port, "port");
        QTEST(a.path, "path");
    }

    // Rows are raw datagrams, since anyone on the network can send one. A whole datagram is either
    // accepted or refused, with no partly read result.
    void announcement_data() {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("accepted");
        const QByteArray good = ServerAnnouncement{"Range 1", 45556, 8080, "1.0.0", "files/exports/screenshot.jpg"}.encode();
        QTest::newRow("our own") << good << true;
        // An unknown field is tolerated as long as its value is a plain integer or text. The ports
        // are absent here, and announcement() still expects a serverPort of at least 1.
        QTest::newRow("extra integer field") << QByteArray("{\"name\":\"a\",\"lanes\":4}") << true;
        // 1100 letters plus the JSON around them exceed 1024 bytes, so the size alone must refuse
        // text that is otherwise well formed.
        QTest::newRow("over 1 KiB") << QByteArray("{\"name\":\"" + QByteArray(1100, 'a') + "\"}") << false;
        QTest::newRow("not json") << QByteArray("name=a") << false;
        QTest::newRow("array") << QByteArray("[1,2]") << false;
        QTest::newRow("trailing bytes") << QByteArray("{\"name\":\"a\"}x") << false;
        // The bad value sits under the unknown key "x", which shows that types are checked for
        // fields the decoder has no use for too.
        QTest::newRow("bool field") << QByteArray("{\"name\":\"a\",\"x\":true}") << false;
        QTest::newRow("null field") << QByteArray("{\"name\":null}") << false;
        QTest::newRow("nested") << QByteArray("{\"name\":\"a\",\"x\":{}}") << false;
        QTest::newRow("fraction port") << QByteArray("{\"serverPort\":45556.5}") << false;
        QTest::newRow("port 0") << QByteArray("{\"httpPort\":0}") << false;
        QTest::newRow("port too big") << QByteArray("{\"serverPort\":65536}") << false;
        QTest::newRow("name not text") << QByteArray("{\"name\":5}") << false;
        // A hex escape takes all the hex digits that follow it, so "\x01b" is the single byte
        // 0x1B. That is still a raw control byte.
        QTest::newRow("raw control byte in a text") << QByteArray("{\"name\":\"a\x01b\"}") << false;
        // These two bytes are valid UTF-8 for one accented letter. They are refused because a raw
        // byte above 127 is not accepted inside a text.
        QTest::newRow("raw byte past ASCII") << QByteArray("{\"name\":\"\xc3\xa9\"}") << false;
        QTest::newRow("port as text") << QByteArray("{\"serverPort\":\"45556\"}") << false;
    }

    void announcement() {
        QFETCH(QByteArray, datagram);
        const auto decoded = ServerAnnouncement::decode(datagram);
        QTEST(decoded.has_value(), "accepted");
        if (!decoded) return;
        // The address comes from the caller and not from the datagram, so a sender cannot name
        // another machine's address in its own text.
        const QVariantMap info = ServerAnnouncement::server_info(*decoded, "10.0.0.2", 1, 2);
        QCOMPARE(info.value("ip").toString(), QStringLiteral("10.0.0.2"));
        QVERIFY(info.value("serverPort").toInt() >= 1);
    }
};

// Uses a core application without a GUI, so these tests run on a machine with no display.
QTEST_GUILESS_MAIN(TestRemotePlan)
#include "tst_remote_plan.moc"
