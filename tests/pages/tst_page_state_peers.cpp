// What the simulator and a remote show of each page after both have
// settled: with the remote there from the start, joining
// after the simulator changed the page, reconnecting, and while its copy of
// the page is still fading in.
#include "app/ui/pages/AccountPage.h"
#include "FakeNmcli.h"
#include "PageState.h"
#include "TwoInstances.h"
#include "app/AppWindow.h"
#include "app/ScenePaths.h"
#include "app/globals/Calibration.h"
#include "app/globals/Flags.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/DatePicker.h"
#include "app/ui/components/WifiSetup.h"
#include "app/ui/pages/SettingsPage.h"
#include "app/Main.h"
#include "app/globals/Globals.h"
#include "app/globals/Modules.h"
#include "app/globals/Settings.h"
#include "app/players/ScenePlayerPage.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/HorizontalScrollContainer.h"
#include "app/ui/components/IconButton.h"
#include "app/ui/components/SceneThumbnail.h"
#include "app/ui/pages/CalibrationPage.h"
#include "app/ui/pages/CollectionsPage.h"
#include "app/ui/pages/HomePage.h"
#include "app/ui/pages/MatchSetupPage.h"
#include "app/ui/pages/ModulesPage.h"
#include "app/ui/pages/ShootersPage.h"
#include "app/ui/pages/StatsPage.h"
#include "app/controllers/MatchRunner.h"
#include "app/controllers/match/ScoreModel.h"
#include "engine/InputEvent.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// The simulator's page made from `path`, other than `old` (a page of the
// same path that a change is replacing).
// A controller's page is the page inside it.
Node* sim_page(TwoInstances& two, const char* path, const Node* old = nullptr) {
    for (QQuickItem* c : two.sim().main()->childItems()) {
        auto* n = qobject_cast<Node*>(c);
        if (!n || n->is_queued_for_deletion() || n->scene_file_path() != QLatin1String(path)) continue;
        if (!n->scene_file_path().startsWith(QLatin1String("app/ui/pages/")))
            for (QQuickItem* inner : c->childItems())
                if (auto* p = qobject_cast<Node*>(inner); p && p->scene_file_path().startsWith(QLatin1String("app/ui/pages/"))) n = p;
        if (n != old && n->is_node_ready() && n->scene_file_path().startsWith(QLatin1String("app/ui/pages/"))) return n;
    }
    return nullptr;
}

// The page the test is about: where it starts and how the simulator changes it.
struct PageCase {
    const char* path;
    QStringList left_out;   // shown on one edition only
    std::function<void(TwoInstances&)> open;
    std::function<void(Node*)> change;
};

PageCase settings_case() {
    return {ScenePaths::SETTINGS, {"Remote/QRColumn"},
            [](TwoInstances& two) {
                engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::SETTINGS), false));
            },
            [](Node* n) {
                auto* page = qobject_cast<SettingsPage*>(n);
                page->_on_field_changed("calibrationGridRows", 6);
                page->_on_info_button_up();
                page->_on_server_name_text_changed("Lane 9", 6);
            }};
}

// The simulator offline on its Wi-Fi form; the change: it gets online and
// an e-mail is typed on it.
PageCase account_case(bool change) {
    return {ScenePaths::ACCOUNT, {"WifiSetup/"},
            [](TwoInstances& two) {
                Flags* f = two.sim().main()->Flags;
                f->internet_checked = true;
                f->internet_online = false;
                engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::ACCOUNT), false));
            },
            [change](Node* n) {
                if (!change) return;
                auto* page = qobject_cast<AccountPage*>(n);
                QMetaObject::invokeMethod(page->findChild<WifiSetup*>("WifiSetup"), "wifi_connected");
                page->_on_field_edited("sign_in_email", "ann@velmo.test", 3);
            }};
}

