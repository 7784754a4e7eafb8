// The home page on one instance: Start and Quick Shoot over module types,
// the preview's cross-fade, the rows' filters, sort, visibility and fills,
// and the card's shooters label.
#include "HomeTestSupport.h"
#include "app/globals/Database.h"
#include "app/globals/Flags.h"
#include "app/ui/components/Confirm.h"
#include "app/globals/Modules.h"
#include "app/globals/Shooters.h"
#include "app/globals/modules/ModuleImageCache.h"
#include "app/ui/components/ModulePicture.h"
#include "app/ui/components/BaseButton.h"
#include "app/ui/components/HorizontalScrollContainer.h"
#include "engine/SceneRegistry.h"
#include <QtTest>

using namespace home_test;

// Stands in for the pages a game module brings in its pack.
class GameSetup : public Node {
    Q_OBJECT
};
class GameStart : public Node {
    Q_OBJECT
};
// The game records in start_and_quick_shoot_data name their pages by these two paths, so path and
// record must be changed together.
VELMO_SCENE("tests/home/GameSetup", GameSetup);
VELMO_SCENE("tests/home/GameStart", GameStart);

// Each slot gets a new instance from init(), already on its home page. Time passes only when a
// test asks for it: run(), run_until() and frames() drive the scene clock, while QTest::qWaitFor
// is used where a result depends on the window rendering. Some tests call a control's handler
// directly; those about drags, covers and held input send mouse events through the window.
class TestHome : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowedInstance> shown;
    // Points into shown and owns nothing; valid from init() until cleanup().
    TestInstance* app = nullptr;
    // The home page now open. A test that changes to the home page again must set this anew,
    // because the change builds another page and the old one goes.
    HomePage* home = nullptr;
    Main* main() const { return app->main(); }
    Modules* modules() const { return main()->Modules; }

    // The selected data is read back from the registry rather than taken from the argument, so the
    // page works on the record as the registry holds it.
    void select(const QString& key, const QVariantMap& record) {
        modules()->register_module(key, record);
        modules()->set_selected_module_key(key);
        modules()->set_selected_module_data(modules()->modules().value(key));
    }

    // Mouse events need window pixels, while items are laid out in the root's own scaled
    // coordinates. With the root at (0, 10) and a scale of 0.5, design point (100, 40) becomes
    // (50, 30).
    QPoint window_point(const QPointF& design) const {
        QQuickItem* root = app->tree()->root();
        return (root->position() + design * root->scale()).toPoint();
    }
    // Gives the point in the root's coordinates, which is what window_point() and tap() take. It
    // holds for the moment of the call only: work it out again once the item has moved.
    QPointF centre(QQuickItem* item) const {
        return item->mapToItem(app->tree()->root(), QPointF(item->width() / 2, item->height() / 2));
    }
    // Sends a press and a release through the window, so whatever lies on top at that point
    // receives them. The frames in between let the scene see the press before the release arrives.
    void tap(const QPointF& design) {
        QTest::mousePress(&shown->window, Qt::LeftButton, {}, window_point(design));
        app->frames(2);
        QTest::mouseRelease(&shown->window, Qt::LeftButton, {}, window_point(design));
        app->frames(1);
    }

