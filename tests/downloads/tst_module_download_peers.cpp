// A module card's download flow on a simulator with a remote over loopback:
// the remote's buttons reach the simulator's card, the simulator alone
// downloads and removes, its states come back to the remote's card, and a
// confirmed removal removes once, whichever peer asked and whichever answered.
#include "DownloadFixture.h"
#include "TwoInstances.h"
#include "app/Main.h"
#include "app/globals/Database.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Modules.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QtTest>

using namespace download_test;

namespace {

const QByteArray MAIN = bytes(40000, 'a');

// What the Modules page does for its cards, and no more: routes a remote's
// buttons to the simulator's card with the same file key, sends the
// simulator's states to the remotes, and wires each removal question to the
// card its own spawn data names.
class DownloadTestPage : public Node {
    Q_OBJECT
public:
    DownloadTestPage() {
        set_name(QStringLiteral("DownloadTestPage"));
        add_to_group(QStringLiteral("ModulesPage"));
        rpc_config(QStringLiteral("_rpc_download_action_for_module"), RpcMode::AnyPeer, true, true);
        rpc_config(QStringLiteral("_rpc_sync_download_state"), RpcMode::Authority, false, false);
        auto* spawner = new ConfirmSpawner();
        spawner->set_name(QStringLiteral("ConfirmSpawner"));
        spawner->on_dialog = [this](Confirm* dialog, const QVariantMap& data) { ModuleDownloadFlow::connect_remove_confirmation(dialog, data, this); };
        add_child(spawner);
    }

    void adopt(HomeModuleThumbnail* card) {
        ModuleDownloadFlow* flow = card->download();
        connect(flow, &ModuleDownloadFlow::download_action_requested, this,
                [this](const QString& action, const QString& key) { rpc(QStringLiteral("_rpc_download_action_for_module"), {action, key}); });
        connect(flow, &ModuleDownloadFlow::download_state_reported, this, [this](const QString& key, const QString& state, double p, double m) {
            rpc(QStringLiteral("_rpc_sync_download_state"), {key, state, p, m});
        });
    }

    HomeModuleThumbnail* card_by_file_key(const QString& key) const {
        for (QQuickItem* item : childItems())
            if (auto* c = qobject_cast<HomeModuleThumbnail*>(item); c && !c->is_queued_for_deletion() && c->download()->file_key() == key) return c;
        return nullptr;
    }

    Q_INVOKABLE void _rpc_download_action_for_module(const QString& action, const QString& key) {
        if (!globals_of(this)->is_main()) return;
        HomeModuleThumbnail* card = card_by_file_key(key);
        if (!card) return;
        if (action == "download") card->download()->_start_pck_downloads();
        if (action == "stop") {
            card->download()->_pck_abort();
            card->download()->_pck_show_download_button(true);
        }
        if (action == "remove") card->download()->_confirm_remove_module();
    }

    Q_INVOKABLE void _rpc_sync_download_state(const QString& key, const QString& state, double progress, double maximum) {
        if (multiplayer()->get_remote_sender_id() != 1) return;
        if (HomeModuleThumbnail* card = card_by_file_key(key)) card->download()->_apply_download_state(state, progress, maximum);
    }

    Q_INVOKABLE void _on_confirm_action(const QString&) {}
};

QVariantMap entry(PackHttpServer& http) {
    return {{"name", "Deer Hunt"}, {"fileName", "Deer Hunt.pck"}, {"type", "photo"}, {"version", "2"},
            {"url", http.url("/main.pck")}, {"md5", md5(MAIN)}, {"size", MAIN.size()}};
}

struct Peers {
    TwoInstances two;
    DownloadTestPage* sim_page = nullptr;
    DownloadTestPage* remote_page = nullptr;
    HomeModuleThumbnail* sim_card = nullptr;
    HomeModuleThumbnail* remote_card = nullptr;

