// The collections editor on a simulator with remotes over loopback: ticks,
// panels and typed names on both, the pictures chosen by the simulator alone,
// pictures from a peer that are no choice, and a save from the remote that
// leaves the new collection on both Home pages.
#include "CollectionsTestSupport.h"
#include "TwoInstances.h"
#include "app/AppWindow.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/pages/HomePage.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QtTest>

using namespace collections_test;

namespace {

// Runs a simulator and its remotes in one process and drives the collections editor on them. Peers
// connects the remotes, registers the same test modules on each instance and opens the editor
// everywhere; join_late serves the tests whose remote arrives afterwards. A test calls a page's
// button and edit handlers directly, or sends its RPCs, then turns the loops with run_until until
// the other peers' models agree. A plain run() gives time to settle, or time for something
// unwanted to show itself. Page pointers are taken only after the editor is known to be open.
struct Peers {
    TwoInstances two;
    explicit Peers(int remotes = 1) : two(remotes) {
        for (int i = 0; i < remotes; ++i) QVERIFY(two.connect_remote(i));
        register_test_modules(two.sim().main()->Modules);
        for (int i = 0; i < remotes; ++i) register_test_modules(two.remote(i).main()->Modules);
    }
    CollectionsPage* sim_page() { return page_of(two.sim()); }
    CollectionsPage* remote_page(int i = 0) { return page_of(two.remote(i)); }
    // Starts the scene change on the remotes first and the simulator last, then waits for a page
    // on each. The result is false if some page did not appear in time, so callers check it before
    // they use sim_page() or remote_page().
    bool open_everywhere() {
        // With an empty key the editor starts a new collection instead of loading a stored one.
        two.sim().main()->Flags->collection_edit_key.clear();
        for (int i = 0; i < two.remote_count(); ++i) two.remote(i).main()->Flags->collection_edit_key.clear();
        // The scene changes are started and not awaited here; they come to their end while
        // run_until below turns the loops.
        for (int i = 0; i < two.remote_count(); ++i)
            engine::detach(two.remote(i).main()->change_scene(QLatin1String(ScenePaths::COLLECTIONS), false));
        engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::COLLECTIONS), false));
        const bool ok = two.run_until([&] {
            for (int i = 0; i < two.remote_count(); ++i)
                if (!remote_page(i)) return false;
            return sim_page() != nullptr;
        });
        // A page can exist before its first messages have gone round, so the peers get a moment
        // more before a test touches them.
        two.run(0.3);
        return ok;
    }
    // Waits until the selection on each peer equals the given list. The comparison includes the
    // order, so {A, B} does not pass for {B, A}.
    bool same_order(const QStringList& order) {
        return two.run_until([&] {
            if (sim_page()->model()->selection().order() != order) return false;
            for (int i = 0; i < two.remote_count(); ++i)
                if (remote_page(i)->model()->selection().order() != order) return false;
            return true;
        });
    }
};

// Gives null when the instance is not on the Home page, when the row is not there or when no card
// has the key. A test can therefore poll it while the scene is still changing.
HomeModuleThumbnail* collection_card(TestInstance& t, const QString& key) {
    // The cast yields null for a page of another type, and the lookup of the row is then skipped.
    auto* home = qobject_cast<HomePage*>(t.main()->_current_scene.data());
    auto* row = home ? home->get<HomeModuleRow>("Panel/Modules/Scroll/Rows/Collections") : nullptr;
    if (!row) return nullptr;
    for (HomeModuleThumbnail* c : row->cards())
        if (c->module_key == key) return c;
    return nullptr;
}

// The remote joins the simulator's page as the lobby brings it in, with
// `catalogue` in its services; its copy of the page once it has settled.
CollectionsPage* join_late(TwoInstances& two, const std::function<void(Modules*)>& catalogue) {
    // The reload has to come first: the catalogue goes into the services it leaves behind, and
    // both must be in place before the connection brings the remote to the page.
    if (!two.reload_services()) return nullptr;
    catalogue(two.remote().main()->Modules);
    // The wait is reached only if the connection succeeded; a failure of either gives null, which
    // callers check.
    if (!two.connect_remote() || !two.run_until([&] { return page_of(two.remote()) != nullptr; })) return nullptr;
    // The page exists by now, but the simulator's state may still be on its way to it.
    two.run(1.0);
    return page_of(two.remote());
}

}   // namespace

