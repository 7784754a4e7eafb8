/*
 * Exercises the scene tree, timers, tweens, coroutines, deferred calls and mounted packs with Qt
 * Test. Except for the pack test, each case builds its own SceneTree, hangs nodes under its root
 * and moves time by hand with advance(), so the outcome depends on the seconds passed in and not
 * on real time. Probe reports back through a shared string list, a counter and pointers to the
 * test's locals, which the case compares after each step. The pack test instead builds two packs
 * in a temporary folder and reads them through separate Resources objects.
 */
#include "engine/Resources.h"
#include "engine/PackBuilder.h"
#include "engine/SceneTree.h"
#include "engine/SceneTreeTimer.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include <QTemporaryDir>
#include <QtTest>

// Node that records its tree callbacks and offers coroutines of growing depth: a plain wait, a
// task awaiting another task of the same node, and a chain across several nodes.
class Probe : public Node {
    Q_OBJECT
public:
    // Null turns logging off. The list is borrowed, so it must outlive the node, whose exit is
    // logged too.
    QStringList* log = nullptr;
    void _enter_tree() override {
        if (log) log->append(QStringLiteral("enter:") + name());
    }
    void _ready() override {
        if (log) log->append(QStringLiteral("ready:") + name());
    }
    void _exit_tree() override {
        if (log) log->append(QStringLiteral("exit:") + name());
    }
    // Raised only after a co_await has returned, so it shows that the coroutine really got past
    // its wait.
    int resumed = 0;
    engine::Task<> wait_then_count(double s) {
        co_await wait_seconds(s);
        ++resumed;
    }
    engine::Task<int> nested() {
        co_await wait_seconds(0.1);
        co_return 7;
    }
    // Writes through out after the wait, so the target must live until the task ends or can no
    // longer resume.
    engine::Task<> outer(int* out) {
        *out = co_await nested();
        ++resumed;
    }
    // Two frames with different owners: this one belongs to the relaying node, the awaited one to
    // inner. The flag is set between the two, which tells how far up the chain a wake-up came.
    engine::Task<int> relay(Probe* inner, bool* relayed) {
        const int v = co_await inner->nested();
        *relayed = true;
        co_return v;
    }
    // Awaits other objects' tasks: `middle` relays `inner`'s wait.
    engine::Task<> outer_via(Probe* middle, Probe* inner, bool* relayed, bool* came_back) {
        co_await middle->relay(inner, relayed);
        *came_back = true;
        ++resumed;
    }
};

class TestEngine : public QObject {
    Q_OBJECT
    Probe* probe(const QString& name, QStringList* log) {
        auto* p = new Probe;
        p->set_name(name);
        p->log = log;
        return p;
    }
private slots:
    void enter_is_top_down_ready_is_bottom_up() {
        QStringList log;   // outlives the tree, which logs its exits
        SceneTree tree;
        Probe* a = probe("A", &log);
        Probe* b = probe("B", &log);
        a->add_child(b);
        QVERIFY(log.isEmpty());   // not in the tree yet
        tree.root()->add_child(a);
        // Entering goes parent first, while ready goes child first, so A can rely on B being ready
        // in its own _ready().
        QCOMPARE(log, (QStringList{"enter:A", "enter:B", "ready:B", "ready:A"}));
        QCOMPARE(b->get_path(), QStringLiteral("/root/A/B"));
        QCOMPARE(tree.root()->get_node_or_null("A/B"), b);
        QCOMPARE(b->get_node_or_null("/root/A"), a);
        QCOMPARE(b->get_node_or_null(".."), a);
        QVERIFY(!tree.root()->get_node_or_null("A/C"));
    }

    void free_happens_at_end_of_frame() {
        QStringList log;   // outlives the tree, which logs its exits
        SceneTree tree;
        // A QPointer turns null when its object is destroyed, so the deletion can be seen without
        // touching freed memory.
        QPointer<Probe> a = probe("A", &log);
        tree.root()->add_child(a);
        a->queue_free();
        QVERIFY(a);
        tree.advance(0.016);
        QVERIFY(!a);
        QVERIFY(log.contains("exit:A"));
    }