private slots:
    void init() {
        shown = std::make_unique<WindowedInstance>();
        app = &shown->instance;
        home = open_home(*app);
        QVERIFY(home);
        // The testers check every change a row's model announces and fail the running test on an
        // inconsistent one. Each belongs to its model and goes with it; the rows of a page that a
        // test opens later have none.
        for (auto* r : home->findChildren<HomeModuleRow*>())
            new QAbstractItemModelTester(r->modules(), QAbstractItemModelTester::FailureReportingMode::QtTest, r->modules());
    }
    // Destroys the window first and the instance after it, the reverse of their order in
    // WindowedInstance. The window was built on the instance's tree, so that order matters.
    void cleanup() { shown.reset(); }

    void opening_marks_the_run_booted() {
        QVERIFY(main()->Flags->booted);
        QCOMPARE(main()->Home.data(), static_cast<QQuickItem*>(home));
        QVERIFY(home->is_in_group("Home"));
        QVERIFY(home->get_node_or_null("QuickShootSelect"));
        QVERIFY(home->get_node_or_null("ConfirmSpawner"));
    }

    // The top bar offers exactly the pages the program has.
    void navigation_shows_the_pages_that_exist_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("page");
        QTest::newRow("modules") << "ModulesButton"
                                 << "app/ui/pages/Modules";
        QTest::newRow("shooters") << "ShootersButton"
                                  << "app/ui/pages/Shooters";
        QTest::newRow("statistics") << "StatsButton"
                                    << "app/ui/pages/Statistics";
        QTest::newRow("settings") << "SettingsButton"
                                  << "app/ui/pages/Settings";
        QTest::newRow("account") << "AccountButton"
                                 << "app/ui/pages/Account";
    }
    void navigation_shows_the_pages_that_exist() {
        QFETCH(QString, button);
        QFETCH(QString, page);
        QQuickItem* item = home->get_node_or_null("TopBar/Navigation/" + button);
        QVERIFY(item);
        // Compares with what the tree can really build, so a program without one of these pages
        // passes as long as the button is hidden too.
        QCOMPARE(item->isVisible(), app->tree()->can_instantiate(page));
        // The comparison above also holds when button and page are both missing, so one button is
        // required outright.
        QVERIFY(home->get_node_or_null("TopBar/Navigation/StatsButton")->isVisible());
    }

    void start_and_quick_shoot_data() {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<bool>("quick");
        QTest::addColumn<QString>("page");   // "" = stays home
        QTest::addColumn<QString>("alert");
        const QString setup = ScenePaths::MATCH_SETUP_CONTROLLER, runner = ScenePaths::MATCH_RUNNER;
        // The blanks around the setup path are deliberate: the row expects the page without them.
        // For a game, Start prefers setup_scene and falls back to start_scene, while Quick Shoot
        // takes start_scene alone.
        const QVariantMap video{{"name", "V"}, {"type", "video"}}, game_both{{"type", "game"}, {"setup_scene", " tests/home/GameSetup "}, {"start_scene", "tests/home/GameStart"}};
        const QVariantMap game_start{{"type", "game"}, {"start_scene", "tests/home/GameStart"}}, game_setup{{"type", "game"}, {"setup_scene", "tests/home/GameSetup"}};
        // A path of nothing but blanks counts as none, so this record has neither scene and Start
        // ends in the alert.
        const QVariantMap game_none{{"type", "game"}, {"setup_scene", "  "}};
        QTest::newRow("start video") << video << false << setup << "";
        QTest::newRow("start photo") << QVariantMap{{"type", "photo"}} << false << setup << "";
        QTest::newRow("start collection") << QVariantMap{{"type", "collection"}} << false << setup << "";
        QTest::newRow("start without type") << QVariantMap{{"name", "x"}} << false << setup << "";
        QTest::newRow("start game, setup wins") << game_both << false << "tests/home/GameSetup"
                                                << "";
        QTest::newRow("start game, start only") << game_start << false << "tests/home/GameStart"
                                                << "";
        QTest::newRow("start game, neither") << game_none << false << "" << "Game module missing setup or start scene";
        // A page its pack does not bring: the page stays and says so.
        QTest::newRow("start game, no such page") << QVariantMap{{"type", "game"}, {"setup_scene", "modules/nowhere/Setup"}} << false << ""
                                                  << Main::PAGE_MISSING_TEXT;
        QTest::newRow("quick video") << video << true << runner << "";
        QTest::newRow("quick game, start scene") << game_both << true << "tests/home/GameStart"
                                                 << "";
        QTest::newRow("quick game, setup only") << game_setup << true << "" << "Game module missing start scene";
    }

    void start_and_quick_shoot() {
        QFETCH(QVariantMap, record);
        QFETCH(bool, quick);
        QFETCH(QString, page);
        QFETCH(QString, alert);
        select("m", record);
        const QVariantList shooters{QVariantMap{{"id", "a"}, {"name", "Ann"}, {"default_arrow_count", 3}}};
        QStringList visited;
        // Pages are collected from the signal, so a page that was opened and left again within the
        // run is still seen.
        connect(main(), &Main::scene_changed, this, [&] { visited << main()->get_current_scene_path(); });
        if (quick) {
            home->_on_quick_shoot_start_requested(shooters);
            // The quick-shoot hand-over is made before any page opens or fails.
            QVERIFY(main()->Shooters->quick_shoot);
            // The 3 comes from the shooter's default_arrow_count.
            QCOMPARE(main()->Shooters->arrows_per_round, 3);
        } else {
            home->_on_start_button_up();
        }
        app->run(0.6);
        // An empty page in the row means that no change at all may have happened. Otherwise the
        // first page opened counts, and value(0) gives an empty string, which fails the
        // comparison, when none was.
        if (page.isEmpty()) QCOMPARE(visited, QStringList());
        else QCOMPARE(visited.value(0), page);
        if (!alert.isEmpty()) QVERIFY(app->alerts().contains(alert));
    }

    void start_and_quick_shoot_need_a_module() {
        home->_on_start_button_up();
        home->_on_quick_shoot_button_up();
        app->run(0.3);
        // One alert from each button: both are refused with the same text, and the page stays.
        QCOMPARE(app->alerts().count("Select a module to continue"), 2);
        QCOMPARE(main()->get_current_scene_path(), QString(ScenePaths::HOME));
    }

    void quick_shoot_follows_quick_start() {
        BaseButton* quick = home->quick_shoot_button();
        // Nothing is selected yet, so the button starts disabled. A record without quick_start
        // keeps it so, and only the second one, with quick_start true, enables it.
        QVERIFY(quick->disabled());
        select("a", {{"name", "A"}, {"type", "photo"}});
        home->apply_description("a");
        QVERIFY(quick->disabled());
        select("b", {{"name", "B"}, {"type", "photo"}, {"quick_start", true}});
        home->apply_description("b");
        QVERIFY(!quick->disabled());
    }

    void cross_fade_of_the_text() {
        QQuickItem* text = home->get_node_or_null("Panel/Description");
        QCOMPARE(home->fade_time(), 0.4);
        home->apply_description("First");
        // The text is swapped in the middle of the 0.4 s fade, not at its start. After 0.1 s the
        // old, empty text is still fading out; after 0.25 s the new one is in place; by 0.55 s the
        // opacity is back at 1.
        app->run(0.1);
        QVERIFY(text->opacity() < 0.9);
        QCOMPARE(text->property("text").toString(), QString());   // still fading out
        app->run(0.15);
        QCOMPARE(text->property("text").toString(), QString("First"));
        app->run(0.3);
        QCOMPARE(text->opacity(), 1.0);
        // The text it already shows at full opacity: no fade.
        home->apply_description("First");
        app->frames(3);
        QCOMPARE(text->opacity(), 1.0);
        // A new fade stops the running one: only the last text lands.
        home->apply_description("Second");
        app->run(0.1);
        home->apply_description("Third");
        app->run(0.6);
        // "Second" was stopped 0.1 s into its fade, before its text was put in. If its fade ran
        // on, it could overwrite "Third" or leave the opacity somewhere in between.
        QCOMPARE(text->property("text").toString(), QString("Third"));
        QCOMPARE(text->opacity(), 1.0);
    }

    void picture_falls_back_to_the_default() {
        auto* image = home->get<ModulePicture>("Panel/Image");
        const QString cover = modules()->modules().value("demo_still_targets").value("cover").toString();
        QVERIFY(!cover.isEmpty());
        // A real cover goes in first, so that the default seen after the bad path must have
        // replaced something and was not simply there from the start.
        home->apply_texture(cover);
        app->run(0.5);
        QVERIFY(image->has_texture());
        home->apply_texture("res://no/such/picture.png");
        app->run(0.5);
        // Equal cache keys mean the very same picture data, a stricter test than two pictures that
        // look alike.
        QCOMPARE(image->texture().cacheKey(), home->default_picture().cacheKey());
        QCOMPARE(image->opacity(), 1.0);
    }

    void demo_modules_fill_their_rows() {
        QVERIFY(card(home, "Video", "demo_moving_targets"));
        QVERIFY(card(home, "Photo", "demo_still_targets"));
        QCOMPARE(row(home, "Photo")->cards().size(), 1);
        // At first start every module is a favourite.
        QCOMPARE(row(home, "Favorites")->cards().size(), 2);
        // The two demo modules are a video and a photo, so the game row is empty and yet shown.
        // The favourites row differs: it hides once it has no cards, as checked below.
        QVERIFY(row(home, "Game")->isVisible());
        modules()->clear_favorites();
        // refresh_modules() is a task that can take several frames. detach() starts it without
        // waiting, and the run() after it gives it the time to finish; most tests here refill a
        // row in this way.
        engine::detach(row(home, "Favorites")->refresh_modules());
        app->run(0.1);
        QVERIFY(!row(home, "Favorites")->isVisible());
        // The card is named by its key, so its path is the same on every peer.
        QVERIFY(card(home, "Photo", "demo_still_targets")->get_path().endsWith("/Photo/Scroll/Cards/demo_still_targets"));
    }

    void selecting_a_card_sets_the_selection() {
        HomeModuleThumbnail* c = card(home, "Photo", "demo_still_targets");
        c->_on_button_up();
        app->run(0.5);
        QVERIFY(c->selected());
        // A selection is kept as key, card path and record. The path tells apart two cards of one
        // module, in its own row and among the favourites; the key still finds the module when no
        // card is left at that path.
        QCOMPARE(modules()->selected_module_key(), QString("demo_still_targets"));
        QCOMPARE(modules()->selected_module(), c->get_path());
        QCOMPARE(main()->Flags->last_selected_module_path, c->get_path());
        QCOMPARE(modules()->selected_module_data().value("name").toString(), QString("Still Targets (Demo)"));
        QVERIFY(c->get_node_or_null("Thumbnail/Selected")->isVisible());
        // The 0.5 s run above outlasts the 0.4 s fade, so the description has landed by now.
        QCOMPARE(home->get_node_or_null("Panel/Description")->property("text").toString(),
                 modules()->selected_module_data().value("description").toString());
        QVERIFY(!home->quick_shoot_button()->disabled());
        // Another card takes the selection over.
        HomeModuleThumbnail* v = card(home, "Video", "demo_moving_targets");
        v->_on_button_up();
        app->run(0.1);
        QVERIFY(v->selected());
        QVERIFY(!c->selected());
        QVERIFY(!c->get_node_or_null("Thumbnail/Selected")->isVisible());
        // A release while a list scrolls selects nothing.
        main()->Flags->scrolling = true;
        c->_on_button_up();
        app->run(0.1);
        QVERIFY(!c->selected());
    }

    void selection_comes_back_after_the_page_is_rebuilt() {
        card(home, "Photo", "demo_still_targets")->_on_button_up();
        app->run(0.2);
        // Makes sure the module has a second card with the same key in the favourites row, without
        // which the test could not tell a match by path from a match by key.
        modules()->set_favorite("demo_still_targets", true);
        engine::detach(main()->change_scene(ScenePaths::HOME, false));
        // The old page can stay current for some frames after the change is asked for, so a ready
        // home page is not enough: it must be a different one.
        QVERIFY(app->run_until([&] { return home_of(*app) && home_of(*app) != home; }));
        home = home_of(*app);
        app->run(0.2);
        // The stored path names the card in the photo row, not its twin among the favourites.
        QVERIFY(card(home, "Photo", "demo_still_targets")->selected());
        QVERIFY(!card(home, "Favorites", "demo_still_targets")->selected());
        QVERIFY(row(home, "Favorites")->isVisible());
    }

    // Eight more favourites, so the favourites row can scroll; returns that row.
    HomeModuleRow* long_favourites_row() {
        // With the two demo modules, favourites from the first start, the row comes to ten cards.
        HomeModuleRow* favourites = row(home, "Favorites");
        for (int i = 0; i < 8; ++i) {
            const QString key = QString("g%1").arg(i);
            modules()->register_module(key, {{"name", key}, {"type", "game"}});
            modules()->set_favorite(key, true);
        }
        engine::detach(favourites->refresh_modules());
        app->run(0.3);
        return favourites;
    }

    // A quick drag leftwards from the first card, released while moving.
    void flick(HomeModuleRow* r) {
        // Moves 8 times 30 units, 240 in all, with one frame for each step so that the row sees a
        // steady speed. The release follows the last move without a pause, which is what leaves
        // the row coasting; no frame has run since when this returns.
        QPointF at = centre(r->cards().first());
        QTest::mousePress(&shown->window, Qt::LeftButton, {}, window_point(at));
        app->frames(1);
        for (int i = 0; i < 8; ++i) {
            at.rx() -= 30;
            QTest::mouseMove(&shown->window, window_point(at));
            app->frames(1);
        }
        QTest::mouseRelease(&shown->window, Qt::LeftButton, {}, window_point(at));
    }

    // The selection follows the module's key: a favourite dropped since the
    // selection, and a page built anew without a card at the stored path,
    // still show the module that Start plays.
    void the_selection_follows_the_key() {
        // The favourite card is chosen on purpose: its path is the one stored, and that card is
        // gone after the star is taken off and the page is built anew.
        HomeModuleThumbnail* favourite = card(home, "Favorites", "demo_still_targets");
        favourite->_on_button_up();
        app->run(0.5);
        QCOMPARE(modules()->selected_module(), favourite->get_path());
        favourite->_rpc_favorite_toggled(false);   // as its star does
        QVERIFY(!modules()->is_favorite("demo_still_targets"));
        engine::detach(main()->change_scene(ScenePaths::HOME, false));
        QVERIFY(app->run_until([&] { return home_of(*app) && home_of(*app) != home; }));
        home = home_of(*app);
        app->run(0.6);
        QVERIFY(!card(home, "Favorites", "demo_still_targets"));
        HomeModuleThumbnail* photo = card(home, "Photo", "demo_still_targets");
        QVERIFY(photo->selected());
        // The stored path is rewritten to the card that was found by key, so it names a card that
        // exists again.
        QCOMPARE(modules()->selected_module(), photo->get_path());
        const QVariantMap record = modules()->modules().value("demo_still_targets");
        QCOMPARE(home->preview()->description(), record.value("description").toString());
        QVERIFY(home->get<ModulePicture>("Panel/Image")->has_texture());
        // The selected record must follow the change too; the copy made when the card was tapped
        // still said favourite.
        QCOMPARE(modules()->selected_module_data().value("favorite").toBool(), false);
        // Start is tried last, to show that the restored selection can be played and is not just a
        // mark on a card.
        home->_on_start_button_up();
        QVERIFY(app->run_until([&] { return main()->get_current_scene_path() == ScenePaths::MATCH_SETUP_CONTROLLER; }));
    }

    // The second of two quick taps lands on the cover, not on Start again or
    // on the page being made.
    void two_quick_taps_on_start_change_the_page_once() {
        card(home, "Photo", "demo_still_targets")->_on_button_up();
        app->run(0.5);
        int changes = 0;
        // Adds 1 for each arrival at the setup page and 0 for any other page, so a second change
        // to the same page would give 2.
        connect(main(), &Main::scene_changed, this, [&] { changes += main()->get_current_scene_path() == ScenePaths::MATCH_SETUP_CONTROLLER; });
        QQuickItem* start = home->get_node_or_null("Panel/Start");
        // Taken once and used for all three taps: the button goes with its page, but the later
        // taps must land on the same spot.
        const QPointF at = centre(start);
        tap(at);
        // Checked at once after the first tap, because the hold has to be in force before the
        // second one comes.
        QVERIFY(main()->input_held());
        app->run(0.05);
        tap(at);
        app->run(0.3);
        tap(at);   // on the next page, still under its cover
        app->run(1.0);
        QCOMPARE(changes, 1);
        // The hold must also end, or the new page would take no input.
        QVERIFY(!main()->input_held());
    }

    // A long row makes the cards in view and a spare on each side, more as it
    // scrolls, and the card of any key it is asked for, at its own path.
    void a_long_row_makes_only_the_cards_in_view() {
        HomeModuleRow* photo = row(home, "Photo");
        // The numbers are padded to two digits so that name order is number order: unpadded, "P10"
        // would sort before "P2".
        for (int i = 0; i < 60; ++i) modules()->register_module(QString("p%1").arg(i, 2, 10, QLatin1Char('0')), {{"name", QString("P%1").arg(i, 2, 10, QLatin1Char('0'))}, {"type", "photo"}});
        engine::detach(photo->refresh_modules());
        app->run(0.3);
        QCOMPARE(photo->modules()->count(), 61);
        // card_count() speaks for all 61 records, the demo photo and the 60 added here, whereas
        // cards() lists just the few that have been made.
        QCOMPARE(photo->card_count(), 61);
        QVERIFY(photo->next_visible());
        const int made = int(photo->cards().size());
        QVERIFY2(made >= 4 && made <= 6, qPrintable(QString::number(made)));
        // The strip is as wide as all its cards.
        HorizontalScrollContainer* sc = photo->scroller();
        // The strip gets its width when the window renders, which running the scene clock alone
        // does not ensure, hence the wait in real time.
        QVERIFY(QTest::qWaitFor([&] { return sc->max_horizontal() > 50 * 368; }, 5000));
        // A page forward makes the cards it brings into view.
        photo->_on_next_pressed();
        app->run(0.4);
        QVERIFY(sc->scroll_horizontal() > 1000);
        // The upper bound matters as much as the growth: paging may add the few cards that come
        // into view, not fill the whole row.
        QVERIFY(photo->cards().size() > made && photo->cards().size() <= made + 4);
        // Asked for by key, a card far from the view is made, named by its key.
        HomeModuleThumbnail* middle = photo->card_for_key("p30");
        // The lookup makes the card if it is not there yet, so a path sent for a card out of view
        // can still be answered. A key the row does not hold gives null.
        QVERIFY(middle);
        QVERIFY(middle->get_path().endsWith("/Photo/Scroll/Cards/p30"));
        QVERIFY(!photo->card_for_key("nothing"));
        // At the far end the last card is there, where its entry is.
        sc->set_scroll_horizontal(sc->max_horizontal());
        app->frames(2);
        HomeModuleThumbnail* last = card(home, "Photo", "p59");
        QVERIFY(last);
        // Maps a point just inside the card into the scroller, which shows that the card stands at
        // its entry's place in the strip and was not merely created.
        QVERIFY(QTest::qWaitFor([&] { return sc->contains(sc->mapFromItem(last, QPointF(10, 10))); }, 5000));
    }

    void drag_coasts_on_the_driven_clock() {
        HomeModuleRow* favourites = long_favourites_row();
        HorizontalScrollContainer* sc = favourites->scroller();
        // If the row could not scroll, the drag below would move nothing and the checks on
        // coasting would mean nothing.
        QVERIFY(sc->max_horizontal() > 0);
        HomeModuleThumbnail* first = favourites->cards().first();
        flick(favourites);
        QVERIFY(main()->Flags->scrolling);
        QVERIFY(!first->selected());   // the release that ends a drag is no tap
        // Read before any further frame runs, so that movement seen after the next run() comes
        // from coasting and not from the drag.
        const double released_at = sc->scroll_horizontal();
        QVERIFY(released_at > 0);
        app->run(0.1);
        QVERIFY(sc->scroll_horizontal() > released_at);   // coasting
        // A tap while the row still coasts selects nothing.
        HomeModuleThumbnail* other = favourites->cards().at(3);
        tap(centre(other));
        QVERIFY(!other->selected());
        // Friction brings it to rest; 0.15 s later taps count again.
        QVERIFY(app->run_until([&] { return !sc->is_scrolling(); }, 5.0));
        QVERIFY(main()->Flags->scrolling);
        app->run(0.2);
        QVERIFY(!main()->Flags->scrolling);
        // The centre is worked out again, since the row has coasted on since the first tap.
        tap(centre(other));
        app->frames(2);
        QVERIFY(other->selected());
    }

    // The page goes while its row still coasts: the row's end of scrolling
    // must not leave the next page deaf to taps.
    void start_while_a_row_coasts_leaves_taps_free() {
        HomeModuleRow* favourites = long_favourites_row();
        card(home, "Photo", "demo_still_targets")->_on_button_up();
        app->run(0.2);
        flick(favourites);
        // A precondition: with the row at rest the scrolling flag would clear in the usual way and
        // the test would prove nothing.
        QVERIFY(favourites->scroller()->is_scrolling());
        home->_on_start_button_up();
        QVERIFY(app->run_until([&] { return main()->get_current_scene_path() == ScenePaths::MATCH_SETUP_CONTROLLER; }));
        // The page and its rows are gone, so the flag cannot depend on the row living until its
        // own end of scrolling.
        QVERIFY(!home_of(*app));
        app->run(0.5);
        QVERIFY(!main()->Flags->scrolling);
    }

    void downloads_prompt_once_a_run() {
        // A catalogue entry whose pack is not installed.
        main()->Database->Modules = QVariantList{QVariantMap{{"fileName", "deer.pck"}, {"type", "photo"}}};
        // Opening the page in init() came before this catalogue was set; clearing the flag makes
        // the next opening count as the first of the run.
        main()->Flags->downloads_prompt_shown = false;
        auto reopen = [&] {
            engine::detach(main()->change_scene(ScenePaths::HOME, false));
            app->run_until([&] { return home_of(*app) && home_of(*app) != home; });
            home = home_of(*app);
            app->run(0.2);
        };
        // Counts only prompts still waiting for an answer: a dialog that is decided or about to be
        // deleted can stay among the children for some frames. The text keeps other confirmations
        // out.
        auto open_prompts = [&] {
            QList<Confirm*> out;
            for (Confirm* c : main()->findChildren<Confirm*>())
                if (!c->is_decided() && !c->is_queued_for_deletion() && c->confirm_text() == "Modules or updates are available for download. Do you want to do this now?") out << c;
            return out;
        };
        reopen();
        QVERIFY(main()->Flags->downloads_prompt_shown);
        QCOMPARE(open_prompts().size(), 1);
        open_prompts().first()->_on_cancel_button_up();
        app->run(0.3);
        QVERIFY(open_prompts().isEmpty());
        QCOMPARE(main()->get_current_scene_path(), QString(ScenePaths::HOME));
        // The catalogue is unchanged and the pack still missing, so it is the flag alone that
        // keeps the second opening quiet.
        reopen();
        QVERIFY(open_prompts().isEmpty());
        // Accepting goes to the Download tab of the modules page.
        home->_on_confirm_action(HomeModel::DOWNLOADS_ACTION);
        QCOMPARE(main()->Flags->modules_tab, QString("Download"));
    }

    void a_saved_collection_is_selected_on_return() {
        const QString key = "Collection_00000000-0000-4000-8000-000000000001";
        modules()->register_module(key, {{"name", "My Round"}, {"type", "collection"}});
        // Set before the page is built, because the new page is what reads it.
        main()->Flags->last_saved_collection_key = key;
        engine::detach(main()->change_scene(ScenePaths::HOME, false));
        QVERIFY(app->run_until([&] { return home_of(*app) && home_of(*app) != home; }));
        home = home_of(*app);
        // Card and selection arrive some frames after the page, so the card is tested for null
        // before it is asked whether it is selected.
        QVERIFY(app->run_until([&] { return card(home, "Collections", key) && card(home, "Collections", key)->selected(); }, 2.0));
        QCOMPARE(modules()->selected_module_key(), key);
        // The key is used up by the selection; left in place, it would take the selection over
        // again at each return to the page.
        QVERIFY(main()->Flags->last_saved_collection_key.isEmpty());
    }

    void filters_and_sort_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("keys");
        // By name without regard to case: Apple, banana, Cherry, date, zebra gives b, c, d, e, a.
        // Plain character order would put Cherry before banana.
        QTest::newRow("none") << "none" << QStringList{"b", "c", "d", "e", "a"};
        QTest::newRow("favorite") << "favorite" << QStringList{"c", "e"};
        QTest::newRow("photo") << "photo" << QStringList{"b", "a"};
        QTest::newRow("video") << "video" << QStringList{"d"};
        QTest::newRow("collection") << "collection" << QStringList{"e"};
        QTest::newRow("game") << "game" << QStringList{};
        // Filter names are matched exactly: "Photo" is not "photo", and an unknown filter lets
        // nothing through rather than everything.
        QTest::newRow("unknown") << "Photo" << QStringList{};
    }

    void filters_and_sort() {
        QFETCH(QString, filter);
        QFETCH(QStringList, keys);
        const QMap<QString, QVariantMap> all{
            {"a", {{"name", "zebra"}, {"type", "photo"}}},
            {"b", {{"name", "Apple"}, {"type", "photo"}}},
            {"c", {{"name", "banana"}, {"favorite", true}}},   // no type: only "none" and favourites
            {"d", {{"name", "Cherry"}, {"type", "video"}}},
            {"e", {{"name", "date"}, {"type", "collection"}, {"favorite", true}}}};
        // The row never joins a tree; filtering and sorting work on the map passed in alone.
        HomeModuleRow r;
        r.filter_type = filter;
        QCOMPARE(HomeModuleRow::sorted_keys(r.filter_modules(all)), keys);
    }

    void the_last_fill_wins() {
        HomeModuleRow* photo = row(home, "Photo");
        // Three fills are started with no frame in between, so they overlap. The row has one photo
        // module, so an earlier fill that went on adding would show up as extra cards.
        engine::detach(photo->refresh_modules());
        engine::detach(photo->refresh_modules());
        engine::detach(photo->refresh_modules());
        app->run(0.3);
        QCOMPARE(photo->cards().size(), 1);
        // No card of an earlier fill is left in the strip, not even one on its way out.
        const QList<QQuickItem*> strip = photo->card_strip()->childItems();
        // Counts the strip's children directly, since cards() would not show a card that the row
        // has let go but that still hangs in the strip.
        QCOMPARE(std::count_if(strip.begin(), strip.end(), [](QQuickItem* i) { return qobject_cast<HomeModuleThumbnail*>(i); }), 1);
    }

    // The strip shows the row's records: one card per record, in the model's
    // (name) order, each named by its key and holding its record.
    void cards_follow_the_row_model() {
        HomeModuleRow* games = row(home, "Game");
        // zeta is registered before Alpha, so the order expected below can only come from sorting
        // by name.
        modules()->register_module("zeta", {{"name", "zeta"}, {"type", "game"}, {"shooterMin", 2}, {"shooterMax", 4}});
        modules()->register_module("alpha", {{"name", "Alpha"}, {"type", "game"}});
        engine::detach(games->refresh_modules());
        app->run(0.1);
        // Inside this test the name stands for the list of cards and hides the fixture's member,
        // the instance itself.
        const QList<HomeModuleThumbnail*> shown = games->cards();
        QCOMPARE(games->modules()->rowCount(), 2);
        QCOMPARE(shown.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QModelIndex index = games->modules()->index(i);
            const QString key = index.data(HomeModuleRowModel::KeyRole).toString();
            QCOMPARE(shown[i]->name(), key);
            QCOMPARE(shown[i]->module_key, key);
            QCOMPARE(shown[i]->module_record(), index.data(HomeModuleRowModel::RecordRole).toMap());
            QVERIFY(shown[i]->is_inside_tree());
        }
        QCOMPARE(shown[0]->name(), QString("alpha"));
        QCOMPARE(shown[1]->shooters_text(), QString("2-4"));
        QCOMPARE(games->card_count(), 2);
        // Refilled with fewer records, the dropped card leaves the tree at once.
        QPointer<HomeModuleThumbnail> old = shown[1];
        modules()->remove_module("zeta");
        engine::detach(games->refresh_modules());
        // No frame has run since the refill was started, so the removal must happen before the
        // task first waits. Otherwise a dropped card would still be found at its path for a while.
        QVERIFY(!old || !old->is_inside_tree());
        app->run(0.1);
        QCOMPARE(games->cards().size(), 1);
        QCOMPARE(games->card_count(), 1);
    }

    void next_shows_with_more_than_five_cards() {
        HomeModuleRow* games = row(home, "Game");
        for (int i = 0; i < 5; ++i) modules()->register_module(QString("g%1").arg(i), {{"name", QString("G%1").arg(i)}, {"type", "game"}});
        engine::detach(games->refresh_modules());
        app->run(0.2);
        QCOMPARE(games->cards().size(), 5);
        // The limit lies between five and six: g0 to g4 leave the button hidden, and g5 brings it
        // out.
        QVERIFY(!games->next_visible());
        modules()->register_module("g5", {{"name", "G5"}, {"type", "game"}});
        engine::detach(games->refresh_modules());
        app->run(0.2);
        QVERIFY(games->next_visible());
        // Next pages forward, and back to the start near the end.
        Scroll_Container* sc = games->scroller();
        // The cards' row is laid out when the window next renders.
        QVERIFY(QTest::qWaitFor([&] { return sc->max_horizontal() > 0; }, 5000));
        games->_on_next_pressed();
        app->run(0.3);
        QVERIFY(sc->scroll_horizontal() > 0);
        // Ten units short of the end there is no further page to go to, so Next returns to 0
        // instead of creeping on.
        sc->set_scroll_horizontal(sc->max_horizontal() - 10);
        games->_on_next_pressed();
        app->run(0.3);
        QCOMPARE(sc->scroll_horizontal(), 0.0);
    }

    void collections_row_places_itself() {
        QQuickItem* rows = home->get_node_or_null("Panel/Modules/Scroll/Rows");
        HomeModuleRow* collections = row(home, "Collections");
        QCOMPARE(rows->childItems().last(), static_cast<QQuickItem*>(collections));   // empty: last
        modules()->register_module("Collection_1", {{"name", "Mine"}, {"type", "collection"}});
        engine::detach(collections->refresh_modules());
        app->run(0.2);
        // Index 0 is the favourites row. Once it has a card the row moves up from last place,
        // where it stood while empty.
        QCOMPARE(rows->childItems().indexOf(collections), 1);   // right after the favourites
    }

    void shooters_label_data() {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("text");
        QTest::newRow("2-4") << QVariantMap{{"shooterMin", 2}, {"shooterMax", 4}} << "2-4";
        // An equal minimum and maximum is shown as one number, not as "3-3".
        QTest::newRow("3-3") << QVariantMap{{"shooterMin", 3}, {"shooterMax", 3}} << "3";
        // The range can also come as a nested "shooters" map, read when the record has no usable
        // shooterMin and shooterMax.
        QTest::newRow("registry range") << QVariantMap{{"shooters", QVariantMap{{"min", 1}, {"max", 6}}}} << "1-6";
        QTest::newRow("neither") << QVariantMap{} << "1";
        // A minimum of 0 makes the pair unusable, maximum included. There is no "shooters" map to
        // fall back on, so the label is the default "1" and not "0-4".
        QTest::newRow("min 0 uses shooters") << QVariantMap{{"shooterMin", 0}, {"shooterMax", 4}} << "1";
        // Without a maximum the minimum stands alone, with no dash.
        QTest::newRow("open maximum") << QVariantMap{{"shooters", QVariantMap{{"min", 2}}}} << "2";
    }

    void shooters_label() {
        QFETCH(QVariantMap, record);
        QFETCH(QString, text);
        QCOMPARE(HomeModuleThumbnail::shooters_label(record), text);
    }

    void cached_cover_wins_over_the_record_cover() {
        const QString dir = app->user_dir() + "/";
        // Asked before the cache file exists, so this is the fallback to the record's own cover.
        QCOMPARE(HomeModuleThumbnail::preview_picture({{"cover", "res://c.png"}}, dir), QString("res://c.png"));
        QDir().mkpath(dir + ModuleImageCache::COVER_DIR);
        QFile f(dir + ModuleImageCache::COVER_DIR + "deer.png");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file stays empty: being there is enough to be chosen, as its content is not looked
        // at in this step.
        f.close();
        // The cover's name comes from the pack's: " deer.pck" is trimmed and its ending replaced,
        // which gives deer.png.
        QCOMPARE(HomeModuleThumbnail::preview_picture({{"fileName", " deer.pck"}, {"cover", "res://c.png"}}, dir), f.fileName());
        // A "fileName" the cache names nothing by finds no cached cover.
        QCOMPARE(HomeModuleThumbnail::preview_picture({{"fileName", "deer"}, {"cover", "res://c.png"}}, dir), QString("res://c.png"));
    }

    void a_new_card_keeps_the_photo_look() {
        auto* c = qobject_cast<HomeModuleThumbnail*>(app->tree()->instantiate(ScenePaths::HOME_MODULE_THUMBNAIL));
        tree_add_child(home, c);
        // Checked before any type is set: a new card starts with the photo look, and setting
        // "photo" afterwards must change nothing.
        QVERIFY(c->get_node_or_null("Thumbnail/PhotoIcon")->isVisible());
        c->set_module_type("photo");
        QVERIFY(c->get_node_or_null("Thumbnail/PhotoIcon")->isVisible());
        c->set_module_type("game");
        // The icons exclude each other, so the game type has to hide the photo icon as well as
        // show its own.
        QVERIFY(!c->get_node_or_null("Thumbnail/PhotoIcon")->isVisible());
        QVERIFY(c->get_node_or_null("Thumbnail/SkillIcon")->isVisible());
    }
};

// These tests open a window, so they need the main that creates a GUI application.
QTEST_MAIN(TestHome)
#include "tst_home.moc"
