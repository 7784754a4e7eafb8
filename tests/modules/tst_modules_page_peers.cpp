// The Modules page on a simulator and a remote over loopback: the restart
// that only the simulator's confirmed question starts, the list offsets
// named by index, Clear All and the deletion of a collection from either
// side, and the remote's Download tab built from the simulator's catalogue.
#include "ModulesPageTestSupport.h"
#include "PackHttpServer.h"
#include "TwoInstances.h"
#include "app/AppWindow.h"
#include "app/globals/Database.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Modules.h"
#include "app/home/TabPreview.h"
#include "app/ui/components/ModuleDownloadFlow.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/components/ToggleButton.h"
#include <QCryptographicHash>
#include <QtTest>

using namespace modules_test;

static const QString OTHER = QStringLiteral("Collection_6fa459ea-ee8a-4ca4-894e-db77e160355e");

class TestModulesPagePeers : public QObject {
    Q_OBJECT
    std::unique_ptr<TwoInstances> two;
    std::unique_ptr<AppWindow> sim_window, remote_window;
    ModulesPage* sim_page = nullptr;
    ModulesPage* remote_page = nullptr;

    // Connects both, with `before` run on the simulator's services, then
    // opens the page on the simulator, which the remote receives. A test
    // stops when this fails, as its pages are not there.
    void open(const std::function<void(const QString&)>& prepare = {}, const std::function<void(Main*)>& before = {}) {
        two = std::make_unique<TwoInstances>(1, prepare);
        if (prepare) prepare(two->remote().user_dir());   // as the lobby copies the simulator's files
        sim_window = std::make_unique<AppWindow>(two->sim().tree());
        remote_window = std::make_unique<AppWindow>(two->remote().tree());
        for (AppWindow* w : {sim_window.get(), remote_window.get()}) {
            w->resize(1920, 1080);
            w->show();
        }
        QVERIFY(two->connect_remote());
        QVERIFY(two->run_until([&] { return !two->sim().main()->get_current_scene_path().isEmpty(); }));
        if (before) before(two->sim().main());
        engine::detach(two->sim().main()->change_scene(ScenePaths::MODULES, false));
        QVERIFY(two->run_until([&] { return (sim_page = page_of(two->sim())) && (remote_page = page_of(two->remote())); }));
        two->run(0.3);
    }

    QList<TestInstance*> both() { return {&two->sim(), &two->remote()}; }

