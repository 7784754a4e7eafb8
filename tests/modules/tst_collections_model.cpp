// The collections editor's model on its own, without a tree or a peer:
// where Done leads and what stops a save, the bounds of the texts on both
// sides, which Info state and whole state a peer may give, and who draws
// the pictures.
#include "app/ui/pages/CollectionsModel.h"
#include <QSignalSpy>
#include <QtTest>

namespace {

QVariantMap scene(const QString& file, const QString& cover, const QString& thumbnail) {
    return {{"file", file}, {"name", file}, {"cover", cover}, {"thumbnail", thumbnail}};
}

// Two scenes of a video module known from its cards, both ticked.
void tick_two(CollectionsModel& m) {
    for (const QString& f : {"a", "b"}) {
        const SceneSelectionEntry e{scene(f, "c" + f, "t" + f), "video", "/root/Scenes/" + f};
        m.know_scene("vid|" + f, e);
        QVERIFY(m.tick("vid|" + f, e));
    }
}

QVariantMap whole(const QVariantList& scenes, const QString& name = "Round", const QString& panel = "Preview") {
    return {{"edit_key", ""}, {"scenes", scenes}, {"name", name}, {"description", "Two\nlines"}, {"panel", panel},
            {"favorite", true}, {"thumb1", "cb"}, {"thumb2", "ta"}};
}

}   // namespace

