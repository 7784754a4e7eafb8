// The home page on a simulator and a remote over loopback: a tap on either
// side selects on both, Quick Shoot follows the selection on both, Start and
// its alert run on both, favourites are stored on both, and the row and list
// positions are mirrored.
#include "HomeTestSupport.h"
#include "TwoInstances.h"
#include "app/controllers/MatchSetup.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Modules.h"
#include "app/globals/Network.h"
#include "app/ui/components/BaseButton.h"
#include "app/ui/components/HorizontalScrollContainer.h"
#include "app/ui/components/ModulePicture.h"
#include "app/ui/mirrors/ScrollMirror.h"
#include "app/ui/pages/SettingsPage.h"
#include <QtTest>

using namespace home_test;

static HomePage* live_home(TestInstance& t) {
    for (Node* n : t.tree()->get_nodes_in_group(HomePage::GROUP))
        if (auto* h = qobject_cast<HomePage*>(n); h && !h->is_queued_for_deletion() && h->is_node_ready()) return h;
    return nullptr;
}

class TestHomePeers : public QObject {
    Q_OBJECT
    std::unique_ptr<TwoInstances> two;
    std::unique_ptr<AppWindow> sim_window, remote_window;
    HomePage* sim_home = nullptr;
    HomePage* remote_home = nullptr;

    Modules* modules(TestInstance& t) { return t.main()->Modules; }

private slots:
    void init() {
        two = std::make_unique<TwoInstances>();
        sim_window = std::make_unique<AppWindow>(two->sim().tree());
        remote_window = std::make_unique<AppWindow>(two->remote().tree());
        sim_window->resize(1920, 1080);
        remote_window->resize(1920, 1080);
        sim_window->show();
        remote_window->show();
        QVERIFY(two->connect_remote());
        QVERIFY(two->past_start_road());
        engine::detach(two->sim().main()->change_scene(ScenePaths::HOME, false));
        QVERIFY(two->run_until([&] { return (sim_home = live_home(two->sim())) && (remote_home = live_home(two->remote())); }));
        two->run(0.3);
    }
    void cleanup() {
        sim_window.reset();
        remote_window.reset();
        two.reset();
    }

    void a_tap_on_either_side_selects_on_both_data() {
        QTest::addColumn<bool>("from_remote");
        QTest::newRow("remote taps") << true;
        QTest::newRow("simulator taps") << false;
    }

    void a_tap_on_either_side_selects_on_both() {
        QFETCH(bool, from_remote);
        HomePage* tapper = from_remote ? remote_home : sim_home;
        card(tapper, "Video", "demo_moving_targets")->_on_button_up();
        QVERIFY(two->run_until([&] { return card(sim_home, "Video", "demo_moving_targets")->selected()
                                            && card(remote_home, "Video", "demo_moving_targets")->selected(); }));
        card(tapper, "Photo", "demo_still_targets")->_on_button_up();
        QVERIFY(two->run_until([&] { return card(sim_home, "Photo", "demo_still_targets")->selected()
                                            && card(remote_home, "Photo", "demo_still_targets")->selected(); }));
        two->run(0.2);
        for (HomePage* home : {sim_home, remote_home}) {
            QVERIFY(!card(home, "Video", "demo_moving_targets")->selected());
            QVERIFY(!card(home, "Favorites", "demo_still_targets")->selected());
        }
        for (TestInstance* t : {&two->sim(), &two->remote()}) {
            QCOMPARE(modules(*t)->selected_module_key(), QString("demo_still_targets"));
            QCOMPARE(modules(*t)->selected_module(), card(sim_home, "Photo", "demo_still_targets")->get_path());
            QCOMPARE(t->main()->Flags->last_selected_module_path, modules(*t)->selected_module());
            QCOMPARE(modules(*t)->selected_module_data().value("name").toString(), QString("Still Targets (Demo)"));
        }
        // A tap on the selected card changes nothing anywhere.
        card(tapper, "Photo", "demo_still_targets")->_on_button_up();
        two->run(0.3);
        QVERIFY(card(sim_home, "Photo", "demo_still_targets")->selected());
        QVERIFY(card(remote_home, "Photo", "demo_still_targets")->selected());
    }

