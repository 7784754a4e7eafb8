#include "TestInstance.h"
#include "TwoInstances.h"
#include "app/globals/Network.h"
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

// The pages a root node holds that are not on their way out.
static QStringList live_pages(Main* m) {
    QStringList out;
    for (QQuickItem* c : m->childItems())
        if (auto* n = qobject_cast<Node*>(c); n && !n->is_queued_for_deletion() && !n->scene_file_path().isEmpty() &&
                                              !n->scene_file_path().startsWith("app/globals/") && n->isVisible())
            out.append(n->scene_file_path());
    return out;
}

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

    // A page the build cannot make: the current page stays, the cover stays
    // clear and the user is told.
    void a_page_that_does_not_exist_is_refused_data() {
        QTest::addColumn<bool>("fade");
        QTest::newRow("with the fade") << true;
        QTest::newRow("without") << false;
    }
    void a_page_that_does_not_exist_is_refused() {
        QFETCH(bool, fade);
        TestInstance t;
        t.run(1.0);
        auto first = t.main()->change_scene("tests/PageA", false);
        QPointer<QQuickItem> page = t.main()->_current_scene.data();
        QVERIFY(page);
        auto task = t.main()->change_scene("modules/nowhere/Setup", fade);
        drive(t, task);
        t.frames(2);
        QCOMPARE(t.main()->_current_scene.data(), page.data());
        QVERIFY(page && page->isVisible());
        QCOMPARE(t.main()->fade_rect()->property("color").value<QColor>().alphaF(), 0.0f);
        QVERIFY(!t.main()->input_held());
        QStringList texts;
        for (QQuickItem* c : t.main()->alert_list()->childItems()) texts << c->property("alert_text").toString();
        QVERIFY(texts.contains(Main::PAGE_MISSING_TEXT));
    }

    void input_is_held_while_the_cover_is_up() {
        TestInstance t;
        t.run(1.0);
        QVERIFY(!t.main()->input_held());
        auto task = t.main()->change_scene("tests/PageA", true);
        QVERIFY(t.main()->input_held());
        t.tree()->advance(0.1);
        t.tree()->advance(0.1);   // opaque: the new page is in
        t.tree()->advance(0.1);
        QVERIFY(t.main()->input_held());   // still clearing
        drive(t, task);
        QVERIFY(!t.main()->input_held());
        // Without a cover nothing is held.
        auto plain = t.main()->change_scene("tests/PageA", false);
        QVERIFY(!t.main()->input_held());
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

    // A restart passes on every argument the program was started with, Qt's
    // own options too; a new process that cannot start leaves this one
    // running, holding its lock, with the user told.
    void restart_starts_the_same_command_line_or_stays() {
        QTemporaryDir dir;
        const QString out = dir.filePath("args.txt");
        const QString stand_in = dir.filePath("stand_in.sh");
        {
            QFile f(stand_in);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(out).toUtf8());
        }
        QVERIFY(QFile::setPermissions(stand_in, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QStringList args{"-platform", "offscreen", "-qwindowgeometry", "800x600+0+0", "--verbose"};

        auto alert_texts = [](TestInstance& t) {
            QStringList out;
            for (QQuickItem* c : t.main()->alert_list()->childItems()) out.append(c->property("alert_text").toString());
            return out;
        };
        auto restart_with = [&](const QString& exe, TestInstance*& made) {
            made = new TestInstance(false, true, {}, [&](AppOptions& o) {
                o.arguments = QStringList{"VelmoArcherySimulator"} + args;
                o.executable = exe;
                o.restart = {};   // the real restart, not the harness's counter
            });
            QCOMPARE(globals_of(made->tree())->acquire_instance_lock(), Globals::LockResult::Acquired);
            made->run(0.5);
            made->main()->_restart_exe();
            made->frames(1);
        };

        TestInstance* started = nullptr;
        restart_with(stand_in, started);
        std::unique_ptr<TestInstance> first(started);
        // The stand-in is another process: its file appears when it has run.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts), args);
        QVERIFY(!globals_of(first->tree())->holds_instance_lock());
        QVERIFY(!alert_texts(*first).contains(QLatin1String(Main::RESTART_FAILED_TEXT)));
        first.reset();

        TestInstance* failed = nullptr;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[Main\\] Restart: could not start "));
        restart_with(dir.filePath("missing"), failed);
        std::unique_ptr<TestInstance> second(failed);
        QVERIFY(globals_of(second->tree())->holds_instance_lock());
        QCOMPARE(alert_texts(*second).value(0), QLatin1String(Main::RESTART_FAILED_TEXT));
    }

    // A change of the server port sends the remotes to their lobby: a
    // remote then shows the lobby alone, whatever page it mirrored.
    void port_change_leaves_a_remote_only_its_lobby() {
        TwoInstances two;
        QVERIFY(two.connect_remote());
        Main* sim = two.sim().main();
        Main* remote = two.remote().main();
        auto task = sim->change_scene("tests/PageA", false);
        auto follow = remote->change_scene("tests/PageA", false);
        QVERIFY(two.run_until([&] { return task.is_done() && follow.is_done() && live_pages(remote).contains("tests/PageA"); }));
        QCOMPARE(remote->get_current_scene_path(), QString("tests/PageA"));
        two.sim_network()->apply_settings({{"serverPort", TestInstance::free_tcp_port()}});
        QVERIFY(two.run_until([&] { return remote->get_current_scene_path() == QLatin1String(Main::REMOTE_LOBBY_SCENE_PATH); }));
        two.run(0.5);
        QCOMPARE(live_pages(remote), QStringList{QLatin1String(Main::REMOTE_LOBBY_SCENE_PATH)});
    }

    void go_to_remote_lobby_rules() {
        TestInstance sim;
        sim.run(0.5);
        sim.main()->_rpc_go_to_remote_lobby(0, 0);
        sim.frames(2);
        QVERIFY(sim.main()->get_current_scene_path() != QLatin1String(Main::REMOTE_LOBBY_SCENE_PATH));

        TestInstance r(true);
        QCOMPARE(r.main()->get_current_scene_path(), QLatin1String(Main::REMOTE_LOBBY_SCENE_PATH));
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
        QCOMPARE(r.main()->get_current_scene_path(), QLatin1String(Main::REMOTE_LOBBY_SCENE_PATH));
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
