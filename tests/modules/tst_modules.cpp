// The module registry: which installed packs are mounted, what the mounts
// shadow and list, favourites, collections, and the selection and RPCs
// between a simulator and a remote over loopback.
#include "TestFiles.h"
#include "TestInstance.h"
#include "app/globals/Files.h"
#include "app/globals/Globals.h"
#include "app/globals/Modules.h"
#include "app/globals/Network.h"
#include "engine/PackBuilder.h"
#include "engine/Resources.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include "engine/multiplayer/WebSocketClientPeer.h"
#include "engine/multiplayer/WebSocketServerPeer.h"
#include <QJsonDocument>
#include <QtTest>

static const QString COLL_A = QStringLiteral("Collection_1b4e28ba-2fa1-41d2-883f-0016d3cca427");
static const QString COLL_B = QStringLiteral("Collection_6fa459ea-ee8a-4ca4-894e-db77e160355e");
static const QString PHOTO_DEMO = QStringLiteral("demo_still_targets");
static const QString VIDEO_DEMO = QStringLiteral("demo_moving_targets");

static QString edition_dir(const QString& root, bool remote) {
    return root + (remote ? "/VelmoArcheryRemote" : "/VelmoArcherySimulator");
}

static void make_pack(const QString& out, const QMap<QString, QByteArray>& files) {
    QTemporaryDir src;
    for (auto it = files.cbegin(); it != files.cend(); ++it) write_file(src.filePath(it.key()), it.value());
    QCOMPARE(PackBuilder::build(src.path(), out), QString());
}

static QByteArray json(const QVariant& v) { return QJsonDocument::fromVariant(v).toJson(QJsonDocument::Compact); }

static Modules* modules_of(const TestInstance& t) { return t.main() ? t.main()->Modules.data() : nullptr; }

// An instance over a prepared data root. The remote opens its service nodes
// as it does after the lobby, with the simulator's manifests in place.
static std::unique_ptr<TestInstance> start(bool remote, const QString& root, const QStringList& manifest = {},
                                           const QVariantList& user_files = {}) {
    auto t = std::make_unique<TestInstance>(remote, true, root);
    if (remote) {
        Main* m = t->main();
        if (!m->Network) {
            auto* n = new Network();
            n->setObjectName("Network");
            m->add_child(n);
            m->Network = n;
        }
        QVariantMap files;
        for (const QString& key : manifest) files.insert(key, QVariantMap{{"md5", "0"}});
        m->Network->take_remote_files(files, user_files);
        m->open_globals(false, true);
    }
    return t;
}

// A stand-in module card that records the selections it is asked to apply.
class CardStandIn : public Node {
    Q_OBJECT
public:
    QStringList applied;
    Q_INVOKABLE void _apply_module_selection(const QString& path) { applied.append(path); }
};

// A simulator serving on loopback and a remote connected to it.
struct Pair {
    QTemporaryDir sim_root, remote_root;
    std::unique_ptr<TestInstance> sim, remote;
    int remote_id = 0;

    bool run_until(const std::function<bool()>& pred, double seconds = 5.0) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (pred()) return true;
            QCoreApplication::processEvents();
            sim->tree()->advance(1.0 / 60.0);
            remote->tree()->advance(1.0 / 60.0);
        }
        return pred();
    }
    void run(double seconds) {
        run_until([] { return false; }, seconds);
    }

    bool connect() {
        sim = start(false, sim_root.path());
        remote = start(true, remote_root.path());
        auto* server = new WebSocketServerPeer();
        if (!server->listen(0)) return false;
        sim->tree()->multiplayer()->set_multiplayer_peer(server);
        auto* client = new WebSocketClientPeer();
        client->connect_to(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server->port())));
        remote->tree()->multiplayer()->set_multiplayer_peer(client);
        if (!run_until([&] { return client->is_connected() && !server->peers().isEmpty(); })) return false;
        remote_id = client->unique_id();
        modules_of(*sim)->synchronizer()->set_visibility_for(remote_id, true);
        return true;
    }
};