// Each test builds its own instances, so no ticks, names or panels carry over from one to the
// next.
class TestCollectionsPeers : public QObject {
    Q_OBJECT
private slots:
    void two_peers_tick_type_and_save() {
        Peers p;
        QVERIFY(p.open_everywhere());
        CollectionsPage* sim = p.sim_page();
        CollectionsPage* rem = p.remote_page();
        // Both taps are made before the loops turn, so each peer ticks its scene without having
        // heard of the other's tap.
        card(rem, A)->_on_select_button_up();
        card(sim, B)->_on_select_button_up();
        // Only the count is awaited, because the order depends on how the two taps meet and is
        // compared between the peers instead.
        QVERIFY(p.two.run_until([&] { return sim->model()->selection().count() == 2 && rem->model()->selection().count() == 2; }));
        // Both end in the simulator's order, whichever tap came first.
        QCOMPARE(rem->model()->selection().order(), sim->model()->selection().order());
        QVERIFY(card(sim, A)->checked() && card(rem, B)->checked());
        // Unticking in the remote's Preview unticks the Scenes card on both.
        const QString gone = rem->model()->selection().order().first();
        preview_card(rem, gone)->_on_select_button_up();
        QVERIFY(p.same_order({gone == A ? B : A}));
        QVERIFY(!card(sim, gone)->checked() && !card(rem, gone)->checked());
        QCOMPARE(sim->model()->preview_label(), QStringLiteral("1 Selected Scenes"));
        // A newly ticked scene goes to the end, so the scene that was left stays first.
        card(sim, C)->_on_select_button_up();
        QVERIFY(p.same_order({gone == A ? B : A, C}));
        // The remote never draws: it shows the simulator's pictures.
        QVERIFY(p.two.run_until([&] { return rem->model()->chosen_pictures() == sim->model()->chosen_pictures(); }));
        // Two empty choices would also be equal, so the comparison above means something only if a
        // cover was really chosen.
        QVERIFY(!sim->model()->chosen_pictures().cover.isEmpty());
        // Typed on the remote, letter by letter.
        for (const QString& text : {"R", "Ra", "Ran", "  Range "}) rem->_on_name_edited(text, int(text.size()));
        rem->_on_description_edited("Line one\nline two", 12);
        rem->_on_favorite_toggled(true);
        QVERIFY(p.two.run_until([&] { return sim->model()->collection_name() == "  Range " && sim->model()->favorite(); }));
        QCOMPARE(sim->model()->collection_description(), QStringLiteral("Line one\nline two"));
        // The panels follow either peer's menu and Done.
        rem->_on_done_button_up();
        QVERIFY(p.two.run_until([&] { return sim->model()->panel() == "Preview"; }));
        sim->_on_info_button_up();
        QVERIFY(p.two.run_until([&] { return rem->model()->panel() == "Info"; }));
        p.two.run(0.5);
        // Done on both peers at once makes one collection.
        rem->_on_done_button_up();
        sim->_on_done_button_up();
        QVERIFY(p.two.run_until([&] {
            return p.two.sim().main()->get_current_scene_path() == ScenePaths::HOME && p.two.remote().main()->get_current_scene_path() == ScenePaths::HOME;
        }));
        const QStringList keys = collection_keys(p.two.sim().main()->Modules);
        QCOMPARE(keys.size(), 1);
        QCOMPARE(collection_keys(p.two.remote().main()->Modules), keys);
        const QVariantMap record = p.two.remote().main()->Modules->modules().value(keys.first());
        // The surrounding spaces, which the peers kept while editing, are gone from the saved
        // record: "  Range " becomes "Range".
        QCOMPARE(record.value("name").toString(), QStringLiteral("Range"));
        QVERIFY(record.value("favorite").toBool());
        QVERIFY(p.two.remote().main()->Modules->is_favorite(keys.first()));
        QVERIFY(!QFile::exists(p.two.remote().user_dir() + "/modules/" + keys.first() + ".json"));   // only the simulator writes
        // The new collection is on both Home pages, selected.
        QVERIFY(p.two.run_until([&] {
            // The cards are looked up again on each poll, as the Home page may not have built its
            // row yet.
            HomeModuleThumbnail* s = collection_card(p.two.sim(), keys.first());
            HomeModuleThumbnail* r = collection_card(p.two.remote(), keys.first());
            return s && r && s->selected() && r->selected();
        }));
    }

