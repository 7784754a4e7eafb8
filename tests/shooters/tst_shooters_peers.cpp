// The Shooters page on a simulator with remotes over loopback: a name typed
// on one peer with its caret, the selection of a remote that opens late,
// edits that name their shooter when the peers' lists differ, records that
// only the simulator may send, and Done followed by a remote as the
// simulator decides.
#include "ShootersTestSupport.h"
#include "TwoInstances.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QSignalSpy>

using namespace shooters_test;

namespace {
const QString A = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const QString B = QStringLiteral("1f8fad5b-d9cb-469f-a165-70867728950e");
const QString X = QStringLiteral("3f8fad5b-d9cb-469f-a165-70867728950e");
const QString Y = QStringLiteral("4f8fad5b-d9cb-469f-a165-70867728950e");

const QJsonArray ROSTER{QJsonObject{{"id", A}, {"name", "Ann"}}, QJsonObject{{"id", B}, {"name", "Bob"}},
                        QJsonObject{{"id", ""}, {"name", "Cy"}}};   // no id: each peer would mint its own

struct Pages {
    ShootersPage* sim = nullptr;
    ShootersPage* remote = nullptr;
};

bool open_on_both(TwoInstances& two, Pages& p, const QJsonArray& roster = ROSTER) {
    write_roster(two.sim().user_dir(), roster);
    write_roster(two.remote().user_dir(), roster);
    two.sim().main()->Shooters->shooters.clear();
    two.sim().main()->Shooters->load_shooters();   // started before the file was there
    if (!two.connect_remote()) return false;
    if (!two.past_start_road()) return false;
    engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::SHOOTERS), false));
    if (!two.run_until([&] { return (p.sim = live_page(two.sim())) && (p.remote = live_page(two.remote())); })) return false;
    two.run(0.3);
    return true;
}

QVariantMap unsaved(const QString& id, const QString& name) {
    return {{"id", id}, {"name", name}, {"vitals", 0}, {"zoom", 1}, {"pause_on_best", false}, {"quick_shoot", false}, {"default_arrow_count", 5}, {"scores", QVariantList()}};
}
}   // namespace

class TestShootersPeers : public QObject {
    Q_OBJECT
private slots:
    void a_name_typed_on_the_remote_shows_on_the_simulator_with_its_caret() {
        TwoInstances two;
        Pages p;
        QVERIFY(open_on_both(two, p));
        // The remote took the simulator's list: the minted id is the same on both.
        QCOMPARE(p.remote->model()->shooters()->ids(), p.sim->model()->shooters()->ids());
        QCOMPARE(p.remote->model()->selected_id(), A);
        p.remote->_on_shooter_button_up(B);
        QVERIFY(two.run_until([&] { return p.sim->model()->selected_id() == B; }));
        QSignalSpy caret(p.sim->model(), &ShootersModel::name_caret_requested);
        p.sim->_on_name_focus_changed(true);
        p.remote->_on_name_focus_changed(true);
        for (const QString& typed : {QStringLiteral("Bobb"), QStringLiteral("Bobby "), QStringLiteral("Bo bby ")}) {
            const int at = typed == QLatin1String("Bo bby ") ? 3 : int(typed.size());
            p.remote->_on_name_text_edited(typed, at);
            QVERIFY(two.run_until([&] { return p.sim->model()->form_name() == typed; }));
            QCOMPARE(caret.last().first().toInt(), at);
            QCOMPARE(p.sim->model()->shooters()->label(B), typed);   // untrimmed while typing
        }
        QCOMPARE(p.remote->model()->form_name(), QStringLiteral("Bo bby "));
        // A setting from the simulator reaches the remote's form and record.
        p.sim->_on_field_changed("quick_shoot", true);
        QVERIFY(two.run_until([&] { return p.remote->model()->form_quick_shoot(); }));
        QCOMPARE(p.remote->model()->shooters()->record(B).value("quick_shoot"), QVariant(true));
        // Emptied and left: "Shooter" on both.
        p.remote->_on_name_text_edited(QString(), 0);
        p.remote->_on_name_focus_changed(false);
        QVERIFY(two.run_until([&] { return p.sim->model()->form_name() == QLatin1String("Shooter"); }));
        QCOMPARE(p.remote->model()->form_name(), QStringLiteral("Shooter"));
        QCOMPARE(p.remote->model()->shooters()->label(B), QStringLiteral("Shooter"));
    }

