// Pictures of the match setup page (empty, with three shooters and its
// shooter picker, with a long list) and of the quick-shoot picker. Each part
// a person needs must lie inside the screen: a part that does not fails.
#include "ScreenshotWindow.h"
#include "app/ui/components/QuickShootSelect.h"
#include "setup/SetupFixture.h"

using namespace setup_test;

class SetupShots : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> t;
    std::unique_ptr<ScreenshotWindow> shots;

    Main* main() const { return t->main(); }
    void grab(const QString& name) {
        t->frames(3);
        shots->window()->grabWindow();   // lays out the positioners, which the next frame reads
        t->frames(1);
        shots->grab(QStringLiteral("setup_") + name);
    }
    MatchSetupPage* open() {
        auto task = main()->change_scene(MatchSetup::SCENE_PATH, false);
        t->run_until([&] { return task.is_done(); });
        t->frames(2);
        return page_of(main());
    }

private slots:
    void init() {
        t = std::make_unique<TestInstance>();
        shots = std::make_unique<ScreenshotWindow>(*t);
        t->run(4.0);
        main()->Shooters->shooters = {shooter("b7c1e2a0-1111-4aaa-8bbb-000000000001", "Robin Hood", 5),
                                      shooter("b7c1e2a0-1111-4aaa-8bbb-000000000002", "Maid Marian", 4),
                                      shooter("b7c1e2a0-1111-4aaa-8bbb-000000000003", "Little John", 6),
                                      shooter("b7c1e2a0-1111-4aaa-8bbb-000000000004", "Friar Tuck", 5, false),
                                      shooter("b7c1e2a0-1111-4aaa-8bbb-000000000005", "Will Scarlet", 5)};
        select_module(main(), main()->Modules->modules().value("demo_still_targets"), "demo_still_targets");
    }
    void cleanup() {
        shots.reset();
        t.reset();
    }

    void empty_setup_page() {
        QVERIFY(open());
        grab("page_empty");
    }

    void setup_page_with_three_shooters() {
        MatchSetupPage* page = open();
        QVERIFY(page);
        for (const char* name : {"Robin Hood", "Maid Marian"}) {
            page->_on_add_shooter_button_up();
            page->_on_shooter_select_button_up(entry_named(page, name));
        }
        page->_on_shooter_select_add_new_button_up();
        t->frames(2);
        page->model()->set_value("max_time", 30);
        grab("page_three_shooters");
        for (const char* path : {"Panel/Image", "Panel/Menu/AddShooter", "ShooterSettings/ShooterProfile/Name/Text",
                                 "ShooterSettings/ShooterProfile/SaveShooter/Text", "MatchSettings/Maxtime", "Buttons/DoneButton"})
            QVERIFY2(shots->inside(page->get_node_or_null(path)), path);
        page->_on_add_shooter_button_up();
        grab("shooter_picker");
        QVERIFY(shots->inside(page->get_node_or_null("ShooterSettings/ShooterSelect/Panel")));
    }

    void setup_page_with_eight_shooters() {
        MatchSetupPage* page = open();
        QVERIFY(page);
        for (int i = 0; i < 8; ++i) {
            page->_on_add_shooter_button_up();
            page->_on_shooter_select_add_new_button_up();
            t->frames(3);
            shots->window()->grabWindow();
        }
        grab("page_eight_shooters");
    }

    void quick_shoot_picker() {
        auto* picker = qobject_cast<QuickShootSelect*>(t->tree()->instantiate(QuickShootSelect::SCENE_PATH));
        QVERIFY(picker);
        picker->set_name("QuickShootSelect");
        main()->add_child(picker);
        picker->open();
        picker->_rpc_toggle_shooter("b7c1e2a0-1111-4aaa-8bbb-000000000002");
        picker->_rpc_toggle_shooter("b7c1e2a0-1111-4aaa-8bbb-000000000005");
        grab("quick_shoot_picker");
        QVERIFY(shots->inside(picker->get_node_or_null("Panel")));
    }
};

QTEST_MAIN(SetupShots)
#include "shots_setup.moc"