class TestModules : public QObject {
    Q_OBJECT
private slots:
    void mount_rules_data() {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QStringList>("packs");
        QTest::addColumn<QString>("definition_type");   // of "modules/m.json" in the base pack; "" = none
        QTest::addColumn<QStringList>("manifest");
        QTest::addColumn<QStringList>("mounted");
        const QStringList full{"m.pck", "m_video_1080p.pck", "m_video_720p.pck"};
        const QStringList sd{"m.pck", "m_video_720p.pck"};
        QTest::newRow("simulator, base and both video packs") << false << full << "video" << QStringList() << full;
        QTest::newRow("simulator without 1080p") << false << sd << "video" << QStringList() << QStringList();
        QTest::newRow("remote needs only 720p") << true << sd << "video" << QStringList() << sd;
        QTest::newRow("simulator, video packs without base") << false << QStringList{"m_video_1080p.pck", "m_video_720p.pck"}
                                                             << "" << QStringList() << QStringList();
        QTest::newRow("remote, 720p without base") << true << QStringList{"m_video_720p.pck"} << "" << QStringList() << QStringList();
        QTest::newRow("base alone, type VIDEO") << false << QStringList{"m.pck"} << "VIDEO" << QStringList() << QStringList();
        QTest::newRow("base alone, type photo") << false << QStringList{"m.pck"} << "photo" << QStringList() << QStringList{"m.pck"};
        QTest::newRow("base alone, no definition") << false << QStringList{"m.pck"} << "" << QStringList() << QStringList{"m.pck"};
        QTest::newRow("upper-case extension") << false << QStringList{"m.PCK"} << "" << QStringList() << QStringList{"m.PCK"};
        QTest::newRow("half-written download") << false << QStringList{"m.pck.part"} << "" << QStringList() << QStringList();
        QTest::newRow("remote, manifest names another module") << true << QStringList{"m.pck"} << "photo"
                                                               << QStringList{"other"} << QStringList();
        QTest::newRow("remote, manifest names it") << true << sd << "video" << QStringList{"m"} << sd;
        QTest::newRow("remote, empty manifest") << true << QStringList{"m.pck"} << "photo" << QStringList() << QStringList{"m.pck"};
        QTest::newRow("simulator ignores the manifest") << false << QStringList{"m.pck"} << "" << QStringList{"other"}
                                                        << QStringList{"m.pck"};
    }
    void mount_rules() {
        QFETCH(bool, remote);
        QFETCH(QStringList, packs);
        QFETCH(QString, definition_type);
        QFETCH(QStringList, manifest);
        QFETCH(QStringList, mounted);
        QTemporaryDir root;
        const QString dir = edition_dir(root.path(), remote) + "/modules/";
        for (const QString& name : packs) {
            QMap<QString, QByteArray> files{{"modules/m/" + name + ".txt", name.toUtf8()}};
            if (name.startsWith("m.") && !definition_type.isEmpty())
                files.insert("modules/m.json", json(QVariantMap{{"name", "M"}, {"type", definition_type}}));
            make_pack(dir + name, files);
        }
        auto t = start(remote, root.path(), manifest);
        QVERIFY(modules_of(*t));
        Resources* res = t->tree()->resources();
        for (const QString& name : packs)
            QVERIFY2(res->is_mounted(dir + name) == mounted.contains(name), qPrintable(name));
        // The temporary look at a base pack's own definition leaves nothing behind.
        QCOMPARE(res->mounted_packs().size(), 1 + mounted.size());
        // Definitions register whether or not their pack is mounted.
        QCOMPARE(modules_of(*t)->modules().contains("m"), mounted.contains("m.pck") && !definition_type.isEmpty());
    }

    void later_mounts_shadow_and_list() {
        QTemporaryDir root;
        const QString dir = edition_dir(root.path(), false) + "/modules/";
        // "b" is mounted after "a"; both shadow the program's own pack.
        make_pack(dir + "a.pck", {{"modules/shared.txt", "a"},
                                  {"modules/" + PHOTO_DEMO + ".json", json(QVariantMap{{"name", "From a"}})},
                                  {"modules/extra.json", json(QVariantMap{{"name", "Extra"}, {"type", "photo"}})}});
        make_pack(dir + "b.pck", {{"modules/shared.txt", "b"},
                                  {"modules/" + PHOTO_DEMO + ".json", json(QVariantMap{{"name", "From b"}})}});
        auto t = start(false, root.path());
        Modules* mods = modules_of(*t);
        QCOMPARE(t->tree()->resources()->read("modules/shared.txt"), QByteArray("b"));
        QCOMPARE(mods->modules().value(PHOTO_DEMO).value("name").toString(), QString("From b"));
        const QStringList listed = t->main()->Files->list_files_by_ext("res://modules", {"json"});
        for (const QString& name : {QString("extra.json"), PHOTO_DEMO + ".json", VIDEO_DEMO + ".json"})
            QVERIFY2(listed.count(name) == 1, qPrintable(name));
        QCOMPARE(mods->modules().value("extra").value("name").toString(), QString("Extra"));
        QCOMPARE(mods->modules().value(VIDEO_DEMO).value("type").toString(), QString("video"));
    }