    void a_late_remote_takes_the_working_list_and_the_selection() {
        TwoInstances two;
        Pages p;
        QVERIFY(open_on_both(two, p));
        // Unsaved work on the simulator: a new shooter, another one selected and renamed.
        p.sim->_on_add_button_up();
        QVERIFY(two.run_until([&] { return p.remote->model()->shooters()->count() == 4; }));
        QCOMPARE(p.remote->model()->shooters()->ids(), p.sim->model()->shooters()->ids());   // the simulator's id on both
        p.sim->_on_shooter_button_up(B);
        p.sim->_on_name_text_edited(QStringLiteral("Robert"), 6);
        two.run(0.2);
        const int late = two.add_remote();
        write_roster(two.remote(late).user_dir(), ROSTER);
        QVERIFY(two.connect_remote(late));
        ShootersPage* page = nullptr;
        QVERIFY(two.run_until([&] { return (page = live_page(two.remote(late))) && page->model()->selected_id() == B; }, 8.0));
        QCOMPARE(page->model()->shooters()->ids(), p.sim->model()->shooters()->ids());
        QCOMPARE(names(page), (QStringList{"Ann", "Robert", "Cy", "Shooter 4"}));
        QCOMPARE(page->model()->form_name(), QStringLiteral("Robert"));
        QVERIFY(page->model()->form_visible());
    }

    // A remote that opens the page while the simulator asks to delete a
    // shooter shows the question, and its OK deletes that shooter everywhere.
    void a_late_remote_answers_the_open_deletion() {
        TwoInstances two;
        Pages p;
        QVERIFY(open_on_both(two, p));
        p.sim->_on_shooter_button_up(B);
        p.sim->_on_delete_button_up();
        QVERIFY(two.run_until([&] { return open_confirm(p.remote) != nullptr; }));
        const int late = two.add_remote();
        write_roster(two.remote(late).user_dir(), ROSTER);
        QVERIFY(two.connect_remote(late));
        ShootersPage* page = nullptr;
        Confirm* dialog = nullptr;
        QVERIFY(two.run_until([&] {
            return (page = live_page(two.remote(late))) && page->model()->selected_id() == B && (dialog = open_confirm(page));
        }, 8.0));
        two.run(0.3);
        dialog->_on_ok_button_up();
        QVERIFY(two.run_until([&] {
            return !p.sim->model()->shooters()->contains(B) && !p.remote->model()->shooters()->contains(B) && !page->model()->shooters()->contains(B);
        }));
        QCOMPARE(page->model()->shooters()->ids(), p.sim->model()->shooters()->ids());
    }

