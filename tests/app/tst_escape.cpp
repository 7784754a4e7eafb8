// Escape closes what is open on top: a confirmation as its Cancel, a popup
// panel, the date picker's calendar and a drop-down's list; a key repeat or
// another key closes nothing.
#include "TestInstance.h"
#include "app/AppWindow.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/DatePicker.h"
#include "app/ui/components/PopupPanel.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include <QQmlComponent>
#include <QSignalSpy>
#include <QtTest>

class TestEscape : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> app;
    std::unique_ptr<AppWindow> window;   // popups open only in a window

    void press(int key, bool echo = false) {
        InputEvent ev;
        ev.type = InputEvent::Key;
        ev.key = key;
        ev.pressed = true;
        ev.echo = echo;
        app->tree()->dispatch_input(ev);
    }
    // A key that must close nothing, then the Escape that must.
    void others_then_escape() {
        press(Qt::Key_Return);
        press(Qt::Key_Escape, true);
    }

private slots:
    void init() {
        app = std::make_unique<TestInstance>(false, false);
        window = std::make_unique<AppWindow>(app->tree());
        window->resize(AppWindow::DESIGN_WIDTH, AppWindow::DESIGN_HEIGHT);
        QVERIFY(window->start(true));
        app->tree()->stop_frame_loop();
        app->run(0.5);
    }
    void cleanup() {
        window.reset();
        app.reset();
    }

    void a_confirmation_is_cancelled() {
        Confirm* dialog = Confirm::create(app->tree(), "Leave?");
        QVERIFY(dialog);
        QSignalSpy cancelled(dialog, &Confirm::cancelled), confirmed(dialog, &Confirm::confirmed);
        app->main()->add_child(dialog);
        others_then_escape();
        QVERIFY(!dialog->is_decided());
        press(Qt::Key_Escape);
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(confirmed.count(), 0);
        press(Qt::Key_Escape);   // decided once
        QCOMPARE(cancelled.count(), 1);
    }

    void a_popup_panel_closes() {
        auto* popup = new PopupPanel;
        app->main()->add_child(popup);
        QSignalSpy hidden(popup, &PopupPanel::popup_hide);
        press(Qt::Key_Escape);   // closed already: nothing to report
        QCOMPARE(hidden.count(), 0);
        popup->popup_centered();
        others_then_escape();
        QVERIFY(popup->is_open());
        press(Qt::Key_Escape);
        QVERIFY(!popup->is_open());
        QCOMPARE(hidden.count(), 1);
    }

    void the_date_pickers_calendar_closes() {
        auto* picker = qobject_cast<DatePicker*>(app->tree()->instantiate("app/ui/components/DatePicker"));
        QVERIFY(picker);
        app->main()->add_child(picker);
        picker->open_popup();
        others_then_escape();
        QVERIFY(picker->popup_open());
        press(Qt::Key_Escape);
        QVERIFY(!picker->popup_open());
    }

    void a_drop_down_list_closes() {
        // Made beside the shared components, as a page's layout uses them.
        const QString dir = SceneRegistry::qml_url("app/ui/components/OptionBox").section('/', 0, -2);
        QVERIFY(!dir.isEmpty());
        QQmlComponent c(app->tree()->qml_engine());
        c.setData("import QtQuick\nOptionBox { model: [\"a\", \"b\"] }", QUrl(dir + "/EscapeTest.qml"));
        auto* box = qobject_cast<QQuickItem*>(c.create());
        QVERIFY2(box, qPrintable(c.errorString()));
        tree_add_child(app->main(), box);
        auto* popup = box->property("popup").value<QObject*>();
        QVERIFY(popup);
        QMetaObject::invokeMethod(popup, "open");
        QVERIFY(popup->property("visible").toBool());
        others_then_escape();
        QVERIFY(popup->property("visible").toBool());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        delete box;
    }
};

QTEST_MAIN(TestEscape)
#include "tst_escape.moc"