class TestCollectionsModel : public QObject {
    Q_OBJECT

private slots:
    // Done leads on from Scenes and Preview whatever is ticked; on Info the
    // checks come in order.
    void done_leads_on_then_checks_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("alert");
        QTest::newRow("nothing ticked") << false << "Name" << CollectionsModel::SELECT_SCENE_TEXT;
        QTest::newRow("no name") << true << "" << CollectionsModel::ENTER_TITLE_TEXT;
        QTest::newRow("a name of spaces") << true << " \t " << CollectionsModel::ENTER_TITLE_TEXT;
        QTest::newRow("ready") << true << " Round " << QString();
    }
    void done_leads_on_then_checks() {
        QFETCH(bool, ticked);
        QFETCH(QString, name);
        QFETCH(QString, alert);
        CollectionsModel m;
        if (ticked) tick_two(m);
        m.edit_name(name);
        QSignalSpy swaps(&m, &CollectionsModel::swap_started);
        QVERIFY(!m.done().save);
        QCOMPARE(m.panel(), QStringLiteral("Preview"));
        QCOMPARE(m.done_text(), QStringLiteral("Info"));
        QVERIFY(!m.done().save);
        QCOMPARE(m.panel(), QStringLiteral("Info"));
        QCOMPARE(swaps.size(), 2);
        const CollectionsModel::Done d = m.done();
        QCOMPARE(d.alert, alert);
        QCOMPARE(d.save, alert.isEmpty());
        QCOMPARE(m.panel(), QStringLiteral("Info"));
        m.leave();
        QVERIFY(!m.done().save);   // a page on its way out saves nothing more
    }

    // What a peer may send is what a field takes: a paste is cut (a
    // character pair never split) and a longer text from a peer is dropped.
    void texts_are_bounded_alike_on_both_sides() {
        CollectionsModel m;
        QSignalSpy changed(&m, &CollectionsModel::collection_description_changed);
        const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xAF");
        const QString paste = QString(CollectionsModel::MAX_TEXT_LENGTH - 1, 'x') + emoji;
        QVERIFY(m.edit_description(paste));
        QCOMPARE(m.collection_description().size(), CollectionsModel::MAX_TEXT_LENGTH - 1);
        QVERIFY(changed.size() >= 1);   // the box takes back the cut text
        m.set_description(QString(CollectionsModel::MAX_TEXT_LENGTH + 1, 'y'), 0, 0);
        QCOMPARE(m.collection_description().size(), CollectionsModel::MAX_TEXT_LENGTH - 1);
        QVERIFY(m.edit_name(QString(CollectionsModel::NAME_MAX_LENGTH + 5, 'n')));
        QCOMPARE(m.collection_name().size(), CollectionsModel::NAME_MAX_LENGTH);
        m.set_name(QString(CollectionsModel::NAME_MAX_LENGTH + 1, 'p'), 0);
        QCOMPARE(m.collection_name(), QString(CollectionsModel::NAME_MAX_LENGTH, 'n'));
    }

    // Only a focused line moves its caret, clamped into the received text.
    void a_focused_line_takes_the_senders_caret() {
        CollectionsModel m;
        QSignalSpy name_caret(&m, &CollectionsModel::name_caret_requested);
        QSignalSpy description_caret(&m, &CollectionsModel::description_caret_requested);
        m.set_name("abc", 2);
        QVERIFY(name_caret.isEmpty());
        m.set_focus("name", true);
        m.set_focus("description", true);
        m.set_name("abcd", 40);
        m.set_description("ab\ncde", 1, 9);
        QCOMPARE(name_caret.takeFirst().first().toInt(), 4);
        QCOMPARE(description_caret.takeFirst().first().toInt(), 6);
    }

    // A peer's Info state is taken only with a favourite mark and a pair the
    // selection offers; nothing ticked offers only the empty pair, and the
    // mark with it.
    void an_info_state_from_a_peer_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<bool>("taken");
        QTest::newRow("offered pair") << true << QVariantMap{{"favorite", true}, {"thumb1", "cb"}, {"thumb2", "ta"}} << true;
        QTest::newRow("a file that is no scene's") << true << QVariantMap{{"favorite", true}, {"thumb1", "/etc/passwd"}, {"thumb2", "ta"}} << false;
        QTest::newRow("a mark that is no bool") << true << QVariantMap{{"favorite", "yes"}, {"thumb1", "cb"}, {"thumb2", "ta"}} << false;
        QTest::newRow("a picture that is no text") << true << QVariantMap{{"favorite", true}, {"thumb1", "cb"}, {"thumb2", 5}} << false;
        QTest::newRow("nothing ticked, no pair") << false << QVariantMap{{"favorite", true}, {"thumb1", ""}, {"thumb2", ""}} << true;
        QTest::newRow("nothing ticked, a pair") << false << QVariantMap{{"favorite", true}, {"thumb1", "ca"}, {"thumb2", "ta"}} << false;
    }
    void an_info_state_from_a_peer() {
        QFETCH(bool, ticked);
        QFETCH(QVariantMap, state);
        QFETCH(bool, taken);
        CollectionsModel m;
        if (ticked) tick_two(m);
        QCOMPARE(m.take_info_state(state), taken);
        QCOMPARE(m.favorite(), taken);
        if (taken) QCOMPARE(m.info_state(), state);
    }

    // Only the simulator draws; a remote keeps what the simulator told it,
    // and with a kind missing every peer clears both, only the simulator telling.
    void who_draws_the_pictures() {
        QRandomGenerator rng(7);
        CollectionsModel remote, simulator;
        tick_two(remote);
        tick_two(simulator);
        QVERIFY(remote.take_info_state({{"favorite", false}, {"thumb1", "cb"}, {"thumb2", "ta"}}));
        QVERIFY(!remote.line_up_pictures(false, rng));
        QCOMPARE(remote.chosen_pictures(), (CollectionPictures::Choice{"cb", "ta"}));
        QVERIFY(simulator.line_up_pictures(true, rng));
        QVERIFY(QStringList({"ca", "cb"}).contains(simulator.chosen_pictures().cover));
        for (CollectionsModel* m : {&remote, &simulator}) {
            m->untick("vid|a");
            m->untick("vid|b");
        }
        QVERIFY(!remote.line_up_pictures(false, rng));
        QVERIFY(simulator.line_up_pictures(true, rng));
        QCOMPARE(remote.chosen_pictures(), CollectionPictures::Choice{});
        QCOMPARE(simulator.chosen_pictures(), CollectionPictures::Choice{});
    }

    // A late peer takes the simulator's editor whole: ticks in its order (a
    // key it has no card for, and a repeat, passed over), texts, panel and
    // Info state, shown at once; a state that does not fit is taken not at all.
    void a_whole_state_data() {
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<bool>("taken");
        QTest::newRow("fits") << whole({"vid|b", "vid|a", "vid|b", "gone|x"}) << true;
        QTest::newRow("a name too long") << whole({"vid|b"}, QString(CollectionsModel::NAME_MAX_LENGTH + 1, 'n')) << false;
        QTest::newRow("no such panel") << whole({"vid|b"}, "Round", "Shop") << false;
        QVariantMap no_list = whole({});
        no_list.insert("scenes", "vid|a");
        QTest::newRow("scenes that are no list") << no_list << false;
    }
    void a_whole_state() {
        QFETCH(QVariantMap, state);
        QFETCH(bool, taken);
        CollectionsModel m;
        tick_two(m);
        m.untick("vid|a");
        m.untick("vid|b");
        QSignalSpy shown(&m, &CollectionsModel::panel_taken);
        QSignalSpy faded(&m, &CollectionsModel::swap_started);
        QCOMPARE(m.take_whole(state), taken);
        if (!taken) {
            QCOMPARE(m.selection().count(), 0);
            QCOMPARE(m.panel(), QStringLiteral("Scenes"));
            return;
        }
        QCOMPARE(m.selection().order(), (QStringList{"vid|b", "vid|a"}));
        QCOMPARE(m.selection().entry("vid|a")->origin_path, QStringLiteral("/root/Scenes/a"));
        QCOMPARE(m.collection_name(), QStringLiteral("Round"));
        QCOMPARE(m.collection_description(), QStringLiteral("Two\nlines"));
        QCOMPARE(m.panel(), QStringLiteral("Preview"));
        QCOMPARE(shown.size(), 1);
        QVERIFY(faded.isEmpty());
        QVERIFY(m.favorite());
        QCOMPARE(m.chosen_pictures(), (CollectionPictures::Choice{"cb", "ta"}));
        // What the simulator gives is what it holds.
        CollectionsModel again;
        tick_two(again);
        again.untick("vid|a");
        again.untick("vid|b");
        QVERIFY(again.take_whole(m.state()));
        QCOMPARE(again.state(), m.state());
    }
};

QTEST_MAIN(TestCollectionsModel)
#include "tst_collections_model.moc"