    void quick_shoot_is_enabled_on_every_peer() {
        QVERIFY(sim_home->quick_shoot_button()->disabled());
        QVERIFY(remote_home->quick_shoot_button()->disabled());
        card(remote_home, "Photo", "demo_still_targets")->_on_button_up();   // "quick_start" true
        QVERIFY(two->run_until([&] { return !sim_home->quick_shoot_button()->disabled() && !remote_home->quick_shoot_button()->disabled(); }));
    }

    void start_without_a_module_alerts_both_sides() {
        remote_home->_on_start_button_up();
        QVERIFY(two->run_until([&] { return two->sim().alerts().contains("Select a module to continue")
                                            && two->remote().alerts().contains("Select a module to continue"); }));
        QVERIFY(live_home(two->sim()));
    }

    void start_from_the_remote_opens_the_match_setup_on_both() {
        card(remote_home, "Photo", "demo_still_targets")->_on_button_up();
        QVERIFY(two->run_until([&] { return !modules(two->sim())->selected_module_key().isEmpty(); }));
        remote_home->_on_start_button_up();
        QVERIFY(two->run_until([&] {
            return two->sim().main()->get_current_scene_path() == ScenePaths::MATCH_SETUP_CONTROLLER
                   && two->remote().main()->findChild<MatchSetup*>() && !live_home(two->remote());
        }));
    }

    void a_favourite_toggled_on_the_remote_is_stored_on_both() {
        HomeModuleThumbnail* remote_card = card(remote_home, "Video", "demo_moving_targets");
        auto* toggle = remote_card->get<BaseButton>("Checked");
        QVERIFY(toggle->isVisible());
        QVERIFY(toggle->button_pressed());   // every module is a favourite at first start
        toggle->set_button_pressed(false);   // as a tap on it does
        QVERIFY(two->run_until([&] { return !modules(two->sim())->is_favorite("demo_moving_targets")
                                            && !modules(two->remote())->is_favorite("demo_moving_targets"); }));
        QVERIFY(!card(sim_home, "Video", "demo_moving_targets")->get<BaseButton>("Checked")->button_pressed());
        for (TestInstance* t : {&two->sim(), &two->remote()}) {
            const QVariantList stored = t->main()->Files->read_json_array("favorites.json");
            QVERIFY(!stored.contains(QVariant("demo_moving_targets")));
            QVERIFY(stored.contains(QVariant("demo_still_targets")));
        }
    }

    void positions_are_mirrored() {
        HomeModuleRow* games_sim = row(sim_home, "Game");
        for (int i = 0; i < 8; ++i) {
            const QString key = QString("g%1").arg(i);
            const QVariantMap record{{"name", key}, {"type", "game"}};
            modules(two->sim())->register_module(key, record);
            modules(two->remote())->register_module(key, record);
        }
        engine::detach(games_sim->refresh_modules());
        engine::detach(row(remote_home, "Game")->refresh_modules());
        two->run(0.3);
        games_sim->scroller()->set_scroll_horizontal(300);
        QVERIFY(two->run_until([&] { return row(remote_home, "Game")->scroller()->scroll_horizontal() == 300; }));
        sim_home->row_list()->set_scroll_vertical(120);
        QVERIFY(two->run_until([&] { return remote_home->row_list()->scroll_vertical() == 120; }));
        // The received position is not sent back: the simulator keeps its own next move.
        games_sim->scroller()->set_scroll_horizontal(200);
        QVERIFY(two->run_until([&] { return row(remote_home, "Game")->scroller()->scroll_horizontal() == 200; }));
        two->run(0.3);
        QCOMPARE(games_sim->scroller()->scroll_horizontal(), 200.0);
    }