    void shipped_modules_stay_on_a_remote_whatever_the_manifest() {
        QTemporaryDir root;
        auto t = start(true, root.path(), {"some_installed_pack"});
        Modules* mods = modules_of(*t);
        QVERIFY(mods);
        QVERIFY(mods->modules().contains("demo_moving_targets"));
        QVERIFY(mods->modules().contains("demo_still_targets"));
    }

    void favorites_at_start_data() {
        QTest::addColumn<QByteArray>("content");     // null: no file
        QTest::addColumn<QStringList>("expected");   // {"*"}: every registered key
        QTest::addColumn<bool>("file_kept");
        QTest::newRow("no file: every module") << QByteArray() << QStringList{"*"} << false;
        QTest::newRow("empty array") << QByteArray("[]") << QStringList() << true;
        QTest::newRow("non-text entries") << QByteArray(R"([1, "demo_still_targets", null, {"k": 2}, "gone"])")
                                          << QStringList{PHOTO_DEMO, "gone"} << true;
        QTest::newRow("not an array") << QByteArray(R"({"demo_still_targets": true})") << QStringList() << true;
        QTest::newRow("not JSON") << QByteArray("[\"demo_still") << QStringList() << true;
    }
    void favorites_at_start() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QFETCH(bool, file_kept);
        QTemporaryDir root;
        const QString dir = edition_dir(root.path(), false);
        write_file(dir + "/modules/" + COLL_A + ".json", json(QVariantMap{{"name", "Mine"}}));
        if (!content.isNull()) write_file(dir + "/favorites.json", content);
        auto t = start(false, root.path());
        Modules* mods = modules_of(*t);
        QVERIFY(mods->modules().contains(COLL_A));
        if (expected == QStringList{"*"}) expected = mods->modules().keys();
        QCOMPARE(mods->favorite_keys(), expected);
        for (auto it = mods->modules().cbegin(); it != mods->modules().cend(); ++it)
            QCOMPARE(it->value("favorite").toBool(), expected.contains(it.key()));
        if (file_kept) QCOMPARE(read_file(dir + "/favorites.json"), content);
        else QCOMPARE(read_file(dir + "/favorites.json"), json(expected));
        // The next change writes the list, whatever the file held.
        mods->set_favorite("not_registered", true);
        QCOMPARE(read_file(dir + "/favorites.json"), json(expected + QStringList{"not_registered"}));
    }

    void favorites_change() {
        QTemporaryDir root;
        write_file(edition_dir(root.path(), false) + "/favorites.json", "[]");
        auto t = start(false, root.path());
        Modules* mods = modules_of(*t);
        mods->set_favorite(PHOTO_DEMO, true);
        mods->set_favorite(PHOTO_DEMO, true);
        mods->set_favorite("", true);
        QCOMPARE(mods->favorite_keys(), QStringList{PHOTO_DEMO});
        QVERIFY(mods->modules()[PHOTO_DEMO].value("favorite").toBool());
        QVERIFY(mods->is_favorite(PHOTO_DEMO));
        mods->set_favorite(VIDEO_DEMO, true);
        mods->clear_favorites();
        QVERIFY(mods->favorite_keys().isEmpty());
        QVERIFY(!mods->modules()[PHOTO_DEMO].value("favorite").toBool());
        QCOMPARE(read_file(edition_dir(root.path(), false) + "/favorites.json"), QByteArray("[]"));
        mods->register_module("late", {{"name", "Late"}});
        mods->set_favorite("late", true);
        mods->register_module("late", {{"name", "Late again"}});
        QVERIFY(mods->modules()["late"].value("favorite").toBool());
    }

    // A file that does not parse never stops the others loading.
    // A pack file the platform cannot open is named in the log and in one
    // alert for all of them; the packs that open are mounted as usual.
    void a_pack_that_fails_to_mount_is_told() {
        QTemporaryDir root;
        const QString dir = edition_dir(root.path(), false) + "/modules/";
        make_pack(dir + "good.pck", {{"modules/good.json", json(QVariantMap{{"name", "Good"}})}});
        write_file(dir + "torn.pck", QByteArray("VPCK\x01\x00\x00", 7));
        write_file(dir + "zero.pck", QByteArray());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Module pack could not be mounted: .*/torn\\.pck"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Module pack could not be mounted: .*/zero\\.pck"));
        auto t = start(false, root.path());
        QVERIFY(t->tree()->resources()->is_mounted(dir + "good.pck"));
        QVERIFY(modules_of(*t)->modules().contains("good"));
        QStringList alerts;
        for (QQuickItem* line : t->main()->alert_list()->childItems()) alerts.append(line->property("alert_text").toString());
        QCOMPARE(alerts, QStringList{QString::fromLatin1(Modules::PACK_NOT_MOUNTED_TEXT).arg("torn.pck, zero.pck")});
    }

    void unreadable_files() {
        QTemporaryDir root;
        const QString dir = edition_dir(root.path(), false);
        make_pack(dir + "/modules/p.pck", {{"modules/broken.json", "[1, 2]"}, {"modules/torn.json", "{\"name\": "}, {"modules/fine.json", json(QVariantMap{{"name", "Fine"}})}});
        write_file(dir + "/modules/" + COLL_A + ".json", "{not json");
        write_file(dir + "/modules/" + COLL_B + ".json", json(QVariantMap{{"name", "Kept"}}));
        write_file(dir + "/favorites.json", "{{{");
        auto t = start(false, root.path());
        Modules* mods = modules_of(*t);
        QCOMPARE(mods->modules().value("broken"), QVariantMap({{"favorite", false}}));
        QCOMPARE(mods->modules().value("torn"), QVariantMap({{"favorite", false}}));
        QCOMPARE(mods->modules().value("fine").value("name").toString(), QString("Fine"));
        QVERIFY(!mods->modules().contains(COLL_A));
        QCOMPARE(mods->modules().value(COLL_B).value("type").toString(), QString("collection"));
        QVERIFY(mods->modules().contains(PHOTO_DEMO));
        QVERIFY(mods->favorite_keys().isEmpty());
    }

    void collections_on_a_remote() {
        // Only the collections the simulator lists are read; a record keeps its own type.
        QTemporaryDir root;
        const QString dir = edition_dir(root.path(), true) + "/modules/";
        write_file(dir + COLL_A + ".json", json(QVariantMap{{"name", "Listed"}, {"type", "photo"}}));
        write_file(dir + COLL_B + ".json", json(QVariantMap{{"name", "Stale"}}));
        const QVariantList user_files{QVariantMap{{"path", "favorites.json"}},
                                      QVariantMap{{"path", "modules/" + COLL_A + ".json"}, {"md5", "x"}}};
        auto t = start(true, root.path(), {}, user_files);
        Modules* mods = modules_of(*t);
        QVERIFY(mods);
        QCOMPARE(mods->modules().value(COLL_A).value("type").toString(), QString("photo"));
        QVERIFY(!mods->modules().contains(COLL_B));
        QVERIFY(mods->modules().contains(PHOTO_DEMO));
    }

    void delete_collection_refuses_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << QString();
        QTest::newRow("a module") << PHOTO_DEMO;
        QTest::newRow("prefix only") << QString("Collection_");
        QTest::newRow("not a uuid") << QString("Collection_mine");
        QTest::newRow("path") << QString("Collection_../favorites");
        QTest::newRow("braces") << "Collection_{" + COLL_A.mid(11) + "}";
        QTest::newRow("lower-case prefix") << "collection_" + COLL_A.mid(11);
    }
    void delete_collection_refuses() {
        QFETCH(QString, key);
        QTemporaryDir root;
        const QString dir = edition_dir(root.path(), false);
        write_file(dir + "/modules/" + COLL_A + ".json", json(QVariantMap{{"name", "Mine"}}));
        write_file(dir + "/" + key + ".json", "{}");
        auto t = start(false, root.path());
        Modules* mods = modules_of(*t);
        const auto before = mods->modules();
        const QByteArray favorites = read_file(dir + "/favorites.json");
        QVERIFY(!mods->delete_collection(key));
        QCOMPARE(mods->modules(), before);
        QCOMPARE(read_file(dir + "/favorites.json"), favorites);
        QVERIFY(QFile::exists(dir + "/modules/" + COLL_A + ".json"));
        QVERIFY(QFile::exists(dir + "/" + key + ".json"));
    }

    void delete_selected_collection() {
        QTemporaryDir root;
        const QString dir = edition_dir(root.path(), false);
        write_file(dir + "/modules/" + COLL_A + ".json", json(QVariantMap{{"name", "Mine"}}));
        write_file(dir + "/" + COLL_A + ".json", "{}");   // same name outside "modules": untouched
        auto t = start(false, root.path());
        Modules* mods = modules_of(*t);
        mods->set_selected_module("/root/Main/Home/Cards/" + COLL_A);
        mods->set_selected_module_key(COLL_A);
        QCOMPARE(mods->selected_module_data().value("name").toString(), QString("Mine"));
        QVERIFY(mods->delete_collection(COLL_A));
        QVERIFY(!mods->modules().contains(COLL_A));
        QVERIFY(!QFile::exists(dir + "/modules/" + COLL_A + ".json"));
        QVERIFY(QFile::exists(dir + "/" + COLL_A + ".json"));
        QVERIFY(mods->selected_module().isEmpty());
        QVERIFY(mods->selected_module_key().isEmpty());
        QVERIFY(mods->selected_module_data().isEmpty());
        QVERIFY(!mods->favorite_keys().contains(COLL_A));
        QVERIFY(!read_file(dir + "/favorites.json").contains(COLL_A.toUtf8()));
    }

    void delete_missing_collection() {
        QTemporaryDir root;
        auto t = start(false, root.path());
        Modules* mods = modules_of(*t);
        mods->set_selected_module_key(PHOTO_DEMO);
        mods->set_favorite(COLL_B, true);
        QVERIFY(mods->delete_collection(COLL_B));
        QCOMPARE(mods->selected_module_key(), PHOTO_DEMO);
        QVERIFY(!read_file(edition_dir(root.path(), false) + "/favorites.json").contains(COLL_B.toUtf8()));
    }

    void selection_on_the_simulator() {
        QTemporaryDir root;
        auto t = start(false, root.path());
        Modules* mods = modules_of(*t);
        auto* card = new CardStandIn();
        card->add_to_group(Modules::THUMBNAIL_GROUP);
        t->main()->add_child(card);
        mods->set_selected_module(card->get_path());
        QVERIFY(card->applied.isEmpty());
        mods->set_selected_module_key(PHOTO_DEMO);
        QCOMPARE(mods->selected_module_data(), mods->modules().value(PHOTO_DEMO));
        mods->set_selected_module_key("not_registered");
        QCOMPARE(mods->selected_module_key(), QString("not_registered"));
        QCOMPARE(mods->selected_module_data(), mods->modules().value(PHOTO_DEMO));
    }

    void selection_reaches_the_remote() {
        Pair p;
        QVERIFY(p.connect());
        Modules* sim = modules_of(*p.sim);
        Modules* remote = modules_of(*p.remote);
        auto* card = new CardStandIn();
        card->setObjectName(VIDEO_DEMO);
        card->add_to_group(Modules::THUMBNAIL_GROUP);
        p.remote->main()->add_child(card);
        const QString path = card->get_path();
        sim->set_selected_module_key(VIDEO_DEMO);
        sim->set_selected_module(path);
        QVERIFY(p.run_until([&] { return remote->selected_module_key() == VIDEO_DEMO && remote->selected_module() == path; }));
        QCOMPARE(remote->selected_module_data(), remote->modules().value(VIDEO_DEMO));
        QCOMPARE(card->applied, QStringList{path});
        // An empty path never reaches the cards.
        sim->set_selected_module(QString());
        QVERIFY(p.run_until([&] { return remote->selected_module().isEmpty(); }));
        QCOMPARE(card->applied, QStringList{path});
    }

    void sync_collection_only_from_the_simulator() {
        Pair p;
        QVERIFY(p.connect());
        Modules* sim = modules_of(*p.sim);
        Modules* remote = modules_of(*p.remote);
        const QVariantMap record{{"name", "Shared"}, {"type", "collection"}};
        // A remote's own call goes nowhere, not even to itself.
        QTest::ignoreMessage(QtWarningMsg, "RPC _rpc_sync_collection not sent: only the authority calls it");
        remote->rpc("_rpc_sync_collection", {COLL_A, record, true});
        QTest::ignoreMessage(QtWarningMsg, "RPC _rpc_sync_collection not sent: only the authority calls it");
        remote->rpc_id(1, "_rpc_sync_collection", {COLL_A, record, true});
        p.run(0.5);
        QVERIFY(!remote->modules().contains(COLL_A));
        QVERIFY(!sim->modules().contains(COLL_A));
        // From peer 1 it registers on the remote only.
        sim->rpc_id(p.remote_id, "_rpc_sync_collection", {COLL_A, record, true});
        QVERIFY(p.run_until([&] { return remote->modules().contains(COLL_A); }));
        QVERIFY(!sim->modules().contains(COLL_A));
        QVERIFY(remote->modules()[COLL_A].value("favorite").toBool());
        QVERIFY(read_file(p.remote->user_dir() + "/favorites.json").contains(COLL_A.toUtf8()));
        QVERIFY(!QFile::exists(p.remote->user_dir() + "/modules/" + COLL_A + ".json"));
        // A key that is no collection is refused even from peer 1.
        sim->rpc_id(p.remote_id, "_rpc_sync_collection", {PHOTO_DEMO, record, false});
        p.run(0.5);
        QCOMPARE(remote->modules().value(PHOTO_DEMO).value("type").toString(), QString("photo"));
    }

    void remove_collection_only_from_the_simulator() {
        Pair p;
        QVERIFY(p.connect());
        Modules* sim = modules_of(*p.sim);
        Modules* remote = modules_of(*p.remote);
        const QVariantMap record{{"name", "Shared"}, {"type", "collection"}};
        for (Modules* m : {sim, remote}) {
            m->register_module(COLL_A, record);
            m->set_favorite(COLL_A, true);
        }
        remote->set_selected_module_key(COLL_A);
        QTest::ignoreMessage(QtWarningMsg, "RPC _rpc_remove_collection not sent: only the authority calls it");
        remote->rpc_id(1, "_rpc_remove_collection", {COLL_A});
        QTest::ignoreMessage(QtWarningMsg, "RPC _rpc_remove_collection not sent: only the authority calls it");
        remote->rpc("_rpc_remove_collection", {COLL_A});
        p.run(0.5);
        QVERIFY(sim->modules().contains(COLL_A));
        QVERIFY(remote->modules().contains(COLL_A));
        const QByteArray favorites = read_file(p.remote->user_dir() + "/favorites.json");
        sim->rpc_id(p.remote_id, "_rpc_remove_collection", {COLL_A});
        QVERIFY(p.run_until([&] { return !remote->modules().contains(COLL_A); }));
        QVERIFY(!remote->favorite_keys().contains(COLL_A));
        QVERIFY(remote->selected_module_key().isEmpty());
        QVERIFY(remote->selected_module_data().isEmpty());
        QCOMPARE(read_file(p.remote->user_dir() + "/favorites.json"), favorites);
    }

    void delete_collection_tells_the_remotes() {
        Pair p;
        QVERIFY(p.connect());
        Modules* sim = modules_of(*p.sim);
        Modules* remote = modules_of(*p.remote);
        write_file(p.sim->user_dir() + "/modules/" + COLL_A + ".json", "{}");
        for (Modules* m : {sim, remote}) m->register_module(COLL_A, {{"name", "Shared"}});
        QVERIFY(sim->delete_collection(COLL_A));
        QVERIFY(p.run_until([&] { return !remote->modules().contains(COLL_A); }));
    }
};

QTEST_MAIN(TestModules)
#include "tst_modules.moc"
