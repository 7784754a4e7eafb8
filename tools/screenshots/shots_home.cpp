// Pictures of the home page with the demo modules, before and after a module
// is picked.
#include "ScreenshotWindow.h"
#include "app/globals/Modules.h"
#include "home/HomeTestSupport.h"
#include <QtTest>

using namespace home_test;

class HomeShots : public QObject {
    Q_OBJECT
private slots:
    void home_page() {
        WindowedInstance shown;
        ScreenshotWindow::show(&shown.window);
        HomePage* home = open_home(shown.instance);
        QVERIFY(home);
        shown.instance.run(0.5);
        ScreenshotWindow::save(shown.window.grabWindow(), QStringLiteral("home"));
        HomeModuleThumbnail* photo = card(home, "Photo", "demo_still_targets");
        QVERIFY(photo);
        photo->_on_button_up();
        shown.instance.run(0.8);
        ScreenshotWindow::save(shown.window.grabWindow(), QStringLiteral("home_selected"));
    }
};

QTEST_MAIN(HomeShots)
#include "shots_home.moc"
