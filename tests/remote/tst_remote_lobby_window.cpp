// The lobby's row in a real window: a tap selects the card under it, a drag
// that moves the row selects nothing, also when it ends on a card. A failed
// download's text is never drawn under the downloads panel.
#include "home/HomeTestSupport.h"
#include "TwoInstances.h"
#include "remote/ScriptedHttpServer.h"
#include "app/globals/Network.h"
#include "app/ui/components/LobbySimulatorList.h"
#include "app/ui/components/RemoteDownloadList.h"
#include "app/ui/components/LobbySimulatorScroll.h"
#include "app/ui/pages/RemoteLobbyPage.h"
#include "app/ui/Theme.h"
#include <QCryptographicHash>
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
        new QAbstractItemModelTester(page->model()->simulators(), QAbstractItemModelTester::FailureReportingMode::QtTest, page->model()->simulators());
        new QAbstractItemModelTester(page->downloads(), QAbstractItemModelTester::FailureReportingMode::QtTest, page->downloads());
        for (int i = 0; i < 8; ++i)
            emit shown->instance.main()->Network->discovery_server_found(
                {{"name", QStringLiteral("Range %1").arg(i)}, {"serverPort", 45556}, {"httpPort", 9000 + i}, {"ip", "127.0.0.1"}});
        QCOMPARE(page->model()->simulators()->rowCount(), 8);
        QVERIFY(page->model()->next_visible());
        // The row lays its cards out when the window next draws.
        QVERIFY(shown->instance.run_until([&] { TestInstance::pump_events(); return page->row()->max_horizontal() > 0; }, 5.0));
    }
    void cleanup() { shown.reset(); }

    void a_tap_selects_the_card_under_it() {
        const QPoint p = window_point(card_centre(2));
        QTest::mousePress(&shown->window, Qt::LeftButton, {}, p);
        shown->instance.frames(2);
        QTest::mouseRelease(&shown->window, Qt::LeftButton, {}, p);
        shown->instance.frames(2);
        QCOMPARE(page->model()->selected_server_key(), QStringLiteral("127.0.0.1:45556:9002"));
        QCOMPARE(page->model()->http_port(), 9002);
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
        QVERIFY(page->model()->selected_server_key().isEmpty());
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

    // One module pack fails while another still downloads: the text shows
    // below the panel; once the last card has gone the empty panel goes too.
    void a_failed_download_is_told_outside_the_panel() {
        ScriptedHttpServer server;
        const auto md5 = [](const QByteArray& b) { return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex()); };
        server.set_manifests({{"version", shown->instance.main()->Network->config().app_version}},
                             {{"lost", QVariantMap{{"hash", md5("lost")}, {"size", 4}}}, {"slow", QVariantMap{{"hash", md5("slow")}, {"size", 4}}}}, {});
        ScriptedHttpServer::Answer slow;
        slow.held = true;
        slow.body = "slow";
        server.set("/files/modules/slow.pck", slow);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Remote lobby: skipping manifest entry: VelmoArcherySimulator\\.pck"));
        page->model()->set_server_ip("127.0.0.1");
        page->model()->set_http_port(server.port());
        page->_on_connect_pressed();
        QQuickItem* panel = page->findChild<QQuickItem*>("DownloadsPanel");
        QQuickItem* text = page->findChild<QQuickItem*>("Description");
        QVERIFY(panel && text);
        const auto run_until = [&](const std::function<bool()>& pred) {
            return shown->instance.run_until([&] { TestInstance::pump_events(); return pred(); }, 10.0);
        };
        QVERIFY(run_until([&] { return page->model()->description() == QLatin1String(RemoteLobbyModel::FAILED_TEXT) && server.held_count() == 1; }));
        shown->instance.frames(2);
        QVERIFY(panel->isVisible());
        QVERIFY(text->isVisible());
        QVERIFY2(text->y() >= panel->y() + panel->height(), qPrintable(QStringLiteral("text at %1, panel %2-%3").arg(text->y()).arg(panel->y()).arg(panel->y() + panel->height())));
        server.release_all();
        QVERIFY(run_until([&] { return page->downloads()->rowCount() == 0; }));
        shown->instance.frames(2);
        QVERIFY(!panel->isVisible());
        QCOMPARE(page->model()->description(), QString::fromLatin1(RemoteLobbyModel::FAILED_TEXT));
        QVERIFY(text->isVisible());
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