    void move_child_orders_children() {
        SceneTree tree;
        auto* a = probe("A", nullptr);
        auto* b = probe("B", nullptr);
        auto* c = probe("C", nullptr);
        tree.root()->add_child(a);
        tree.root()->add_child(b);
        tree.root()->add_child(c);
        // Index -1 means the last place: A, B, C becomes B, C, A.
        tree.root()->move_child(a, -1);
        QCOMPARE(tree.root()->get_children(), (QList<QQuickItem*>{b, c, a}));
        tree.root()->move_child(a, 0);
        QCOMPARE(tree.root()->get_children(), (QList<QQuickItem*>{a, b, c}));
    }

    void timers_run_on_the_scene_clock() {
        SceneTree tree;
        auto* t = new Timer;
        t->wait_time = 0.5;
        tree.root()->add_child(t);
        int fired = 0;
        connect(t, &Timer::timeout, [&] { ++fired; });
        t->start();
        tree.advance(0.4);
        QCOMPARE(fired, 0);
        QVERIFY(qAbs(t->time_left() - 0.1) < 1e-9);
        t->set_paused(true);
        // Far longer than the 0.1 s left, so a pause that let time run would fire here.
        tree.advance(1.0);
        QCOMPARE(fired, 0);
        t->set_paused(false);
        tree.advance(0.1);
        QCOMPARE(fired, 1);
        tree.advance(0.5);
        QCOMPARE(fired, 2);   // repeating
        t->one_shot = true;
        t->start();
        // Two full periods pass, but a one-shot timer fires in the first only, taking the count
        // from 2 to 3.
        tree.advance(0.5);
        tree.advance(0.5);
        QCOMPARE(fired, 3);
    }

    void tween_runs_from_current_value_and_kill_skips_finished() {
        SceneTree tree;
        auto* n = probe("N", nullptr);
        tree.root()->add_child(n);
        n->setOpacity(0.5);
        Tween* tw = tree.create_tween(n);
        bool finished = false;
        connect(tw, &Tween::finished, [&] { finished = true; });
        // No start value is given: the tween begins at the current 0.5, so halfway through its 0.2
        // s the opacity is 0.25.
        tw->tween_property(n, "opacity", 0.0, 0.2);
        tree.advance(0.1);
        QVERIFY(qAbs(n->opacity() - 0.25) < 1e-6);
        tree.advance(0.1);
        QCOMPARE(n->opacity(), 0.0);
        QVERIFY(finished);
        Tween* tw2 = tree.create_tween(n);
        bool finished2 = false;
        connect(tw2, &Tween::finished, [&] { finished2 = true; });
        tw2->tween_property(n, "opacity", 1.0, 0.2);
        tree.advance(0.1);
        // Killed halfway to 1.0. The next step would have completed it, so an opacity still below
        // 0.9 shows that it stopped.
        tw2->kill();
        tree.advance(0.2);
        QVERIFY(!finished2);
        QVERIFY(n->opacity() < 0.9);
    }

    void coroutines_wait_on_clock_and_each_other() {
        SceneTree tree;
        auto* n = probe("N", nullptr);
        tree.root()->add_child(n);
        engine::detach(n->wait_then_count(0.2));
        tree.advance(0.1);
        QCOMPARE(n->resumed, 0);
        tree.advance(0.1);
        QCOMPARE(n->resumed, 1);
        int out = 0;
        engine::Task<> t = n->outer(&out);
        QVERIFY(!t.is_done());
        tree.advance(0.11);
        QVERIFY(t.is_done());
        QCOMPARE(out, 7);
    }

    void coroutine_never_resumes_into_freed_owner() {
        SceneTree tree;
        auto* n = probe("N", nullptr);
        tree.root()->add_child(n);
        int out = 0;
        engine::detach(n->outer(&out));
        engine::detach(n->wait_then_count(0.05));
        n->queue_free();
        // Shorter than both waits (0.05 and 0.1 s), so both coroutines are still suspended when
        // their node goes.
        tree.advance(0.016);   // freed here
        tree.advance(0.2);     // the waits come due: nothing may run
        QCOMPARE(out, 0);
    }