    // Both peers show the page with one card for the record.
    // `files` are written into both peers' "modules" folders once they are connected.
    bool open(const QVariantMap& record, bool catalogue, const QString& module_key = {}, const QStringList& files = {}) {
        if (!two.connect_remote()) return false;
        if (!two.past_start_road()) return false;
        for (TestInstance* t : {&two.sim(), &two.remote()})
            for (const QString& f : files) write_file(modules_dir(*t) + f, MAIN);
        for (TestInstance* t : {&two.sim(), &two.remote()}) {
            auto* page = new DownloadTestPage();
            t->main()->add_child(page);
            t->main()->_current_scene = page;
            if (catalogue) t->main()->Database->Modules = QVariantList{record};
            if (!module_key.isEmpty()) t->main()->Modules->register_module(module_key, QVariantMap(record));
            HomeModuleThumbnail* card = make_card(*t, record, "Card", page, module_key);
            page->adopt(card);
            (t == &two.sim() ? sim_page : remote_page) = page;
            (t == &two.sim() ? sim_card : remote_card) = card;
        }
        two.run(0.2);
        return sim_card && remote_card;
    }
    Confirm* dialog(DownloadTestPage* page) const {
        for (QQuickItem* item : page->childItems())
            if (auto* c = qobject_cast<Confirm*>(item); c && !c->is_decided() && !c->is_queued_for_deletion()) return c;
        return nullptr;
    }
};

}   // namespace

class TestModuleDownloadPeers : public QObject {
    Q_OBJECT

private slots:
    // Download on the remote: the simulator fetches, the remote's card shows
    // the run and its end, and the remote fetches nothing itself.
    void remote_download_runs_on_the_simulator() {
        PackHttpServer http;
        http.set_body("/main.pck", MAIN);
        QStringList remote_states;
        Peers p;
        QVERIFY(p.open(entry(http), true));
        http.clear_requests();
        connect(p.remote_card->download(), &ModuleDownloadFlow::state_changed, this, [&] { remote_states << p.remote_card->download()->state(); });
        p.remote_card->download()->_on_download_button_up();
        QVERIFY(p.two.run_until([&] { return p.remote_card->download()->state() == "complete"; }));
        QCOMPARE(read_file(modules_dir(p.two.sim()) + "Deer Hunt.pck"), MAIN);
        QVERIFY(!QFile::exists(modules_dir(p.two.remote()) + "Deer Hunt.pck"));
        QCOMPARE(http.count("/main.pck"), 1);
        QCOMPARE(remote_states.first(), QString("downloading"));
        QVERIFY(p.remote_card->show_remove() && !p.remote_card->download()->download_shown());
        QVERIFY(p.two.remote().main()->Flags->module_download_or_remove_pending_restart);
    }

    // Stop on the remote ends the simulator's run and deletes the pack in progress.
    void remote_stop() {
        PackHttpServer http;
        http.set_stalled("/main.pck", MAIN, 1000);
        Peers p;
        QVERIFY(p.open(entry(http), true));
        p.remote_card->download()->_on_download_button_up();
        const QString part = modules_dir(p.two.sim()) + "Deer Hunt.pck.part";
        QVERIFY(p.two.run_until([&] { return QFileInfo(part).size() == 1000 && p.remote_card->download()->stop_shown(); }));
        p.remote_card->download()->_on_stop_button_up();
        QVERIFY(p.two.run_until([&] { return p.remote_card->download()->state() == "cancelled"; }));
        QVERIFY(!QFile::exists(part));
        QVERIFY(p.sim_card->download()->download_shown() && p.remote_card->download()->download_shown());
    }

