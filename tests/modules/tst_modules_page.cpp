// The Modules page on one simulator: where the Download tab's cards come
// from (catalogue or registry), the tabs and their swaps, the previews,
// Done with and without a pending restart, Clear All, editing and making
// collections, and the Shop address.
#include "ModulesPageTestSupport.h"
#include "PackHttpServer.h"
#include "app/AppWindow.h"
#include "app/globals/Database.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Modules.h"
#include "app/globals/Settings.h"
#include "app/home/TabPreview.h"
#include "app/ui/components/BaseButton.h"
#include "app/ui/components/ModuleDownloadFlow.h"
#include "app/ui/components/ToggleButton.h"
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QtTest>

using namespace modules_test;

// Takes the addresses the page opens in place of the system browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestModulesPage : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> app;
    std::unique_ptr<AppWindow> window;
    ModulesPage* page = nullptr;
    Main* main() const { return app->main(); }

    // Starts the simulator with `before` run on its services, then opens the page.
    void open(const std::function<void(Main*)>& before = {}) {
        app = std::make_unique<TestInstance>(false, false);
        window = std::make_unique<AppWindow>(app->tree());
        window->resize(1920, 1080);
        window->start(true);
        app->tree()->stop_frame_loop();
        QVERIFY(app->run_until([&] { return !main()->get_current_scene_path().isEmpty(); }));
        if (before) before(main());
        page = open_modules(*app);
        QVERIFY(page);
    }

    QStringList visible_tabs() const {
        QStringList out;
        for (const char* name : ModulesModel::TABS)
            if (page->tab(name)->isVisible()) out << name;
        return out;
    }

