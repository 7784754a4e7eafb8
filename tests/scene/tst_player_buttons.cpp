#include "TestInstance.h"
#include "TwoInstances.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/PlayerButtons.h"
#include "app/AppWindow.h"
#include "app/ui/Theme.h"
#include <QQmlComponent>
#include <QSignalSpy>
#include <QtTest>

// A player page: pauses at once on the buttons' signal, as the players do.
class PausingPage : public Node {
    Q_OBJECT
public:
    bool paused = false;
    Q_INVOKABLE bool is_paused() const { return paused; }
};

// A page that cannot tell whether it is paused.
class PlainPage : public Node {
    Q_OBJECT
};

static PlayerButtons* buttons_on(TestInstance& app, Node* page, const QByteArray& qml = {}) {
    page->set_name(QStringLiteral("Page"));
    app.main()->add_child(page);
    PlayerButtons* b = nullptr;
    if (qml.isEmpty()) {
        b = qobject_cast<PlayerButtons*>(app.tree()->instantiate(QStringLiteral("app/ui/components/PlayerButtons")));
    } else {
        QQmlComponent c(app.tree()->qml_engine());
        c.setData("import QtQuick\nimport Velmo\n" + qml, QUrl());
        b = qobject_cast<PlayerButtons*>(c.create());
    }
    Q_ASSERT(b);
    b->set_name(QStringLiteral("PlayerButtons"));
    if (auto* p = qobject_cast<PausingPage*>(page))
        QObject::connect(b, &PlayerButtons::pause_pressed, p, [p] { p->paused = !p->paused; });
    page->add_child(b);
    return b;
}

// The open dialogs anywhere under Main: the mirrored ones are its children,
// a local one its page's.
static QList<Confirm*> dialogs(TestInstance& app) {
    QList<Confirm*> out;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* c : item->childItems()) {
            if (auto* d = qobject_cast<Confirm*>(c); d && !d->is_queued_for_deletion()) out << d;
            walk(c);
        }
    };
    walk(app.main());
    return out;
}

class TestPlayerButtons : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> app;
    QString icon(PlayerButtons* b) { return b->get_node_or_null(QStringLiteral("DuringShot/Pause"))->property("icon_path").toString(); }
    bool close_shown(PlayerButtons* b) { return b->get_node_or_null(QStringLiteral("DuringShot/Close"))->isVisible(); }

