// The collections editor on one instance: the selection as the cards change
// it, seeding in edit mode, the Scenes rows, Done's steps, the checks before
// saving, the collection file's exact text, keys, pictures, and saves that
// fail or come twice.
#include "CollectionsTestSupport.h"
#include "TestFiles.h"
#include "app/collections/CollectionPictures.h"
#include "app/collections/CollectionRecord.h"
#include "app/globals/Files.h"
#include "app/ui/components/HomeModuleRow.h"
#include <QRegularExpression>
#include <QtTest>

using namespace collections_test;

namespace {

// Fixed keys in the version 4 form: a 4 opens the third group and an 8 the fourth. UUID0 sorts
// before UUID1, and both sort before vid_a because an upper-case C precedes a lower-case v. The
// seeding test relies on that order to show that a collection does not win a lookup merely by
// sorting first.
const QString UUID0 = QStringLiteral("Collection_00000000-0000-4000-8000-000000000000");
const QString UUID1 = QStringLiteral("Collection_11111111-1111-4111-8111-111111111111");

// A running instance with the test modules already registered, so that a page opened afterwards
// finds them. The member is constructed before the constructor's body runs, which is why t.main()
// can be used there. Tests that open a page make their own Fixture, so modules, favourites and
// files do not carry over from one test to the next.
struct Fixture {
    TestInstance t;
    Fixture() { register_test_modules(t.main()->Modules); }
    Modules* mods() const { return t.main()->Modules; }
};

// Ticks through the card's own release handler, as a tap does. The handler toggles, so a second
// call with the same key unticks the scene again. The index chooses among several cards of one
// scene. A missing card ends only this helper: the failure is recorded, but the calling test runs
// on.
void tick(CollectionsPage* page, const QString& key, int i = 0) {
    SceneThumbnail* c = card(page, key, i);
    QVERIFY2(c, qPrintable(key));
    c->_on_select_button_up();
}

// Done until the Info panel shows.
void to_info(TestInstance& t, CollectionsPage* page) {
    while (page->model()->panel() != QLatin1String(CollectionsModel::INFO)) page->_on_done_button_up();
    // The model changes panel at the press, so the loop above needs no frames between its presses:
    // two from Scenes, one from Preview, none on Info. The swap on screen takes longer, and this
    // wait lets it end before the caller presses Done again.
    t.run(0.5);
}

// A new collection of one scene, named, on the Info panel.
CollectionsPage* at_info(TestInstance& t, const QString& key, const QString& name) {
    // Callers must check the result, since a page that did not open comes back as null.
    CollectionsPage* page = open(t);
    if (!page) return nullptr;
    tick(page, key);
    // The handler is called directly, so the name can be given while the Scenes panel still shows.
    page->_on_name_edited(name, 0);
    to_info(t, page);
    return page;
}

}   // namespace

