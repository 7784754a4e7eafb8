// Pictures of the home page with the demo modules, before and after a module
// is picked.
#include "ScreenshotWindow.h"
#include "app/globals/Modules.h"
#include "app/ui/components/HorizontalScrollContainer.h"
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
        // A long row, scrolled: its cards are made as they come into view.
        Modules* modules = shown.instance.main()->Modules;
        const QVariantMap demo = modules->modules().value(QStringLiteral("demo_still_targets"));
        for (int i = 0; i < 40; ++i) {
            QVariantMap record = demo;
            record.insert(QStringLiteral("name"), QStringLiteral("Range %1").arg(i, 2, 10, QLatin1Char('0')));
            modules->register_module(QStringLiteral("range_%1").arg(i), record);
        }
        HomeModuleRow* photos = row(home, "Photo");
        engine::detach(photos->refresh_modules());
        shown.instance.run(0.5);
        photos->scroller()->set_scroll_horizontal(5000);
        shown.instance.run(0.5);
        ScreenshotWindow::save(shown.window.grabWindow(), QStringLiteral("home_long_row"));
    }
};

QTEST_MAIN(HomeShots)
#include "shots_home.moc"
