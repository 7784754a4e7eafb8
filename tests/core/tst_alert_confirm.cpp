/*
 * Checks that alerts appear, expire and close by text, and that a confirmation dialog takes one
 * decision and passes it to the page that asked. A page owns a spawner; `ask` opens a dialog
 * beside it under the page, and the decision comes back as a call to the page's handler with the
 * action's name, which the page writes to `log`. Most tests use the single instance built afresh
 * by `init`. The peer test runs a simulator and a remote together and compares the logs of both
 * pages.
 */
#include "CoreFixture.h"
#include "TwoInstances.h"
#include "app/ui/components/Alert.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ConfirmSpawner.h"
#include <QSignalSpy>
#include <QtTest>

using namespace core_test;

// A page that asks for confirmations through its own spawner.
class AskingPage : public Node {
    Q_OBJECT
public:
    QStringList log;
    ConfirmSpawner* spawner = nullptr;
    explicit AskingPage(bool handles_cancel) : _handles_cancel(handles_cancel) {
        set_name("AskingPage");
        setSize({1920, 1080});
        spawner = new ConfirmSpawner;
        spawner->set_name("ConfirmSpawner");
        add_child(spawner);
    }
    // Invokable, so it can be called by name through the meta-object; the tests do not call it
    // directly and read `log` to see that it ran.
    Q_INVOKABLE void _on_confirm_action(const QString& action) { log << "ok:" + action; }
    // Exists on every page but records a cancel only when the page was built to handle it.
    Q_INVOKABLE void _on_confirm_cancelled(const QString& action) {
        if (_handles_cancel) log << "cancel:" + action;
    }

private:
    bool _handles_cancel;
};

class TestAlertConfirm : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> t;
    QList<QQuickItem*> alerts() const { return t->main()->alert_list()->childItems(); }
    AskingPage* page(bool handles_cancel = false) {
        auto* p = new AskingPage(handles_cancel);
        t->main()->add_child(p);
        return p;
    }
    // A decided dialog remains a child item until it is really deleted, so those already queued
    // for deletion are left out.
    QList<Confirm*> dialogs(QQuickItem* under) const {
        QList<Confirm*> out;
        for (QQuickItem* c : under->childItems())
            if (auto* d = qobject_cast<Confirm*>(c); d && !d->is_queued_for_deletion()) out << d;
        return out;
    }