    void pictures_from_a_peer_that_are_no_choice() {
        Peers p;
        QVERIFY(p.open_everywhere());
        CollectionsPage* sim = p.sim_page();
        CollectionsPage* rem = p.remote_page();
        for (const QString& k : {A, B, C}) card(sim, k)->_on_select_button_up();
        // The ticks come from one peer in a row, so here the order is known in advance.
        QVERIFY(p.same_order({A, B, C}));
        QVERIFY(p.two.run_until([&] { return rem->model()->chosen_pictures() == sim->model()->chosen_pictures(); }));
        // The baseline that must survive both bad messages.
        const CollectionPictures::Choice kept = sim->model()->chosen_pictures();
        // The favourite in this message is well formed, but it comes with a path that is no
        // picture of the selection. The checks below expect the message to change nothing at all,
        // so one bad value voids the rest.
        rem->rpc_id(1, "_rpc_apply_info_state", {QVariantMap{{"favorite", true}, {"thumb1", "/etc/passwd"}, {"thumb2", "t1"}}});
        // Here the types are wrong: a string for the favourite and a number for a picture.
        rem->rpc_id(1, "_rpc_apply_info_state", {QVariantMap{{"favorite", "yes"}, {"thumb1", "c1"}, {"thumb2", 5}}});
        // A fixed run is needed, because a wait for "unchanged" would be over before the messages
        // arrived.
        p.two.run(0.3);
        QCOMPARE(sim->model()->chosen_pictures(), kept);
        QVERIFY(!sim->model()->favorite());
        // A picture a peer really chose is taken on every peer.
        rem->_on_shuffle_thumbnail_button_up();
        // Read without a run in between: the remote shows its own choice at once and does not wait
        // for the simulator to answer.
        const QString next = rem->model()->chosen_pictures().thumbnail;
        // If the shuffle gave the old picture again, the wait below would pass without a message
        // having been delivered.
        QVERIFY(next != kept.thumbnail);
        QVERIFY(p.two.run_until([&] { return sim->model()->chosen_pictures().thumbnail == next; }));
        QCOMPARE(rem->model()->chosen_pictures(), sim->model()->chosen_pictures());
    }

