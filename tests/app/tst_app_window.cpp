// The program's window: its title by edition, the simulator full screen on
// the range display, and the size below which it cannot be shrunk.
#include "TestInstance.h"
#include "app/AppWindow.h"
#include <QtTest>

class TestAppWindow : public QObject {
    Q_OBJECT
private slots:
    void window_by_edition_data() {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("visibility");
        QTest::newRow("simulator") << false << "Velmo Archery Simulator" << int(QWindow::FullScreen);
        QTest::newRow("remote") << true << "Velmo Archery Remote" << int(QWindow::Windowed);
    }
    void window_by_edition() {
        QFETCH(bool, remote);
        QFETCH(QString, title);
        QFETCH(int, visibility);
        TestInstance t(remote, false);
        AppWindow w(t.tree());
        QVERIFY(w.start());
        QCOMPARE(w.title(), title);
        QCOMPARE(int(w.visibility()), visibility);
        // The window manager keeps the window from shrinking below it.
        QCOMPARE(w.minimumSize(), QSize(AppWindow::MIN_WIDTH, AppWindow::MIN_HEIGHT));
    }
};

QTEST_MAIN(TestAppWindow)
#include "tst_app_window.moc"