private slots:
    void init() { app = std::make_unique<TestInstance>(); }
    void cleanup() { app.reset(); }

    void pause_shows_play_and_close() {
        PlayerButtons* b = buttons_on(*app, new PausingPage);
        QSignalSpy pause(b, &PlayerButtons::pause_pressed);
        QCOMPARE(icon(b), QLatin1String(PlayerButtons::PAUSE_ICON));
        QVERIFY(!close_shown(b));
        b->_on_pause_button_up();
        QCOMPARE(pause.count(), 1);
        QCOMPARE(icon(b), QLatin1String(PlayerButtons::PLAY_ICON));
        QVERIFY(close_shown(b));
        b->_on_pause_button_up();
        QCOMPARE(icon(b), QLatin1String(PlayerButtons::PAUSE_ICON));
        QVERIFY(!close_shown(b));
    }

    // What a user sees: the centre of the glyph lies between the two bars of
    // Pause and inside the triangle of Play, so it must be drawn in the
    // glyph's colour once paused, and not before. The fault showed only on
    // the GPU's triangulation of the shape, so this needs a window on a GPU
    // (run under Xvfb with QT_QPA_PLATFORM=xcb); offscreen it is skipped.
    void paused_draws_the_play_glyph() {
        app.reset();
        TestInstance shown(false, false);
        AppWindow window(shown.tree());
        window.resize(AppWindow::DESIGN_WIDTH, AppWindow::DESIGN_HEIGHT);
        QVERIFY(window.start(true));
        shown.run(0.1);
        if (!window.rendererInterface() || window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
            QSKIP("the software renderer draws shapes without the GPU's triangulation");
        shown.tree()->stop_frame_loop();
        shown.run(0.2);
        PlayerButtons* b = buttons_on(shown, new PausingPage);
        QQuickItem* pause = b->get_node_or_null(QStringLiteral("DuringShot/Pause"));
        shown.frames(2);
        auto centre_colour = [&] {
            const QPointF at = pause->mapToScene(QPointF(pause->width() / 2, pause->height() / 2));
            const QImage img = window.grabWindow();
            return QColor(img.pixel(at.toPoint()));
        };
        const QColor glyph = Theme::text_light();
        auto is_glyph = [&](const QColor& c) {
            return qAbs(c.red() - glyph.red()) < 24 && qAbs(c.green() - glyph.green()) < 24 && qAbs(c.blue() - glyph.blue()) < 24;
        };
        QVERIFY(!is_glyph(centre_colour()));
        b->_on_pause_button_up();
        shown.frames(2);
        QCOMPARE(icon(b), QLatin1String(PlayerButtons::PLAY_ICON));
        QVERIFY2(is_glyph(centre_colour()), qPrintable(centre_colour().name()));
        b->_on_pause_button_up();
        shown.frames(2);
        QVERIFY(!is_glyph(centre_colour()));
    }

    void parent_without_pause_state_leaves_the_icon() {
        PlayerButtons* b = buttons_on(*app, new PlainPage);
        b->get_node_or_null(QStringLiteral("DuringShot/Close"))->setVisible(true);
        b->_on_pause_button_up();
        QCOMPARE(icon(b), QLatin1String(PlayerButtons::PAUSE_ICON));
        QVERIFY(close_shown(b));
    }

    void redo_and_edit_become_signals() {
        PlayerButtons* b = buttons_on(*app, new PausingPage);
        QSignalSpy redo(b, &PlayerButtons::redo_pressed), edit(b, &PlayerButtons::edit_pressed);
        b->_on_redo_button_up();
        b->_on_edit_button_up();
        b->_on_edit_button_up();
        QCOMPARE(redo.count(), 1);
        QCOMPARE(edit.count(), 2);
    }

    void quit_asks_first_data() {
        QTest::addColumn<bool>("with_spawner");
        QTest::addColumn<bool>("ok");
        QTest::newRow("spawner, cancel") << true << false;
        QTest::newRow("spawner, ok") << true << true;
        QTest::newRow("no spawner, cancel") << false << false;
        QTest::newRow("no spawner, ok") << false << true;
    }
    void quit_asks_first() {
        QFETCH(bool, with_spawner);
        QFETCH(bool, ok);
        PlayerButtons* b = buttons_on(*app, new PausingPage, with_spawner ? QByteArray() : QByteArray("PlayerButtons {}"));
        QSignalSpy quit(b, &PlayerButtons::quit_pressed);
        b->_on_close_button_up();
        b->_on_close_button_up();   // one question at a time when mirrored
        app->frames(1);
        const QList<Confirm*> open = dialogs(*app);
        QCOMPARE(open.size(), with_spawner ? 1 : 2);
        QCOMPARE(open.first()->confirm_text(), QStringLiteral("Are you sure you want to quit to the home screen?"));
        QCOMPARE(quit.count(), 0);
        for (Confirm* d : open) ok ? d->_on_ok_button_up() : d->_on_cancel_button_up();
        app->frames(1);
        QVERIFY(dialogs(*app).isEmpty());
        QCOMPARE(quit.count(), ok ? int(open.size()) : 0);
    }

    void quit_from_the_remote_asks_on_every_peer() {
        app.reset();
        TwoInstances two;
        QVERIFY(two.connect_remote());
        PlayerButtons* sim = buttons_on(two.sim(), new PausingPage);
        PlayerButtons* remote = buttons_on(two.remote(), new PausingPage);
        QSignalSpy sim_quit(sim, &PlayerButtons::quit_pressed), remote_quit(remote, &PlayerButtons::quit_pressed);
        two.run(0.1);
        remote->_on_close_button_up();
        QVERIFY(dialogs(two.remote()).isEmpty());   // nothing until the simulator's spawn arrives
        QVERIFY(two.run_until([&] { return !dialogs(two.sim()).isEmpty() && !dialogs(two.remote()).isEmpty(); }));
        QCOMPARE(dialogs(two.remote()).first()->confirm_text(), QLatin1String(PlayerButtons::QUIT_TEXT));
        QCOMPARE(dialogs(two.sim()).first()->confirm_text(), QLatin1String(PlayerButtons::QUIT_TEXT));
        dialogs(two.remote()).first()->_on_ok_button_up();
        QVERIFY(two.run_until([&] { return sim_quit.count() == 1 && remote_quit.count() == 1; }));
        two.run(0.2);
        QCOMPARE(sim_quit.count(), 1);
        QCOMPARE(remote_quit.count(), 1);
        QVERIFY(dialogs(two.sim()).isEmpty());
        QVERIFY(dialogs(two.remote()).isEmpty());
    }
};

QTEST_MAIN(TestPlayerButtons)
#include "tst_player_buttons.moc"