// Statistics: three matches of the last days in the simulator's files only
// (the tablet joined before they were played); the change: a shooter, a
// module, HideEdits and a range of days in this month chosen on the simulator.
PageCase statistics_case(TwoInstances& two) {
    const qint64 now = qint64(two.sim().tree()->unix_time());
    const auto record = [now](int days_ago, const char* module, const char* shooter, int score) {
        QJsonArray shots;
        for (int i = 0; i < 3; ++i)
            shots.append(QJsonObject{{"score", score - i}, {"highest_possible", 12}, {"shot_time", 2.5}, {"edit_used", i == 0}});
        return QJsonObject{{"completed", true}, {"started_at", now - qint64(days_ago) * 86400}, {"module_name", module}, {"module_type", "video"},
                           {"shooters", QJsonArray{QJsonObject{{"shooter_name", shooter}, {"shots", shots}}}}};
    };
    QMap<QString, QJsonArray> months;
    for (const QJsonObject& r : {record(1, "Deer", "Ann", 10), record(2, "Boar", "Bob", 7), record(3, "Deer", "Bob", 12)})
        months[QDateTime::fromSecsSinceEpoch(r["started_at"].toInteger(), Qt::UTC).toString("yyyy-MM")].append(r);
    QDir().mkpath(two.sim().user_dir() + "/stats");
    for (auto it = months.cbegin(); it != months.cend(); ++it) {
        QFile f(two.sim().user_dir() + "/stats/stats_" + it.key() + ".json");
        if (f.open(QIODevice::WriteOnly)) f.write(QJsonDocument(*it).toJson());
    }
    return {ScenePaths::STATISTICS, {},
            [](TwoInstances& t) { engine::detach(t.sim().main()->change_scene(QLatin1String(ScenePaths::STATISTICS), false)); },
            [](Node* n) {
                auto* page = qobject_cast<StatsPage*>(n);
                page->_on_shooter_selected(2);   // Bob
                page->_on_module_selected(2);    // Deer
                page->_on_hide_edits_toggled(true);
                auto* picker = page->required<DatePicker>(QLatin1String(StatsPage::PICKER_PATH));
                QList<int> days;
                for (int i = 0; i < picker->day_cells().size(); ++i)
                    if (picker->day_cells().at(i).toMap().value("day").toInt() > 0) days << i;
                // Not the whole month: that is the default range on its last day.
                picker->_on_day_cell_up(days.at(1));
                picker->_on_day_cell_up(days.at(days.size() - 2));
            }};
}

// Three stored shooters on the simulator (none on the remote); the change:
// two shooters added, the first of them selected, renamed and set, and
// with `deleting` its deletion asked.
PageCase shooters_case(bool deleting) {
    return {ScenePaths::SHOOTERS, {},
            [](TwoInstances& two) {
                QFile f(two.sim().user_dir() + "/shooters.json");
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(R"([{"id": "0f8fad5b-d9cb-469f-a165-70867728950e", "name": "Cy"},
                            {"id": "1f8fad5b-d9cb-469f-a165-70867728950e", "name": "Ann", "vitals": 2},
                            {"id": "2f8fad5b-d9cb-469f-a165-70867728950e", "name": "Bob", "quick_shoot": true}])");
                f.close();
                two.sim().main()->Shooters->load_shooters();
                engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::SHOOTERS), false));
            },
            [deleting](Node* n) {
                auto* page = qobject_cast<ShootersPage*>(n);
                page->_on_add_button_up();
                page->_on_add_button_up();
                const QStringList ids = page->model()->shooters()->ids();
                page->_on_shooter_button_up(ids.at(ids.size() - 2));
                page->_on_name_text_edited("Robert ", 7);
                page->_on_field_changed("quick_shoot", true);
                page->_on_field_changed("vitals", 3);
                page->_on_field_changed("default_arrow_count", 8);
                if (deleting) page->_on_delete_button_up();
            }};
}