private slots:
    void init() { t = instance(); }
    void cleanup() { t.reset(); }

    void alert_shows_text_given_before_it_entered() {
        t->main()->show_alert("Port busy");
        QCOMPARE(alerts().size(), 1);
        auto* a = qobject_cast<Alert*>(alerts().first());
        QVERIFY(a);
        QCOMPARE(a->get_node_or_null("Label")->property("text").toString(), QString("Port busy"));
    }

    void alert_goes_by_itself() {
        t->main()->show_alert("Soon gone");
        // The QPointer turns null when the alert is deleted, which makes its end visible without
        // touching freed memory.
        QPointer<QQuickItem> a = alerts().first();
        // Stops half a second before the alert is due to go; the further second then ends half a
        // second after.
        t->run(Alert::SHOW_SECONDS - 0.5);
        QVERIFY(a);
        t->run(1.0);
        QVERIFY(!a);
    }

    void close_removes_every_alert_with_that_text() {
        t->main()->show_alert("Same");
        t->main()->show_alert("Other");
        t->main()->show_alert("Same");
        auto* first = qobject_cast<Alert*>(alerts().first());
        QCOMPARE(first->alert_text(), QString("Same"));
        // Closing the first "Same" must take the third alert with it, although only one button was
        // used; "Other" stays.
        first->_on_close_button_up();
        t->frames(1);
        QCOMPARE(alerts().size(), 1);
        QCOMPARE(alerts().first()->property("alert_text").toString(), QString("Other"));
    }

    void dialog_decides_once_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void dialog_decides_once() {
        QFETCH(bool, ok);
        QPointer<Confirm> d = Confirm::create(t->tree(), "Sure?");
        t->main()->add_child(d);
        QCOMPARE(d->get_node_or_null("Panel/Label")->property("text").toString(), QString("Sure?"));
        QCOMPARE(d->size(), t->main()->size());
        QSignalSpy yes(d, &Confirm::confirmed), no(d, &Confirm::cancelled);
        if (ok) d->_on_ok_button_up();
        else d->_on_cancel_button_up();
        // The dialog still exists until the next frame, so further decisions can reach it. In the
        // "ok" row the later `_cancel` must leave `no` at 0 and the second `_okay` must leave
        // `yes` at 1.
        d->_okay();   // a second decision in the same frame, as from another peer
        d->_cancel();
        QCOMPARE(yes.size(), ok ? 1 : 0);
        QCOMPARE(no.size(), ok ? 0 : 1);
        t->frames(1);
        QVERIFY(!d);
    }

    void spawner_runs_the_pages_action() {
        AskingPage* p = page(true);
        Confirm* d = p->spawner->ask("Quit?", "quit");
        QVERIFY(d);
        QCOMPARE(d->parentItem(), p);
        QCOMPARE(d->confirm_text(), QString("Quit?"));
        d->_on_ok_button_up();
        QCOMPARE(p->log, QStringList{"ok:quit"});
        Confirm* again = p->spawner->ask("Skip?", "skip");
        again->_on_cancel_button_up();
        QCOMPARE(p->log, (QStringList{"ok:quit", "cancel:skip"}));
    }

    void named_dialog_opens_once_and_unnamed_ones_differ() {
        AskingPage* p = page();
        p->spawner->use_name = true;
        const QVariantMap data{{"text", "Delete?"}, {"action", "delete_shooter"}, {"name", "ConfirmDeleteShooter"}};
        Confirm* first = p->spawner->ask(data);
        QCOMPARE(first->name(), QString("ConfirmDeleteShooter"));
        // While the named dialog is open, asking again returns the same object instead of opening
        // a second one.
        QCOMPARE(p->spawner->ask(data), first);
        Confirm* a = p->spawner->ask("A?", "a");
        Confirm* b = p->spawner->ask("B?", "b");
        QCOMPARE(a->name(), QString("Confirm"));
        // Without a name in the request the default one is used and numbered when taken, so the
        // dialogs under this page are three: the named one, "Confirm" and "Confirm_2".
        QCOMPARE(b->name(), QString("Confirm_2"));
        QCOMPARE(dialogs(p).size(), 3);
    }

    void ok_on_a_remote_acts_once_on_every_peer() {
        TwoInstances two;
        QVERIFY(two.connect_remote());
        auto* on_sim = new AskingPage(false);
        two.sim().main()->add_child(on_sim);
        auto* on_remote = new AskingPage(false);
        two.remote().main()->add_child(on_remote);
        QVERIFY(!on_remote->spawner->ask("Not here", "x"));   // only the authority spawns
        Confirm* d = on_sim->spawner->ask("Delete the shooter?", "delete_shooter");
        QVERIFY(d);
        // The dialog reaches the remote only after messages have passed between the two, so the
        // test runs both until the copy shows up.
        QVERIFY(two.run_until([&] { return !dialogs(on_remote).isEmpty(); }));
        Confirm* copy = dialogs(on_remote).first();
        QCOMPARE(copy->name(), d->name());
        QCOMPARE(copy->confirm_text(), QString("Delete the shooter?"));
        copy->_on_ok_button_up();
        QVERIFY(two.run_until([&] { return !on_sim->log.isEmpty(); }));
        // Keeps both running after the first result so that a repeated action would still arrive
        // and show as a second log entry.
        two.run(0.3);
        QCOMPARE(on_sim->log, QStringList{"ok:delete_shooter"});
        QCOMPARE(on_remote->log, QStringList{"ok:delete_shooter"});
        QVERIFY(dialogs(on_sim).isEmpty());
        QVERIFY(dialogs(on_remote).isEmpty());
    }

    // The number 42 carries neither text nor action, yet a dialog must come back, with empty text.
    void spawn_data_that_is_no_object() {
        AskingPage* p = page();
        auto* d = qobject_cast<Confirm*>(p->spawner->_spawn_confirm(QVariant(42)));
        QVERIFY(d);
        QCOMPARE(d->confirm_text(), QString());
        // `_spawn_confirm` is called directly here, so the test puts the dialog under the page
        // itself. Confirming it then runs nothing, as there is no action to pass on.
        p->add_child(d);
        d->_okay();
        QVERIFY(p->log.isEmpty());
    }
};

QTEST_MAIN(TestAlertConfirm)
#include "tst_alert_confirm.moc"
