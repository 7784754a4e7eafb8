// Renders the home page with the demo modules, before and after a module is
// picked, into /tmp for a look at the layout at the range display's size.
#include "HomeTestSupport.h"
#include "app/globals/Modules.h"
#include <QtTest>

using namespace home_test;

class TestHomeScreenshots : public QObject {
    Q_OBJECT
private slots:
    void home_page() {
        WindowedInstance shown;
        HomePage* home = open_home(shown.instance);
        QVERIFY(home);
        shown.instance.run(0.5);
        QImage empty = shown.window.grabWindow();
        QVERIFY(!empty.isNull());
        QVERIFY(empty.save("/tmp/home_page.png"));
        card(home, "Photo", "demo_still_targets")->_on_button_up();
        shown.instance.run(0.8);
        QImage picked = shown.window.grabWindow();
        QVERIFY(picked.save("/tmp/home_page_selected.png"));
        QVERIFY(picked != empty);
    }
};

QTEST_MAIN(TestHomeScreenshots)
#include "tst_home_screenshots.moc"
