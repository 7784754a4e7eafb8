// The download runs of module cards over their lifetimes: a card whose tab
// is rebuilt (or that leaves the tree) while its hash or transfer is under
// way hears nothing more; many modules from one host all arrive though the
// client serves six at a time; the program's own modules count as
// installed, and a Download with nothing to fetch says why; a finished pack
// is put in place and recorded on a worker, not on the frame.
#include "DownloadFixture.h"
#include "app/Main.h"
#include "app/globals/Database.h"
#include "app/globals/Files.h"
#include "app/globals/Modules.h"
#include "app/globals/modules/ModulePackTransfer.h"
#include "engine/Resources.h"
#include "modules/ModulesPageTestSupport.h"
#include <QSemaphore>
#include <QTcpServer>
#include <QThreadPool>
#include <QtTest>

using namespace download_test;

namespace {

const QByteArray BODY = bytes(4000, 'm');
// Requests Qt's client has under way to one host at a time.
constexpr int CONNECTIONS_PER_HOST = 6;

QVariantMap entry(PackHttpServer& http, const QString& name, const QByteArray& body = BODY) {
    return {{"name", name},          {"fileName", name + ".pck"}, {"type", "photo"}, {"version", "1"},
            {"url", http.url("/" + name + ".pck")}, {"md5", md5(body)}, {"size", body.size()}};
}

// Holds every thread of the global pool until released, so work handed to it waits.
class PoolGate {
public:
    PoolGate() {
        QThreadPool* pool = QThreadPool::globalInstance();
        _threads = pool->maxThreadCount();
        for (int i = 0; i < _threads; ++i) pool->start([this] { _open.acquire(); });
    }
    ~PoolGate() { release(); }
    // Lets the held threads go and waits until the pool has run what was handed to it.
    void release() {
        if (_released) return;
        _released = true;
        _open.release(_threads);
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    QSemaphore _open;
    int _threads = 0;
    bool _released = false;
};

// The body bytes a card has taken in: its whole pack once complete.
qint64 received(HomeModuleThumbnail* card) {
    ModuleDownloadFlow* f = card->download();
    return f->state() == "complete" ? BODY.size() : qint64(f->progress());
}

}   // namespace

class TestModuleDownloadRuns : public QObject {
    Q_OBJECT

private slots:
    // Answers still on their way when the card's tab is rebuilt, or when the
    // card leaves the tree, never reach it: the hash of the old pack, or the
    // end of a try whose server stays silent (posted when the stall ends it).
    // No crash, no state, no pack, no ".part" left; the new card of a
    // rebuilt tab starts afresh.
    void answers_to_a_card_that_has_left_are_dropped_data() {
        QTest::addColumn<bool>("mid_hash");   // else mid-transfer
        QTest::addColumn<bool>("rebuilt");    // the tab rebuilt by a second catalogue, else the card taken out of the tree
        QTest::newRow("mid-hash, tab rebuilt") << true << true;
        QTest::newRow("mid-hash, card left the tree") << true << false;
        QTest::newRow("mid-transfer, tab rebuilt") << false << true;
        QTest::newRow("mid-transfer, card left the tree") << false << false;
    }
    void answers_to_a_card_that_has_left_are_dropped() {
        QFETCH(bool, mid_hash);
        QFETCH(bool, rebuilt);
        QTcpServer silent;   // takes the connection, never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        TestInstance t;
        QVariantMap e{{"name", "Deer"}, {"fileName", "Deer.pck"}, {"type", "photo"}, {"version", "1"}, {"md5", md5(BODY)},
                      {"size", BODY.size()}, {"url", QStringLiteral("http://127.0.0.1:%1/Deer.pck").arg(silent.serverPort())}};
        const QString pack = modules_dir(t) + "Deer.pck";
        // An old pack on disk is hashed before the run plans its fetch.
        if (mid_hash) write_file(pack, bytes(3000, 'o'));
        HomeModuleThumbnail* card = nullptr;
        ModulesPage* page = nullptr;
        if (rebuilt) {
            t.main()->Database->Modules = QVariantList{e};
            page = modules_test::open_modules(t);
            QVERIFY(page);
            card = page->find_card_by_file_key("Deer.pck");
        } else {
            card = make_card(t, e);
        }
        QVERIFY(card);
        QPointer<ModuleDownloadFlow> old = card->download();
        std::unique_ptr<PoolGate> gate;
        if (mid_hash) gate = std::make_unique<PoolGate>();
        old->_start_pck_downloads();
        if (mid_hash) {
            gate->release();   // the hash's answer is on its way
        } else {
            QVERIFY(run_until(t, [&] { return silent.hasPendingConnections(); }));
            run_until(t, [] { return false; }, 0.1);
            t.tree()->advance(ModulePackTransfer::STALL_SECONDS + 1.0);   // the stall ends the try: its answer is on its way
        }
        QSignalSpy states(old.data(), &ModuleDownloadFlow::state_changed);
        QSignalSpy progress(old.data(), &ModuleDownloadFlow::progress_changed);
        if (rebuilt) emit t.main()->Database->got_modules();
        else card->get_parent_node()->remove_child(card);
        QVERIFY(!card->is_inside_tree());
        run_until(t, [] { return false; }, 1.0);
        if (old) {
            QCOMPARE(states.count(), 0);
            QCOMPARE(progress.count(), 0);
        }
        QVERIFY(!QFile::exists(pack + ".part"));
        QCOMPARE(read_file(pack), mid_hash ? bytes(3000, 'o') : QByteArray());
        QVERIFY(t.alerts().isEmpty());
        if (rebuilt) {
            HomeModuleThumbnail* fresh = page->find_card_by_file_key("Deer.pck");
            QVERIFY(fresh && fresh != card && fresh->is_inside_tree());
            QVERIFY(fresh->download()->state().isEmpty());
        } else {
            delete card;
        }
    }