    void edits_reach_the_same_shooter_when_the_lists_differ() {
        TwoInstances two;
        Pages p;
        QVERIFY(open_on_both(two, p));
        // Each peer holds an unsaved shooter the other does not have, at the same place.
        QVERIFY(p.remote->model()->shooters()->append(unsaved(X, "Xena"), "Xena"));
        QVERIFY(p.sim->model()->shooters()->append(unsaved(Y, "Yuri"), "Yuri"));
        p.remote->_on_shooter_button_up(X);
        two.run(0.3);
        QCOMPARE(p.remote->model()->selected_id(), X);
        QCOMPARE(p.sim->model()->selected_id(), A);   // the simulator has nobody of that id
        p.remote->_on_name_text_edited(QStringLiteral("Xavier"), 6);
        p.remote->_on_field_changed("pause_on_best", true);
        two.run(0.3);
        QCOMPARE(p.sim->model()->shooters()->label(Y), QStringLiteral("Yuri"));
        QCOMPARE(p.sim->model()->shooters()->record(Y).value("pause_on_best"), QVariant(false));
        QCOMPARE(p.sim->model()->form_name(), QStringLiteral("Ann"));
        // An edit of a shooter both have changes that one on both.
        p.remote->_on_shooter_button_up(B);
        QVERIFY(two.run_until([&] { return p.sim->model()->selected_id() == B; }));
        p.remote->_on_field_changed("vitals", 3);
        QVERIFY(two.run_until([&] { return p.sim->model()->form_vitals() == 3; }));
        QCOMPARE(p.sim->model()->shooters()->record(B).value("vitals"), QVariant(3));
        QCOMPARE(p.sim->model()->shooters()->record(Y).value("vitals"), QVariant(0));
        QCOMPARE(p.remote->model()->shooters()->record(X).value("pause_on_best"), QVariant(true));
        // A deletion confirmed on the remote removes the same shooter on both.
        p.remote->_on_delete_button_up();
        Confirm* dialog = nullptr;
        QVERIFY(two.run_until([&] { return (dialog = open_confirm(p.remote)) != nullptr; }));
        dialog->_on_ok_button_up();
        QVERIFY(two.run_until([&] { return !p.sim->model()->shooters()->contains(B); }));
        QVERIFY(!p.remote->model()->shooters()->contains(B));
        QVERIFY(p.sim->model()->shooters()->contains(Y));
        QVERIFY(!p.sim->model()->form_visible());
        QVERIFY(!p.remote->model()->form_visible());
    }

    void a_remote_follows_the_simulator_at_done() {
        TwoInstances two;
        Pages p;
        QVERIFY(open_on_both(two, p));
        const QByteArray remote_file = saved_roster(two.remote().user_dir()).toJson();
        // The simulator holds a second "Ann" the remote does not: it refuses, the remote's own check passes.
        QVERIFY(p.sim->model()->shooters()->append(unsaved(Y, "ann"), "ann"));
        p.remote->_on_done_button_up();
        QVERIFY(two.run_until([&] { return two.remote().alerts().contains("Shooter names must be unique."); }));
        QVERIFY(two.sim().alerts().contains("Shooter names must be unique."));
        QVERIFY(!p.remote->model()->waiting_for_done());
        QCOMPARE(p.sim->model()->selected_id(), Y);
        two.run(0.5);
        QCOMPARE(live_page(two.remote()), p.remote);
        QCOMPARE(saved_roster(two.sim().user_dir()).array().size(), 3);
        QVERIFY(!saved_roster(two.sim().user_dir()).toJson().contains("\"ann\""));
        // Renamed on the simulator, Done passes: both go home with the simulator's roster.
        p.sim->_on_name_text_edited(QStringLiteral("Anna"), 4);
        p.remote->_on_done_button_up();
        QVERIFY(two.run_until([&] { return two.remote().main()->get_current_scene_path() == QLatin1String(ScenePaths::HOME); }, 8.0));
        QCOMPARE(two.sim().main()->get_current_scene_path(), QLatin1String(ScenePaths::HOME));
        const QJsonArray saved = saved_roster(two.sim().user_dir()).array();
        QCOMPARE(saved.size(), 4);
        QCOMPARE(saved.at(3).toObject().value("name").toString(), QStringLiteral("Anna"));
        QCOMPARE(QJsonArray::fromVariantList(two.remote().main()->Shooters->shooters), saved);
        QCOMPARE(QJsonArray::fromVariantList(two.sim().main()->Shooters->shooters), saved);
        // Only the simulator writes the file.
        QCOMPARE(saved_roster(two.remote().user_dir()).toJson(), remote_file);
    }

