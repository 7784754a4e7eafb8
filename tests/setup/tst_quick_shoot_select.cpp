// The quick-shoot picker on its own under a stand-in page: what it offers,
// the module's limits on the choice, what Start hands over, and a tap on a
// remote that picks on the simulator too.
#include "SetupFixture.h"
#include "TwoInstances.h"
#include "app/ui/components/QuickShootSelect.h"
#include <QMouseEvent>
#include <QSignalSpy>

using namespace setup_test;

static const QString ID_A = "6d2a4a8e-0c1f-4b7e-8a11-00000000000a";
static const QString ID_B = "6d2a4a8e-0c1f-4b7e-8a11-00000000000b";
static const QString ID_C = "6d2a4a8e-0c1f-4b7e-8a11-00000000000c";

// Roster order c, A, b, plus shooters the picker leaves out.
static QVariantList roster() {
    return {shooter(ID_C, "c"), shooter(ID_A, "A"), shooter("", "No id"), shooter("6d2a4a8e-0c1f-4b7e-8a11-00000000000d", "Off", 5, false),
            QVariant("not a record"), shooter(ID_B, "b")};
}

static QStringList names(const QVariantList& records) {
    QStringList out;
    for (const QVariant& v : records) out << v.toMap().value("name").toString();
    return out;
}

static QuickShootSelect* add_picker(TestInstance& t, const QVariantList& shooters, const QVariantMap& module) {
    t.main()->Shooters->shooters = shooters;
    t.main()->Modules->set_selected_module_data(module);
    auto* host = new StubPage;
    host->set_name("PickerHost");
    host->setSize({1920, 1080});
    t.main()->add_child(host);
    auto* picker = qobject_cast<QuickShootSelect*>(t.tree()->instantiate(QuickShootSelect::SCENE_PATH));
    picker->set_name("QuickShootSelect");
    host->add_child(picker);
    return picker;
}

static QQuickItem* start_button(QuickShootSelect* p) { return p->get_node_or_null("Panel/Buttons/StartButton"); }
// The grid's button for a shooter: the one the picker knows, at the path its id names.
static IconButton* button_of(QuickShootSelect* p, const QString& id) {
    IconButton* b = p->_button_by_id.value(id);
    return b && b == p->get_node_or_null("Panel/Scroll/Grid/" + id) ? b : nullptr;
}
// What the Start button shows.
static bool start_enabled(QuickShootSelect* p) { return !start_button(p)->property("disabled").toBool(); }

// A simulator and a remote, each with the picker open on the same roster, at most two shooters.
struct OpenPickers {
    TwoInstances two;
    QuickShootSelect* sim = nullptr;
    QuickShootSelect* remote = nullptr;
    bool open() {
        if (!two.connect_remote()) return false;
        sim = add_picker(two.sim(), roster(), module_record(-1, 2));
        remote = add_picker(two.remote(), roster(), module_record(-1, 2));
        sim->open();
        remote->open();
        return true;
    }
};

class TestQuickShootSelect : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> t;
    QuickShootSelect* picker = nullptr;

    void make(const QVariantMap& module = module_record(), const QVariantList& shooters = roster()) {
        t = std::make_unique<TestInstance>();
        picker = add_picker(*t, shooters, module);
    }
    void tap(const QString& id) {
        IconButton* b = button_of(picker, id);
        QVERIFY(b);
        QMetaObject::invokeMethod(b, "button_up");
    }

