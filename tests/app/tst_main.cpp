#include "TestInstance.h"
#include "app/globals/Constants.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Settings.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerPeer.h"
#include <QQuickWindow>
#include <QtTest>
#include <unistd.h>

// Pages made for these tests only.
class PlainPage : public Node {
    Q_OBJECT
public:
    int state = 0;
};
VELMO_SCENE("tests/PageA", PlainPage);
class OtherPage : public PlainPage {
    Q_OBJECT
};
VELMO_SCENE("tests/PageB", OtherPage);

// Stands in for the alert line where the build has none.
class AlertStandIn : public Node {
    Q_OBJECT
    Q_PROPERTY(QString alert_text MEMBER alert_text)
public:
    QString alert_text;
};

// A remote's connection with the simulator out of reach: not the authority.
class ClientStandIn : public MultiplayerPeer {
    Q_OBJECT
public:
    int unique_id() const override { return 77; }
    QList<int> peers() const override { return {1}; }
    void send_frame(int, const QByteArray&, bool) override {}
};

static void drive(TestInstance& t, engine::Task<>& task, double max_s = 10.0) {
    t.run_until([&] { return task.is_done(); }, max_s);
}

class TestMain : public QObject {
    Q_OBJECT
private slots:
    void lock_rules_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("hold_by_other");
        QTest::addColumn<bool>("expect_running");
        QTest::newRow("no file") << QByteArray() << false << false;
        QTest::newRow("own id") << QByteArray::number(qint64(getpid())) << false << false;
        QTest::newRow("zero") << QByteArray("0") << false << false;
        QTest::newRow("no digits") << QByteArray("abc") << false << false;
        // A process that died leaves its id but no lock behind.
        QTest::newRow("stale id of a dead process") << QByteArray("999999") << false << false;
        QTest::newRow("second live instance") << QByteArray() << true << true;
    }
    void lock_rules() {
        QFETCH(QByteArray, content);
        QFETCH(bool, hold_by_other);
        QFETCH(bool, expect_running);
        QTemporaryDir root;
        TestInstance first(false, false, root.path());
        QDir().mkpath(first.user_dir());
        const QString lock = first.user_dir() + "/instance.lock";
        if (!content.isEmpty()) {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        if (hold_by_other) QCOMPARE(globals_of(first.tree())->acquire_instance_lock(), Globals::LockResult::Acquired);
        TestInstance second(false, false, root.path());
        const auto r = globals_of(second.tree())->acquire_instance_lock();
        QCOMPARE(r == Globals::LockResult::AlreadyRunning, expect_running);
        if (!expect_running) {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray::number(qint64(getpid())));
            // Released: the next start (a restart) is not turned away.
            globals_of(second.tree())->release_instance_lock();
            TestInstance third(false, false, root.path());
            QCOMPARE(globals_of(third.tree())->acquire_instance_lock(), Globals::LockResult::Acquired);
        }
    }

    void remote_edition_skips_lock_and_uses_its_own_folder() {
        TestInstance r(true);
        QCOMPARE(globals_of(r.tree())->acquire_instance_lock(), Globals::LockResult::Unlocked);
        QVERIFY(r.user_dir().endsWith("/VelmoArcheryRemote"));
        QVERIFY(QDir(r.user_dir() + "/modules").exists());
        QVERIFY(QDir(r.user_dir() + "/stats").exists());
        QVERIFY(QDir(r.user_dir() + "/shader_cache").exists());
        // Only the network service is made before the lobby's reload.
        QVERIFY(!r.main()->Settings && !r.main()->Constants && !r.main()->Flags);
        QVERIFY(!r.main()->services_ready);
    }

    void services_are_created_in_order() {
        TestInstance t;
        QStringList order;
        for (QQuickItem* c : t.main()->childItems())
            if (auto* n = qobject_cast<Node*>(c); n && n->scene_file_path().startsWith("app/globals/"))
                order.append(n->scene_file_path().mid(12));
        const QStringList expected{"Constants", "Helpers", "Network", "Account", "Database", "Files",
                                   "Settings", "Flags", "Modules", "Shooters", "Calibration"};
        // Services not in this build are skipped; the rest keep the order.
        QStringList filtered;
        for (const QString& s : expected)
            if (order.contains(s)) filtered.append(s);
        QCOMPARE(order, filtered);
        QVERIFY(order.contains("Constants") && order.contains("Flags") && order.contains("Helpers"));
        QVERIFY(t.main()->services_ready);
    }

    void change_scene_reuses_page_without_peer() {
        TestInstance t;
        t.run(1.0);
        t.tree()->multiplayer()->set_multiplayer_peer(nullptr);
        auto task = t.main()->change_scene("tests/PageA", true);
        drive(t, task);
        auto* page = qobject_cast<PlainPage*>(t.main()->_current_scene.data());
        QVERIFY(page);
        page->state = 42;
        auto again = t.main()->change_scene("tests/PageA", false);
        drive(t, again);
        QCOMPARE(t.main()->_current_scene.data(), page);
        QCOMPARE(page->state, 42);
    }

    void change_scene_makes_page_anew_with_peer() {
        TestInstance t;
        t.run(1.0);
        t.tree()->multiplayer()->set_multiplayer_peer(new OfflineMultiplayerPeer);
        auto task = t.main()->change_scene("tests/PageA", false);
        drive(t, task);
        QPointer<QQuickItem> first = t.main()->_current_scene.data();
        QVERIFY(first);
        auto again = t.main()->change_scene("tests/PageA", false);
        drive(t, again);
        t.frames(1);
        QVERIFY(!first);   // freed
        QVERIFY(t.main()->_current_scene);
        QCOMPARE(t.main()->get_current_scene_path(), QStringLiteral("tests/PageA"));
    }

    void change_scene_fade_takes_two_fade_times() {
        TestInstance t;
        t.run(1.0);
        auto task = t.main()->change_scene("tests/PageA", true);
        QQuickItem* rect = t.main()->fade_rect();
        QVERIFY(rect);
        t.tree()->advance(0.1);
        QVERIFY(rect->property("color").value<QColor>().alphaF() > 0.3);
        t.tree()->advance(0.1);   // cover opaque: the change happens
        t.tree()->advance(0.1);
        QVERIFY(!task.is_done());
        t.tree()->advance(0.11);
        t.tree()->advance(0.01);
        QVERIFY(task.is_done());
        QCOMPARE(rect->property("color").value<QColor>().alphaF(), 0.0f);
    }

    void change_without_fade_never_touches_cover() {
        TestInstance t;
        t.run(1.0);
        QQuickItem* rect = t.main()->fade_rect();
        const QColor before = rect->property("color").value<QColor>();
        auto task = t.main()->change_scene("tests/PageA", false);
        QVERIFY(task.is_done());   // nothing to wait for
        QCOMPARE(rect->property("color").value<QColor>(), before);
    }

    void remote_waits_for_authoritys_page_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("arrives");
        QTest::newRow("found") << QStringLiteral("tests/PageA") << true;
        QTest::newRow("timed out") << QStringLiteral("tests/PageA") << false;
        QTest::newRow("home") << QStringLiteral("app/ui/pages/Home") << true;
    }
    void remote_waits_for_authoritys_page() {
        QFETCH(QString, path);
        QFETCH(bool, arrives);
        if (path == "app/ui/pages/Home" && !SceneRegistry::find(path) && SceneRegistry::qml_url(path).isEmpty())
            SceneRegistry::add(path, [] { return static_cast<QQuickItem*>(new PlainPage); });
        TestInstance t(true);
        t.main()->services_ready = true;
        t.tree()->multiplayer()->set_multiplayer_peer(new ClientStandIn);
        auto task = t.main()->change_scene(path, true);
        t.run(0.5);
        QCOMPARE(t.main()->_pending_scene_path, path);
        QQuickItem* page = nullptr;
        if (arrives) {
            page = t.tree()->instantiate(path);   // the spawner's copy
            t.main()->add_child(page);
        }
        const double before = t.tree()->time();
        t.run_until([&] { return task.is_done(); }, 7.0);
        QVERIFY(task.is_done());
        QVERIFY(t.main()->_pending_scene_path.isEmpty());
        if (!arrives) {
            QVERIFY(!t.main()->_current_scene);
            QVERIFY(t.tree()->time() >= 5.0);
            return;
        }
        QCOMPARE(t.main()->_current_scene.data(), page);
        if (path == "app/ui/pages/Home") {
            QCOMPARE(t.main()->Home.data(), page);
            QVERIFY(t.tree()->time() - before >= 0.15 - 1e-9);
        }
    }

    // The authority left the first page before this remote saw it: the
    // remote's wait for it gives way to the next change, which keeps its page.
    void a_newer_change_on_a_remote_takes_over() {
        TestInstance t(true);
        t.main()->services_ready = true;
        t.tree()->multiplayer()->set_multiplayer_peer(new ClientStandIn);
        auto first = t.main()->change_scene("tests/PageA", true);
        t.run(0.5);
        auto second = t.main()->change_scene("tests/PageB", false);
        QQuickItem* b = t.tree()->instantiate("tests/PageB");
        t.main()->add_child(b);
        t.run_until([&] { return first.is_done() && second.is_done(); }, 1.0);
        QVERIFY(first.is_done() && second.is_done());
        QCOMPARE(t.main()->_current_scene.data(), b);
        QVERIFY(t.main()->_pending_scene_path.isEmpty());
        // A page of the first path that comes later changes nothing.
        t.main()->add_child(t.tree()->instantiate("tests/PageA"));
        t.run(6.0);
        QCOMPARE(t.main()->_current_scene.data(), b);
        QCOMPARE(t.main()->fade_rect()->property("color").value<QColor>().alphaF(), 0.0f);
    }

    void change_form_with_alpha_fades() {
        TestInstance t;
        t.run(1.0);
        QQuickItem a, b;
        a.setVisible(true);
        a.setOpacity(1.0);
        b.setVisible(false);
        auto task = t.main()->change_form(&a, &b, false);
        t.tree()->advance(0.1);
        QVERIFY(a.opacity() < 0.6 && a.opacity() > 0.4);
        QVERIFY(!b.isVisible());
        t.tree()->advance(0.1);
        t.tree()->advance(0.001);
        QVERIFY(!a.isVisible());
        QVERIFY(b.isVisible());
        QVERIFY(!task.is_done());
        t.tree()->advance(0.2);
        QVERIFY(task.is_done());
        QCOMPARE(b.opacity(), 1.0);
        QCOMPARE(a.opacity(), 0.0);
    }

    void alerts_newest_first_and_cleared_by_text() {
        if (SceneRegistry::qml_url("app/ui/components/Alert").isEmpty() && !SceneRegistry::find("app/ui/components/Alert"))
            SceneRegistry::add("app/ui/components/Alert", [] { return static_cast<QQuickItem*>(new AlertStandIn); });
        TestInstance t;
        t.run(0.5);
        Main* m = t.main();
        m->show_alert("first");
        m->show_alert("second");
        m->show_alert("first");
        QQuickItem* list = m->alert_list();
        QVERIFY(list);
        auto texts = [&] {
            QStringList out;
            for (QQuickItem* c : list->childItems()) out.append(c->property("alert_text").toString());
            return out;
        };
        QCOMPARE(texts(), (QStringList{"first", "second", "first"}));
        m->clear_alert("first");
        t.frames(1);
        QCOMPARE(texts(), (QStringList{"second"}));
        // The list stays above every page.
        auto task = m->change_scene("tests/PageA", false);
        QCOMPARE(m->childItems().last(), list);
    }

    void go_to_remote_lobby_rules() {
        TestInstance sim;
        sim.run(0.5);
        sim.main()->_rpc_go_to_remote_lobby(0, 0);
        sim.frames(2);
        QVERIFY(sim.main()->get_current_scene_path() != QLatin1String(Main::_REMOTE_LOBBY_SCENE_PATH));

        TestInstance r(true);
        QCOMPARE(r.main()->get_current_scene_path(), QLatin1String(Main::_REMOTE_LOBBY_SCENE_PATH));
        QPointer<QQuickItem> lobby = r.main()->_current_scene.data();
        r.main()->_rpc_go_to_remote_lobby(0, 0);   // shows the lobby already: nothing
        r.frames(2);
        QCOMPARE(r.main()->_current_scene.data(), lobby.data());
    }

    void keys_toggle_fullscreen_and_f3_on_remote_only() {
        TestInstance sim;
        QQuickWindow w;
        sim.tree()->attach_window(&w);
        w.showMaximized();
        InputEvent f11;
        f11.type = InputEvent::Key;
        f11.key = Qt::Key_F11;
        f11.pressed = true;
        sim.tree()->dispatch_input(f11);
        QCOMPARE(w.visibility(), QWindow::FullScreen);
        sim.tree()->dispatch_input(f11);
        QCOMPARE(w.visibility(), QWindow::Windowed);
        sim.tree()->attach_window(nullptr);

        InputEvent f3 = f11;
        f3.key = Qt::Key_F3;
        QPointer<Main> before = sim.main();
        sim.tree()->dispatch_input(f3);
        sim.frames(2);
        QCOMPARE(sim.main(), before.data());   // the simulator ignores F3

        TestInstance r(true);
        QPointer<Main> old = r.main();
        f3.echo = true;
        r.tree()->dispatch_input(f3);   // a key repeat does nothing
        r.frames(2);
        QCOMPARE(r.main(), old.data());
        f3.echo = false;
        r.tree()->dispatch_input(f3);
        r.frames(2);
        QVERIFY(!old);
        QVERIFY(r.main());
        QCOMPARE(r.main()->get_current_scene_path(), QLatin1String(Main::_REMOTE_LOBBY_SCENE_PATH));
        QCOMPARE(r.main()->get_path(), QStringLiteral("/root/Main"));
    }

    void two_instances_side_by_side() {
        TestInstance a, b;
        a.run(0.5);
        b.run(0.5);
        QVERIFY(a.main() != b.main());
        QVERIFY(a.user_dir() != b.user_dir());
        QCOMPARE(a.main()->get_path(), QStringLiteral("/root/Main"));
        QCOMPARE(b.main()->get_path(), QStringLiteral("/root/Main"));
        a.main()->show_alert("only on a");
        QCOMPARE(b.main()->alert_list()->childItems().size(), 0);
    }

    void auto_named_scene_root_draws_warning() {
        TestInstance t;
        auto* a = qobject_cast<Node*>(t.tree()->instantiate("tests/PageA"));
        a->set_name("Target");
        t.main()->add_child(a);
        auto* b = qobject_cast<Node*>(t.tree()->instantiate("tests/PageA"));
        b->set_name("Target2");
        QTest::ignoreMessage(QtWarningMsg, "Auto-named scene root added to tree: Target2 (/root/Main/Target2). Set node.name before add_child().");
        t.main()->add_child(b);
        auto* c = qobject_cast<Node*>(t.tree()->instantiate("tests/PageA"));
        c->set_name("Other");
        t.main()->add_child(c);   // a name of its own: no warning
    }
};

QTEST_MAIN(TestMain)
#include "tst_main.moc"