    // A chain A -> B -> C's clock wait: freeing the owner of A's or B's
    // frame ends the chain, though C's wait is alive and comes due; the
    // frames inside the freed one (other objects' tasks) run on to their end.
    void coroutine_chain_stops_when_any_frame_owner_is_freed_data() {
        QTest::addColumn<int>("freed");   // 0: the outer frame's owner, 1: the middle one's
        QTest::addColumn<bool>("held");   // the outer frame kept by a Task object
        QTest::newRow("outer owner, detached") << 0 << false;
        QTest::newRow("middle owner, detached") << 1 << false;
        QTest::newRow("outer owner, held") << 0 << true;
        QTest::newRow("middle owner, held") << 1 << true;
    }
    void coroutine_chain_stops_when_any_frame_owner_is_freed() {
        QFETCH(int, freed);
        QFETCH(bool, held);
        SceneTree tree;
        QList<Probe*> owners;
        for (const char* name : {"A", "B", "C"}) {
            owners.append(probe(name, nullptr));
            tree.root()->add_child(owners.last());
        }
        bool relayed = false, came_back = false;
        engine::Task<> kept;
        // Holding the Task keeps the outer frame with the test instead of detaching it; both ways
        // must stop alike.
        if (held) kept = owners[0]->outer_via(owners[1], owners[2], &relayed, &came_back);
        else engine::detach(owners[0]->outer_via(owners[1], owners[2], &relayed, &came_back));
        owners[freed]->queue_free();
        tree.advance(0.016);   // freed here
        tree.advance(0.2);     // C's wait comes due
        QVERIFY(!came_back);
        // With A freed, B's relay still resumes and sets the flag; with B freed, the relay itself
        // must not resume.
        QCOMPARE(relayed, freed == 0);
        // In the detached rows kept was never given a task, so only the held rows are judged.
        QVERIFY(!kept.is_done() || !held);
        // The same chain with every owner alive does come back.
        bool alive_relayed = false, alive = false;
        // C is never freed in any row, so it can play all three parts.
        engine::detach(owners[2]->outer_via(owners[2], owners[2], &alive_relayed, &alive));
        tree.advance(0.2);
        QVERIFY(alive_relayed && alive);
    }

    void deferred_calls_run_at_end_of_frame_with_guard() {
        SceneTree tree;
        auto* n = probe("N", nullptr);
        tree.root()->add_child(n);
        int calls = 0;
        tree.call_deferred(n, [&] { ++calls; });
        QCOMPARE(calls, 0);
        tree.advance(0.016);
        QCOMPARE(calls, 1);
        tree.call_deferred(n, [&] { ++calls; });
        // Deleted at once rather than queued, so the node is gone before the frame end at which
        // its call was due.
        delete n;
        tree.advance(0.016);
        QCOMPARE(calls, 1);
    }

    void mounts_resolve_latest_first_and_list_folders() {
        QTemporaryDir dir;
        auto write = [&](const QString& rel, const QByteArray& data) {
            // QFile does not create missing folders, so the parent path has to exist first.
            QDir().mkpath(QFileInfo(dir.filePath(rel)).absolutePath());
            QFile f(dir.filePath(rel));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        };
        write("a/modules/x.json", "A");
        write("a/modules/only_a.json", "A");
        write("b/modules/x.json", "B");
        // An empty string from build() means success.
        QCOMPARE(PackBuilder::build(dir.filePath("a"), dir.filePath("a.pck")), QString());
        QCOMPARE(PackBuilder::build(dir.filePath("b"), dir.filePath("b.pck")), QString());
        Resources r1, r2;
        QVERIFY(r1.mount(dir.filePath("a.pck")));
        // Mounted second, so its x.json hides the one from the first pack until it is unmounted.
        QVERIFY(r1.mount(dir.filePath("b.pck")));
        QCOMPARE(r1.read("res://modules/x.json"), QByteArray("B"));
        QCOMPARE(r1.read("modules/only_a.json"), QByteArray("A"));
        // x.json is in both packs but is listed once.
        QCOMPARE(r1.list_dir("modules"), (QStringList{"only_a.json", "x.json"}));
        // Refused although the path would lead to an existing file once the ".." is resolved.
        QVERIFY(!r1.exists("modules/../modules/x.json"));
        // Another instance sees none of it.
        QVERIFY(!r2.exists("modules/x.json"));
        QVERIFY(r1.unmount(dir.filePath("b.pck")));
        QCOMPARE(r1.read("modules/x.json"), QByteArray("A"));
    }
};

// The moc output is included below because the Q_OBJECT classes are declared in this source file,
// not in a header.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