    // One photo module of the catalogue, its pack served by `http` at "/deer.pck".
    static QVariantList deer_catalogue(const PackHttpServer& http, const QByteArray& pack) {
        return {QVariantMap{{"name", "Deer Walk"},
                            {"type", "photo"},
                            {"fileName", "deer.pck"},
                            {"url", http.url("/deer.pck")},
                            {"md5", QString(QCryptographicHash::hash(pack, QCryptographicHash::Md5).toHex())},
                            {"size", pack.size()}}};
    }
    // "/deer.pck" sends the first `at` bytes of `pack`, then nothing more.
    static void serve_stalled(PackHttpServer& http, const QByteArray& pack, qint64 at) {
        PackHttpServer::Route stall;
        stall.body = pack;
        stall.stall_at = at;
        http.set("/deer.pck", stall);
    }
    // A pack in an instance's "modules" folder, put there once both peers
    // are connected, so it is there when the page opens on each.
    static void install(TestInstance& t, const QString& name, const QByteArray& bytes) {
        QDir().mkpath(t.user_dir() + "/modules");
        QFile f(t.user_dir() + "/modules/" + name);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    // `installed`: a pack both peers hold before the page opens.
    void open_with_catalogue(const QVariantList& catalogue, const QByteArray& installed = {}, const std::function<void()>& more = {}) {
        open({}, [&](Main* m) {
            m->Database->Modules = catalogue;
            two->remote().main()->Database->Modules = catalogue;
            if (!installed.isEmpty())
                for (TestInstance* t : both()) install(*t, QStringLiteral("deer.pck"), installed);
            if (more) more();
        });
        if (QTest::currentTestFailed()) return;
        for (ModulesPage* p : {sim_page, remote_page}) p->model()->show_download();
        two->run(0.6);
    }
    // Both peers hold `installed` as "deer.pck", the simulator with the
    // record of the module's first version: the catalogue's second one is an update.
    void open_with_update(QVariantList catalogue, const QByteArray& installed) {
        QVariantMap entry = catalogue.first().toMap();
        entry.insert("version", "2");
        catalogue = {entry};
        open_with_catalogue(catalogue, installed, [&] {
            install(two->sim(), "deer.version", R"({"version":"1","md5":""})");
        });
    }
    static ModuleDownloadFlow* deer(ModulesPage* p) {
        HomeModuleThumbnail* c = p->find_card_by_file_key("deer.pck");
        return c ? c->download() : nullptr;
    }

private slots:
    void cleanup() {
        sim_window.reset();
        remote_window.reset();
        two.reset();
        sim_page = remote_page = nullptr;
    }

    // OK on the restart question restarts every peer once; a remote's own
    // call to restart is refused everywhere.
    void only_the_simulators_confirmed_restart_restarts() {
        open({}, [](Main* m) { m->Flags->module_download_or_remove_pending_restart = true; });
        if (QTest::currentTestFailed()) return;
        remote_page->rpc(QStringLiteral("_rpc_restart_all"));
        remote_page->rpc_id(1, QStringLiteral("_rpc_restart_all"));
        remote_page->_on_confirm_action(QStringLiteral("restart"));
        two->run(0.3);
        QCOMPARE(two->sim().restarts(), 0);
        QCOMPARE(two->remote().restarts(), 0);
        // Done on the remote asks on both; OK there restarts both.
        remote_page->_on_done_button_up();
        QVERIFY(two->run_until([&] { return questions(two->sim(), ModulesModel::RESTART_TEXT).size() == 1
                                            && questions(two->remote(), ModulesModel::RESTART_TEXT).size() == 1; }));
        questions(two->remote(), ModulesModel::RESTART_TEXT).first()->_on_ok_button_up();
        // The remote first: the simulator goes once its message is out.
        QVERIFY(two->run_until([&] { return two->remote().restarts() == 1; }));
        QCOMPARE(two->sim().restarts(), 0);
        QVERIFY(two->run_until([&] { return two->sim().restarts() == 1; }));
        two->run(0.3);
        QCOMPARE(two->sim().restarts(), 1);
        QCOMPARE(two->remote().restarts(), 1);
    }

    // A list offset travels by the list's index; an index out of range, or
    // no number, moves nothing.
    void list_offsets_are_mirrored_by_index() {
        open();
        if (QTest::currentTestFailed()) return;
        for (ModulesPage* p : {sim_page, remote_page}) p->model()->show_download();
        two->run(0.6);
        Scroll_Container* sim_list = sim_page->tab_list(2);
        Scroll_Container* remote_list = remote_page->tab_list(2);
        QVERIFY(sim_list->max_vertical() > 50);
        remote_list->set_scroll_vertical(50);
        QVERIFY(two->run_until([&] { return sim_list->scroll_vertical() == 50; }));
        QCOMPARE(sim_page->tab_list(0)->scroll_vertical(), 0.0);
        for (const QVariantList& args : {QVariantList{3, 10.0}, QVariantList{-1, 10.0}, QVariantList{2, qQNaN()},
                                         QVariantList{QStringLiteral("Download/Modules/Scroll"), 10.0}})
            remote_page->rpc_id(1, QStringLiteral("_rpc_set_modules_scroll"), args);
        two->run(0.3);
        QCOMPARE(sim_list->scroll_vertical(), 50.0);
        for (int i : {0, 1}) QCOMPARE(sim_page->tab_list(i)->scroll_vertical(), 0.0);
        // The received offset is not sent back.
        QCOMPARE(remote_list->scroll_vertical(), 50.0);
    }

    void clear_all_from_the_remote_clears_on_both() {
        open();
        if (QTest::currentTestFailed()) return;
        remote_page->_on_clear_all_button_up();
        QVERIFY(two->run_until([&] { return questions(two->sim(), ModulesModel::CLEAR_FAVORITES_TEXT).size() == 1
                                            && questions(two->remote(), ModulesModel::CLEAR_FAVORITES_TEXT).size() == 1; }));
        questions(two->remote(), ModulesModel::CLEAR_FAVORITES_TEXT).first()->_on_ok_button_up();
        QVERIFY(two->run_until([&] { return two->sim().main()->Modules->favorite_keys().isEmpty()
                                            && two->remote().main()->Modules->favorite_keys().isEmpty(); }));
        two->run(0.2);
        for (ModulesPage* p : {sim_page, remote_page})
            for (const char* r : {"Video", "Photo"})
                for (HomeModuleThumbnail* c : row(p, "Favorite", r)->cards())
                    QVERIFY(!c->get<ToggleButton>("Checked")->button_pressed());
        for (TestInstance* t : both()) QVERIFY(t->main()->Files->read_json_array("favorites.json").isEmpty());
    }

    // A row makes its cards as they come into view: the cards made after
    // Clear All, far along a row, are unticked on both sides too.
    void clear_all_unticks_the_cards_made_later() {
        open({}, [&](Main*) {
            for (TestInstance* t : both())
                for (int i = 0; i < 16; ++i) {
                    const QString key = QString("g%1").arg(i, 2, 10, QLatin1Char('0'));
                    t->main()->Modules->register_module(key, {{"name", "Game " + key}, {"type", "game"}});
                    t->main()->Modules->set_favorite(key, true);
                }
        });
        if (QTest::currentTestFailed()) return;
        for (ModulesPage* p : {sim_page, remote_page}) QVERIFY(!card(p, "Favorite", "Games", "g15"));
        remote_page->_on_clear_all_button_up();
        QVERIFY(two->run_until([&] { return questions(two->remote(), ModulesModel::CLEAR_FAVORITES_TEXT).size() == 1; }));
        questions(two->remote(), ModulesModel::CLEAR_FAVORITES_TEXT).first()->_on_ok_button_up();
        QVERIFY(two->run_until([&] { return two->sim().main()->Modules->favorite_keys().isEmpty()
                                            && two->remote().main()->Modules->favorite_keys().isEmpty(); }));
        two->run(0.2);
        for (ModulesPage* p : {sim_page, remote_page}) {
            HomeModuleThumbnail* later = row(p, "Favorite", "Games")->card_for_key("g15");
            QVERIFY(later);
            QVERIFY(!later->get<ToggleButton>("Checked")->button_pressed());
            QCOMPARE(later->module_record().value("favorite"), QVariant(false));
            for (int i = 0; i < 16; ++i)
                QCOMPARE(row(p, "Favorite", "Games")->modules()->entry_at(i)->record.value("favorite"), QVariant(false));
        }
    }

    void a_collection_deleted_from_either_side_goes_on_both_data() {
        QTest::addColumn<bool>("from_remote");
        QTest::newRow("remote taps") << true;
        QTest::newRow("simulator taps") << false;
    }
    void a_collection_deleted_from_either_side_goes_on_both() {
        QFETCH(bool, from_remote);
        open([](const QString& dir) {
            write_collection(dir, COLLECTION, "Evening Round");
            write_collection(dir, OTHER, "Morning Round");
        });
        if (QTest::currentTestFailed()) return;
        for (ModulesPage* p : {sim_page, remote_page}) p->model()->show_collections();
        two->run(0.6);
        for (ModulesPage* p : {sim_page, remote_page}) {
            QVERIFY(card(p, "Collections", "Collections", COLLECTION) && card(p, "Collections", "Collections", OTHER));
            QVERIFY(card(p, "Favorite", "UserCollections", COLLECTION));
        }
        ModulesPage* tapper = from_remote ? remote_page : sim_page;
        card(tapper, "Collections", "Collections", COLLECTION)->_on_remove_button_up();
        two->run(0.2);
        // A second tap while the question is open changes nothing it will do.
        card(tapper, "Collections", "Collections", OTHER)->_on_remove_button_up();
        QVERIFY(two->run_until([&] { return questions(two->sim(), ModulesModel::DELETE_COLLECTION_TEXT).size() == 1
                                            && questions(two->remote(), ModulesModel::DELETE_COLLECTION_TEXT).size() == 1; }));
        two->run(0.2);
        // One question each side, however many peers heard the tap.
        QCOMPARE(questions(two->sim(), ModulesModel::DELETE_COLLECTION_TEXT).size(), 1);
        QCOMPARE(questions(two->remote(), ModulesModel::DELETE_COLLECTION_TEXT).size(), 1);
        questions(two->remote(), ModulesModel::DELETE_COLLECTION_TEXT).first()->_on_ok_button_up();
        QVERIFY(two->run_until([&] { return !two->sim().main()->Modules->modules().contains(COLLECTION)
                                            && !two->remote().main()->Modules->modules().contains(COLLECTION); }));
        two->run(0.3);
        for (TestInstance* t : both()) {
            QVERIFY(!QFile::exists(t->user_dir() + "/modules/" + COLLECTION + ".json"));
            QVERIFY(!t->main()->Files->read_json_array("favorites.json").contains(COLLECTION));
        }
        for (TestInstance* t : both()) QVERIFY(t->main()->Modules->modules().contains(OTHER));
        for (ModulesPage* p : {sim_page, remote_page}) {
            QVERIFY(card(p, "Collections", "Collections", OTHER));
            QVERIFY(!card(p, "Collections", "Collections", COLLECTION));
            QVERIFY(!card(p, "Favorite", "UserCollections", COLLECTION));
            QVERIFY(p->model()->pending_collection().isEmpty());
        }
        QVERIFY(questions(two->sim(), ModulesModel::DELETE_COLLECTION_TEXT).isEmpty());
    }

    // What a card shows: Download, Stop, the progress bar, Remove, the update badge.
    static QList<bool> controls(HomeModuleThumbnail* c) {
        ModuleDownloadFlow* f = c->download();
        return {f->download_shown(), f->stop_shown(), f->progress_shown(), c->show_remove(), f->has_update()};
    }
    static QList<bool> controls(ModulesPage* p, const QString& file_key) {
        HomeModuleThumbnail* c = p->find_card_by_file_key(file_key);
        return c ? controls(c) : QList<bool>{};
    }

    // The packs are the simulator's: a remote's card shows what the
    // simulator's card shows, whatever the remote's own folder holds (it
    // has no version records, and a video module's 720p pack is enough
    // there).
    void a_remote_card_shows_the_simulators_install_state_data() {
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<QString>("file_key");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("registry video module without its 1080p pack") << false << "deer_hunt.pck"
                                                                       << QList<bool>{true, false, false, false, false};
        QTest::newRow("catalogue module with an update") << true << "deer.pck" << QList<bool>{true, false, false, false, true};
    }
    void a_remote_card_shows_the_simulators_install_state() {
        QFETCH(bool, catalogue);
        QFETCH(QString, file_key);
        QFETCH(QList<bool>, shown);
        PackHttpServer http;
        if (catalogue) {
            open_with_update(deer_catalogue(http, "new"), "installed");
        } else {
            // A module of the user's folder: the program's own count as installed without packs.
            open({}, [&](Main*) {
                for (TestInstance* t : both()) {
                    t->main()->Modules->register_module("deer_hunt", {{"name", "Deer Hunt"}, {"type", "video"}});
                    for (const char* suffix : {".pck", "_video_720p.pck"}) install(*t, QStringLiteral("deer_hunt") + suffix, "pack");
                }
            });
            if (QTest::currentTestFailed()) return;
        }
        two->run(0.5);
        QCOMPARE(controls(sim_page, file_key), shown);
        QCOMPARE(controls(remote_page, file_key), shown);
    }

    // A removal is refused while the module's run goes: asked for by the
    // remote (whose card still offered Remove) or confirmed from a question
    // asked before the run began. The run goes on, the packs stay, and both
    // cards show the run.
    void a_removal_is_refused_while_the_modules_run_goes() {
        PackHttpServer http;
        const QByteArray old_pack("installed");
        const QByteArray pack(256 * qsizetype{1024}, 'u');
        serve_stalled(http, pack, 64 * qint64{1024});
        open_with_update(deer_catalogue(http, pack), old_pack);
        // The installed pack differs from the catalogue's: an update is offered.
        QVERIFY(deer(sim_page)->has_update() && deer(sim_page)->download_shown());
        const QString text = ModuleDownloadFlow::REMOVE_QUESTION;
        deer(sim_page)->_confirm_remove_module();
        QVERIFY(two->run_until([&] { return questions(two->sim(), text).size() == 1 && questions(two->remote(), text).size() == 1; }));
        deer(sim_page)->_on_download_button_up();
        QVERIFY(two->run_until([&] { return deer(remote_page)->stop_shown() && deer(remote_page)->progress() >= 64 * qsizetype{1024}; }));
        questions(two->remote(), text).first()->_on_ok_button_up();
        remote_page->rpc_download_action_for_module("remove", "deer.pck");
        two->run(0.5);
        QVERIFY(questions(two->sim(), text).isEmpty());
        QVERIFY(questions(two->remote(), text).isEmpty());
        QVERIFY(deer(sim_page)->stop_shown());
        QCOMPARE(controls(remote_page, "deer.pck"), controls(sim_page, "deer.pck"));
        QFile installed(two->sim().user_dir() + "/modules/deer.pck");
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), old_pack);
        QVERIFY(QFile::exists(two->sim().user_dir() + "/modules/deer.pck.part"));
        QVERIFY(!two->sim().main()->Flags->module_download_or_remove_pending_restart);
        // Stopped, the card offers the update again on both sides.
        deer(remote_page)->_on_stop_button_up();
        QVERIFY(two->run_until([&] { return !deer(sim_page)->stop_shown() && !deer(remote_page)->stop_shown(); }));
        two->run(0.2);
        QCOMPARE(controls(sim_page, "deer.pck"), (QList<bool>{true, false, false, false, true}));
        QCOMPARE(controls(remote_page, "deer.pck"), controls(sim_page, "deer.pck"));
    }

    // A lost final state (the sync is unreliable) is pulled again when the
    // remote shows the card again.
    void a_lost_final_state_comes_again_when_the_card_is_shown_again() {
        PackHttpServer http;
        const QByteArray pack(256 * qsizetype{1024}, 'p');
        serve_stalled(http, pack, 64 * qint64{1024});
        open_with_catalogue(deer_catalogue(http, pack));
        deer(remote_page)->_on_download_button_up();
        QVERIFY(two->run_until([&] { return deer(remote_page)->stop_shown() && deer(remote_page)->progress() >= 64 * qsizetype{1024}; }));
        // The simulator's next states go nowhere, as if the link dropped them.
        QVERIFY(QObject::disconnect(deer(sim_page), &ModuleDownloadFlow::download_state_reported, sim_page, nullptr));
        deer(sim_page)->_on_stop_button_up();
        two->run(0.3);
        QVERIFY(deer(remote_page)->stop_shown());
        remote_page->_on_favorite_button_up();
        QVERIFY(two->run_until([&] { return remote_page->tab("Favorite")->isVisible(); }));
        remote_page->_on_download_button_up();
        QVERIFY(two->run_until([&] { return remote_page->tab("Download")->isVisible() && !deer(remote_page)->stop_shown(); }));
        QCOMPARE(controls(remote_page, "deer.pck"), controls(sim_page, "deer.pck"));
        QCOMPARE(controls(remote_page, "deer.pck"), (QList<bool>{true, false, false, false, false}));
    }

    // Accepting the home page's downloads prompt opens the page on its
    // Download tab on every peer.
    void the_asked_tab_shows_on_both() {
        open({}, [&](Main* m) {
            m->Flags->modules_tab = "Download";
            two->remote().main()->Flags->modules_tab = "Download";
        });
        if (QTest::currentTestFailed()) return;
        two->run(0.6);
        for (ModulesPage* p : {sim_page, remote_page}) {
            QCOMPARE(p->model()->shown_tab(), QString("Download"));
            QVERIFY(p->tab("Download")->isVisible() && !p->tab("Favorite")->isVisible());
        }
        for (TestInstance* t : both()) QVERIFY(t->main()->Flags->modules_tab.isEmpty());
    }

    // The remote builds its Download tab from the catalogue the simulator handed over.
    void the_remote_shows_the_simulators_catalogue() {
        const QVariantList catalogue{QVariantMap{{"name", "Deer Walk"}, {"type", "video"}, {"fileName", "deer.pck"}, {"description", "A walk through the woods"}},
                                     QVariantMap{{"name", "Target Faces"}, {"type", "photo"}, {"fileName", "faces.pck"}}};
        // The remote holds the list the simulator handed over when it connected.
        open({}, [&](Main* m) {
            m->Database->Modules = catalogue;
            two->remote().main()->Database->Modules = catalogue;
        });
        if (QTest::currentTestFailed()) return;
        for (ModulesPage* p : {sim_page, remote_page}) {
            QCOMPARE(titles(row(p, "Download", "Video")), QStringList{"Deer Walk"});
            QCOMPARE(titles(row(p, "Download", "Photo")), QStringList{"Target Faces"});
            QVERIFY(titles(row(p, "Download", "Games")).isEmpty());
        }
        // The same cards by the same names on both sides, so a tap on one reaches its twin.
        HomeModuleThumbnail* sim_card = row(sim_page, "Download", "Video")->cards().first();
        HomeModuleThumbnail* remote_card = row(remote_page, "Download", "Video")->cards().first();
        QCOMPARE(sim_card->get_path(), remote_card->get_path());
        for (ModulesPage* p : {sim_page, remote_page}) p->model()->show_download();
        two->run(0.6);
        remote_card->_on_button_up();
        QVERIFY(two->run_until([&] { return sim_card->selected() && remote_card->selected(); }));
        QVERIFY(two->run_until([&] { return sim_page->download_preview()->description() == "A walk through the woods"; }));
    }

    // Download on the remote starts the transfer on the simulator alone; the
    // remote's card shows Stop and the progress, and Stop All replaces
    // Download All on both sides. The card's Stop or Stop All there aborts
    // it on the simulator.
    void a_remote_download_runs_on_the_simulator_data() {
        QTest::addColumn<bool>("stop_all");
        QTest::newRow("the card's Stop") << false;
        QTest::newRow("Stop All") << true;
    }
    void a_remote_download_runs_on_the_simulator() {
        QFETCH(bool, stop_all);
        PackHttpServer http;
        const QByteArray pack(256 * qsizetype{1024}, 'p');
        serve_stalled(http, pack, 64 * qint64{1024});
        open_with_catalogue(deer_catalogue(http, pack));
        QVERIFY(deer(sim_page) && deer(remote_page));
        QVERIFY(deer(remote_page)->download_shown());
        deer(remote_page)->_on_download_button_up();
        QVERIFY(two->run_until([&] { return deer(remote_page)->stop_shown() && deer(remote_page)->progress() >= 64 * qsizetype{1024}; }));
        QCOMPARE(http.count("/deer.pck"), 1);
        QVERIFY(deer(sim_page)->stop_shown());
        QCOMPARE(deer(remote_page)->maximum(), double(pack.size()));
        QVERIFY(deer(remote_page)->progress_shown());
        QVERIFY(two->run_until([&] { return sim_page->model()->download_all_text() == ModulesModel::STOP_ALL_TEXT
                                            && remote_page->model()->download_all_text() == ModulesModel::STOP_ALL_TEXT; }));
        // The remote holds no pack of its own.
        QVERIFY(QDir(two->remote().user_dir() + "/modules").entryList({"deer*"}, QDir::Files).isEmpty());
        if (stop_all) remote_page->_on_download_all_button_up();
        else deer(remote_page)->_on_stop_button_up();
        QVERIFY(two->run_until([&] { return deer(remote_page)->download_shown() && !deer(remote_page)->stop_shown()
                                            && deer(sim_page)->download_shown(); }));
        QVERIFY(two->run_until([&] { return remote_page->model()->download_all_text() == ModulesModel::DOWNLOAD_ALL_TEXT; }));
        QCOMPARE(sim_page->model()->download_all_text(), QString(ModulesModel::DOWNLOAD_ALL_TEXT));
        QVERIFY(QDir(two->sim().user_dir() + "/modules").entryList({"deer*"}, QDir::Files).isEmpty());
        QVERIFY(!two->remote().main()->Flags->module_download_or_remove_pending_restart);
    }

    // A remote that joins again while the simulator downloads shows the run
    // on the page it receives anew.
    void a_rejoining_remote_shows_the_run_under_way() {
        PackHttpServer http;
        const QByteArray pack(256 * qsizetype{1024}, 'j');
        serve_stalled(http, pack, 64 * qint64{1024});
        open_with_catalogue(deer_catalogue(http, pack));
        deer(sim_page)->_on_download_button_up();
        QVERIFY(two->run_until([&] { return deer(sim_page)->progress() >= 64 * qsizetype{1024}; }));
        Main* m = two->remote().main();
        m->_rpc_go_to_remote_lobby(0, 0);
        QVERIFY(two->run_until([&] { return m->get_current_scene_path() == QLatin1String(Main::REMOTE_LOBBY_SCENE_PATH) && !page_of(two->remote()); }));
        QVERIFY(two->rejoin());
        QVERIFY(two->run_until([&] { return (remote_page = page_of(two->remote())) && deer(remote_page); }));
        two->run(0.5);
        QCOMPARE(controls(remote_page, "deer.pck"), (QList<bool>{false, true, true, false, false}));
        QCOMPARE(controls(remote_page, "deer.pck"), controls(sim_page, "deer.pck"));
        QCOMPARE(deer(remote_page)->maximum(), deer(sim_page)->maximum());
    }

    // A card under way is not started again by a Download that reaches the
    // simulator late (the remote still showed Download).
    void a_card_under_way_is_not_started_again() {
        PackHttpServer http;
        const QByteArray pack(64 * qsizetype{1024}, 'r');
        serve_stalled(http, pack, 1024);
        open_with_catalogue(deer_catalogue(http, pack));
        deer(sim_page)->_on_download_button_up();
        QVERIFY(two->run_until([&] { return http.count("/deer.pck") == 1 && deer(remote_page)->stop_shown(); }));
        remote_page->rpc_download_action_for_module("download", "deer.pck");
        two->run(0.5);
        QCOMPARE(http.count("/deer.pck"), 1);
        QVERIFY(deer(sim_page)->stop_shown());
        QVERIFY(deer(sim_page)->progress() >= 1024);
    }

    // A finished download shows Remove on the remote and makes its Done ask for the restart.
    void a_completed_download_shows_on_the_remote() {
        PackHttpServer http;
        const QByteArray pack(32 * qsizetype{1024}, 'q');
        http.set_body("/deer.pck", pack);
        open_with_catalogue(deer_catalogue(http, pack));
        deer(remote_page)->_on_download_button_up();
        QVERIFY(two->run_until([&] { return deer(remote_page)->state() == "complete"; }));
        QCOMPARE(http.count("/deer.pck"), 1);
        QFile f(two->sim().user_dir() + "/modules/deer.pck");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), pack);
        QVERIFY(remote_page->find_card_by_file_key("deer.pck")->show_remove());
        QVERIFY(!deer(remote_page)->download_shown());
        QVERIFY(two->remote().main()->Flags->module_download_or_remove_pending_restart);
        QVERIFY(two->sim().main()->Flags->module_download_or_remove_pending_restart);
    }

    // The removal question shows on both sides once; OK on either removes the
    // packs on the simulator, and both cards offer Download again.
    void a_removal_confirmed_on_either_side_removes_once_data() {
        QTest::addColumn<bool>("remote_taps");
        QTest::addColumn<bool>("remote_confirms");
        QTest::newRow("remote taps, remote confirms") << true << true;
        QTest::newRow("remote taps, simulator confirms") << true << false;
        QTest::newRow("simulator taps, remote confirms") << false << true;
    }
    void a_removal_confirmed_on_either_side_removes_once() {
        QFETCH(bool, remote_taps);
        QFETCH(bool, remote_confirms);
        PackHttpServer http;
        const QByteArray pack("installed");
        open_with_catalogue(deer_catalogue(http, pack), pack);
        for (ModulesPage* p : {sim_page, remote_page}) QVERIFY(p->find_card_by_file_key("deer.pck")->show_remove());
        (remote_taps ? remote_page : sim_page)->find_card_by_file_key("deer.pck")->_on_remove_button_up();
        const QString text = ModuleDownloadFlow::REMOVE_QUESTION;
        QVERIFY(two->run_until([&] { return questions(two->sim(), text).size() == 1 && questions(two->remote(), text).size() == 1; }));
        two->run(0.2);
        QCOMPARE(questions(two->sim(), text).size(), 1);
        questions(remote_confirms ? two->remote() : two->sim(), text).first()->_on_ok_button_up();
        QVERIFY(two->run_until([&] { return deer(remote_page)->download_shown() && deer(sim_page)->download_shown(); }));
        QVERIFY(!QFile::exists(two->sim().user_dir() + "/modules/deer.pck"));
        // The remote's own copy is not the simulator's to delete.
        QVERIFY(QFile::exists(two->remote().user_dir() + "/modules/deer.pck"));
        for (ModulesPage* p : {sim_page, remote_page}) QVERIFY(!p->find_card_by_file_key("deer.pck")->show_remove());
        QVERIFY(two->remote().main()->Flags->module_download_or_remove_pending_restart);
        QVERIFY(questions(two->remote(), text).isEmpty());
    }

    // A state from a remote, or for a file key no card has, changes nothing.
    void states_count_only_from_the_simulator() {
        PackHttpServer http;
        open_with_catalogue(deer_catalogue(http, "x"));
        // A second remote would reach the first through the simulator; here
        // the remote sends to the simulator, which must not take it.
        remote_page->rpc(QStringLiteral("_rpc_sync_download_state"), {QStringLiteral("deer.pck"), QStringLiteral("downloading"), 0.0, 10.0});
        sim_page->sync_download_state_to_remote("nobody.pck", "downloading", 0, 1);
        two->run(0.3);
        QVERIFY(deer(sim_page)->download_shown() && !deer(sim_page)->stop_shown());
        QVERIFY(deer(remote_page)->download_shown() && !deer(remote_page)->stop_shown());
        sim_page->sync_download_state_to_remote("deer.pck", "downloading", 0, 10);
        QVERIFY(two->run_until([&] { return deer(remote_page)->stop_shown(); }));
        QVERIFY(deer(sim_page)->download_shown());
        QCOMPARE(http.count("/deer.pck"), 0);
    }
};

QTEST_MAIN(TestModulesPagePeers)
#include "tst_modules_page_peers.moc"