    // Qt's client serves six requests to one host at a time and queues the
    // rest. The server trickles; between trickles 10 s of scene time pass
    // (the stall limit is 15 s), 160 s until the first six are in: far more
    // than the 60 s that four tries of a queued module would stall for.
    // Every module arrives, each asked for once.
    void many_modules_from_one_trickling_host_all_arrive_data() {
        QTest::addColumn<int>("modules");
        QTest::newRow("the seventh") << 7;
        QTest::newRow("Download All of twenty") << 20;
    }
    void many_modules_from_one_trickling_host_all_arrive() {
        QFETCH(int, modules);
        PackHttpServer http;
        PackHttpServer::Route paced;
        paced.body = BODY;
        paced.paced = true;
        TestInstance t;
        QList<HomeModuleThumbnail*> cards;
        for (int i = 1; i <= modules; ++i) {
            const QString name = QStringLiteral("M%1").arg(i);
            http.set("/" + name + ".pck", paced);
            cards << make_card(t, entry(http, name), name);
        }
        for (HomeModuleThumbnail* c : cards) c->download()->_start_pck_downloads();
        const auto all_complete = [&] {
            for (HomeModuleThumbnail* c : cards)
                if (c->download()->state() != "complete") return false;
            return true;
        };
        const auto taken_in = [&] {
            qint64 n = 0;
            for (HomeModuleThumbnail* c : cards) n += received(c);
            return n;
        };
        // Every request the client's connections have taken up has reached
        // the server, and what the server let through has reached the cards.
        const auto settled = [&] {
            int in = 0;
            for (HomeModuleThumbnail* c : cards) in += received(c) == BODY.size();
            return http.requests().size() == qMin(modules, in + CONNECTIONS_PER_HOST) && http.paced_settled() &&
                   taken_in() == http.paced_sent();
        };
        for (int round = 0; round < 40 && !all_complete(); ++round) {
            http.allow(BODY.size() / 16);
            // No scene time passes meanwhile: only the 10 s below count to the stall limit.
            QVERIFY(t.run_until_still(settled));
            t.tree()->advance(10.0);
        }
        QVERIFY(t.run_until_still(all_complete));
        QVERIFY(t.alerts().isEmpty());
        for (int i = 1; i <= modules; ++i) {
            const QString name = QStringLiteral("M%1").arg(i);
            QCOMPARE(http.count("/" + name + ".pck"), 1);
            QCOMPARE(read_file(modules_dir(t) + name + ".pck"), BODY);
        }
    }