// Match setup on the demo's still targets; the change: two new shooters,
// the first selected and renamed, its target zones set to "Never" and a
// time limit, all through the layout.
PageCase match_setup_case() {
    return {ScenePaths::MATCH_SETUP_CONTROLLER, {},
            [](TwoInstances& two) {
                Modules* mods = two.sim().main()->Modules;
                mods->set_selected_module(QStringLiteral("/root/Main/Home/Cards/demo_still_targets"));
                mods->set_selected_module_key(QStringLiteral("demo_still_targets"));
                mods->set_selected_module_data(mods->modules().value(QStringLiteral("demo_still_targets")));
                engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::MATCH_SETUP_CONTROLLER), false));
            },
            [](Node* n) {
                auto* page = qobject_cast<MatchSetupPage*>(n);
                for (int i = 0; i < 2; ++i) {
                    page->_on_add_shooter_button_up();
                    page->_on_shooter_select_add_new_button_up();
                }
                page->tree()->advance_frames(2);   // the user taps again a moment later
                for (QQuickItem* c : page->get_node_or_null(MatchSetupPage::SHOOTER_LIST_PATH)->childItems())
                    if (auto* b = qobject_cast<IconButton*>(c)) {
                        page->_on_shooter_button_up(b->objectName());
                        break;
                    }
                QQuickItem* name = page->get_node_or_null("ShooterSettings/ShooterProfile/Name/Text");
                name->setProperty("text", "Archer One");
                QMetaObject::invokeMethod(name, "textEdited");
                QQuickItem* vitals = page->get_node_or_null("ShooterSettings/ShooterProfile/Vitals/Text");
                vitals->setProperty("currentIndex", 2);
                QMetaObject::invokeMethod(vitals, "activated", Q_ARG(int, 2));
                page->get_node_or_null("MatchSettings/Maxtime/Text")->setProperty("value", 30.0);
            }};
}

// The collections editor mid-edit: the first scene of two modules ticked, a
// name, two lines of description and the favourite mark, ending on the Info
// panel or on the Preview row; or only the mark, with nothing ticked.
PageCase collections_case(const QString& variant) {
    return {ScenePaths::COLLECTIONS, {},
            [](TwoInstances& two) {
                engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::COLLECTIONS), false));
            },
            [variant](Node* n) {
                auto* page = qobject_cast<CollectionsPage*>(n);
                const QMap<QString, QVariantMap>& modules = main_of(page)->Modules->modules();
                if (variant != "collections, nothing ticked")
                    for (const QString& module : CollectionsPage::row_module_keys(modules).mid(0, 2)) {
                        const QVariantList scenes = modules.value(module).value("scenes").toList();
                        const QList<SceneThumbnail*> cards =
                            scenes.isEmpty() ? QList<SceneThumbnail*>() : page->scene_cards(SceneSelection::scene_key(module, scenes.first().toMap()));
                        QVERIFY(!cards.isEmpty());
                        cards.first()->_on_select_button_up();
                    }
                page->_on_name_edited("Morning Round", 7);
                page->_on_description_edited("Deer first,\nthen boar", 14);
                page->_on_favorite_toggled(true);
                if (variant == "collections, preview") page->_on_preview_button_up();
                else page->_on_info_button_up();
            }};
}

// The change: a card is tapped on the simulator, selecting its module.
PageCase home_case() {
    return {ScenePaths::HOME, {},
            [](TwoInstances& two) { engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::HOME), false)); },
            [](Node* n) {
                for (auto* card : n->findChildren<HomeModuleThumbnail*>())
                    if (card->module_key == QLatin1String("demo_still_targets")) return card->_on_button_up();
                QFAIL("no card of the still targets on the home page");
            }};
}

// The change: the simulator shows the Download tab.
PageCase modules_case() {
    return {ScenePaths::MODULES, {},
            [](TwoInstances& two) { engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::MODULES), false)); },
            [](Node* n) { qobject_cast<ModulesPage*>(n)->_on_download_button_up(); }};
}