    // A focused field on the receiving peer puts its caret where the typist's
    // is, clamped into the received text; an unfocused one leaves it.
    void carets_follow_clamped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("position");
        QTest::newRow("inside") << "ab\ncde" << 1 << 2 << 5;
        QTest::newRow("column past the line") << "ab\ncde" << 0 << 9 << 2;
        QTest::newRow("line past the text") << "ab\ncde" << 7 << 1 << 4;
        // Line and column are both raised to 0, the start of the text.
        QTest::newRow("negative") << "ab\ncde" << -2 << -3 << 0;
        QTest::newRow("empty text") << "" << 3 << 3 << 0;
    }
    void carets_follow_clamped() {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, position);
        Peers p;
        QVERIFY(p.open_everywhere());
        CollectionsPage* sim = p.sim_page();
        CollectionsPage* rem = p.remote_page();
        // Focus is set on the model for both fields, so that one test can watch both carets.
        rem->model()->set_focus("description", true);
        rem->model()->set_focus("name", true);
        // The spies have to be attached before anything is sent, since they record only what is
        // emitted afterwards.
        QSignalSpy description_caret(rem->model(), &CollectionsModel::description_caret_requested);
        QSignalSpy name_caret(rem->model(), &CollectionsModel::name_caret_requested);
        QSignalSpy sim_caret(sim->model(), &CollectionsModel::description_caret_requested);
        sim->rpc("_rpc_set_collection_description", {text, line, column});
        // The name has a single line, so the row's two numbers are folded into one position. The
        // first row gives 2 + 10 = 12, cut to 3, the end of "abc"; the negative row gives -3 - 20
        // = -23, raised to 0.
        sim->rpc("_rpc_set_collection_name", {QStringLiteral("abc"), column + 10 * line});
        // In the empty text row the description matches from the start, so it is the name, sent
        // second, that shows the messages have arrived.
        QVERIFY(p.two.run_until([&] { return rem->model()->collection_description() == text && rem->model()->collection_name() == "abc"; }));
        QCOMPARE(description_caret.size(), 1);
        QCOMPARE(description_caret.first().first().toInt(), position);
        QCOMPARE(name_caret.first().first().toInt(), qBound(0, column + 10 * line, 3));
        QVERIFY(sim_caret.isEmpty());   // not focused, and the text was its own
    }

    // Laid out in windows, so the Scenes list can scroll.
    void the_scenes_scroll_is_mirrored_and_answered_only_to_the_asker() {
        Peers p(2);
        // Declared after p and so destroyed before it: the windows go while the trees they were
        // made from still exist.
        std::vector<std::unique_ptr<AppWindow>> windows;
        for (TestInstance* t : {&p.two.sim(), &p.two.remote(0), &p.two.remote(1)}) {
            windows.push_back(std::make_unique<AppWindow>(t->tree()));
            windows.back()->resize(1920, 1080);
            windows.back()->show();
        }
        QVERIFY(p.open_everywhere());
        Scroll_Container* sim = p.sim_page()->scenes_list();
        Scroll_Container* first = p.remote_page(0)->scenes_list();
        Scroll_Container* second = p.remote_page(1)->scenes_list();
        // The positions used below go up to 400. A shorter list could not reach that, and the
        // comparisons would fail for a reason that has nothing to do with the peers.
        QVERIFY(sim->max_vertical() > 400);
        sim->set_scroll_vertical(250);
        QVERIFY(p.two.run_until([&] { return first->scroll_vertical() == 250 && second->scroll_vertical() == 250; }));
        // Each peer's own position, set as a received one is (so not sent on).
        p.sim_page()->scenes_scroll()->set(400);
        p.remote_page(1)->scenes_scroll()->set(40);
        p.two.run(0.3);
        QCOMPARE(first->scroll_vertical(), 250.0);
        // Asked of the other remote, the request still goes to the simulator alone.
        p.remote_page(0)->rpc_id(p.two.remote_id(1), "_rpc_request_scenes_scroll");
        // The three lists now stand at 400 on the simulator, 250 on the asker and 40 on the other
        // remote, so the value that arrives tells who answered.
        QVERIFY(p.two.run_until([&] { return first->scroll_vertical() == 400; }));
        p.two.run(0.3);
        // A position still at 40 shows that the answer went to the asker and was not sent round to
        // everyone.
        QCOMPARE(second->scroll_vertical(), 40.0);
        QCOMPARE(sim->scroll_vertical(), 400.0);
    }

    // The save is asked for on the remote while the failure happens in the simulator's folder, so
    // the alert has to travel back.
    void a_failed_write_is_reported_on_every_peer() {
        Peers p;
        QVERIFY(p.open_everywhere());
        CollectionsPage* sim = p.sim_page();
        CollectionsPage* rem = p.remote_page();
        card(rem, A)->_on_select_button_up();
        rem->_on_name_edited("Unwritten", 9);
        QVERIFY(p.same_order({A}));
        rem->_on_info_button_up();
        QVERIFY(p.two.run_until([&] { return sim->model()->panel() == "Info"; }));
        p.two.run(0.5);
        // A file where the simulator's folder should be.
        const QString dir = p.two.sim().user_dir() + "/modules";
        // With a plain file under the folder's name, neither the folder nor a file in it can be
        // created. This fails whatever rights the user running the test has.
        QVERIFY(QDir(dir).removeRecursively());
        QFile blocker(dir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        rem->_on_done_button_up();
        QVERIFY(p.two.run_until([&] {
            return p.two.sim().alerts().contains(CollectionsPage::SAVE_FAILED_TEXT)
                   && p.two.remote().alerts().contains(CollectionsPage::SAVE_FAILED_TEXT);
        }));
        p.two.run(0.5);
        // The same page objects as before, so the editor was not left and opened again, and what
        // was typed is still there to save once more.
        QCOMPARE(page_of(p.two.sim()), sim);
        QCOMPARE(page_of(p.two.remote()), rem);
        QCOMPARE(rem->model()->panel(), QStringLiteral("Info"));
        // A collection that could not be written must not stay registered in memory on either
        // side.
        QVERIFY(collection_keys(p.two.sim().main()->Modules).isEmpty());
        QVERIFY(collection_keys(p.two.remote().main()->Modules).isEmpty());
    }

    void every_remote_gets_the_collection() {
        Peers p(2);
        QVERIFY(p.open_everywhere());
        CollectionsPage* sim = p.sim_page();
        card(sim, A)->_on_select_button_up();
        sim->_on_name_edited("Both", 4);
        // One remote is asked for the name and the other for the tick, so both are known to be
        // following before the save.
        QVERIFY(p.two.run_until([&] { return p.remote_page(1)->model()->collection_name() == "Both" && p.remote_page(0)->model()->selection().count() == 1; }));
        sim->_on_preview_button_up();
        p.two.run(0.5);
        sim->_on_info_button_up();
        p.two.run(0.5);
        sim->_on_done_button_up();
        // Each remote has to receive the record, not just the first; the scene path is awaited on
        // the last one.
        QVERIFY(p.two.run_until([&] {
            for (int i = 0; i < 2; ++i)
                if (collection_keys(p.two.remote(i).main()->Modules).size() != 1) return false;
            return p.two.remote(1).main()->get_current_scene_path() == ScenePaths::HOME;
        }));
        QCOMPARE(collection_keys(p.two.remote(0).main()->Modules), collection_keys(p.two.sim().main()->Modules));
    }

    // A remote that arrives while the simulator is mid-edit shows what the
    // simulator shows, leaves the simulator's favourite mark as it is, and
    // follows the simulator's save without an alert of its own.
    void a_remote_that_joins_mid_edit_shows_the_editor_and_follows_the_save_data() {
        QTest::addColumn<QString>("edit_key");
        QTest::newRow("new collection") << QString();
        QTest::newRow("stored collection") << QStringLiteral("Collection_0f8fad5b-d9cb-469f-a165-70867728950e");
    }
    void a_remote_that_joins_mid_edit_shows_the_editor_and_follows_the_save() {
        QFETCH(QString, edit_key);
        // A stored collection with a scene no module holds any more.
        const QVariantMap stored{{"name", "Stored"}, {"type", "collection"}, {"scenes", QVariantList{scene("a/1.json", "One", "c1", "t1"), scene("gone.json", "Gone", "cg", "tg")}}};
        // Run on the simulator now and on the remote from join_late, so that both know the same
        // modules and, in the second row, the same stored collection.
        const auto catalogue = [&](Modules* mods) {
            register_test_modules(mods);
            if (!edit_key.isEmpty()) mods->register_module(edit_key, stored);
        };
        TwoInstances two;
        catalogue(two.sim().main()->Modules);
        CollectionsPage* sim = open(two.sim(), edit_key);
        QVERIFY(sim);
        // In the stored collection this scene is ticked from the start, and a tap would untick it.
        if (edit_key.isEmpty()) card(sim, A)->_on_select_button_up();
        card(sim, C)->_on_select_button_up();
        sim->_on_name_edited("Late Range", 10);
        sim->_on_description_edited("Two lines\nhere", 3);
        sim->_on_favorite_toggled(true);
        sim->_on_preview_button_up();
        two.run(0.5);
        const QStringList order = sim->model()->selection().order();
        // Two ticks for the new collection. The stored one has its two scenes plus the new tick,
        // which makes 3: the scene without a module still counts.
        QCOMPARE(order.size(), edit_key.isEmpty() ? 2 : 3);
        CollectionsPage* rem = join_late(two, catalogue);
        QVERIFY(rem);
        // The simulator's page is checked along with the remote's, since the arrival must not have
        // altered the editor that was already open.
        for (CollectionsPage* page : {sim, rem}) {
            QCOMPARE(page->model()->selection().order(), order);
            QCOMPARE(page->model()->title_text(), sim->model()->title_text());
            QVERIFY(card(page, A)->checked() && card(page, C)->checked() && !card(page, B)->checked());
            // One preview card for each selected scene, including the one that no module holds.
            QCOMPARE(page->preview_cards().size(), order.size());
            QCOMPARE(page->model()->preview_label(), QStringLiteral("%1 Selected Scenes").arg(order.size()));
            QCOMPARE(page->model()->collection_name(), QStringLiteral("Late Range"));
            QCOMPARE(page->model()->collection_description(), QStringLiteral("Two lines\nhere"));
            QVERIFY(page->model()->favorite());
            QCOMPARE(page->model()->panel(), QStringLiteral("Preview"));
            QVERIFY(page->get<QQuickItem>("Preview")->isVisible() && !page->get<QQuickItem>("Scenes")->isVisible());
        }
        QCOMPARE(rem->model()->chosen_pictures(), sim->model()->chosen_pictures());
        sim->_on_info_button_up();
        two.run(0.5);
        sim->_on_done_button_up();
        QVERIFY(two.run_until([&] {
            return two.sim().main()->get_current_scene_path() == ScenePaths::HOME && two.remote().main()->get_current_scene_path() == ScenePaths::HOME;
        }));
        two.run(0.5);
        QVERIFY(!two.remote().alerts().contains(CollectionsModel::SELECT_SCENE_TEXT));
        const QStringList keys = collection_keys(two.sim().main()->Modules);
        QCOMPARE(keys.size(), 1);
        // Saving an edited collection keeps its key and does not add a second collection beside
        // it.
        if (!edit_key.isEmpty()) QCOMPARE(keys.first(), edit_key);
        QCOMPARE(collection_keys(two.remote().main()->Modules), keys);
        QVERIFY(two.remote().main()->Modules->is_favorite(keys.first()));
        // The scene without a module has to survive the save and reach the remote's copy of the
        // record.
        QCOMPARE(two.remote().main()->Modules->modules().value(keys.first()).value("scenes").toList().size(), order.size());
    }

    // Nothing ticked: no pictures to choose, so a remote's start has nothing
    // to tell, and the simulator's favourite mark stands.
    void a_remote_joining_before_any_tick_keeps_the_favourite_mark() {
        TwoInstances two;
        register_test_modules(two.sim().main()->Modules);
        CollectionsPage* sim = open(two.sim());
        QVERIFY(sim);
        sim->_on_favorite_toggled(true);
        // The panel is changed as well, so the remote also has to take over a panel while there is
        // no selection to go with it.
        sim->_on_info_button_up();
        two.run(0.5);
        CollectionsPage* rem = join_late(two, register_test_modules);
        QVERIFY(rem);
        QVERIFY(sim->model()->favorite());
        QVERIFY(rem->model()->favorite());
        QCOMPARE(rem->model()->panel(), QStringLiteral("Info"));
    }

    // The box takes no more than the peers take, so a long paste ends alike everywhere.
    void a_description_longer_than_the_peers_take_is_cut_in_the_box() {
        Peers p;
        QVERIFY(p.open_everywhere());
        CollectionsPage* sim = p.sim_page();
        CollectionsPage* rem = p.remote_page();
        QQuickItem* box = sim->get<QQuickItem>("Info/Field");
        QVERIFY(box);
        // Setting the property puts the whole text in at once, as a paste does, 1000 characters
        // over the limit.
        box->setProperty("text", QString(CollectionsModel::MAX_TEXT_LENGTH + 1000, QLatin1Char('x')));
        QVERIFY(p.two.run_until([&] { return rem->model()->collection_description().size() == CollectionsModel::MAX_TEXT_LENGTH; }));
        // Extra time in which a late message could still make the two sides differ.
        p.two.run(0.3);
        QCOMPARE(sim->model()->collection_description(), rem->model()->collection_description());
        // The boxes are compared as well as the models; a box that kept the surplus would show
        // text that is never saved.
        QCOMPARE(box->property("text").toString(), sim->model()->collection_description());
        QCOMPARE(rem->get<QQuickItem>("Info/Field")->property("text").toString(), sim->model()->collection_description());
    }
};

QTEST_MAIN(TestCollectionsPeers)
#include "tst_collections_peers.moc"
