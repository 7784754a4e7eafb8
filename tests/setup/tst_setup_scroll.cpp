// Renders the match setup page with three shooters and the quick-shoot
// picker at the range display's size, saves the pictures under
// <build>/screenshots/ for a person to look at, and checks what a picture
// can prove: the parts are laid out inside the screen.
#include "SetupFixture.h"
#include "app/ui/components/QuickShootSelect.h"
#include "app/ui/components/Scroll_Container.h"
#include <QDir>
#include <QQuickWindow>

using namespace setup_test;

class TestSetupScreenshots : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> t;
    std::unique_ptr<QQuickWindow> window;

    Main* main() const { return t->main(); }
    QImage grab(const QString& name) {
        t->frames(3);
        const QImage img = window->grabWindow();
        const QString dir = QStringLiteral(VELMO_TEST_BUILD_DIR "/screenshots");
        QDir().mkpath(dir);
        img.save(dir + QStringLiteral("/setup_%1.png").arg(name));
        return img;
    }
    static bool inside_screen(QQuickItem* item) {
        if (!item) return false;
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return r.left() >= 0 && r.top() >= 0 && r.right() <= 1920 && r.bottom() <= 1080 && r.width() > 0;
    }

private slots:
    void init() {
        t = std::make_unique<TestInstance>();
        window = std::make_unique<QQuickWindow>();
        window->resize(1920, 1080);
        t->tree()->root()->setSize({1920, 1080});
        t->tree()->root()->setParentItem(window->contentItem());
        t->run(4.0);
        main()->Shooters->shooters = {shooter("b7c1e2a0-1111-4aaa-8bbb-000000000001", "Robin Hood", 5),
                                      shooter("b7c1e2a0-1111-4aaa-8bbb-000000000002", "Maid Marian", 4),
                                      shooter("b7c1e2a0-1111-4aaa-8bbb-000000000003", "Little John", 6),
                                      shooter("b7c1e2a0-1111-4aaa-8bbb-000000000004", "Friar Tuck", 5, false),
                                      shooter("b7c1e2a0-1111-4aaa-8bbb-000000000005", "Will Scarlet", 5)};
        select_module(main(), main()->Modules->modules.value("demo_still_targets"), "demo_still_targets");
    }
    void cleanup() {
        t->tree()->root()->setParentItem(nullptr);
        window.reset();
        t.reset();
    }

    void setup_page_with_three_shooters() {
        auto task = main()->change_scene(MatchSetup::SCENE_PATH, false);
        QVERIFY(t->run_until([&] { return task.is_done(); }));
        t->frames(2);
        MatchSetupPage* page = page_of(main());
        QVERIFY(page);
        for (const char* name : {"Robin Hood", "Maid Marian"}) {
            page->_on_add_shooter_button_up();
            page->_on_shooter_select_button_up(entry_named(page, name));
        }
        page->_on_shooter_select_add_new_button_up();
        t->frames(2);
        page->_rpc_set_match_setting("max_time", 30);
        QCOMPARE(page->shooter_count(), 3);
        grab("page_three_shooters");
        for (const char* path : {"Panel/Image", "Panel/Menu/AddShooter", "ShooterSettings/ShooterProfile/Name/Text",
                                 "ShooterSettings/ShooterProfile/SaveShooter/Text", "MatchSettings/Maxtime", "Buttons/DoneButton"})
            QVERIFY2(inside_screen(page->get_node_or_null(path)), path);
        page->_on_add_shooter_button_up();
        grab("shooter_picker");
        QVERIFY(inside_screen(page->get_node_or_null("ShooterSettings/ShooterSelect/Panel")));
    }

    // The list's own bar is hidden; the page's bar stands in once the list is long.
    void long_list_scrolled_to_its_end() {
        auto task = main()->change_scene(MatchSetup::SCENE_PATH, false);
        QVERIFY(t->run_until([&] { return task.is_done(); }));
        MatchSetupPage* page = page_of(main());
        for (int i = 0; i < 8; ++i) {
            page->_on_add_shooter_button_up();
            page->_on_shooter_select_add_new_button_up();
            grab("page_eight_shooters");   // renders, so the list lays out its new button
        }
        QQuickItem* bar = page->get_node_or_null("Panel/Menu/LeftScrollBar");
        QCOMPARE(bar->opacity(), 1.0);
        QVERIFY(bar->property("size").toDouble() < 1.0);
        QVERIFY(bar->property("position").toDouble() > 0.0);
        // Moving the bar scrolls the list.
        bar->setProperty("position", 0.0);
        QCOMPARE(page->get<Scroll_Container>("Panel/Menu/Scroll")->scroll_vertical(), 0.0);
    }

    void empty_setup_page() {
        auto task = main()->change_scene(MatchSetup::SCENE_PATH, false);
        QVERIFY(t->run_until([&] { return task.is_done(); }));
        grab("page_empty");
        QVERIFY(visible(page_of(main()), "ShooterSettings/NoShootersLabel"));
    }

    void quick_shoot_picker() {
        auto* picker = qobject_cast<QuickShootSelect*>(t->tree()->instantiate(QuickShootSelect::SCENE_PATH));
        QVERIFY(picker);
        picker->set_name("QuickShootSelect");
        main()->add_child(picker);
        picker->open();
        picker->_rpc_toggle_shooter("b7c1e2a0-1111-4aaa-8bbb-000000000002");
        picker->_rpc_toggle_shooter("b7c1e2a0-1111-4aaa-8bbb-000000000005");
        QCOMPARE(picker->_button_by_id.size(), 4);
        grab("quick_shoot_picker");
        QVERIFY(inside_screen(picker->get_node_or_null("Panel")));
    }
};

QTEST_MAIN(TestSetupScreenshots)
#include "tst_setup_screenshots.moc"