// A match of two shooters on the demo's still targets, one arrow a round;
// the change: the shots the simulator takes until `page` shows (the score
// page after the first shot, after the round, or the final page when one
// scene is the whole match), Continue pressed on the simulator's pages;
// "options": then content's options set on the shown page after the round.
PageCase score_case(TwoInstances& two, const QString& page) {
    Main* m = two.sim().main();
    Modules* mods = m->Modules;
    mods->set_selected_module_key(QStringLiteral("demo_still_targets"));
    mods->set_selected_module_data(mods->modules().value(QStringLiteral("demo_still_targets")));
    m->Shooters->match_shooters = QVariantList{QVariantMap{{"id", "ann"}, {"name", "Ann"}}, QVariantMap{{"id", "bob"}, {"name", "Bob"}}};
    m->Shooters->arrows_per_round = 1;
    m->Shooters->max_arrows = page == "score, final" ? 1 : 0;
    m->Settings->set_value(QStringLiteral("shotLoadingTime"), 0.1, false);
    m->Settings->set_value(QStringLiteral("midRoundScoreTime"), 40.0, false);
    m->Settings->set_value(QStringLiteral("postRoundScoreTime"), 50.0, false);
    m->Settings->set_value(QStringLiteral("autoContinuePostRoundScore"), page != "score, post round", false);
    return {ScenePaths::MATCH_RUNNER, {},
            [](TwoInstances& t) { engine::detach(t.sim().main()->change_scene(QLatin1String(ScenePaths::MATCH_RUNNER), false)); },
            [&two, page](Node*) {
                // The page shown when the test asked may be gone by now.
                MatchRunner* runner = two.sim().main()->findChild<MatchRunner*>();
                QVERIFY(runner);
                const auto shown = [runner](const char* path) -> Node* {
                    for (QQuickItem* c : runner->childItems())
                        if (auto* p = qobject_cast<Node*>(c); p && !p->is_queued_for_deletion() && p->scene_file_path() == QLatin1String(path)) return p;
                    return nullptr;
                };
                for (int shot = 0; shot < (page == "score, mid round" ? 1 : 2); ++shot) {
                    QVERIFY(two.run_until([&] { return runner->_player != nullptr; }));
                    runner->_score_scene(10 + shot, 12, 2.0, QPointF(400, 300));
                    Node* mid = shown(ScenePaths::SCORE_MID_ROUND);
                    QVERIFY(mid);
                    if (page != "score, mid round") QMetaObject::invokeMethod(mid, "_on_continue_button_up");
                }
                if (page != "score, post round, options") return;
                ScoreModel* post = nullptr;
                QVERIFY(two.run_until([&] { return shown(ScenePaths::SCORE_POST_ROUND) && (post = shown(ScenePaths::SCORE_POST_ROUND)->property("model").value<ScoreModel*>()); }));
                two.run(1.0);   // every peer shows the page by now
                post->set_show_totals(false);
                post->set_current_shooter(1);
            }};
}

// A match of one shooter on a demo module, its page the scene player; the
// change: scene time passes on the simulator's clock ("at once": none), then
// the simulator pauses.
PageCase player_case(TwoInstances& two, const QString& variant) {
    const bool video = variant.startsWith("video");
    const QString module = video ? "demo_moving_targets" : "demo_still_targets";
    Main* m = two.sim().main();
    m->Modules->set_selected_module_key(module);
    m->Modules->set_selected_module_data(m->Modules->modules().value(module));
    m->Shooters->match_shooters = {QVariantMap{{"id", "ann"}, {"name", "Ann"}}};
    m->Settings->set_value("shotLoadingTime", 0.2, false);
    const double passing = variant.endsWith("at once") ? 0.0 : 3.0;
    return {ScenePaths::MATCH_RUNNER, {},
            [](TwoInstances& t) { engine::detach(t.sim().main()->change_scene(QLatin1String(ScenePaths::MATCH_RUNNER), false)); },
            [sim = &two.sim(), t = &two, passing](Node*) {
                // The page the case met may be the Loading page, gone by now.
                ScenePlayerPage* player = nullptr;
                QVERIFY(t->run_until([&] {
                    for (auto* p : sim->main()->findChildren<ScenePlayerPage*>())
                        if (!p->is_queued_for_deletion() && p->is_inside_tree()) player = p;
                    return player != nullptr;
                }));
                t->run(passing);
                player->_on_pause_pressed();
            }};
}