// Qt Test runs each private slot as a test, and feeds a slot such as selection() the rows of
// selection_data(). The tests call the page's handlers directly instead of sending mouse events,
// let frames pass with run() or run_until(), and then look at the model, the nodes, the registered
// modules and the files.
class TestCollectionsPage : public QObject {
    Q_OBJECT
private slots:
    // A step is a small code: the first character is + for a tap on an unticked card, - for a tap
    // on a ticked one and p for a tap in Preview. The second is the letter looked up in the keys
    // table, and a number after it picks one of several cards. So +D0 taps the first card of
    // dup|d.json.
    void selection_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("tick in order") << QStringList{"+A", "+C", "+B"} << QStringList{A, C, B};
        QTest::newRow("untick") << QStringList{"+A", "+B", "-A"} << QStringList{B};
        QTest::newRow("re-tick goes to the end") << QStringList{"+A", "+B", "-A", "+A"} << QStringList{B, A};
        // The scene has two cards but one key, so ticking one card must give a single entry, and
        // the checks at the end of selection() expect both cards to show the tick.
        QTest::newRow("one key from two cards once") << QStringList{"+D0"} << QStringList{"dup|d.json"};
        QTest::newRow("untick in Preview unticks the origin") << QStringList{"+A", "+B", "pB"} << QStringList{A};
        QTest::newRow("scene without a file") << QStringList{"+N", "+T"} << QStringList{N, T};
    }
    void selection() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, order);
        Fixture f;
        CollectionsPage* page = open(f.t);
        QVERIFY(page);
        const QHash<QChar, QString> keys{{'A', A}, {'B', B}, {'C', C}, {'N', N}, {'T', T}, {'D', "dup|d.json"}};
        for (const QString& step : steps) {
            const QString key = keys.value(step.at(1));
            if (step.at(0) == '+' || step.at(0) == '-') {
                // Steps of two characters take the first card; in +D0 the text from position 2 on
                // gives the index 0.
                SceneThumbnail* c = card(page, key, step.size() > 2 ? step.mid(2).toInt() : 0);
                QVERIFY(c);
                // Tapping a ticked card unticks it.
                QCOMPARE(c->checked(), step.at(0) == '-');
                c->_on_select_button_up();
            } else {
                QVERIFY(preview_card(page, key));
                preview_card(page, key)->_on_select_button_up();
            }
            // Gives the page time to bring its cards in line before the next step looks one up: pB
            // needs the Preview card that +B gave rise to.
            f.t.run(0.05);
        }
        QCOMPARE(page->model()->selection().order(), order);
        // The label has one form for every count, so a single ticked scene reads "1 Selected
        // Scenes".
        QCOMPARE(page->model()->preview_label(), QStringLiteral("%1 Selected Scenes").arg(order.size()));
        QStringList previewed;
        for (SceneThumbnail* c : page->preview_cards()) {
            previewed << c->scene_key;
            QVERIFY(c->checked());
        }
        // Preview follows the order of ticking, not the order of the cards in the rows: ticking A,
        // C, B shows them as A, C, B.
        QCOMPARE(previewed, order);
        // Every Scenes card shows whether its scene is ticked.
        for (const QString& key : keys)
            for (SceneThumbnail* c : page->scene_cards(key)) QCOMPARE(c->checked(), order.contains(key));
        // The ticked card is the origin; the cards' names are their keys made plain.
        if (order.contains(A)) QCOMPARE(page->model()->selection().entry(A)->origin_path, card(page, A)->get_path());
        if (order.contains(A)) QCOMPARE(card(page, A)->name(), QStringLiteral("vid_a_a_1_json"));
    }

    // A finger lifted at the end of a scroll also releases the card under it, and that must not
    // count as a choice. Both ways in are tried: the card's button release and the page's handler
    // for the toggle.
    void a_tap_while_scrolling_ticks_nothing() {
        Fixture f;
        CollectionsPage* page = open(f.t);
        f.t.main()->Flags->scrolling = true;
        card(page, A)->_on_select_button_up();
        card(page, B)->_on_checked_toggled(true);   // the toggle springs back
        QVERIFY(!card(page, B)->checked());
        f.t.main()->Flags->scrolling = false;
        QVERIFY(page->model()->selection().order().isEmpty());
    }

    void scene_rows() {
        Fixture f;
        CollectionsPage* page = open(f.t);
        QStringList names, titles;
        QList<int> counts;
        for (HomeModuleRow* row : page->scene_rows()) {
            names << row->name();
            titles << row->property("title").toString();
            counts << row->strip_card_count();
        }
        // The order of the rows is part of what is tested. Videos at positions 0 and 2 come before
        // the photos at 3, and the keys are not in alphabetical order, since vid_a stands before
        // demo_moving_targets.
        QCOMPARE(names, (QStringList{"vid_a", "demo_moving_targets", "zz_vid", "pho_b", "dup", "demo_still_targets"}));
        QCOMPARE(titles.first(), QStringLiteral("Alpha Video (Video)"));
        QCOMPARE(titles.at(2), QStringLiteral("zz_vid (Video)"));
        QCOMPARE(titles.at(3), QStringLiteral("beta photos (Photo)"));
        QCOMPARE(counts.at(0), 3);
        // A module whose scenes cannot be read as a list keeps its row, only without cards.
        QCOMPARE(counts.at(2), 0);   // "scenes" no list
        QCOMPARE(counts.at(3), 2);   // the element that is no record is skipped
        QCOMPARE(counts.at(4), 2);
        // Two cards of one scene get names that differ, alike on every peer.
        QCOMPARE(card(page, "dup|d.json", 0)->name(), QStringLiteral("dup_d_json"));
        // The second card cannot share its sibling's name, so it falls back to a numbered one. The
        // names matter beyond looks: they are part of the node path that the selection keeps as a
        // scene's origin, so a name made at random would not lead another peer to the same card.
        QCOMPARE(card(page, "dup|d.json", 1)->name(), QStringLiteral("Scene_1"));
        QCOMPARE(card(page, A)->media_type(), QStringLiteral("video"));
        QCOMPARE(card(page, N)->media_type(), QStringLiteral("photo"));
        QVERIFY(page->scene_cards("game_g|g.json").isEmpty());
    }

    void seeding_in_edit_mode() {
        Fixture f;
        // Registered before vid_a would sort: a collection that also holds a/2.json.
        f.mods()->register_module(UUID0, {{"type", "collection"},
                                          {"scenes", QVariantList{scene("a/2.json", "Two", "c2", "t2"), scene("gone/x.json", "Gone", "cg", "tg")}}});
        // The stored scenes name no module, so the page has to look each one up to form its
        // module|file key. Of the five elements here, a/2.json becomes B, the string is skipped,
        // gone/x.json is found in UUID0, the scene without a file is matched to N, and lost.json
        // is left to UUID1 itself. That leaves four entries, in the stored order.
        f.mods()->register_module(UUID1, {{"type", "collection"},
                                          {"name", "Mine"},
                                          {"description", "Old words"},
                                          {"cover", "c2"},
                                          {"thumbnail", "t5"},
                                          {"scenes", QVariantList{scene("a/2.json", "Two", "c2", "t2"), QString("junk"),
                                                                  scene("gone/x.json", "Gone", "cg", "tg"), scene("", "Named only", "", ""),
                                                                  scene("lost.json", "Lost", "", "")}}});
        // The favourite mark is set apart from the record, and the page has to pick it up as well
        // when it opens.
        f.mods()->set_favorite(UUID1, true);
        CollectionsPage* page = open(f.t, UUID1);
        QVERIFY(page->model()->is_edit_mode());
        // The edit key is used up by opening the page. Left set, it would carry edit mode over
        // into the next opening.
        QVERIFY(f.t.main()->Flags->collection_edit_key.isEmpty());
        QCOMPARE(page->model()->title_text(), QStringLiteral("Edit Collection"));
        QCOMPARE(page->model()->collection_name(), QStringLiteral("Mine"));
        QCOMPARE(page->model()->collection_description(), QStringLiteral("Old words"));
        QVERIFY(page->model()->favorite());
        // vid_a is found first although the collection's key sorts before it.
        // A scene no module holds is found, at the latest, in the edited collection itself.
        QCOMPARE(page->model()->selection().order(), (QStringList{B, UUID0 + "|gone/x.json", N, UUID1 + "|lost.json"}));
        // The media type comes from the module where the scene was found, not from the collection
        // being edited: B counts as video, while scenes found only in a collection get the type
        // collection.
        QCOMPARE(page->model()->selection().entry(B)->media_type, QStringLiteral("video"));
        QCOMPARE(page->model()->selection().entry(UUID0 + "|gone/x.json")->media_type, QStringLiteral("collection"));
        QCOMPARE(page->model()->selection().entry(UUID1 + "|lost.json")->media_type, QStringLiteral("collection"));
        QCOMPARE(page->model()->selection().entry(B)->origin_path, card(page, B)->get_path());
        QVERIFY(card(page, B)->checked());
        QCOMPARE(page->preview_cards().size(), 4);
        // The stored pictures stay while their scenes are ticked.
        QCOMPARE(page->model()->chosen_pictures(), (CollectionPictures::Choice{"c2", "t5"}));
    }

    // Nothing is registered under UUID1 here, so the key leads nowhere. The page must then start
    // empty instead of in edit mode, and still use up the key.
    void a_deleted_edit_key_gives_a_new_collection() {
        Fixture f;
        CollectionsPage* page = open(f.t, UUID1);
        QVERIFY(!page->model()->is_edit_mode());
        QVERIFY(f.t.main()->Flags->collection_edit_key.isEmpty());
        QCOMPARE(page->model()->title_text(), QStringLiteral("New Collection"));
        QVERIFY(page->model()->selection().order().isEmpty());
        QVERIFY(page->model()->collection_name().isEmpty());
    }

    void done_steps_with_an_empty_selection() {
        Fixture f;
        CollectionsPage* page = open(f.t);
        QCOMPARE(page->model()->panel(), QStringLiteral("Scenes"));
        QCOMPARE(page->model()->done_text(), QStringLiteral("Review"));
        page->_on_done_button_up();
        // The visibility of the panels settles only when the swap has ended, so the nodes are
        // looked at after a wait.
        f.t.run(0.5);
        QCOMPARE(page->model()->panel(), QStringLiteral("Preview"));
        QCOMPARE(page->model()->done_text(), QStringLiteral("Info"));
        QVERIFY(page->get_node_or_null("Preview")->isVisible());
        QVERIFY(!page->get_node_or_null("Scenes")->isVisible());
        page->_on_done_button_up();
        f.t.run(0.5);
        QCOMPARE(page->model()->done_text(), QStringLiteral("Save"));
        QVERIFY(page->get_node_or_null("Info")->isVisible());
        page->_on_done_button_up();
        f.t.run(0.5);
        // With nothing ticked, Done still leads through Preview to Info; only the third press, the
        // one that would save, raises the alert.
        QCOMPARE(f.t.alerts(), QStringList{CollectionsModel::SELECT_SCENE_TEXT});
        QCOMPARE(page_of(f.t), page);
        QCOMPARE(page->model()->panel(), QStringLiteral("Info"));
        // The menu goes anywhere; a second swap before the first ends leaves one panel.
        page->_on_scenes_button_up();
        // No frame runs between these two presses, so the swap to Preview starts while the one to
        // Scenes is still under way. The last press decides, and the panel of the first must not
        // stay visible.
        page->_on_preview_button_up();
        f.t.run(0.6);
        QCOMPARE(page->model()->panel(), QStringLiteral("Preview"));
        QVERIFY(page->get_node_or_null("Preview")->isVisible());
        QVERIFY(!page->get_node_or_null("Scenes")->isVisible() && !page->get_node_or_null("Info")->isVisible());
    }

    void checks_before_saving_data() {
        QTest::addColumn<QString>("edit_scenes");   // "empty": edit a collection of one empty scene
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("alert");
        QTest::newRow("nothing ticked") << QString() << QStringList{} << "Name" << CollectionsModel::SELECT_SCENE_TEXT;
        // The stored list is not empty, but its one scene has no fields at all, so it must count
        // as no scene.
        QTest::newRow("only empty scene data") << "empty" << QStringList{} << "Name" << CollectionsModel::SELECT_SCENE_TEXT;
        QTest::newRow("no name") << QString() << QStringList{A} << "" << CollectionsModel::ENTER_TITLE_TEXT;
        QTest::newRow("a name of spaces") << QString() << QStringList{A} << "   \t" << CollectionsModel::ENTER_TITLE_TEXT;
    }
    // Each row breaks one rule only: rows without a scene have a good name, and rows with a bad
    // name have a ticked scene. The alert therefore shows which check stopped the save. Comparing
    // the whole list of alerts also rules out a second one.
    void checks_before_saving() {
        QFETCH(QString, edit_scenes);
        QFETCH(QStringList, ticks);
        QFETCH(QString, name);
        QFETCH(QString, alert);
        Fixture f;
        if (!edit_scenes.isEmpty()) f.mods()->register_module(UUID1, {{"type", "collection"}, {"name", "E"}, {"scenes", QVariantList{QVariantMap()}}});
        CollectionsPage* page = open(f.t, edit_scenes.isEmpty() ? QString() : UUID1);
        for (const QString& k : ticks) tick(page, k);
        page->_on_name_edited(name, 0);
        to_info(f.t, page);
        page->_on_done_button_up();
        f.t.run(0.5);
        QCOMPARE(f.t.alerts(), QStringList{alert});
        QCOMPARE(page_of(f.t), page);
        QCOMPARE(page->model()->panel(), QStringLiteral("Info"));
        // A refused save registers nothing: there is no collection at all, or still just the one
        // being edited.
        QCOMPARE(collection_keys(f.mods()), edit_scenes.isEmpty() ? QStringList() : QStringList{UUID1});
    }

    // The input is chosen so that each conversion shows in the file: spaces around the name and
    // description are trimmed, the inner line break stays and is escaped, the quotes are escaped,
    // and ticking B before A puts a/2.json first.
    void the_file_holds_exactly_the_record() {
        Fixture f;
        CollectionsPage* page = open(f.t);
        tick(page, B);
        tick(page, A);
        page->_on_name_edited("  My \"Range\"  ", 3);
        page->_on_description_edited(" Two\nlines ", 3);
        page->_on_favorite_toggled(true);
        to_info(f.t, page);
        // The pictures are drawn at random from the ticked scenes, so the test reads them and
        // builds them into the expected text. This has to happen before Done, because the page
        // goes away after a save.
        const CollectionPictures::Choice pictures = page->model()->chosen_pictures();
        QVERIFY(QStringList({"c1", "c2"}).contains(pictures.cover));
        QVERIFY(QStringList({"t1", "t2"}).contains(pictures.thumbnail));
        page->_on_done_button_up();
        QVERIFY(f.t.run_until([&] { return home_of_page(f.t); }));
        const QStringList keys = collection_keys(f.mods());
        QCOMPARE(keys.size(), 1);
        const QString& key = keys.first();
        QVERIFY(Modules::is_collection_key(key));
        // The comparison is byte for byte, not of parsed values, so the order of the fields, the
        // lack of white space and whole numbers written as 1 and 10 all belong to the format. The
        // favourite mark is deliberately not among the fields.
        const QByteArray expected = "{\"name\":\"My \\\"Range\\\"\",\"description\":\"Two\\nlines\",\"author\":\"User\",\"version\":\"1.0\","
                                    "\"moduleVersion\":\"1.0.0\",\"type\":\"collection\",\"cover\":\""
                                    + pictures.cover.toUtf8()
                                    + "\",\"thumbnail\":\"" + pictures.thumbnail.toUtf8()
                                    + "\",\"tags\":[],\"scenes\":[{\"cover\":\"c2\",\"thumbnail\":\"t2\",\"file\":\"a/2.json\",\"name\":\"Two\"},"
                                      "{\"cover\":\"c1\",\"thumbnail\":\"t1\",\"file\":\"a/1.json\",\"name\":\"One\"}],\"quick_start\":true,"
                                      "\"shooters\":{\"min\":1,\"max\":10},\"spec\":\"2.0.0\"}";
        QCOMPARE(read_file(f.t.user_dir() + "/modules/" + key + ".json"), expected);
        const QVariantMap record = f.mods()->modules().value(key);
        QCOMPARE(record.value("shooters").toMap().value("max").typeId(), QMetaType::Int);
        QVERIFY(record.value("favorite").toBool());
        QVERIFY(f.mods()->is_favorite(key));
        // The file reads back as the same record.
        QVariantMap from_file = f.t.main()->Files->read_json("modules/" + key + ".json");
        // The registered record carries the favourite mark but the file does not, so it is added
        // before the two are compared.
        from_file.insert("favorite", true);
        // Numbers read from JSON may come back as another variant type than the int that was
        // registered. As JSON values they compare by their number.
        QCOMPARE(QJsonValue::fromVariant(from_file), QJsonValue::fromVariant(record));
    }

    // Cover and thumbnail go together: if the ticked scenes offer no cover, the thumbnail they do
    // offer is not used either. Shuffling has nothing to step through then, and the collection can
    // still be saved without pictures.
    void a_missing_kind_empties_both_pictures() {
        Fixture f;
        CollectionsPage* page = open(f.t);
        tick(page, T);   // a thumbnail, no cover
        QCOMPARE(page->model()->chosen_pictures(), CollectionPictures::Choice{});
        page->_on_name_edited("Thumbs only", 0);
        to_info(f.t, page);
        page->_on_shuffle_cover_button_up();
        QCOMPARE(page->model()->chosen_pictures(), CollectionPictures::Choice{});
        page->_on_done_button_up();
        f.t.run(0.1);
        const QString key = collection_keys(f.mods()).value(0);
        const QVariantMap record = f.t.main()->Files->read_json("modules/" + key + ".json");
        QCOMPARE(record.value("cover").toString(), QString());
        QCOMPARE(record.value("thumbnail").toString(), QString());
    }

    void editing_rewrites_the_same_file() {
        Fixture f;
        CollectionsPage* page = at_info(f.t, A, "First");
        QVERIFY(page);
        page->_on_done_button_up();
        QVERIFY(f.t.run_until([&] { return home_of_page(f.t); }));
        const QString key = collection_keys(f.mods()).value(0);
        // The first page left with the save, so the pointer must be taken anew from the second
        // opening.
        page = open(f.t, key);
        QVERIFY(page && page->model()->is_edit_mode());
        QCOMPARE(page->model()->collection_name(), QStringLiteral("First"));
        // A is already ticked from the stored record, so this makes two scenes. Ticking A here
        // would take it out again.
        tick(page, B);
        page->_on_name_edited("Second", 0);
        page->_on_favorite_toggled(false);
        to_info(f.t, page);
        page->_on_done_button_up();
        QVERIFY(f.t.run_until([&] { return home_of_page(f.t); }));
        QCOMPARE(collection_keys(f.mods()), QStringList{key});
        // The folder is checked as well as the registered modules, since a save under a fresh key
        // would leave a second file beside the first.
        QCOMPARE(f.t.main()->Files->list_user_files_by_prefix("Collection_", ".json", "modules/"), QStringList{"modules/" + key + ".json"});
        const QVariantMap record = f.t.main()->Files->read_json("modules/" + key + ".json");
        QCOMPARE(record.value("name").toString(), QStringLiteral("Second"));
        QCOMPARE(record.value("scenes").toList().size(), 2);
        QVERIFY(!f.mods()->is_favorite(key));
    }

    // Fixed bytes show which bits are forced. The top half of byte 6 becomes 4 and the top two
    // bits of byte 8 become binary 10, so ff turns into 4f and bf, and 00 into 40 and 80.
    void uuid_v4_bits() {
        QCOMPARE(CollectionRecord::uuid_v4_from_bytes(QByteArray(16, '\xff')), QStringLiteral("ffffffff-ffff-4fff-bfff-ffffffffffff"));
        QCOMPARE(CollectionRecord::uuid_v4_from_bytes(QByteArray(16, '\0')), QStringLiteral("00000000-0000-4000-8000-000000000000"));
        // Mixed bytes also show that the order is kept: 66 becomes 46, while 88 already starts
        // with the bits 10 and stays as it is.
        QCOMPARE(CollectionRecord::uuid_v4_from_bytes(QByteArray::fromHex("00112233445566778899aabbccddeeff")),
                 QStringLiteral("00112233-4455-4677-8899-aabbccddeeff"));
        // New keys are written in lower case only, although the loader takes upper-case ones too.
        static const QRegularExpression form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
        QSet<QString> seen;
        QSet<QChar> variants;
        for (int i = 0; i < 4000; ++i) {
            const QString u = CollectionRecord::new_uuid_v4();
            QVERIFY2(form.match(u).hasMatch(), qPrintable(u));
            // Position 19 is the first digit of the fourth group, after 8, 4 and 4 digits and
            // three hyphens. It may be 8, 9, a or b, and over 4000 draws all four should turn up.
            variants.insert(u.at(19));
            seen.insert(u);
        }
        QCOMPARE(seen.size(), 4000);
        QCOMPARE(variants.size(), 4);   // the two low variant bits stay random
        QVERIFY(Modules::is_collection_key(CollectionRecord::new_key()));
    }

    void picture_rules() {
        // A fixed seed gives the same draws in every run, so a failure here can be repeated.
        QRandomGenerator rng(7);
        const QStringList three{"c1", "c2", "c3"};
        // Stepping wraps from the last picture to the first. A current picture that is not in the
        // list starts again at the first, and an empty list gives an empty text.
        QCOMPARE(CollectionPictures::next_after(three, "c1"), QStringLiteral("c2"));
        QCOMPARE(CollectionPictures::next_after(three, "c3"), QStringLiteral("c1"));
        QCOMPARE(CollectionPictures::next_after(three, "elsewhere"), QStringLiteral("c1"));
        QCOMPARE(CollectionPictures::next_after({}, "c1"), QString());
        // Empty paths and repeats are dropped: the covers c1, empty and c1 leave only c1, so a
        // picture shared by two scenes is offered once.
        const QList<QVariantMap> scenes{scene("1", "", "c1", "t1"), scene("2", "", "", "t1"), scene("3", "", "c1", "")};
        QCOMPARE(CollectionPictures::covers(scenes), QStringList{"c1"});
        QCOMPARE(CollectionPictures::thumbnails(scenes), QStringList{"t1"});
        // The old pair is no longer offered, so a new one is drawn each time. The repeats give a
        // draw that wrongly allows p twice many chances to show itself.
        for (int i = 0; i < 50; ++i) {
            // With two or more thumbnails the cover's path is passed over; with one it is taken.
            QCOMPARE(CollectionPictures::keep_or_draw({"gone", "gone"}, {"p"}, {"p", "q"}, rng), (CollectionPictures::Choice{"p", "q"}));
            QCOMPARE(CollectionPictures::keep_or_draw({"gone", "gone"}, {"p"}, {"p"}, rng), (CollectionPictures::Choice{"p", "p"}));
        }
        // A pair whose two pictures are both still offered is kept, although b and y could have
        // been drawn.
        QCOMPARE(CollectionPictures::keep_or_draw({"a", "x"}, {"a", "b"}, {"x", "y"}, rng), (CollectionPictures::Choice{"a", "x"}));
        // Without any cover the old thumbnail goes too, even though x is still offered.
        QCOMPARE(CollectionPictures::keep_or_draw({"a", "x"}, {}, {"x"}, rng), CollectionPictures::Choice{});
        // The empty pair is acceptable exactly when one kind is missing. Once both kinds are
        // offered, as in the last check, it is refused, and each picture must come from its own
        // list.
        QVERIFY(CollectionPictures::acceptable({}, {}, {"x"}));
        QVERIFY(!CollectionPictures::acceptable({"a", "x"}, {}, {"x"}));
        QVERIFY(CollectionPictures::acceptable({"a", "x"}, {"a"}, {"x"}));
        QVERIFY(!CollectionPictures::acceptable({"/etc/passwd", "x"}, {"a"}, {"x"}));
        QVERIFY(!CollectionPictures::acceptable({"", ""}, {"a"}, {"x"}));
    }

    // The first cover is drawn at random, so the expected one is counted from wherever it started.
    // From c3, at index 2, the presses give c1, c2 and then c3 again. The thumbnail must not move
    // with it.
    void shuffle_steps_through_the_covers() {
        Fixture f;
        CollectionsPage* page = open(f.t);
        for (const QString& k : {A, B, C}) tick(page, k);
        const QString start = page->model()->chosen_pictures().cover;
        const QString thumbnail = page->model()->chosen_pictures().thumbnail;
        const QStringList covers{"c1", "c2", "c3"};
        for (int i = 1; i <= 3; ++i) {
            page->_on_shuffle_cover_button_up();
            QCOMPARE(page->model()->chosen_pictures().cover, covers.at((covers.indexOf(start) + i) % 3));
            QCOMPARE(page->model()->chosen_pictures().thumbnail, thumbnail);
        }
    }

    void a_failed_write_keeps_the_page() {
        Fixture f;
        CollectionsPage* page = at_info(f.t, A, "Kept");
        QVERIFY(page);
        // A file where the folder should be: nothing can be written under it.
        QVERIFY(QDir(f.t.user_dir() + "/modules").removeRecursively());
        write_file(f.t.user_dir() + "/modules", "x");
        // The write is meant to fail, so its critical message is announced beforehand. Qt Test
        // also fails the test if no such message comes. The pattern allows for a failure at
        // opening or at writing.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Could not (open|write) JSON file: modules/Collection_.*"));
        page->_on_done_button_up();
        f.t.run(0.5);
        QCOMPARE(f.t.alerts(), QStringList{CollectionsPage::SAVE_FAILED_TEXT});
        QCOMPARE(page_of(f.t), page);
        QCOMPARE(page->model()->panel(), QStringLiteral("Info"));
        // A failed write must leave no trace in memory either: a collection registered without its
        // file would be gone at the next start.
        QVERIFY(collection_keys(f.mods()).isEmpty());
        QVERIFY(f.t.main()->Flags->last_saved_collection_key.isEmpty());
        // Once the folder is back, the same page saves.
        QVERIFY(QFile::remove(f.t.user_dir() + "/modules"));
        // The page has to stay ready for another try, so whatever stops a repeated save may take
        // hold only after one that succeeded. Just the blocking file was removed, so this save
        // also has to make the folder.
        page->_on_done_button_up();
        QVERIFY(f.t.run_until([&] { return home_of_page(f.t); }));
        QCOMPARE(collection_keys(f.mods()).size(), 1);
    }

    // A repeated save of a new collection could draw another key and leave a copy. Two presses
    // without a frame between them try the quick double tap, and the direct call to
    // _save_collection tries the way that goes round Done and its checks.
    void a_second_save_makes_no_second_collection() {
        Fixture f;
        CollectionsPage* page = at_info(f.t, A, "Once");
        QVERIFY(page);
        page->_on_done_button_up();
        page->_on_done_button_up();
        f.t.run(0.1);
        page->_save_collection();
        QVERIFY(f.t.run_until([&] { return home_of_page(f.t); }));
        QCOMPARE(collection_keys(f.mods()).size(), 1);
        QCOMPARE(f.t.main()->Files->list_user_files_by_prefix("Collection_", ".json", "modules/").size(), 1);
    }

    void back_asks_before_leaving() {
        Fixture f;
        CollectionsPage* page = open(f.t);
        page->_on_back_button_up();
        f.t.run(0.1);
        // The question is a child of the page and appears after the press, so frames are run
        // before it is looked for. The page leaves only once it is answered with OK.
        auto* dialog = page->findChild<Confirm*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->property("confirm_text").toString(), CollectionsPage::return_home_question());
        dialog->_on_ok_button_up();
        QVERIFY(f.t.run_until([&] { return home_of_page(f.t); }));
    }

    // The loader and delete_collection take the same keys, so whatever is
    // loaded can be deleted again.
    void one_rule_for_collection_keys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("uuid") << UUID1 << true;
        QTest::newRow("upper-case uuid") << "Collection_ABCDEF01-2345-4678-89AB-CDEF01234567" << true;
        QTest::newRow("not a uuid") << QString("Collection_mine") << false;
        // Cutting off the first 11 characters removes the prefix Collection_ and leaves the bare
        // uuid. The ending makes a key that starts correctly but runs on, so the whole key has to
        // match, not just its beginning.
        QTest::newRow("dots") << "Collection_" + UUID1.mid(11) + ".old" << false;
    }
    void one_rule_for_collection_keys() {
        QFETCH(QString, key);
        QFETCH(bool, loaded);
        QTemporaryDir root;
        // The file must be in place before the instance starts, because this test is about what
        // loading finds. That is why it builds its own TestInstance on a prepared folder instead
        // of using a Fixture.
        write_file(root.path() + "/VelmoArcherySimulator/modules/" + key + ".json", "{\"name\":\"On disk\",\"scenes\":[]}");
        TestInstance t(false, true, root.path());
        Modules* mods = t.main()->Modules;
        QVERIFY(mods);
        QCOMPARE(mods->modules().contains(key), loaded);
        // A key the loader passed over is refused here as well: the call returns false and the
        // file stays on disk. For an accepted key the file and the registered module both go.
        QCOMPARE(mods->delete_collection(key), loaded);
        QCOMPARE(QFile::exists(t.user_dir() + "/modules/" + key + ".json"), !loaded);
        QVERIFY(!mods->modules().contains(key));
    }

private:
    // A save or a confirmed Back is complete only when the home scene is current and no editor
    // page is found any more. Waiting for both keeps a later step from picking up the old page.
    // Being no slot, this helper is not run as a test.
    static bool home_of_page(TestInstance& t) {
        return t.main()->get_current_scene_path() == QLatin1String(ScenePaths::HOME) && !page_of(t);
    }
};

// Supplies main() and runs the class. The class is declared in this source file and not in a
// header, so the moc output has to be included here, after the declaration.
QTEST_MAIN(TestCollectionsPage)
#include "tst_collections_page.moc"