    // A module that comes with the program counts as installed: no Download,
    // and nothing to remove. A Download with nothing to fetch says why.
    void modules_of_the_program_count_as_installed() {
        TestInstance t;
        Modules* registry = t.main()->Modules;
        QVERIFY(registry->modules().contains("demo_moving_targets"));
        QVERIFY(registry->is_shipped("demo_moving_targets"));
        registry->register_module("deer", {{"name", "Deer"}, {"type", "photo"}});
        QVERIFY(!registry->is_shipped("deer"));
        HomeModuleThumbnail* demo = make_card(t, registry->modules().value("demo_moving_targets"), "Demo", nullptr, "demo_moving_targets");
        HomeModuleThumbnail* deer = make_card(t, registry->modules().value("deer"), "Deer", nullptr, "deer");
        QVERIFY(demo->download()->_pck_module_installed());
        QVERIFY(!demo->download()->download_shown());
        QVERIFY(!demo->show_remove());
        QVERIFY(!deer->download()->_pck_module_installed());
        QVERIFY(deer->download()->download_shown());
        // Pressed anyway (a remote's press comes as an action): each says why, and nothing is fetched.
        const QList<QPair<HomeModuleThumbnail*, const char*>> cases{{demo, ModuleDownloadFlow::SHIPPED_TEXT},
                                                                    {deer, ModuleDownloadFlow::NO_ADDRESS_TEXT}};
        for (const auto& each : cases) {
            HomeModuleThumbnail* card = each.first;
            const char* text = each.second;
            card->download()->_on_download_button_up();
            QVERIFY(run_until(t, [&] { return !card->download()->stop_shown(); }));
            QCOMPARE(card->download()->status_text(), QString(text));
            QCOMPARE(card->download()->download_shown(), card == deer);
            QVERIFY(!card->show_remove());
        }
        QVERIFY(t.alerts().isEmpty());
    }

    // The frame on which a pack's transfer ends puts nothing in place: the
    // rename and then the ".version" record are written on a worker (held
    // here), while frames go on; once the worker runs, the pack is in place,
    // mounted and recorded.
    void a_finished_pack_is_put_in_place_on_a_worker() {
        const QByteArray body = built_pack("deer");
        QVERIFY(!body.isEmpty());
        PackHttpServer http;
        http.set_body("/Deer.pck", body);
        TestInstance t;
        HomeModuleThumbnail* card = make_card(t, entry(http, "Deer", body));
        ModuleDownloadFlow* flow = card->download();
        const QString pack = modules_dir(t) + "Deer.pck";
        auto gate = std::make_unique<PoolGate>();
        flow->_start_pck_downloads();
        QVERIFY(run_until(t, [&] { return QFileInfo(pack + ".part").size() == body.size(); }));
        run_until(t, [] { return false; }, 1.0);   // frames go on meanwhile
        QVERIFY(!QFile::exists(pack));
        QVERIFY(!t.tree()->resources()->is_mounted(pack));
        QVERIFY(!QFile::exists(flow->version_path()));
        QVERIFY(flow->stop_shown());
        gate->release();
        QVERIFY(run_until(t, [&] { return flow->state() == "complete"; }));
        QCOMPARE(read_file(pack), body);
        QVERIFY(!QFile::exists(pack + ".part"));
        QVERIFY(t.tree()->resources()->is_mounted(pack));
        QVERIFY(t.tree()->resources()->exists("deer/a.txt"));
        QVERIFY(QFile::exists(flow->version_path()));
    }
};

QTEST_MAIN(TestModuleDownloadRuns)
#include "tst_module_download_runs.moc"