private slots:
    void cleanup() { t.reset(); }

    void offers_quick_shoot_shooters_by_name() {
        make();
        QVERIFY(!picker->is_open());
        picker->open();
        QVERIFY(picker->is_open());
        QCOMPARE(picker->size(), QSizeF(1920, 1080));
        QStringList shown;
        for (QQuickItem* c : picker->get_node_or_null("Panel/Scroll/Grid")->childItems())
            if (auto* b = qobject_cast<IconButton*>(c)) shown << b->label_text();
        QCOMPARE(shown, (QStringList{"A", "b", "c"}));
        IconButton* a = button_of(picker, ID_A);
        QVERIFY(a);
        QCOMPARE(a->name(), ID_A);
        QVERIFY(a->show_initial());
        QVERIFY(a->radio_button());
        QCOMPARE(a->theme_type_variation(), QString("ButtonIconReverse"));
        tap(ID_A);
        QCOMPARE(a->theme_type_variation(), QString("ButtonIcon"));
        // Only Start and Cancel close it: a press beside the panel is swallowed.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(picker, &press);
        QVERIFY(picker->is_open());
    }

    void nobody_enabled_keeps_it_closed() {
        make(module_record(), {shooter(ID_A, "A", 5, false), shooter("  ", "Blank id")});
        picker->open();
        QVERIFY(!picker->is_open());
        QCOMPARE(alerts(t->main()), QStringList{"No shooters enabled for Quick Shoot. Enable them in Shooters."});
    }

    void module_limits_data() {
        QTest::addColumn<int>("min");   // -1: no "shooters" object
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("start");
        QTest::newRow("no limits given: one needed") << -1 << -1 << QStringList{} << 0 << false;
        QTest::newRow("no limits given: no maximum") << -1 << -1 << QStringList{ID_A, ID_B, ID_C} << 3 << true;
        QTest::newRow("maximum 2: a third is refused") << -1 << 2 << QStringList{ID_A, ID_B, ID_C} << 2 << true;
        QTest::newRow("maximum 2: deselecting frees a slot") << -1 << 2 << QStringList{ID_A, ID_B, ID_A, ID_C} << 2 << true;
        QTest::newRow("minimum 2 with one") << 2 << -1 << QStringList{ID_A} << 1 << false;
        QTest::newRow("minimum 2 with two") << 2 << -1 << QStringList{ID_A, ID_B} << 2 << true;
        QTest::newRow("minimum 0 with none") << 0 << -1 << QStringList{} << 0 << true;
        QTest::newRow("unknown and blank ids") << -1 << -1 << QStringList{"nobody", "  "} << 0 << false;
    }
    void module_limits() {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QStringList, taps);
        QFETCH(int, selected);
        QFETCH(bool, start);
        make(module_record(min, max));
        picker->open();
        for (const QString& id : taps) picker->_rpc_toggle_shooter(id);
        QCOMPARE(int(picker->model()->selected().size()), selected);
        QCOMPARE(start_enabled(picker), start);
        QCOMPARE(picker->model()->start_enabled(), start);
        QSignalSpy started(picker, &QuickShootSelect::start_requested);
        picker->_rpc_start_pressed();
        QCOMPARE(started.size(), start ? 1 : 0);
        QCOMPARE(picker->is_open(), !start);
    }

    void start_hands_over_copies_in_roster_order() {
        make();
        picker->open();
        tap(ID_A);
        tap(ID_C);
        QSignalSpy started(picker, &QuickShootSelect::start_requested);
        QMetaObject::invokeMethod(start_button(picker), "button_up");
        QCOMPARE(started.size(), 1);
        QVariantList chosen = started.first().first().toList();
        QCOMPARE(names(chosen), (QStringList{"c", "A"}));
        QCOMPARE(chosen[0].toMap(), shooter(ID_C, "c"));
        QVERIFY(!picker->is_open());
        // The records are copies: the roster keeps its own.
        chosen[0] = QVariantMap{{"name", "changed"}};
        QCOMPARE(t->main()->Shooters->shooters[0].toMap(), shooter(ID_C, "c"));
        // The next open starts with nothing chosen.
        picker->open();
        QVERIFY(picker->model()->selected().isEmpty());
        QCOMPARE(button_of(picker, ID_A)->theme_type_variation(), QString("ButtonIconReverse"));
    }

    void start_after_cancel_starts_nothing() {
        make(module_record(0));
        picker->open();
        QSignalSpy started(picker, &QuickShootSelect::start_requested);
        QMetaObject::invokeMethod(picker->get_node_or_null("Panel/Buttons/CancelButton"), "button_up");
        QVERIFY(!picker->is_open());
        picker->_rpc_start_pressed();
        QCOMPARE(started.size(), 0);
        picker->open();
        picker->_rpc_start_pressed();
        QCOMPARE(started.size(), 1);
        QVERIFY(started.first().first().toList().isEmpty());
    }

    void tap_on_a_remote_picks_everywhere() {
        OpenPickers p;
        QVERIFY(p.open());
        QSignalSpy sim_started(p.sim, &QuickShootSelect::start_requested);
        QSignalSpy remote_started(p.remote, &QuickShootSelect::start_requested);
        QMetaObject::invokeMethod(button_of(p.remote, ID_B), "button_up");
        QMetaObject::invokeMethod(button_of(p.sim, ID_A), "button_up");
        QVERIFY(p.two.run_until([&] { return p.sim->model()->selected().size() == 2 && p.remote->model()->selected().size() == 2; }));
        QCOMPARE(button_of(p.sim, ID_B)->theme_type_variation(), QString("ButtonIcon"));
        QMetaObject::invokeMethod(start_button(p.remote), "button_up");
        QVERIFY(p.two.run_until([&] { return sim_started.size() == 1 && remote_started.size() == 1; }));
        QCOMPARE(names(sim_started.first().first().toList()), (QStringList{"A", "b"}));
        QCOMPARE(names(remote_started.first().first().toList()), (QStringList{"A", "b"}));
        QVERIFY(!p.sim->is_open());
    }

    // Under the maximum, a remote's tap and the simulator's tap cross: the
    // simulator takes its own first and refuses the other, and the remote
    // shows what the simulator decided.
    void crossing_taps_settle_as_the_simulator_decides() {
        OpenPickers p;
        QVERIFY(p.open());
        QMetaObject::invokeMethod(button_of(p.sim, ID_A), "button_up");
        QVERIFY(p.two.run_until([&] { return p.remote->model()->selected().size() == 1; }));
        QMetaObject::invokeMethod(button_of(p.remote, ID_B), "button_up");
        QMetaObject::invokeMethod(button_of(p.sim, ID_C), "button_up");
        p.two.run(0.5);
        const QStringList decided{ID_A, ID_C};   // the grid's order: A, b, c
        QCOMPARE(p.sim->model()->selected(), decided);
        QCOMPARE(p.remote->model()->selected(), decided);
        QCOMPARE(button_of(p.remote, ID_B)->theme_type_variation(), QString("ButtonIconReverse"));
        QCOMPARE(button_of(p.remote, ID_C)->theme_type_variation(), QString("ButtonIcon"));
    }
};

QTEST_MAIN(TestQuickShootSelect)
#include "tst_quick_shoot_select.moc"
