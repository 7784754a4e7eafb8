// The lobby's row in a real window: a tap selects the card under it, a drag
// that moves the row selects nothing, also when it ends on a card.
#include "home/HomeTestSupport.h"
#include "TwoInstances.h"
#include "app/globals/Network.h"
#include "app/ui/components/LobbySimulatorList.h"
#include "app/ui/components/RemoteDownloadList.h"
#include "app/ui/components/LobbySimulatorScroll.h"
#include "app/ui/pages/RemoteLobbyPage.h"
#include "app/ui/Theme.h"
#include <QtTest>

using home_test::WindowedInstance;

class TestRemoteLobbyWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowedInstance> shown;
    RemoteLobbyPage* page = nullptr;

    QPoint window_point(const QPointF& design) const {
        QQuickItem* root = shown->instance.tree()->root();
        return (root->position() + design * root->scale()).toPoint();
    }
    // The middle of card i in design coordinates.
    QPointF card_centre(int i) const {
        LobbySimulatorScroll* row = page->row();
        const double x = i * (Theme::lobby_card_width() + Theme::spacing_large()) + Theme::lobby_card_width() / 2.0 - row->scroll_horizontal();
        return row->mapToItem(shown->instance.tree()->root(), QPointF(x, row->height() / 2));
    }

private slots:
    void init() {
        shown = std::make_unique<WindowedInstance>(true);
        shown->instance.start();
        shown->instance.frames(3);
        page = qobject_cast<RemoteLobbyPage*>(shown->instance.main()->_current_scene.data());
        QVERIFY(page);
        new QAbstractItemModelTester(page->simulators(), QAbstractItemModelTester::FailureReportingMode::QtTest, page->simulators());
        new QAbstractItemModelTester(page->downloads(), QAbstractItemModelTester::FailureReportingMode::QtTest, page->downloads());
        for (int i = 0; i < 8; ++i)
            emit shown->instance.main()->Network->discovery_server_found(
                {{"name", QStringLiteral("Range %1").arg(i)}, {"serverPort", 45556}, {"httpPort", 9000 + i}, {"ip", "127.0.0.1"}});
        QCOMPARE(page->simulators()->rowCount(), 8);
        QVERIFY(page->next_visible());
        // The row lays its cards out when the window next draws.
        QVERIFY(shown->instance.run_until([&] { TwoInstances::pump_events(); return page->row()->max_horizontal() > 0; }, 5.0));
    }
    void cleanup() { shown.reset(); }

    void a_tap_selects_the_card_under_it() {
        const QPoint p = window_point(card_centre(2));
        QTest::mousePress(&shown->window, Qt::LeftButton, {}, p);
        shown->instance.frames(2);
        QTest::mouseRelease(&shown->window, Qt::LeftButton, {}, p);
        shown->instance.frames(2);
        QCOMPARE(page->selected_server_key(), QStringLiteral("127.0.0.1:45556:9002"));
        QCOMPARE(page->http_port(), 9002);
    }

    void a_drag_that_moves_the_row_selects_nothing() {
        const QPoint start = window_point(card_centre(3));
        QTest::mousePress(&shown->window, Qt::LeftButton, {}, start);
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(&shown->window, start - QPoint(i * 25, 0));
            shown->instance.frames(1);
        }
        QTest::mouseRelease(&shown->window, Qt::LeftButton, {}, start - QPoint(250, 0));
        shown->instance.run(2.0);
        QVERIFY(page->row()->scroll_horizontal() > 100);
        QVERIFY(page->selected_server_key().isEmpty());
    }

    // The downloads panel's list is the page's list of downloads, one row each.
    void the_downloads_panel_lists_each_download() {
        QQuickItem* view = page->findChild<QQuickItem*>("Downloads");
        QVERIFY(view);
        for (int i = 0; i < 3; ++i)
            page->downloads()->add({{"label", QStringLiteral("Pack %1").arg(i)}, {"url", "http://127.0.0.1:1/x"}, {"path", shown->instance.user_dir() + "/modules/x.pck"}});
        shown->instance.frames(2);
        QCOMPARE(view->property("count").toInt(), 3);
    }

    void next_steps_on_and_returns_to_the_first_card() {
        LobbySimulatorScroll* row = page->row();
        page->_on_next_button_up();
        shown->instance.run(0.4);
        QCOMPARE(row->scroll_horizontal(), row->scroll_step);
        // On by a step (never past the end) until within 25 px of the end, then back to the first card.
        int steps = 1;
        while (row->scroll_horizontal() < row->max_horizontal() - LobbySimulatorScroll::NEXT_END_MARGIN && steps < 20) {
            const double before = row->scroll_horizontal();
            page->_on_next_button_up();
            shown->instance.run(0.4);
            QCOMPARE(row->scroll_horizontal(), qMin(before + row->scroll_step, row->max_horizontal()));
            ++steps;
        }
        QVERIFY(steps >= 3);
        page->_on_next_button_up();
        shown->instance.run(0.4);
        QCOMPARE(row->scroll_horizontal(), 0.0);
    }
};

QTEST_MAIN(TestRemoteLobbyWindow)
#include "tst_remote_lobby_window.moc"