    // A remote that places a list itself before the simulator's offset is in
    // (a row filling on its selected card) never moves the simulator's list;
    // once it has the answer, its user's moves are sent.
    void a_remote_sends_no_offset_before_the_simulators_answer() {
        Scroll_Container* lists[2] = {};
        ScrollMirror* mirrors[2] = {};
        HomePage* pages[2] = {sim_home, remote_home};
        for (int i = 0; i < 2; ++i) {
            auto* holder = new Node();
            holder->set_name("ScrollProbe");
            lists[i] = new Scroll_Container();
            lists[i]->set_name("List");
            lists[i]->setSize({100, 500});
            (new QQuickItem(lists[i]))->setSize({100, 2000});
            holder->add_child(lists[i]);
            mirrors[i] = new ScrollMirror(holder, "_rpc_probe_set");
            holder->peer_table({{"_rpc_probe_set", PeerRole::AnyPeer, false, mirrors[i], "set", false},
                                {"_rpc_probe_request", PeerRole::ToSimulator, false, mirrors[i], "request"}});
            pages[i]->add_child(holder);
            mirrors[i]->follow(lists[i]);
        }
        lists[0]->set_scroll_vertical(300);
        lists[1]->set_scroll_vertical(50);
        two->run(0.3);
        QCOMPARE(lists[0]->scroll_vertical(), 300.0);
        mirrors[1]->ask("_rpc_probe_request");
        QVERIFY(two->run_until([&] { return lists[1]->scroll_vertical() == 300; }));
        two->run(0.3);
        lists[1]->set_scroll_vertical(70);
        QVERIFY(two->run_until([&] { return lists[0]->scroll_vertical() == 70; }));
    }

    // Rows make their cards as they come into view; a card the remote has
    // made far out of the simulator's view is made there too, so a tap on it
    // selects on both sides.
    void a_card_out_of_the_other_sides_view_is_selected_on_both() {
        for (int i = 0; i < 40; ++i) {
            const QString key = QString("g%1").arg(i, 2, 10, QLatin1Char('0'));
            const QVariantMap record{{"name", key}, {"type", "game"}};
            modules(two->sim())->register_module(key, record);
            modules(two->remote())->register_module(key, record);
        }
        engine::detach(row(sim_home, "Game")->refresh_modules());
        engine::detach(row(remote_home, "Game")->refresh_modules());
        two->run(0.3);
        QVERIFY(!card(sim_home, "Game", "g35"));
        HomeModuleThumbnail* far = row(remote_home, "Game")->card_for_key("g35");
        QVERIFY(far);
        QVERIFY(two->run_until([&] { return card(sim_home, "Game", "g35") != nullptr; }));
        QVERIFY(row(sim_home, "Game")->cards().size() < 40);
        far->_on_button_up();
        QVERIFY(two->run_until([&] { return card(sim_home, "Game", "g35")->selected() && far->selected(); }));
        for (TestInstance* t : {&two->sim(), &two->remote()}) QCOMPARE(modules(*t)->selected_module_key(), QString("g35"));
    }

