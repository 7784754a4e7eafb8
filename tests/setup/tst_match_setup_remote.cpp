// The match setup page mirrored between the simulator and remotes over
// loopback: shooters added and edited from a remote, the delete
// confirmation, a remote that joins late, Done and Home from a remote, and
// what the simulator refuses from one.
#include "SetupFixture.h"
#include "TwoInstances.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/ui/components/Confirm.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSpawner.h"
#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>

using namespace setup_test;

static const QString ID_A = "3c1b8f52-7d0e-4e61-a2b4-00000000000a";
static const QString ID_R = "3c1b8f52-7d0e-4e61-a2b4-0000000000ff";

class TestMatchSetupRemote : public QObject {
    Q_OBJECT

    // Sets the same roster and module on every instance, opens the page on
    // the simulator and waits until each connected remote has its copy.
    MatchSetupPage* open(TwoInstances& two, const QVariantMap& module = module_record()) {
        for (TestInstance* i : instances(two)) {
            if (!i->main()->Shooters) continue;   // a remote that has not loaded the simulator's files yet
            i->main()->Shooters->shooters = {shooter(ID_A, "Ann", 4)};
            select_module(i->main(), module);
        }
        auto task = two.sim().main()->change_scene(MatchSetup::SCENE_PATH, false);
        if (!two.run_until([&] { return task.is_done(); })) return nullptr;
        MatchSetupPage* page = page_of(two.sim().main());
        for (int i = 0; i < two.remote_count(); ++i)
            if (two.remote_id(i) > 1 && !two.run_until([&] { return copy(two, page, i) && copy(two, page, i)->is_node_ready(); })) return nullptr;
        two.run(0.1);   // the remotes' late-join answers
        return page;
    }
    static QList<TestInstance*> instances(TwoInstances& two) {
        QList<TestInstance*> out{&two.sim()};
        for (int i = 0; i < two.remote_count(); ++i) out << &two.remote(i);
        return out;
    }
    static MatchSetupPage* copy(TwoInstances& two, MatchSetupPage* page, int remote = 0) {
        return page ? qobject_cast<MatchSetupPage*>(two.remote(remote).tree()->root()->get_node_or_null(page->get_path())) : nullptr;
    }
    // With the first of two remotes connected: the simulator's page, where two new shooters have been added.
    MatchSetupPage* open_with_two_new_shooters(TwoInstances& two) {
        if (!two.connect_remote(0)) return nullptr;
        MatchSetupPage* sim = open(two);
        if (!sim) return nullptr;
        sim->_on_shooter_select_add_new_button_up();
        sim->_on_shooter_select_add_new_button_up();
        two.run(0.1);
        return sim;
    }
    // The second remote joins: its copy of the page once it lists both shooters and `ready` holds (null if never).
    static MatchSetupPage* join_late(TwoInstances& two, MatchSetupPage* sim, const std::function<bool(MatchSetupPage*)>& ready = {}) {
        if (!two.connect_remote(1)) return nullptr;
        MatchSetupPage* late = nullptr;
        const bool joined = two.run_until([&] {
            late = copy(two, sim, 1);
            return late && late->model()->shooter_count() == 2 && (!ready || ready(late));
        });
        return joined ? late : nullptr;
    }
    static void type(MatchSetupPage* page, const QString& text) {
        QQuickItem* field = name_field(page);
        field->setProperty("text", text);
        field->setProperty("cursorPosition", text.size());
        QMetaObject::invokeMethod(field, "textEdited");
    }

private slots:
    void add_new_and_typing_on_a_remote() {
        TwoInstances two;
        QVERIFY(two.connect_remote());
        QQuickWindow window;
        window.resize(1920, 1080);
        two.sim().tree()->root()->setParentItem(window.contentItem());
        window.show();
        MatchSetupPage* sim = open(two);
        QVERIFY(sim);
        MatchSetupPage* remote = copy(two, sim);
        remote->_on_add_shooter_button_up();
        QVERIFY(two.run_until([&] { return sim->is_picker_open(); }));
        QVERIFY(remote->is_picker_open());
        remote->_on_shooter_select_add_new_button_up();
        QVERIFY(two.run_until([&] { return remote->model()->shooter_count() == 1 && !remote->model()->selected_id().isEmpty(); }));
        QCOMPARE(names_of(sim), QStringList{"Shooter 1"});
        QCOMPARE(remote->model()->selected_id(), sim->model()->selected_id());
        QCOMPARE(button_of(remote, remote->model()->selected_id())->get_path(), button_of(sim, sim->model()->selected_id())->get_path());
        QVERIFY(!sim->is_picker_open());
        QVERIFY(visible(sim, "ShooterSettings/ShooterProfile") && visible(remote, "ShooterSettings/ShooterProfile"));
        QVERIFY(visible(remote, "ShooterSettings/ShooterProfile/SaveShooter"));

        QQuickItem* sim_field = name_field(sim);
        sim_field->forceActiveFocus();
        QVERIFY(sim_field->hasActiveFocus());
        type(remote, "R");
        type(remote, "Ro");
        QVERIFY(two.run_until([&] { return button_of(sim, sim->model()->selected_id())->label_text() == "Ro"; }));
        QCOMPARE(button_of(remote, remote->model()->selected_id())->label_text(), QString("Ro"));
        QCOMPARE(sim_field->property("text").toString(), QString("Ro"));
        QCOMPARE(sim_field->property("cursorPosition").toInt(), 2);

        // Cleared and left on the remote: "Shooter" everywhere.
        type(remote, "");
        QMetaObject::invokeMethod(name_field(remote), "activeFocusChanged", Q_ARG(bool, false));
        QVERIFY(two.run_until([&] { return button_of(sim, sim->model()->selected_id())->label_text() == "Shooter"; }));
        QCOMPARE(button_of(remote, remote->model()->selected_id())->label_text(), QString("Shooter"));
        QCOMPARE(name_field(remote)->property("text").toString(), QString("Shooter"));
        two.sim().tree()->root()->setParentItem(nullptr);
    }