// The calibration page with its skip question asked on the simulator, or
// with a calibration made there meanwhile (Close offered instead of Skip), or
// the calibration test page after a touch on the simulator's screen. The
// targets are the simulator's alone.
PageCase calibration_case(const QString& variant) {
    const bool test_page = variant == "calibration test";
    const char* path = test_page ? ScenePaths::CALIBRATION_TEST : ScenePaths::CALIBRATION;
    return {path, test_page ? QStringList() : QStringList{"HitMark"},
            [path](TwoInstances& two) { engine::detach(two.sim().main()->change_scene(QLatin1String(path), false)); },
            [variant, test_page](Node* n) {
                if (variant == "calibration, calibrated") return main_of(n)->Calibration->_set_calibration({{1}, {0}, {0}}, {{0}, {1}, {0}});
                if (!test_page) return qobject_cast<CalibrationPage*>(n)->_on_skip_button_up();
                InputEvent touch;
                touch.type = InputEvent::ScreenTouch;
                touch.position = {640.4, 480.6};
                touch.pressed = true;
                n->tree()->dispatch_input(touch);
            }};
}

// ---- scroll positions ----

// Six favourite collections in both peers' folders (the remote reads them as
// it joins), so the home rows and the Favorite tab are longer than their
// views; the still targets are no favourite, so their card is in the Photo
// row alone, below the first view of the home page.
void add_collections(TwoInstances& two) {
    for (TestInstance* t : {&two.sim(), &two.remote()}) {
        QDir().mkpath(t->user_dir() + "/modules");
        QJsonArray favorites{"demo_moving_targets"};
        for (int i = 0; i < 6; ++i) {
            const QString key = QString("Collection_%1fa459ea-ee8a-4ca4-894e-db77e160355e").arg(i);
            QFile f(t->user_dir() + "/modules/" + key + ".json");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QJsonDocument(QJsonObject{{"name", QString("Round %1").arg(i)}, {"type", "collection"}}).toJson());
            favorites.append(key);
        }
        QFile f(t->user_dir() + "/favorites.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(favorites).toJson());
    }
    two.sim().main()->Modules->reload_modules();
}

// The change: the simulator's user scrolls the home page's rows down (with
// the still targets selected first), the first
// row sideways, or the Favorite tab of the Modules page down. No peer moves
// the simulator's list after that.
// Both peers in windows of one size, so the rows lay their cards out.
PageCase scroll_case(TwoInstances& two, const QString& page) {
    add_collections(two);
    auto windows = std::make_shared<std::vector<std::unique_ptr<AppWindow>>>();
    for (TestInstance* t : {&two.sim(), &two.remote()}) {
        windows->push_back(std::make_unique<AppWindow>(t->tree()));
        windows->back()->resize(1920, 1080);
        windows->back()->show();
    }
    const char* path = page.startsWith("modules") ? ScenePaths::MODULES : ScenePaths::HOME;
    return {path, {},
            [path](TwoInstances& t) { engine::detach(t.sim().main()->change_scene(QLatin1String(path), false)); },
            [page, windows](Node* n) {
                Scroll_Container* list = nullptr;
                if (auto* home = qobject_cast<HomePage*>(n); home && page.endsWith("sideways"))
                    list = home->required<HomeModuleRow>("Panel/Modules/Scroll/Rows/Favorites")->scroller();
                else if (home) list = home->row_list();
                else list = qobject_cast<ModulesPage*>(n)->tab_list(0);
                QVERIFY(list);
                if (page.endsWith("selected")) {
                    for (auto* card : n->findChildren<HomeModuleThumbnail*>())
                        if (card->module_key == QLatin1String("demo_still_targets")) {
                            card->_on_button_up();
                            break;
                        }
                    n->tree()->advance_frames(2);
                }
                const bool sideways = page.endsWith("sideways");
                QVERIFY((sideways ? list->max_horizontal() : list->max_vertical()) > 300);
                if (sideways) list->set_scroll_horizontal(300);
                else list->set_scroll_vertical(300);
                QObject::connect(list, &Scroll_Container::scrolled, list, [list, sideways] {
                    QCOMPARE(sideways ? list->scroll_horizontal() : list->scroll_vertical(), 300.0);
                });
            }};
}

