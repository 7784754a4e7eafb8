// A picture of every page layout, each opened the way the program changes
// pages, with the demo photo module picked and a roster of shooters, so a
// layout change shows on every page at once.
#include "ScreenshotWindow.h"
#include "setup/SetupFixture.h"
#include <QDirIterator>

using namespace setup_test;

class PageShots : public QObject {
    Q_OBJECT
private slots:
    void page_data() {
        QTest::addColumn<QString>("scene");
        QDirIterator it(QStringLiteral(":/velmo/app/ui/pages"), {QStringLiteral("*.qml")}, QDir::Files);
        QStringList scenes;
        while (it.hasNext()) scenes.append(it.next().mid(int(qstrlen(":/velmo/"))).chopped(4));
        scenes.sort();
        for (const QString& scene : scenes) QTest::newRow(qPrintable(scene.section('/', -1))) << scene;
    }
    void page() {
        QFETCH(QString, scene);
        TestInstance t;
        ScreenshotWindow shots(t);
        t.run(4.0);
        Main* m = t.main();
        m->Shooters->shooters = {shooter("b7c1e2a0-1111-4aaa-8bbb-000000000001", "Robin Hood", 5),
                                 shooter("b7c1e2a0-1111-4aaa-8bbb-000000000002", "Maid Marian", 4),
                                 shooter("b7c1e2a0-1111-4aaa-8bbb-000000000003", "Little John", 6)};
        select_module(m, m->Modules->modules().value("demo_still_targets"), "demo_still_targets");
        auto task = m->change_scene(scene, false);
        QVERIFY2(t.run_until([&] { return task.is_done(); }), qPrintable(scene));
        t.run(0.5);
        shots.window()->grabWindow();   // lays out the positioners, which the next frame reads
        t.frames(1);
        shots.grab(QStringLiteral("page_") + scene.section('/', -1));
    }
};

QTEST_MAIN(PageShots)
#include "shots_pages.moc"
