// A remote joins a real simulator on loopback the way a user does it: it
// hears the simulator's announcement, shows its card, and a tap on the card
// and on Connect download the simulator's packs and user files, check and
// mount them, rebuild the remote's services and connect. Both then show the
// same home page and mirror a module selection. Sent back to its lobby after
// the simulator changed a user file, the remote joins again and fetches no
// pack, only the user files.
#include "TwoInstances.h"
#include "app/AppWindow.h"
#include "app/ScenePaths.h"
#include "app/globals/Files.h"
#include "app/globals/Modules.h"
#include "app/globals/Network.h"
#include "app/home/TabPreview.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/Scroll_Container.h"   // HomeModuleRow.h inlines a conversion of it
#include "app/ui/components/LobbySimulatorCard.h"
#include "app/ui/components/LobbySimulatorList.h"
#include "app/ui/components/RemoteDownloadCard.h"
#include "app/ui/components/RemoteDownloadList.h"
#include "app/ui/pages/HomePage.h"
#include "app/ui/pages/RemoteLobbyPage.h"
#include "engine/PackBuilder.h"
#include "engine/Resources.h"
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

static const QString MODULE_KEY = QStringLiteral("e2e_range");
static const QString COLLECTION = QStringLiteral("modules/Collection_1b4e28ba-2fa1-41d2-883f-0016d3cca427.json");
static const QString STATS = QStringLiteral("stats/stats_2025-12.json");
static const char* const HOME_ROWS[] = {"Favorites", "Photo", "Video", "Collections"};

static QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