    // Ids as a stored file may hold them: every record is listed on every
    // peer, and Done keeps them all, each with a sound id of its own.
    // A new record or an answer to Done that a remote sends is refused by the
    // simulator and by the other remote; the same record from the simulator
    // reaches every peer.
    void records_from_anyone_but_the_simulator_are_ignored() {
        TwoInstances two;
        Pages p;
        QVERIFY(open_on_both(two, p));
        const int other_at = two.add_remote();
        write_roster(two.remote(other_at).user_dir(), ROSTER);
        QVERIFY(two.connect_remote(other_at));
        QPointer<ShootersPage> other;   // a forged answer to Done would free it
        QVERIFY(two.run_until([&] { return (other = live_page(two.remote(other_at))) && other->model()->selected_id() == A; }, 8.0));
        const QVariantList roster_before = two.remote(other_at).main()->Shooters->shooters;
        const QVariantMap record{{"id", X}, {"name", "Mallory"}};
        // This build's remote does not even send them: put them on the wire
        // as a remote of another build would, to every peer.
        MultiplayerAPI* mp = two.remote().tree()->multiplayer();
        for (const auto& [method, args] : {std::pair{"_rpc_apply_new_shooter", QVariantList{record}},
                                           std::pair{"_rpc_done_answer", QVariantList{int(ShootersPage::SAVED), QString(), QVariantList{record}}}})
            QVERIFY(mp->send_message(0, WireMessage::rpc(two.remote_id(), 0, p.remote->get_path(), QLatin1String(method), args)));
        // A selection sent after them: once every peer shows it (or has left the page), both calls have arrived.
        p.remote->_on_shooter_button_up(B);
        QVERIFY(two.run_until([&] { return p.sim->model()->selected_id() == B && (!other || other->model()->selected_id() == B); }));
        two.run(0.3);
        QVERIFY2(other && live_page(two.remote(other_at)) == other, "the other remote left the page");
        for (ShootersPage* page : {p.sim, p.remote, other.data()}) QVERIFY(!page->model()->shooters()->contains(X));
        QCOMPARE(two.remote(other_at).main()->Shooters->shooters, roster_before);
        p.sim->rpc(QStringLiteral("_rpc_apply_new_shooter"), {record});
        QVERIFY(two.run_until([&] { return p.remote->model()->shooters()->contains(X) && other->model()->shooters()->contains(X); }));
        QVERIFY(p.sim->model()->shooters()->contains(X));
        QCOMPARE(other->model()->shooters()->label(X), QStringLiteral("Mallory"));
    }

    void stored_ids_that_pages_would_refuse_data() {
        QTest::addColumn<QJsonArray>("roster");
        QTest::newRow("a UUID in capitals") << QJsonArray{QJsonObject{{"id", A.toUpper()}, {"name", "Ann"}}, QJsonObject{{"id", B}, {"name", "Bob"}}};
        QTest::newRow("one id twice") << QJsonArray{QJsonObject{{"id", A}, {"name", "Ann"}}, QJsonObject{{"id", A}, {"name", "Bob"}}};
    }
    void stored_ids_that_pages_would_refuse() {
        QFETCH(QJsonArray, roster);
        TwoInstances two;
        Pages p;
        QVERIFY(open_on_both(two, p, roster));
        QVERIFY(two.run_until([&] { return names(p.remote) == QStringList({"Ann", "Bob"}); }));
        QCOMPARE(names(p.sim), (QStringList{"Ann", "Bob"}));
        QCOMPARE(p.remote->model()->shooters()->ids(), p.sim->model()->shooters()->ids());
        QCOMPARE(p.sim->model()->shooters()->ids().first(), A);
        p.remote->_on_done_button_up();
        QVERIFY(two.run_until([&] {
            return two.sim().main()->get_current_scene_path() == ScenePaths::HOME && two.remote().main()->get_current_scene_path() == ScenePaths::HOME;
        }));
        const QJsonArray saved = saved_roster(two.sim().user_dir()).array();
        QCOMPARE(saved.size(), 2);
        const QString second = saved.at(1).toObject().value("id").toString();
        QCOMPARE(saved.at(0).toObject().value("id").toString(), A);
        QVERIFY(second != A && SetupShooterRecords::is_uuid_v4(second));
        for (TestInstance* t : {&two.sim(), &two.remote()}) {
            QCOMPARE(t->main()->Shooters->shooters.size(), 2);
            QCOMPARE(t->main()->Shooters->shooters.at(1).toMap().value("id").toString(), second);
        }
    }
};

QTEST_MAIN(TestShootersPeers)
#include "tst_shooters_peers.moc"
