// The match setup page's shooter list in a window at the range display's
// size: the list's own bar is hidden, the page's bar stands in once the list
// is long, and moving that bar scrolls the list.
#include "SetupFixture.h"
#include "app/ui/components/Scroll_Container.h"
#include <QQuickWindow>

using namespace setup_test;

class TestSetupScroll : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> t;
    std::unique_ptr<QQuickWindow> window;

    Main* main() const { return t->main(); }
    // Renders, so the positioners lay out what the next frames read.
    void render() {
        t->frames(3);
        window->grabWindow();
    }

private slots:
    void init() {
        t = std::make_unique<TestInstance>();
        window = std::make_unique<QQuickWindow>();
        window->resize(1920, 1080);
        t->tree()->root()->setSize({1920, 1080});
        t->tree()->root()->setParentItem(window->contentItem());
        t->run(4.0);
        select_module(main(), main()->Modules->modules().value("demo_still_targets"), "demo_still_targets");
    }
    void cleanup() {
        t->tree()->root()->setParentItem(nullptr);
        window.reset();
        t.reset();
    }

    void long_list_scrolled_to_its_end() {
        auto task = main()->change_scene(MatchSetup::SCENE_PATH, false);
        QVERIFY(t->run_until([&] { return task.is_done(); }));
        MatchSetupPage* page = page_of(main());
        QVERIFY(page);
        QQuickItem* bar = page->get_node_or_null("Panel/Menu/LeftScrollBar");
        QVERIFY(bar);
        for (int i = 0; i < 8; ++i) {
            page->_on_add_shooter_button_up();
            page->_on_shooter_select_add_new_button_up();
            render();   // the list lays out its new button
        }
        QCOMPARE(bar->opacity(), 1.0);
        QVERIFY(bar->property("size").toDouble() < 1.0);
        QVERIFY(bar->property("position").toDouble() > 0.0);
        // Moving the bar scrolls the list.
        bar->setProperty("position", 0.0);
        QCOMPARE(page->get<Scroll_Container>("Panel/Menu/Scroll")->scroll_vertical(), 0.0);
    }
};

QTEST_MAIN(TestSetupScroll)
#include "tst_setup_scroll.moc"