    void field_changed_on_a_remote() {
        TwoInstances two;
        QVERIFY(two.connect_remote());
        MatchSetupPage* sim = open(two);
        MatchSetupPage* remote = copy(two, sim);
        remote->_on_add_shooter_button_up();
        QVERIFY(two.run_until([&] { return remote->model()->picker_shooters()->count() == 1; }));
        remote->_on_shooter_select_button_up(entry_named(remote, "Ann"));
        QVERIFY(two.run_until([&] { return !remote->model()->selected_id().isEmpty(); }));
        QVERIFY(!visible(remote, "ShooterSettings/ShooterProfile/SaveShooter"));
        QQuickItem* vitals = form_control(remote, "Vitals/Text");
        vitals->setProperty("currentIndex", 2);
        QMetaObject::invokeMethod(vitals, "activated", Q_ARG(int, 2));
        QVERIFY(two.run_until([&] { return sim->model()->form().value("vitals").toInt() == Shooters::NEVER; }));
        QCOMPARE(selected_record(sim).value("vitals").toInt(), int(Shooters::NEVER));
        QCOMPARE(selected_record(remote).value("vitals").toInt(), int(Shooters::NEVER));
        QCOMPARE(form_control(sim, "Vitals/Text")->property("displayText").toString(), QString("Never"));
    }

