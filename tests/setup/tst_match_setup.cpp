// The match setup page on the simulator alone: the checks of Done, what it
// hands over and saves, the picker and Add New within the module's limits,
// the arrows rule, the form, deletion, the scroll bar, and the inputs a
// peer may send that the page refuses or repairs.
#include "SetupFixture.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ToggleButton.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QFile>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QSignalSpy>

using namespace setup_test;

static const QString ID_A = "0a6f3c2e-5b1d-4c8e-9f00-00000000000a";
static const QString ID_B = "0a6f3c2e-5b1d-4c8e-9f00-00000000000b";
static const QString ID_C = "0a6f3c2e-5b1d-4c8e-9f00-00000000000c";

class TestMatchSetup : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> t;
    MatchSetupPage* page = nullptr;

    Main* main() const { return t->main(); }
    Shooters* roster() const { return main()->Shooters; }
    QString roster_file() const { return t->user_dir() + "/shooters.json"; }

    void open(const QVariantMap& module = module_record(), const QVariantList& shooters = {}) {
        t = std::make_unique<TestInstance>();
        t->run(4.0);   // start-up is over
        roster()->shooters = shooters;
        select_module(main(), module);
        auto task = main()->change_scene(MatchSetup::SCENE_PATH, false);
        QVERIFY(t->run_until([&] { return task.is_done(); }));
        t->frames(2);
        page = page_of(main());
        QVERIFY(page);
        for (ShooterListModel* list : {page->model()->shooters(), page->model()->picker_shooters()})
            new QAbstractItemModelTester(list, QAbstractItemModelTester::FailureReportingMode::QtTest, list);
    }
    void choose(const QString& name) {
        page->_on_add_shooter_button_up();
        const QString entry = entry_named(page, name);
        QVERIFY2(!entry.isEmpty(), qPrintable(name));
        page->_on_shooter_select_button_up(entry);
        page->shooter_select()->hide_popup();
    }
    QString add_new() {
        page->_on_add_shooter_button_up();
        page->_on_shooter_select_add_new_button_up();
        t->frames(2);
        return page->model()->selected_id();
    }
    QString label_of(const QString& id) const {
        IconButton* b = button_of(page, id);
        return b ? b->label_text() : QString();
    }
    void type_name(const QString& text) {
        QQuickItem* field = name_field(page);
        field->setProperty("text", text);
        QMetaObject::invokeMethod(field, "textEdited");
    }
    QVariantList file_roster() const {
        QFile f(roster_file());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).toVariant().toList();
    }
    QStringList match_names() const {
        QStringList out;
        for (const QVariant& v : roster()->match_shooters) out << v.toMap().value("name").toString();
        return out;
    }
    Confirm* dialog() const { return page->get<Confirm>("ConfirmDeleteShooter"); }
    // A call as it arrives from peer 7.
    bool from_peer(const QString& method, const QVariantList& args) {
        return t->tree()->multiplayer()->deliver_rpc(7, page->get_path(), method, args);
    }