private slots:
    void cleanup() {
        window.reset();
        app.reset();
        page = nullptr;
    }

    // Without a catalogue the tab shows the registry by name, collections
    // left out; a catalogue is shown in its own order, any type that is not
    // video or photo among the games.
    void download_rows_come_from_the_catalogue_or_the_registry_data() {
        QTest::addColumn<QVariant>("catalogue");
        QTest::addColumn<QStringList>("video");
        QTest::addColumn<QStringList>("photo");
        QTest::addColumn<QStringList>("games");
        QTest::addColumn<bool>("from_catalogue");
        const QStringList games{"aardvark", "Archery Duel"};
        QTest::newRow("signed out, nothing fetched") << QVariant() << QStringList{"Moving Targets (Demo)"}
                                                     << QStringList{"Still Targets (Demo)"} << games << false;
        QTest::newRow("empty catalogue") << QVariant(QVariantList{}) << QStringList{"Moving Targets (Demo)"}
                                         << QStringList{"Still Targets (Demo)"} << games << false;
        const QVariantList catalogue{QVariantMap{{"name", "Zed"}, {"type", "Video"}, {"fileName", "zed.pck"}},
                                     QVariantMap{{"name", "Alpha"}, {"type", "photo"}, {"fileName", "alpha.pck"}},
                                     QVariantMap{{"name", "Quiz"}, {"type", "quiz"}, {"fileName", "quiz.pck"}},
                                     QVariantMap{{"name", "Beta"}, {"type", "video"}, {"fileName", "beta.pck"}},
                                     QVariantMap{{"name", "Duel"}, {"type", "game"}, {"fileName", "duel.pck"}}};
        QTest::newRow("catalogue") << QVariant(catalogue) << QStringList{"Zed", "Beta"} << QStringList{"Alpha"}
                                   << QStringList{"Quiz", "Duel"} << true;
    }
    void download_rows_come_from_the_catalogue_or_the_registry() {
        QFETCH(QVariant, catalogue);
        QFETCH(QStringList, video);
        QFETCH(QStringList, photo);
        QFETCH(QStringList, games);
        QFETCH(bool, from_catalogue);
        open([&](Main* m) {
            m->Database->Modules = catalogue;
            m->Modules->register_module("zz_duel", {{"name", "Archery Duel"}, {"type", "game"}});
            m->Modules->register_module("mystery", {{"name", "aardvark"}});
            m->Modules->register_module(COLLECTION, {{"name", "A Collection"}, {"type", "collection"}});
        });
        QCOMPARE(titles(row(page, "Download", "Video")), video);
        QCOMPARE(titles(row(page, "Download", "Photo")), photo);
        QCOMPARE(titles(row(page, "Download", "Games")), games);
        const QList<QPair<QString, QString>> types{{"Video", "video"}, {"Photo", "photo"}, {"Games", "game"}};
        for (const auto& [row_name, type] : types)
            for (HomeModuleThumbnail* c : row(page, "Download", row_name)->cards()) {
                QVERIFY(c->show_download_flow());
                QVERIFY(!c->sync_global_selection);
                QCOMPARE(c->module_key.isEmpty(), from_catalogue);
                QCOMPARE(c->module_type(), type);
            }
        // A second answer rebuilds the rows whole, the new cards under the same names.
        QStringList names;
        for (HomeModuleThumbnail* c : page->download_cards()) names << c->name();
        QCOMPARE(names.first(), from_catalogue ? QString("zed.pck") : QString("demo_moving_targets"));
        emit main()->Database->got_modules();
        QStringList renamed;
        for (HomeModuleThumbnail* c : page->download_cards()) renamed << c->name();
        QCOMPARE(renamed, names);
        app->run(0.1);
        QCOMPARE(titles(row(page, "Download", "Video")), video);
        QCOMPARE(titles(row(page, "Download", "Games")), games);
    }

    // Without a catalogue a video module counts as installed on the
    // simulator only with its main, 720p and 1080p packs.
    void a_registry_card_offers_what_its_packs_call_for_data() {
        QTest::addColumn<QStringList>("packs");
        QTest::addColumn<bool>("installed");
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("main and 720p") << QStringList{".pck", "_video_720p.pck"} << false;
        QTest::newRow("all three") << QStringList{".pck", "_video_720p.pck", "_video_1080p.pck"} << true;
    }
    void a_registry_card_offers_what_its_packs_call_for() {
        QFETCH(QStringList, packs);
        QFETCH(bool, installed);
        // A module of the user's folder: the program's own count as installed without packs.
        open([&](Main* m) {
            m->Modules->register_module("deer_hunt", {{"name", "Deer Hunt"}, {"type", "video"}});
            for (const QString& suffix : packs) {
                QFile f(m->Files->user_path("modules/deer_hunt" + suffix));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        });
        HomeModuleThumbnail* c = card(page, "Download", "Video", "deer_hunt");
        QVERIFY(c);
        QCOMPARE(c->download()->file_key(), QString("deer_hunt.pck"));
        QCOMPARE(c->show_remove(), installed);
        QCOMPARE(c->download()->download_shown(), !installed);
        QCOMPARE(page->find_card_by_file_key("deer_hunt.pck"), c);
    }

    // Download All starts every card that is not installed and leaves an
    // installed one alone; Stop All then ends every transfer and deletes
    // what they had received.
    void download_all_then_stop_all() {
        PackHttpServer http;
        const QByteArray pack(128 * qsizetype{1024}, 'z');
        PackHttpServer::Route stall;
        stall.body = pack;
        stall.stall_at = 1024;
        QVariantList catalogue;
        for (const QString& name : {"a", "b", "c"}) {
            http.set("/" + name + ".pck", stall);
            catalogue << QVariantMap{{"name", name.toUpper()},
                                     {"type", "photo"},
                                     {"fileName", name + ".pck"},
                                     {"url", http.url("/" + name + ".pck")},
                                     {"md5", QString(QCryptographicHash::hash(pack, QCryptographicHash::Md5).toHex())},
                                     {"size", pack.size()}};
        }
        open([&](Main* m) {
            m->Database->Modules = catalogue;
            QFile installed(m->Files->user_path("modules/c.pck"));   // no version record: no update offered
            QVERIFY(installed.open(QIODevice::WriteOnly));
            installed.write(pack);
        });
        ModuleDownloadFlow* a = page->find_card_by_file_key("a.pck")->download();
        ModuleDownloadFlow* b = page->find_card_by_file_key("b.pck")->download();
        QCOMPARE(page->model()->download_all_text(), QString(ModulesModel::DOWNLOAD_ALL_TEXT));
        page->_on_download_all_button_up();
        // The requests reach the server with no scene time passing, however loaded the machine.
        QVERIFY(app->run_until_still([&] { return http.count("/a.pck") == 1 && http.count("/b.pck") == 1; }));
        app->run(0.3);
        QVERIFY(a->stop_shown() && b->stop_shown());
        QCOMPARE(http.count("/c.pck"), 0);
        QCOMPARE(page->model()->download_all_text(), QString(ModulesModel::STOP_ALL_TEXT));
        page->_on_download_all_button_up();
        app->run(0.2);
        QVERIFY(a->download_shown() && b->download_shown());
        QVERIFY(!a->stop_shown() && !b->stop_shown());
        QCOMPARE(page->model()->download_all_text(), QString(ModulesModel::DOWNLOAD_ALL_TEXT));
        QVERIFY(QDir(app->user_dir() + "/modules").entryList({"a*", "b*"}, QDir::Files).isEmpty());
        QVERIFY(page->find_card_by_file_key("c.pck")->show_remove());
        QCOMPARE(http.count("/a.pck"), 1);
    }

    void opening_shows_the_asked_tab_once_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << ""
                              << "Favorite";
        QTest::newRow("collections") << "Collections"
                                     << "Collections";
        QTest::newRow("download") << "Download"
                                  << "Download";
    }
    void opening_shows_the_asked_tab_once() {
        QFETCH(QString, asked);
        QFETCH(QString, shown);
        open([&](Main* m) { m->Flags->modules_tab = asked; });
        app->run(0.6);
        QCOMPARE(page->model()->shown_tab(), shown);
        QCOMPARE(visible_tabs(), QStringList{shown});
        QVERIFY(main()->Flags->modules_tab.isEmpty());
        for (const char* name : ModulesModel::TABS)
            QCOMPARE(page->get<BaseButton>(QStringLiteral("Menu/") + name)->disabled(), shown == name);
    }

    // A tab asked for while another swap runs never leaves two tabs shown.
    void tab_swaps_run_one_after_another() {
        open();
        page->_on_download_button_up();
        QCOMPARE(page->model()->shown_tab(), QString("Download"));   // the buttons change at once
        app->run(0.1);
        page->_on_collections_button_up();
        app->run(1.0);
        QCOMPARE(visible_tabs(), QStringList{"Collections"});
        QCOMPARE(page->model()->shown_tab(), QString("Collections"));
    }

    // A tap selects within its tab and previews there; the home page's
    // selection stays as it was.
    void a_tap_previews_in_its_own_tab() {
        open();
        const QString desc = main()->Modules->modules().value("demo_still_targets").value("description").toString();
        QVERIFY(!desc.isEmpty());
        HomeModuleThumbnail* c = card(page, "Favorite", "Photo", "demo_still_targets");
        QVERIFY(c);
        c->_on_button_up();
        app->run(0.6);
        QVERIFY(c->selected());
        QCOMPARE(page->favorite_preview()->description(), desc);
        QVERIFY(page->download_preview()->description().isEmpty());
        QVERIFY(main()->Modules->selected_module_key().isEmpty());
        // The Download tab's twin of the module is another selection.
        page->model()->show_download();
        app->run(0.6);
        HomeModuleThumbnail* twin = nullptr;
        for (HomeModuleThumbnail* d : row(page, "Download", "Photo")->cards()) twin = d;
        QVERIFY(twin && !twin->selected());
        twin->_on_button_up();
        app->run(0.6);
        QCOMPARE(page->download_preview()->description(), desc);
        QVERIFY(c->selected());
    }

    void done_goes_home_or_asks_for_a_restart_data() {
        QTest::addColumn<bool>("pending");
        QTest::newRow("nothing downloaded or removed") << false;
        QTest::newRow("a download or removal in the run") << true;
    }
    void done_goes_home_or_asks_for_a_restart() {
        QFETCH(bool, pending);
        open([&](Main* m) { m->Flags->module_download_or_remove_pending_restart = pending; });
        page->_on_done_button_up();
        app->run(0.6);
        if (!pending) {
            QCOMPARE(main()->get_current_scene_path(), QString(ScenePaths::HOME));
            QVERIFY(questions(*app, ModulesModel::RESTART_TEXT).isEmpty());
            QCOMPARE(app->restarts(), 0);
            return;
        }
        QCOMPARE(main()->get_current_scene_path(), QString(ScenePaths::MODULES));
        QCOMPARE(questions(*app, ModulesModel::RESTART_TEXT).size(), 1);
        questions(*app, ModulesModel::RESTART_TEXT).first()->_on_cancel_button_up();
        app->run(0.3);
        QCOMPARE(main()->get_current_scene_path(), QString(ScenePaths::MODULES));
        QCOMPARE(app->restarts(), 0);
        // Every Done asks again, one question however often it is tapped; OK restarts.
        page->_on_done_button_up();
        page->_on_done_button_up();
        app->run(0.3);
        QCOMPARE(questions(*app, ModulesModel::RESTART_TEXT).size(), 1);
        questions(*app, ModulesModel::RESTART_TEXT).first()->_on_ok_button_up();
        app->run(0.3);
        QCOMPARE(app->restarts(), 1);
    }

    void clear_all_unticks_every_favourite() {
        open();
        QList<ToggleButton*> toggles;
        for (const char* r : {"Video", "Photo"})
            for (HomeModuleThumbnail* c : row(page, "Favorite", r)->cards()) toggles << c->get<ToggleButton>("Checked");
        QCOMPARE(toggles.size(), 2);
        for (ToggleButton* t : toggles) QVERIFY(t->button_pressed());   // every module is a favourite at first start
        page->_on_clear_all_button_up();
        app->run(0.2);
        QCOMPARE(questions(*app, ModulesModel::CLEAR_FAVORITES_TEXT).size(), 1);
        questions(*app, ModulesModel::CLEAR_FAVORITES_TEXT).first()->_on_ok_button_up();
        app->run(0.2);
        for (ToggleButton* t : toggles) QVERIFY(!t->button_pressed());
        QVERIFY(main()->Modules->favorite_keys().isEmpty());
        QVERIFY(main()->Files->read_json_array("favorites.json").isEmpty());
        // The rows are not refilled: the same cards show the cleared state.
        QCOMPARE(row(page, "Favorite", "Video")->cards().size(), 1);
    }

    // Edit names the collection for the editor; both open the collections
    // page. Without the editor in the build the page stays and names nothing.
    void edit_and_new_collection_open_the_editor_data() {
        QTest::addColumn<bool>("edit");
        QTest::newRow("edit") << true;
        QTest::newRow("new") << false;
    }
    void edit_and_new_collection_open_the_editor() {
        QFETCH(bool, edit);
        open([&](Main* m) { m->Modules->register_module(COLLECTION, {{"name", "Mine"}, {"type", "collection"}}); });
        page->model()->show_collections();
        app->run(0.6);
        // Looked at before the editor, once open, takes the key.
        const bool editor = app->tree()->can_instantiate(ScenePaths::COLLECTIONS);
        QCOMPARE(page->get<BaseButton>("Collections/NewCollection")->disabled(), !editor);
        if (edit) {
            HomeModuleThumbnail* c = card(page, "Collections", "Collections", COLLECTION);
            QVERIFY(c && c->show_remove());
            QCOMPARE(c->show_edit(), editor);
            c->_rpc_edit_button_up();   // as a tap on Edit, which a build without the editor does not show
        } else {
            page->_on_new_collection_button_up();
        }
        QCOMPARE(main()->Flags->collection_edit_key, edit && editor ? COLLECTION : QString());
        app->run(0.6);
        QCOMPARE(main()->get_current_scene_path(), QString(editor ? ScenePaths::COLLECTIONS : ScenePaths::MODULES));
    }

    void shop_opens_the_address_of_the_settings_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("opened");
        QTest::newRow("default") << "" << ModulesPage::DEFAULT_SHOP_URL;
        QTest::newRow("setting") << "https://shop.example.org/archery"
                                 << "https://shop.example.org/archery";
        QTest::newRow("not a web address") << "file:///etc/passwd"
                                           << "";
    }
    void shop_opens_the_address_of_the_settings() {
        QFETCH(QString, setting);
        QFETCH(QString, opened);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        open([&](Main* m) {
            if (!setting.isEmpty()) m->Settings->set_value(ModulesPage::SHOP_URL_KEY, setting);
        });
        page->_on_shop_button_up();
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
    }
};

QTEST_MAIN(TestModulesPage)
#include "tst_modules_page.moc"