    void delete_confirmed_on_a_remote() {
        TwoInstances two;
        QVERIFY(two.connect_remote());
        MatchSetupPage* sim = open(two);
        MatchSetupPage* remote = copy(two, sim);
        two.sim().main()->Shooters->set_shooters(two.sim().main()->Shooters->shooters);
        QFile file(two.sim().user_dir() + "/shooters.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        remote->_on_add_shooter_button_up();
        QVERIFY(two.run_until([&] { return remote->model()->picker_shooters()->count() == 1; }));
        remote->_on_shooter_select_add_new_button_up();
        QVERIFY(two.run_until([&] { return remote->model()->shooter_count() == 1 && !remote->model()->selected_id().isEmpty(); }));
        remote->_on_delete_button_up();
        QVERIFY(two.run_until([&] { return remote->get<Confirm>("ConfirmDeleteShooter"); }));
        QVERIFY(sim->get<Confirm>("ConfirmDeleteShooter"));
        remote->get<Confirm>("ConfirmDeleteShooter")->_on_ok_button_up();
        QVERIFY(two.run_until([&] { return sim->model()->shooter_count() == 0 && remote->model()->shooter_count() == 0; }));
        two.run(0.2);   // the despawn reaches the remote
        QVERIFY(remote->shooters_spawner()->spawned_nodes().isEmpty());
        for (QQuickItem* c : remote->get_node_or_null(MatchSetupPage::SHOOTER_LIST_PATH)->childItems()) QVERIFY(!qobject_cast<IconButton*>(c));
        QVERIFY(visible(sim, "ShooterSettings/NoShootersLabel") && visible(remote, "ShooterSettings/NoShootersLabel"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void late_joiner_sees_the_current_state() {
        TwoInstances two(2);
        MatchSetupPage* sim = open_with_two_new_shooters(two);
        QVERIFY(sim);
        const QString first = sim->model()->shooters()->ids().value(0);
        sim->_on_shooter_button_up(first);
        type(sim, "Archer One");
        sim->model()->set_value("max_time", 30);
        two.run(0.1);
        MatchSetupPage* late = join_late(two, sim, [&](MatchSetupPage* p) { return p->model()->selected_id() == first; });
        QVERIFY(late);
        QCOMPARE(names_of(late), (QStringList{"Archer One", "Shooter 2"}));
        QCOMPARE(name_field(late)->property("text").toString(), QString("Archer One"));
        QVERIFY(button_of(late, first)->disabled());
        QCOMPARE(late->model()->module_title(), QString("Meadow Range"));
        QCOMPARE(late->model()->max_arrows_limit(), 3);
        QCOMPARE(late->model()->value("max_time"), 30);
        QVERIFY(two.run_until([&] { return late->get<ModulePicture>("Panel/Image")->has_texture(); }));
        // The remote that was there all along agrees.
        QCOMPARE(names_of(copy(two, sim, 0)), (QStringList{"Archer One", "Shooter 2"}));
    }

    // A remote that joined late proposes "Shooter 1" again; the simulator's
    // count names the shooter on every peer.
    void late_joiner_adds_by_the_simulators_count() {
        TwoInstances two(2);
        MatchSetupPage* sim = open_with_two_new_shooters(two);
        QVERIFY(sim);
        MatchSetupPage* late = join_late(two, sim);
        QVERIFY(late);
        late->_on_shooter_select_add_new_button_up();
        QVERIFY(two.run_until([&] { return late->model()->shooter_count() == 3 && copy(two, sim, 0)->model()->shooter_count() == 3; }));
        const QStringList expected{"Shooter 1", "Shooter 2", "Shooter 3"};
        QCOMPARE(names_of(sim), expected);
        QCOMPARE(names_of(late), expected);
        QCOMPARE(names_of(copy(two, sim, 0)), expected);
    }

    void done_and_home_on_a_remote_data() {
        QTest::addColumn<bool>("done");
        QTest::newRow("Done") << true;
        QTest::newRow("Home") << false;
    }
    void done_and_home_on_a_remote() {
        QFETCH(bool, done);
        TwoInstances two;
        QVERIFY(two.connect_remote());
        MatchSetupPage* sim = open(two);
        MatchSetupPage* remote = copy(two, sim);
        remote->_rpc_open_shooter_select();
        QVERIFY(two.run_until([&] { return remote->model()->picker_shooters()->count() == 1; }));
        remote->_on_shooter_select_button_up(entry_named(remote, "Ann"));
        QVERIFY(two.run_until([&] { return remote->model()->shooter_count() == 1; }));
        const char* signal = done ? SIGNAL(request_start()) : SIGNAL(request_back());
        QSignalSpy sim_spy(sim, signal), remote_spy(remote, signal);
        QVariantList sim_match, remote_match;
        connect(sim, &MatchSetupPage::request_start, this, [&] { sim_match = two.sim().main()->Shooters->match_shooters; });
        connect(remote, &MatchSetupPage::request_start, this, [&] { remote_match = two.remote().main()->Shooters->match_shooters; });
        if (done) remote->_on_done_button_up();
        else remote->_on_home_button_up();
        QVERIFY(two.run_until([&] { return sim_spy.size() == 1 && remote_spy.size() == 1; }));
        if (done) {
            QCOMPARE(sim_match.size(), 1);
            QCOMPARE(sim_match, remote_match);
            QVERIFY(two.run_until([&] { return two.sim().main()->get_current_scene_path() == ScenePaths::MATCH_RUNNER; }));
        } else {
            QVERIFY(two.run_until([&] { return !page_of(two.sim().main()); }));
        }
    }

    void inputs_the_simulator_refuses_from_a_remote() {
        TwoInstances two;
        QVERIFY(two.connect_remote());
        MatchSetupPage* sim = open(two);
        MatchSetupPage* remote = copy(two, sim);
        // A record the remote's roster has and the simulator's does not.
        two.remote().main()->Shooters->shooters.append(shooter(ID_R, "Rogue"));
        remote->_rpc_open_shooter_select();
        QVERIFY(two.run_until([&] { return remote->model()->picker_shooters()->count() == 2; }));
        remote->_on_shooter_select_button_up(entry_named(remote, "Rogue"));
        // A whole state is the simulator's to give: from a remote it is dropped.
        const QVariantMap hacked{{"shooters", QVariantList{QVariantMap{{"record", shooter(ID_A, "Hacked")}, {"label", "Hacked"}}}}, {"selected", ID_A}};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("may only be called by the authority"));
        QVERIFY(!two.sim().tree()->multiplayer()->deliver_rpc(two.remote_id(0), sim->get_path(), "_rpc_apply_shooter_button_state", {hacked}));
        remote->rpc(QStringLiteral("_rpc_select_shooter_option"), {ID_A});   // sent after: arrives after
        QVERIFY(two.run_until([&] { return sim->model()->shooter_count() == 1 && remote->model()->shooter_count() == 1; }));
        QCOMPARE(names_of(sim), QStringList{"Ann"});
        QCOMPARE(names_of(remote), QStringList{"Ann"});
    }

    // Close in the picker on any peer closes it on every peer.
    void the_picker_closed_on_one_peer_closes_everywhere_data() {
        QTest::addColumn<int>("closer");   // -1: the simulator, else the remote's index
        QTest::newRow("first remote") << 0;
        QTest::newRow("second remote") << 1;
        QTest::newRow("simulator") << -1;
    }
    void the_picker_closed_on_one_peer_closes_everywhere() {
        QFETCH(int, closer);
        TwoInstances two(2);
        QVERIFY(two.connect_remote(0) && two.connect_remote(1));
        QVERIFY(two.past_start_road());
        MatchSetupPage* sim = open(two);
        QVERIFY(sim);
        const QList<QPointer<MatchSetupPage>> pages{sim, copy(two, sim, 0), copy(two, sim, 1)};
        const auto all_open = [&](bool open) {
            for (MatchSetupPage* p : pages)
                if (!p || p->is_picker_open() != open) return false;
            return true;
        };
        pages.at(1 + (closer + 1) % 2)->_on_add_shooter_button_up();
        QVERIFY(two.run_until([&] { return all_open(true); }));
        MatchSetupPage* closing = pages.at(closer + 1);
        QMetaObject::invokeMethod(closing->shooter_select()->findChild<QQuickItem*>("CloseButton"), "button_up");
        QVERIFY(!closing->is_picker_open());
        QVERIFY(two.run_until([&] { return all_open(false); }));
        two.run(0.5);
        QVERIFY(all_open(false));
    }
};

QTEST_MAIN(TestMatchSetupRemote)
#include "tst_match_setup_remote.moc"