    // A change of the server port sends every remote to its lobby; each
    // joins again on the new port (its services made anew, as the lobby
    // does) and lands on the simulator's home page with its selection:
    // changed on the home page's service directly, or as the settings page
    // does it, whose Done takes every peer home as the remotes leave.
    void remotes_rejoining_after_a_port_change_show_the_selection_data() {
        QTest::addColumn<bool>("from_settings");
        QTest::addColumn<bool>("rejoin_on_settings");
        QTest::newRow("on the home page") << false << false;
        QTest::newRow("by the settings page's Done") << true << false;
        QTest::newRow("rejoining the settings page, then Done") << true << true;
    }
    void remotes_rejoining_after_a_port_change_show_the_selection() {
        QFETCH(bool, from_settings);
        QFETCH(bool, rejoin_on_settings);
        two->add_remote();
        auto second_window = std::make_unique<AppWindow>(two->remote(1).tree());
        second_window->resize(1280, 800);
        second_window->show();
        QVERIFY(two->connect_remote(1));
        QVERIFY(two->run_until([&] { return live_home(two->remote(1)) != nullptr; }));
        card(remote_home, "Photo", "demo_still_targets")->_on_button_up();
        QVERIFY(two->run_until([&] { return modules(two->sim())->selected_module_key() == "demo_still_targets"; }));
        two->run(0.3);
        const int port = TestInstance::free_tcp_port();
        if (from_settings) {
            remote_home->_on_settings_button_up();
            SettingsPage* settings = nullptr;
            QVERIFY(two->run_until([&] { return (settings = qobject_cast<SettingsPage*>(two->sim().main()->_current_scene.data())) && settings->is_node_ready(); }));
            two->run(0.5);
            settings->_on_com_port_value_changed(port, 0);
            two->run(0.2);
            if (rejoin_on_settings) two->sim_network()->apply_settings({{"serverPort", port}});
            else two->remote(1).tree()->root()->findChild<SettingsPage*>()->_on_done_button_up();   // a tablet's Done
        } else {
            two->sim_network()->apply_settings({{"serverPort", port}});
        }
        auto in_lobby = [&](int i) {
            return two->remote(i).main()->get_current_scene_path() == QLatin1String(Main::REMOTE_LOBBY_SCENE_PATH);
        };
        QVERIFY(two->run_until([&] { return in_lobby(0) && in_lobby(1); }));
        for (int i : {0, 1}) {
            QCOMPARE(two->remote_network(i)->config().server_port, port);
            QVERIFY(two->rejoin(i, port));
        }
        if (rejoin_on_settings) {
            QVERIFY(two->run_until([&] {
                for (int i : {0, 1})
                    if (!two->sim_network()->remote_packs_ready().value(two->remote_id(i), false)) return false;
                return true;
            }));
            two->run(0.5);
            auto* settings = two->remote(1).tree()->root()->findChild<SettingsPage*>();
            QVERIFY(settings);
            settings->_on_done_button_up();
        }
        QVERIFY(two->run_until([&] {
            for (int i : {0, 1})
                if (!live_home(two->remote(i)) || !two->sim_network()->remote_packs_ready().value(two->remote_id(i), false)) return false;
            return (sim_home = live_home(two->sim())) != nullptr;
        }, 10.0));
        two->run(0.5);
        HomeModuleThumbnail* sim_card = card(sim_home, "Photo", "demo_still_targets");
        QVERIFY(sim_card->selected());
        for (int i : {0, 1}) {
            HomePage* home = live_home(two->remote(i));
            QCOMPARE(modules(two->remote(i))->selected_module_key(), QString("demo_still_targets"));
            QCOMPARE(modules(two->remote(i))->selected_module(), sim_card->get_path());
            QVERIFY(card(home, "Photo", "demo_still_targets")->selected());
            QCOMPARE(home->preview()->description(), sim_home->preview()->description());
            QVERIFY(!home->preview()->description().isEmpty());
            // The preview shows the module's cover, not the page's empty picture.
            auto* picture = home->get<ModulePicture>("Panel/Image");
            auto* sim_picture = sim_home->get<ModulePicture>("Panel/Image");
            QVERIFY(picture->has_texture());
            QCOMPARE(picture->texture().size(), sim_picture->texture().size());
            QCOMPARE(picture->opacity(), 1.0);
            QCOMPARE(home->preview()->description_opacity(), 1.0);
        }
    }

    void a_remote_without_a_connection_goes_to_its_lobby() {
        TestInstance lone(true);
        const bool booted_before = lone.main()->Flags && lone.main()->Flags->booted;
        QVERIFY(!booted_before);
        auto* page = qobject_cast<HomePage*>(lone.tree()->instantiate(ScenePaths::HOME));
        lone.main()->add_child(page);
        lone.run(0.5);
        QVERIFY(lone.main()->get_current_scene_path().contains("RemoteLobby"));
        QVERIFY(!lone.main()->Flags || !lone.main()->Flags->booted);
    }
};

QTEST_MAIN(TestHomePeers)
#include "tst_home_peers.moc"