private slots:
    void cleanup() {
        page = nullptr;
        t.reset();
    }

    void opens_empty_with_the_module_defaults() {
        open();
        QCOMPARE(page->model()->shooter_count(), 0);
        QVERIFY(!visible(page, "ShooterSettings/ShooterProfile"));
        QVERIFY(visible(page, "ShooterSettings/NoShootersLabel"));
        QVERIFY(!page->is_picker_open());
        QCOMPARE(page->model()->module_title(), QString("Meadow Range"));
        QCOMPARE(page->model()->value("max_arrows"), 3);
        QCOMPARE(page->model()->max_arrows_limit(), 3);
        // The row binds to the field's definition, which follows the module.
        QCOMPARE(page->get_node_or_null("MatchSettings/MaxArrows/Text")->property("max_value").toDouble(), 3.0);
        QCOMPARE(name_field(page)->property("placeholderText").toString(), QString("Shooter"));
        QCOMPARE(page->model()->value("arrows_per_round"), 5);
        QVERIFY(page->get<ModulePicture>("Panel/Image")->has_texture());
    }

    // A module of more scenes than the field's own bound: the row takes the module's bound before its value.
    void a_module_of_many_scenes_bounds_the_match() {
        QVariantMap module = module_record();
        QVariantList scenes;
        for (int i = 0; i < 120; ++i) scenes << QVariantMap{{"file", QString::number(i)}};
        module.insert("scenes", scenes);
        open(module);
        QCOMPARE(page->model()->value("max_arrows"), 120);
        QQuickItem* field = page->get_node_or_null("MatchSettings/MaxArrows/Text");
        QCOMPARE(field->property("max_value").toDouble(), 120.0);
        QCOMPARE(field->property("value").toDouble(), 120.0);
    }

    void done_checks_data() {
        QTest::addColumn<int>("minimum");         // -1: the module has no "shooters"
        QTest::addColumn<QStringList>("names");   // typed into new shooters, in order
        QTest::addColumn<QString>("alert");       // empty: Done goes through
        QTest::addColumn<QStringList>("match");
        QTest::newRow("no shooters") << -1 << QStringList{} << "Add a shooter to continue" << QStringList{};
        QTest::newRow("below the module's minimum") << 2 << QStringList{"Ann"} << "At least 2 shooters required" << QStringList{};
        QTest::newRow("no shooters object: one is enough") << -1 << QStringList{"Ann"} << "" << QStringList{"Ann"};
        QTest::newRow("minimum met") << 2 << QStringList{"Ann", "Bob"} << "" << QStringList{"Ann", "Bob"};
        QTest::newRow("duplicate names") << -1 << QStringList{"Robin", "Robin"} << "" << QStringList{"Robin", "Robin"};
        QTest::newRow("blank name") << -1 << QStringList{"   "} << "" << QStringList{"Shooter"};
        QTest::newRow("blanks around a name") << -1 << QStringList{"  Ann  "} << "" << QStringList{"Ann"};
    }
    void done_checks() {
        QFETCH(int, minimum);
        QFETCH(QStringList, names);
        QFETCH(QString, alert);
        QFETCH(QStringList, match);
        open(module_record(minimum));
        for (const QString& name : names) {
            add_new();
            type_name(name);
        }
        QSignalSpy start(page, &MatchSetupPage::request_start);
        page->_on_done_button_up();
        if (!alert.isEmpty()) {
            QCOMPARE(alerts(main()).value(0), alert);
            QCOMPARE(start.size(), 0);
            QVERIFY(roster()->match_shooters.isEmpty());
            QVERIFY(!QFile::exists(roster_file()));
            t->run(0.5);
            QCOMPARE(main()->get_current_scene_path(), QString(MatchSetup::SCENE_PATH));
            return;
        }
        QCOMPARE(start.size(), 1);
        QCOMPARE(match_names(), match);
        QSet<QString> ids;
        for (const QVariant& v : roster()->match_shooters) ids.insert(v.toMap().value("id").toString());
        QCOMPARE(ids.size(), match.size());
        QCOMPARE(file_roster().size(), match.size());
    }

    void match_settings_stay_in_range_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("arrows");
        QTest::addColumn<int>("max_arrows");
        QTest::addColumn<int>("minutes");
        QTest::newRow("arrows per round") << "arrows_per_round" << 7 << 7 << 3 << 0;
        QTest::newRow("no round without an arrow") << "arrows_per_round" << 0 << 1 << 3 << 0;
        QTest::newRow("arrows above the range") << "arrows_per_round" << 99 << 20 << 3 << 0;
        QTest::newRow("match arrows") << "max_arrows" << 2 << 5 << 2 << 0;
        QTest::newRow("match arrows above the scenes") << "max_arrows" << 9 << 5 << 3 << 0;
        QTest::newRow("match arrows below none") << "max_arrows" << -1 << 5 << 0 << 0;
        QTest::newRow("time limit") << "max_time" << 30 << 5 << 3 << 30;
        QTest::newRow("time limit above the range") << "max_time" << 999 << 5 << 3 << 180;
        QTest::newRow("time limit below none") << "max_time" << -5 << 5 << 3 << 0;
        QTest::newRow("unknown setting") << "rounds" << 4 << 5 << 3 << 0;
    }
    void match_settings_stay_in_range() {
        QFETCH(QString, key);
        QFETCH(int, value);
        QFETCH(int, arrows);
        QFETCH(int, max_arrows);
        QFETCH(int, minutes);
        open();
        add_new();
        QVERIFY(from_peer("_rpc_set_match_setting", {key, value}));
        page->_on_done_button_up();
        QCOMPARE(roster()->arrows_per_round, arrows);
        QCOMPARE(roster()->max_arrows, max_arrows);
        QCOMPARE(roster()->shooting_time, minutes);
    }

    void new_shooters_saved_unless_marked_not_to() {
        open(module_record(), {shooter(ID_A, "Ann")});
        choose("Ann");
        add_new();
        add_new();
        page->model()->set_shooter_field(page->model()->selected_id(), "save_shooter", false);
        page->_on_done_button_up();
        QCOMPARE(match_names(), (QStringList{"Ann", "Shooter 1", "Shooter 2"}));
        for (const QVariant& v : roster()->match_shooters) {
            QVERIFY(v.toMap().value("selected").toBool());
            QVERIFY(v.toMap().contains("save_shooter"));
        }
        const QVariantList saved = file_roster();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved[0].toMap(), roster()->shooters[0].toMap());
        const QVariantMap added = saved[1].toMap();
        QCOMPARE(added.value("name").toString(), QString("Shooter 1"));
        QStringList keys = added.keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"default_arrow_count", "id", "name", "pause_on_best", "scores", "vitals", "zoom"}));
        QVERIFY(SetupShooterRecords::is_uuid_v4(added.value("id").toString()));
        QCOMPARE(added.value("scores").toList().size(), 0);
        QCOMPARE(roster()->shooters.size(), 2);
    }

    void roster_shooters_change_only_for_the_match() {
        open(module_record(), {shooter(ID_A, "Ann")});
        choose("Ann");
        type_name("Annie");
        page->model()->set_shooter_field(ID_A, "vitals", int(Shooters::NEVER));
        page->model()->set_shooter_field(ID_A, "pause_on_best", false);
        page->_on_done_button_up();
        const QVariantMap played = roster()->match_shooters.value(0).toMap();
        QCOMPARE(played.value("name").toString(), QString("Annie"));
        QCOMPARE(played.value("vitals").toInt(), int(Shooters::NEVER));
        QCOMPARE(played.value("quick_shoot").toBool(), true);   // other roster keys ride along
        QCOMPARE(roster()->shooters.value(0).toMap(), shooter(ID_A, "Ann"));
        QVERIFY(!QFile::exists(roster_file()));
    }

    void module_maximum_limits_adding() {
        open(module_record(-1, 2), {shooter(ID_A, "Ann"), shooter(ID_B, "Bob"), shooter(ID_C, "Cid")});
        choose("Ann");
        choose("Bob");
        page->_on_add_shooter_button_up();
        QCOMPARE(alerts(main()).value(0), QString("Maximum shooters reached"));
        QVERIFY(!page->is_picker_open());
        page->_rpc_open_shooter_select();   // as from a peer that still had room
        QVERIFY(!page->is_picker_open());
        // With the picker open (a shooter was removed, then put back).
        page->_rpc_confirm_delete_shooter();
        dialog()->_okay();
        page->_on_add_shooter_button_up();
        QVERIFY(page->is_picker_open());
        page->_on_shooter_select_button_up(entry_named(page, "Cid"));
        QCOMPARE(page->model()->shooter_count(), 2);
        const int before = int(alerts(main()).size());
        page->_on_shooter_select_button_up(entry_named(page, "Bob"));
        QCOMPARE(int(alerts(main()).size()), before + 1);
        QCOMPARE(names_of(page), (QStringList{"Ann", "Cid"}));
        page->_on_shooter_select_add_new_button_up();
        QVERIFY(!page->is_picker_open());
        QCOMPARE(page->model()->shooter_count(), 2);
        QCOMPARE(int(alerts(main()).size()), before + 2);
    }

    void listed_roster_shooter_is_selected_not_added() {
        open(module_record(), {shooter(ID_A, "Ann"), shooter(ID_B, "Bob")});
        choose("Ann");
        choose("Bob");
        page->_on_add_shooter_button_up();
        page->_on_shooter_select_button_up(entry_named(page, "Ann"));
        QCOMPARE(page->model()->shooter_count(), 2);
        QCOMPARE(label_of(page->model()->selected_id()), QString("Ann"));
        QVERIFY(!visible(page, "ShooterSettings/ShooterProfile"));   // the picker is still open
        QCOMPARE(picker_names(page), (QStringList{"Ann", "Bob"}));
    }

    void picker_closes_on_a_press_outside_its_panel() {
        open(module_record(), {shooter(ID_A, "Ann")});
        choose("Ann");
        add_new();
        page->_rpc_confirm_delete_shooter();
        dialog()->_okay();
        QVERIFY(page->model()->selected_id().isEmpty());
        page->_on_add_shooter_button_up();
        PopupPanel* picker = page->shooter_select();
        QCOMPARE(picker->mapRectToItem(page, QRectF(QPointF(), picker->size())), QRectF(QPointF(), page->size()));
        auto press = [&](const QPointF& at) {
            QMouseEvent e(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(picker, &e);
        };
        press(QPointF(page->width() / 2, page->height() / 2));   // on the panel
        QVERIFY(picker->is_open());
        press(QPointF(10, 10));
        QVERIFY(!picker->is_open());
        QCOMPARE(page->model()->selected_id(), listed_named(page, "Ann"));
        QVERIFY(visible(page, "ShooterSettings/ShooterProfile"));
        QVERIFY(!visible(page, "ShooterSettings/NoShootersLabel"));
    }

    void new_shooters_are_numbered_on() {
        open();
        add_new();
        const QString second = add_new();
        QCOMPARE(names_of(page), (QStringList{"Shooter 1", "Shooter 2"}));
        QCOMPARE(page->model()->selected_id(), second);
        page->_rpc_confirm_delete_shooter();
        dialog()->_okay();
        t->frames(1);
        add_new();
        QCOMPARE(names_of(page), (QStringList{"Shooter 1", "Shooter 3"}));
        // The list shows one button per listed shooter, in list order, named by its id.
        QStringList shown;
        for (QQuickItem* c : page->get_node_or_null(MatchSetupPage::SHOOTER_LIST_PATH)->childItems())
            if (auto* b = qobject_cast<IconButton*>(c)) shown << b->name();
        QCOMPARE(shown, page->model()->shooters()->ids());
        QVERIFY(!button_of(page, second));
        QVERIFY(button_of(page, page->model()->selected_id())->disabled());
        QVERIFY(visible(page, "ShooterSettings/ShooterProfile/SaveShooter"));
    }

    void arrows_follow_roster_shooters_until_set_by_hand() {
        open(module_record(), {shooter(ID_A, "Ann", 3), shooter(ID_B, "Bob", 2)});
        QCOMPARE(page->model()->value("arrows_per_round"), 5);
        choose("Ann");
        QCOMPARE(page->model()->value("arrows_per_round"), 3);
        QVERIFY(!visible(page, "ShooterSettings/ShooterProfile/SaveShooter"));
        add_new();
        QCOMPARE(page->model()->value("arrows_per_round"), 3);
        page->model()->set_value("arrows_per_round", 6);
        choose("Bob");
        QCOMPARE(page->model()->value("arrows_per_round"), 6);
        page->_rpc_confirm_delete_shooter();
        dialog()->_okay();
        QCOMPARE(page->model()->value("arrows_per_round"), 6);
    }

    void deleting_asks_once_and_only_ok_removes() {
        open();
        page->_on_delete_button_up();
        QVERIFY(!dialog());
        add_new();
        page->_on_delete_button_up();
        QPointer<Confirm> first = dialog();
        QVERIFY(first);
        QCOMPARE(first->confirm_text(), QString("Are you sure you want to delete this shooter?"));
        page->_on_delete_button_up();
        int dialogs = 0;
        for (QQuickItem* c : page->childItems()) dialogs += qobject_cast<Confirm*>(c) ? 1 : 0;
        QCOMPARE(dialogs, 1);
        first->_on_cancel_button_up();
        t->frames(1);
        QCOMPARE(page->model()->shooter_count(), 1);
        page->_on_delete_button_up();
        dialog()->_on_ok_button_up();
        t->frames(1);
        QCOMPARE(page->model()->shooter_count(), 0);
        QVERIFY(page->model()->selected_id().isEmpty());
        QVERIFY(!visible(page, "ShooterSettings/ShooterProfile"));
        QVERIFY(visible(page, "ShooterSettings/NoShootersLabel"));
        QVERIFY(!QFile::exists(roster_file()));
    }

    void scroll_bar_shows_from_seven_shooters() {
        open();
        for (int i = 0; i < 6; ++i) add_new();
        QQuickItem* bar = page->get_node_or_null("Panel/Menu/LeftScrollBar");
        QCOMPARE(bar->opacity(), 0.0);
        add_new();
        QCOMPARE(bar->opacity(), 1.0);
        page->_rpc_confirm_delete_shooter();
        dialog()->_okay();
        QCOMPARE(bar->opacity(), 0.0);
    }

    void releases_during_a_list_drag_select_nothing() {
        open();
        const QString first_id = add_new();
        add_new();
        IconButton* first = button_of(page, first_id);
        QVERIFY(first);
        page->_on_scroll_container_scroll_started();
        QVERIFY(main()->Flags->scrolling);
        const QPointF at(20, 20);
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, {}, {});
        QCoreApplication::sendEvent(first, &press);
        QCoreApplication::sendEvent(first, &release);
        QVERIFY(page->model()->selected_id() != first_id);
        page->_on_scroll_container_scroll_ended();
        QVERIFY(!main()->Flags->scrolling);
        QCoreApplication::sendEvent(first, &press);
        QCoreApplication::sendEvent(first, &release);
        QCOMPARE(page->model()->selected_id(), first_id);
    }

    void selecting_another_shooter_stores_the_form() {
        open();
        const QString first = add_new();
        type_name("  Ann  ");
        auto* pause = qobject_cast<ToggleButton*>(page->get_node_or_null("ShooterSettings/ShooterProfile/PauseBestShot/Text"));
        pause->set_button_pressed(true);
        QCOMPARE(label_of(first), QString("  Ann  "));
        add_new();
        QCOMPARE(record_of(page, first).value("name").toString(), QString("Ann"));
        QCOMPARE(label_of(first), QString("Ann"));
        QCOMPARE(record_of(page, first).value("pause_on_best").toBool(), true);
        QCOMPARE(page->model()->form().value("name").toString(), QString("Shooter 2"));
        QVERIFY(!pause->button_pressed());
        page->_on_shooter_button_up(first);
        QCOMPARE(page->model()->form().value("name").toString(), QString("Ann"));
        QVERIFY(pause->button_pressed());
    }

    // Calls as they arrive from another peer, which the page checks itself:
    // each row's calls (a method and its arguments; "{page}" in a text stands
    // for the page's path, "{Ann}" for the path of Ann's button) and what the
    // page shows after them. Bob is selected when they arrive.
    void refused_peer_inputs_data() {
        QTest::addColumn<QVariantList>("calls");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QVariantMap>("ann");
        QTest::addColumn<QVariantMap>("bob");
        QTest::addColumn<int>("form_vitals");
        const auto call = [](const QString& method, const QVariantList& args) { return QVariantList{method} + args; };
        const QString long_name = "\u202E" + QString(" Zed\n\t ") + QString(200, QChar('x'));
        const QString long_name_kept = QString(" Zed ") + QString(59, QChar('x'));
        const QVariantMap ann{{"vitals", 1}, {"zoom", 2}};
        const QVariantMap bob{{"vitals", 1}, {"zoom", 2}, {"pause_on_best", true}, {"save_shooter", true}, {"default_arrow_count", 5}};
        const QStringList both{"Ann", "Bob"};
        QTest::newRow("a roster id this roster does not have")
            << QVariantList{call("_rpc_select_shooter_option", {"1b9d6bcd-bbfd-4b2d-9b5d-ab8dfbbd4bed"})} << both << "Bob" << ann << bob << 1;
        QTest::newRow("button paths outside the list")
            << QVariantList{call("_rpc_select_shooter", {"{page}/Panel/Menu/AddShooter"}), call("_rpc_select_shooter", {"/root/Main"}),
                            call("_rpc_select_shooter", {QString("{page}/") + MatchSetupPage::PICKER_GRID_PATH + "/" + ID_A})}
            << both << "Bob" << ann << bob << 1;
        QTest::newRow("a button path of the list is taken") << QVariantList{call("_rpc_select_shooter", {"{Ann}"})} << both << "Ann" << ann << bob << 1;
        QTest::newRow("a new shooter's id that is no version 4 UUID")
            << QVariantList{call("_rpc_select_add_new_shooter", {"Cid", "../../Panel"})} << QStringList{"Ann", "Bob", "Shooter 1"} << "Shooter 1"
            << ann << bob << 0;
        QTest::newRow("a new shooter's id already listed")
            << QVariantList{call("_rpc_select_add_new_shooter", {"Cid", ID_A})} << QStringList{"Ann", "Bob", "Shooter 1"} << "Shooter 1" << ann << bob << 0;
        // A new shooter's name is this page's own count, whatever the peer proposed.
        QTest::newRow("a proposed name, and names with controls, blanks and no end")
            << QVariantList{call("_rpc_select_add_new_shooter", {long_name, ID_C}), call("_rpc_set_shooter_name", {ID_A, long_name, 3})}
            << QStringList{long_name_kept, "Bob", "Shooter 1"} << "Shooter 1" << ann << bob << 0;
        QTest::newRow("a choice outside the option table")
            << QVariantList{call("_rpc_set_shooter_field", {ID_B, "vitals", 9}), call("_rpc_set_shooter_field", {ID_B, "zoom", -1})} << both << "Bob"
            << ann << bob << 1;
        QTest::newRow("a flag that is no flag")
            << QVariantList{call("_rpc_set_shooter_field", {ID_B, "pause_on_best", "no"}), call("_rpc_set_shooter_field", {ID_B, "save_shooter", 0}),
                            call("_rpc_set_shooter_field", {ID_B, "default_arrow_count", 1})}
            << both << "Bob" << ann << bob << 1;
        QTest::newRow("an edit of a shooter not selected here")
            << QVariantList{call("_rpc_set_shooter_name", {ID_A, "Anna", 4}), call("_rpc_set_shooter_field", {ID_A, "vitals", int(Shooters::NEVER)})}
            << QStringList{"Anna", "Bob"} << "Bob" << QVariantMap{{"vitals", int(Shooters::NEVER)}, {"zoom", 2}} << bob << 1;
        QTest::newRow("a name finished for a shooter not selected here")
            << QVariantList{call("_rpc_set_shooter_name", {ID_A, "Anna", 4}), call("_rpc_finalize_shooter_name", {ID_A})}
            << QStringList{"Shooter", "Bob"} << "Bob" << ann << bob << 1;
        QTest::newRow("an edit of a shooter not listed")
            << QVariantList{call("_rpc_set_shooter_name", {ID_C, "Eve", 1}), call("_rpc_finalize_shooter_name", {""})} << both << "Bob" << ann << bob << 1;
    }
    void refused_peer_inputs() {
        QFETCH(QVariantList, calls);
        QFETCH(QStringList, names);
        QFETCH(QString, selected);
        QFETCH(QVariantMap, ann);
        QFETCH(QVariantMap, bob);
        QFETCH(int, form_vitals);
        open(module_record(), {shooter(ID_A, "Ann"), shooter(ID_B, "Bob")});
        choose("Ann");
        choose("Bob");
        QCOMPARE(page->model()->selected_id(), listed_named(page, "Bob"));
        for (const QVariant& c : calls) {
            QVariantList args = c.toList();
            const QString method = args.takeFirst().toString();
            for (QVariant& a : args)
                if (a.typeId() == QMetaType::QString)
                    a = a.toString().replace("{page}", page->get_path()).replace("{Ann}", button_of(page, ID_A)->get_path());
            QVERIFY2(from_peer(method, args), qPrintable(method));
        }
        QCOMPARE(names_of(page), names);
        QCOMPARE(label_of(page->model()->selected_id()), selected);
        QCOMPARE(page->model()->form().value("name").toString(), selected);
        QCOMPARE(page->model()->form().value("vitals").toInt(), form_vitals);
        for (const auto& [id, want] : {std::pair{ID_A, ann}, std::pair{ID_B, bob}}) {
            const QVariantMap record = record_of(page, id);
            for (auto it = want.begin(); it != want.end(); ++it) QCOMPARE(record.value(it.key()), it.value());
        }
        // Whatever id a peer sent, every listed shooter has a version 4 UUID of its own, which names its button.
        const QStringList ids = page->model()->shooters()->ids();
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        for (const QString& id : ids) {
            QVERIFY2(SetupShooterRecords::is_uuid_v4(id), qPrintable(id));
            QVERIFY(button_of(page, id));
        }
    }

    void roster_fill_offered_on_request() {
        open();
        QVERIFY(!page->_load_shooters_from_globals());
        roster()->shooters = {shooter(ID_A, "Ann"), QVariant(42), shooter(ID_B, "Bob")};
        QVERIFY(page->_load_shooters_from_globals());
        QCOMPARE(names_of(page), (QStringList{"Ann", "Bob"}));
        QCOMPARE(label_of(page->model()->selected_id()), QString("Ann"));
    }
};

QTEST_MAIN(TestMatchSetup)
#include "tst_match_setup.moc"