    // One confirmed removal removes the simulator's packs once, whichever peer
    // asked and whichever answered; with a catalogue both cards then offer
    // Download again, without one the simulator's card and record go.
    void removal_data() {
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<bool>("asked_on_remote");
        QTest::addColumn<bool>("answered_on_remote");
        for (bool catalogue : {true, false})
            for (bool asked : {false, true})
                for (bool answered : {false, true})
                    QTest::addRow("%s, asked on the %s, answered on the %s", catalogue ? "catalogue" : "registry", asked ? "remote" : "simulator",
                                  answered ? "remote" : "simulator")
                        << catalogue << asked << answered;
    }
    void removal() {
        QFETCH(bool, catalogue);
        QFETCH(bool, asked_on_remote);
        QFETCH(bool, answered_on_remote);
        PackHttpServer http;
        int removals = 0;
        QPointer<HomeModuleThumbnail> sim_card;
        Peers p;
        QVariantMap record = entry(http);
        QString key;
        if (!catalogue) {
            record = {{"name", "Deer Hunt"}, {"type", "photo"}};
            key = "deer";
        }
        const QString pack = catalogue ? "Deer Hunt.pck" : "deer.pck";
        QVERIFY(p.open(record, catalogue, key, {pack}));
        QVERIFY(p.sim_card->show_remove());
        QVERIFY(p.remote_card->show_remove());
        sim_card = p.sim_card;
        connect(p.sim_card->download(), &ModuleDownloadFlow::state_changed, this, [&] { removals += sim_card && sim_card->download()->state() == "removed"; });
        connect(p.sim_card, &QObject::destroyed, this, [&] { ++removals; });

        (asked_on_remote ? p.remote_card : p.sim_card)->_on_remove_button_up();
        Confirm* on_sim = nullptr;
        Confirm* on_remote = nullptr;
        QVERIFY(p.two.run_until([&] { return (on_sim = p.dialog(p.sim_page)) && (on_remote = p.dialog(p.remote_page)); }));
        QCOMPARE(on_remote->confirm_text(), QString("Are you sure you want to remove this module?"));
        (answered_on_remote ? on_remote : on_sim)->_on_ok_button_up();
        if (catalogue) {
            QVERIFY(p.two.run_until([&] { return p.remote_card->download()->state() == "removed"; }));
            QVERIFY(p.sim_card->download()->download_shown() && !p.sim_card->show_remove());
            QVERIFY(p.remote_card->download()->download_shown() && !p.remote_card->show_remove());
            QVERIFY(p.two.remote().main()->Flags->module_download_or_remove_pending_restart);
        } else {
            QVERIFY(p.two.run_until([&] { return !sim_card; }));
            QVERIFY(!p.two.sim().main()->Modules->modules().contains(key));
            QVERIFY(p.two.remote().main()->Modules->modules().contains(key));
        }
        p.two.run(0.5);
        QCOMPARE(removals, 1);
        QVERIFY(!QFile::exists(modules_dir(p.two.sim()) + pack));
        QVERIFY(p.two.sim().main()->Flags->module_download_or_remove_pending_restart);
        // The remote's own files are never touched.
        QVERIFY(QFile::exists(modules_dir(p.two.remote()) + pack));
    }

    // Two removal questions open at once each remove their own module.
    void two_pending_removals_keep_their_cards() {
        PackHttpServer http;
        Peers p;
        QVERIFY(p.open(entry(http), true, {}, {"Deer Hunt.pck", "Boar.pck"}));
        QVariantMap boar = entry(http);
        boar.insert("name", "Boar");
        boar.insert("fileName", "Boar.pck");
        HomeModuleThumbnail* sim_boar = make_card(p.two.sim(), boar, "Boar", p.sim_page);
        p.sim_page->adopt(sim_boar);
        p.sim_card->_on_remove_button_up();
        sim_boar->_on_remove_button_up();
        p.two.run(0.2);
        QList<Confirm*> open;
        for (QQuickItem* item : p.sim_page->childItems())
            if (auto* c = qobject_cast<Confirm*>(item)) open << c;
        QCOMPARE(int(open.size()), 2);
        open.at(1)->_on_ok_button_up();   // the second question: Boar's
        QVERIFY(p.two.run_until([&] { return !QFile::exists(modules_dir(p.two.sim()) + "Boar.pck"); }));
        QVERIFY(QFile::exists(modules_dir(p.two.sim()) + "Deer Hunt.pck"));
    }

    // A peer's own call of the removal RPC removes nothing: only the
    // simulator's confirmed removal does.
    void forged_removal_is_ignored() {
        PackHttpServer http;
        Peers p;
        QVERIFY(p.open(entry(http), true, {}, {"Deer Hunt.pck"}));
        p.remote_card->rpc_id(1, QStringLiteral("_rpc_execute_remove_module_pcks"));
        p.two.run(0.5);
        QVERIFY(QFile::exists(modules_dir(p.two.sim()) + "Deer Hunt.pck"));
        QVERIFY(p.sim_card->show_remove());
    }
};

QTEST_MAIN(TestModuleDownloadPeers)
#include "tst_module_download_peers.moc"