// The case of a row's page ("shooters, deleting": the shooters case with its deletion asked).
PageCase page_case(TwoInstances& two, const QString& page, bool change) {
    if (page == "settings") return settings_case();
    if (page == "account") return account_case(change);
    if (page == "statistics") return statistics_case(two);
    if (page.startsWith("shooters")) return shooters_case(page.endsWith("deleting"));
    if (page == "match setup") return match_setup_case();
    if (page.startsWith("collections")) return collections_case(page);
    if (page == "home") return home_case();
    if (page == "modules") return modules_case();
    if (page.startsWith("score")) return score_case(two, page);
    if (page.contains("scene")) return player_case(two, page);
    if (page.startsWith("calibration")) return calibration_case(page);
    if (page.contains("scrolled")) return scroll_case(two, page);
    return {};
}

}   // namespace

class TestPageStatePeers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestInstance::pass_account_page = false; }

    void alike_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("when");
        // The row's name is its page case, but for the simulator's own Wi-Fi
        // join on the account page, and a pause at once while fading in.
        for (const char* when : {"present from the start", "joins after the change", "reconnects", "changed while fading in"}) {
            QTest::addRow("account, online, %s", when) << "account" << true << when;
            for (const char* page : {"settings", "statistics", "home", "modules", "shooters", "match setup", "collections, info",
                                     "collections, preview", "collections, nothing ticked", "score, mid round", "score, post round",
                                     "score, post round, options", "score, final", "calibration", "calibration, calibrated",
                                     "calibration test", "home, scrolled", "home, scrolled, a module selected",
                                     "home, row scrolled sideways", "modules, tab scrolled"})
                QTest::addRow("%s, %s", page, when) << page << true << when;
            const QString at_once = QString(when) == "changed while fading in" ? ", at once" : "";
            for (const char* page : {"video scene", "photo scene"})
                QTest::addRow("%s, %s", page, when) << QString(page) + at_once << true << when;
        }
        QTest::newRow("account, Wi-Fi form, joins") << "account" << false << "joins after the change";
        QTest::newRow("shooters, deletion asked, joins") << "shooters, deleting" << true << "joins after the change";
    }

    void alike() {
        QFETCH(QString, page);
        QFETCH(bool, change);
        QFETCH(QString, when);
        FakeNmcli nmcli;
        nmcli.answer_scan("Home:70:WPA2\n", 0);
        TwoInstances two;
        const PageCase c = page_case(two, page, change);
        QVERIFY(two.run_until([&] { return two.sim().main()->get_current_scene_path() == ScenePaths::ACCOUNT; }, 10.0));
        two.run(1.0);
        if (when != "joins after the change") QVERIFY(two.connect_remote());
        if (when == "changed while fading in") {
            const Node* old = sim_page(two, c.path);
            engine::detach(two.sim().main()->change_scene(QLatin1String(c.path)));
            Node* p = nullptr;
            QVERIFY(two.run_until([&] { return (p = sim_page(two, c.path, old)) != nullptr; }));
            two.run(0.25);   // the remote's copy has arrived and fades in
            c.change(p);
        } else {
            c.open(two);
            Node* p = nullptr;
            QVERIFY(two.run_until([&] { return (p = sim_page(two, c.path)) != nullptr; }));
            two.run(0.5);
            if (when == "reconnects") {
                two.remote().tree()->multiplayer()->set_multiplayer_peer(nullptr);
                two.run(0.3);
            }
            c.change(p);
            two.run(0.5);
            if (when != "present from the start") QVERIFY(two.connect_remote());
        }
        QString diff;
        QVERIFY2(PageState::settled_alike(two, 0, c.left_out, &diff), qPrintable(diff));
    }
};

QTEST_MAIN(TestPageStatePeers)
#include "tst_page_state_peers.moc"