static bool write_file(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

static QByteArray json(const QVariant& v) { return QJsonDocument::fromVariant(v).toJson(QJsonDocument::Compact); }

// The simulator's installed state: a photo module pack with its definition,
// a collection of that module and a month of statistics.
static void install_on_simulator(const QString& user_dir) {
    QTemporaryDir src;
    write_file(src.filePath("modules/" + MODULE_KEY + ".json"), json(QVariantMap{{"name", "End To End Range"}, {"type", "photo"}}));
    write_file(src.filePath("modules/" + MODULE_KEY + "/target.txt"), "target");
    QDir().mkpath(user_dir + "/modules");
    const QString error = PackBuilder::build(src.path(), user_dir + "/modules/" + MODULE_KEY + ".pck");
    if (!error.isEmpty()) qWarning("pack not built: %s", qPrintable(error));
    write_file(user_dir + "/" + COLLECTION, json(QVariantMap{{"name", "Club Night"}, {"modules", QVariantList{MODULE_KEY}}}));
    write_file(user_dir + "/" + STATS, "[]");
}

static HomePage* live_home(TestInstance& t) {
    for (Node* n : t.tree()->get_nodes_in_group(HomePage::GROUP))
        if (auto* h = qobject_cast<HomePage*>(n); h && !h->is_queued_for_deletion() && h->is_node_ready()) return h;
    return nullptr;
}

static RemoteLobbyPage* live_lobby(TestInstance& t) {
    auto* p = qobject_cast<RemoteLobbyPage*>(t.main()->_current_scene.data());
    return p && !p->is_queued_for_deletion() && p->is_node_ready() ? p : nullptr;
}

// "row/key" of every card the home page shows.
static QStringList home_cards(HomePage* home) {
    QStringList out;
    for (const char* name : HOME_ROWS)
        if (auto* row = home->get<HomeModuleRow>(QStringLiteral("Panel/Modules/Scroll/Rows/") + QLatin1String(name)))
            for (HomeModuleThumbnail* c : row->cards()) out << QLatin1String(name) + QLatin1Char('/') + c->module_key;
    out.sort();
    return out;
}

static HomeModuleThumbnail* card(HomePage* home, const char* row_name, const QString& key) {
    auto* row = home->get<HomeModuleRow>(QStringLiteral("Panel/Modules/Scroll/Rows/") + QLatin1String(row_name));
    if (!row) return nullptr;
    for (HomeModuleThumbnail* c : row->cards())
        if (c->module_key == key) return c;
    return nullptr;
}

class TestJoinEndToEnd : public QObject {
    Q_OBJECT

    // The user's part in the lobby: wait for the simulator's card, tap it,
    // tap Connect, and wait until the lobby has freed itself. Gives the
    // paths of the downloads the lobby planned.
    static QStringList join_through_lobby(TwoInstances& two, bool* ok) {
        *ok = false;
        QStringList planned;
        TestInstance& r = two.remote();
        auto fail = [&](const char* why) {
            qWarning("join: %s", why);
            return planned;
        };
        RemoteLobbyPage* lobby = nullptr;
        if (!two.run_until([&] { return (lobby = live_lobby(r)) != nullptr; })) return fail("no lobby");
        // Announcements come every 3 s.
        if (!two.run_until([&] { return lobby->model()->simulators()->rowCount() == 1; }, 8.0)) return fail("no card");
        LobbySimulatorCard* sim_card = lobby->model()->simulators()->cards().first();
        if (sim_card->get_server_key() != QStringLiteral("127.0.0.1:%1:%2").arg(two.server_port()).arg(two.http_port()))
            return fail("the card names another simulator");
        sim_card->_on_select_pressed();
        if (lobby->model()->server_ip() != QLatin1String("127.0.0.1") || lobby->model()->server_port() != two.server_port()
            || lobby->model()->http_port() != two.http_port())
            return fail("the tap did not fill the fields");
        const QDir user_dir(r.user_dir());
        QObject::connect(lobby->downloads(), &QAbstractItemModel::rowsInserted, lobby, [&, lobby](const QModelIndex&, int first, int last) {
            const QList<RemoteDownloadCard*> cards = lobby->downloads()->cards();
            for (int i = first; i <= last && i < cards.size(); ++i)
                planned << user_dir.relativeFilePath(cards.at(i)->info().value("path").toString());
        });
        QPointer<RemoteLobbyPage> guard(lobby);
        lobby->_on_connect_pressed();
        *ok = two.run_until([&] { return !guard; }, 30.0);
        if (!*ok) qWarning("join: the lobby stays, reading \"%s\"", qUtf8Printable(guard->model()->description()));
        planned.sort();
        return planned;
    }

private slots:
    void a_remote_joins_mirrors_and_rejoins_fetching_only_user_files() {
        // A page the remote refuses to mirror would leave it on a stale copy.
        QTest::failOnWarning(QRegularExpression("^Dropped a frame"));
        TwoInstances two(1, install_on_simulator);
        TestInstance& sim = two.sim();
        TestInstance& remote = two.remote();
        AppWindow sim_window(sim.tree()), remote_window(remote.tree());
        for (AppWindow* w : {&sim_window, &remote_window}) {
            w->resize(1920, 1080);
            w->show();
        }
        Network* sim_net = two.sim_network();
        QVERIFY(two.run_until([&] { return sim_net->announcement_started(); }, 30.0));
        QVERIFY(sim_net->module_files().contains(MODULE_KEY));
        QVERIFY(two.run_until([&] { return sim.main()->get_current_scene_path().contains("Calibration"); }));
        engine::detach(sim.main()->change_scene(ScenePaths::HOME, false));

        // The first join: the simulator's pack, the module pack and every user file.
        bool joined = false;
        const QStringList first = join_through_lobby(two, &joined);
        QVERIFY(joined);
        QStringList expected{RemoteDownloadPlan::MAIN_PACK_FILE, "modules/" + MODULE_KEY + ".pck"};
        for (const QVariant& entry : sim_net->build_user_files_manifest()) expected << entry.toMap().value("path").toString();
        expected.sort();
        QVERIFY(expected.contains(COLLECTION) && expected.contains(STATS));
        QCOMPARE(first, expected);
        // Every file is the simulator's, byte for byte, and the packs are mounted.
        for (const QString& path : expected) {
            const QString served = path == QLatin1String(RemoteDownloadPlan::MAIN_PACK_FILE)
                                       ? sim.user_dir() + "/exports/" + path
                                       : sim.user_dir() + "/" + path;
            QVERIFY2(read_all(remote.user_dir() + "/" + path) == read_all(served), qPrintable(path));
        }
        Resources* res = remote.tree()->resources();
        QVERIFY(res->is_mounted(remote.user_dir() + "/" + RemoteDownloadPlan::MAIN_PACK_FILE));
        QVERIFY(res->is_mounted(remote.user_dir() + "/modules/" + MODULE_KEY + ".pck"));
        QCOMPARE(res->read("modules/" + MODULE_KEY + "/target.txt"), QByteArray("target"));

        // Connected, the remote shows the simulator's home page with the same modules.
        QVERIFY(two.run_until([&] { return remote.main()->services_ready && sim_net->remote_packs_ready().value(two.remote_id(), false); }, 10.0));
        HomePage *sim_home = nullptr, *remote_home = nullptr;
        QVERIFY(two.run_until([&] { return (sim_home = live_home(sim)) && (remote_home = live_home(remote)); }, 10.0));
        two.run(0.3);
        QVERIFY(home_cards(sim_home).contains("Photo/" + MODULE_KEY));
        QCOMPARE(home_cards(remote_home), home_cards(sim_home));
        Modules* sim_modules = sim.main()->Modules;
        Modules* remote_modules = remote.main()->Modules;
        QCOMPARE(remote_modules->modules().value(MODULE_KEY).value("name").toString(), QString("End To End Range"));

        // A selection on either side is made on both.
        for (bool from_remote : {true, false}) {
            const QString key = from_remote ? MODULE_KEY : QStringLiteral("demo_still_targets");
            card(from_remote ? remote_home : sim_home, "Photo", key)->_on_button_up();
            QVERIFY2(two.run_until([&] { return sim_modules->selected_module_key() == key && remote_modules->selected_module_key() == key
                                                && card(sim_home, "Photo", key)->selected() && card(remote_home, "Photo", key)->selected(); }),
                     qPrintable(key));
        }

        // The simulator records a match, then sends the remote back to its
        // lobby (as after a change of ports); the remote joins again.
        const QVariantList month{QVariantMap{{"module", MODULE_KEY}, {"score", 42}}};
        QVERIFY(sim.main()->Files->write_json(STATS, month));
        QVERIFY(two.run_until([&] { return read_all(sim.user_dir() + "/exports/userFiles.json").contains(QCryptographicHash::hash(read_all(sim.user_dir() + "/" + STATS), QCryptographicHash::Md5).toHex()); }));
        sim.main()->rpc_id(two.remote_id(), "_rpc_go_to_remote_lobby", {two.server_port(), two.http_port()});
        // The mirrored page goes with the link: the lobby stands alone.
        QPointer<HomePage> old_home(remote_home);
        QVERIFY(two.run_until([&] { return live_lobby(remote) != nullptr && !old_home; }));
        const QStringList second = join_through_lobby(two, &joined);
        QVERIFY(joined);
        // No pack again: only the user files, which are always fetched.
        QStringList users = expected;
        users.removeAll(RemoteDownloadPlan::MAIN_PACK_FILE);
        users.removeAll("modules/" + MODULE_KEY + ".pck");
        QCOMPARE(second, users);
        QCOMPARE(QJsonDocument::fromJson(read_all(remote.user_dir() + "/" + STATS)).toVariant().toList(), month);
        // The simulator's page comes anew, with the same modules.
        QVERIFY(two.run_until([&] { return (remote_home = live_home(remote)) && sim_net->remote_packs_ready().value(two.remote_id(), false); }, 10.0));
        two.run(0.3);
        QCOMPARE(home_cards(remote_home), home_cards(sim_home));
        // The simulator's selection stands on the rejoined remote too.
        QCOMPARE(sim_modules->selected_module_key(), QStringLiteral("demo_still_targets"));
        QCOMPARE(remote.main()->Modules->selected_module_key(), sim_modules->selected_module_key());
        QCOMPARE(remote.main()->Modules->selected_module(), sim_modules->selected_module());
        QVERIFY(card(remote_home, "Photo", "demo_still_targets")->selected());
        QCOMPARE(remote_home->preview()->description(), live_home(sim)->preview()->description());
    }

    // The app version is the build's project version, set once in
    // CMakeLists.txt: the simulator exports it and the remote holds it. A
    // simulator of another version stops the remote at the gate, before it
    // downloads anything.
    void a_remote_of_another_version_is_stopped_at_the_gate() {
        QFile cmake(QStringLiteral(VELMO_TEST_SOURCE_DIR "/CMakeLists.txt"));
        QVERIFY(cmake.open(QIODevice::ReadOnly));
        const QString project_version = QRegularExpression(QStringLiteral("project\\(VelmoArcherySimulator VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)"))
                                            .match(QString::fromUtf8(cmake.readAll())).captured(1);
        QVERIFY(!project_version.isEmpty());
        TwoInstances two(1, install_on_simulator);
        TestInstance& remote = two.remote();
        Network* sim_net = two.sim_network();
        QVERIFY(two.run_until([&] { return sim_net->announcement_started(); }, 30.0));
        const auto exported = [&] {
            return QJsonDocument::fromJson(read_all(two.sim().user_dir() + "/exports/mainVersion.json")).object().value("version").toString();
        };
        QCOMPARE(exported(), project_version);
        QCOMPARE(two.remote_network()->config().app_version, project_version);

        // The simulator is another build: it exports its own version.
        sim_net->_config.app_version = QStringLiteral("9.9.9");
        sim_net->start_host_services();
        QVERIFY(two.run_until([&] { return exported() == QLatin1String("9.9.9"); }, 30.0));
        RemoteLobbyPage* lobby = nullptr;
        QVERIFY(two.run_until([&] { return (lobby = live_lobby(remote)) != nullptr; }));
        lobby->model()->set_server_ip(QStringLiteral("127.0.0.1"));
        lobby->model()->set_server_port(two.server_port());
        lobby->model()->set_http_port(two.http_port());
        lobby->_on_connect_pressed();
        QVERIFY(two.run_until([&] { return lobby->model()->description() == QLatin1String(RemoteLobbyModel::UPDATE_TEXT); }, 10.0));
        two.run(1.0);
        QCOMPARE(live_lobby(remote), lobby);
        QCOMPARE(lobby->model()->description(), QString::fromLatin1(RemoteLobbyModel::UPDATE_TEXT));
        QCOMPARE(lobby->downloads()->rowCount(), 0);
        QVERIFY(!QFile::exists(remote.user_dir() + "/" + RemoteDownloadPlan::MAIN_PACK_FILE));
        QStringList alerts;
        for (QQuickItem* line : remote.main()->alert_list()->childItems()) alerts.append(line->property("alert_text").toString());
        QVERIFY(alerts.contains(RemoteLobbyModel::UPDATE_ALERT));
    }
};

QTEST_MAIN(TestJoinEndToEnd)
#include "tst_join_end_to_end.moc"
