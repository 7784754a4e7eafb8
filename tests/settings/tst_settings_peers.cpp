// The settings page on a simulator with remotes over loopback: fields
// mirrored without echo and with the caret, what only the simulator writes,
// a late remote asking for the current form, Reset and Quit across peers.
#include "SettingsTestSupport.h"
#include "TwoInstances.h"
#include "app/globals/Network.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/NumberField.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QSignalSpy>
#include <sys/inotify.h>
#include <unistd.h>

using namespace settings_test;

namespace {

struct Pages {
    SettingsPage* sim = nullptr;
    SettingsPage* remote = nullptr;
};

// Callers QFAIL on false (a plain return the analyser sees, which QVERIFY is not):
// the pages are null then.
bool open_on_both(TwoInstances& two, Pages& p) {
    if (!two.connect_remote()) return false;
    if (!two.past_start_road()) return false;
    engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::SETTINGS), false));
    if (!two.run_until([&] { return (p.sim = live_page(two.sim())) && (p.remote = live_page(two.remote())); }))
        return false;
    two.run(0.2);
    return true;
}

Confirm* open_dialog(SettingsPage* page) {
    for (QQuickItem* c : page->childItems())
        if (auto* d = qobject_cast<Confirm*>(c); d && !d->is_decided()) return d;
    return nullptr;
}

double control_value(SettingsPage* page, const QString& path) {
    auto* field = page->get<NumberField>(path);
    return field ? field->value() : -1;
}

QVariantMap stored(TestInstance& t) { return read_json(t.user_dir() + "/settings.json"); }

// The files of a folder in the order the kernel saw them written.
class WriteOrder {
public:
    explicit WriteOrder(const QString& dir) : _fd(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(_fd, QFile::encodeName(dir).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~WriteOrder() { close(_fd); }
    QStringList names() {
        alignas(inotify_event) char buf[65536];
        for (ssize_t n; (n = read(_fd, buf, sizeof buf)) > 0;)
            for (char* at = buf; at < buf + n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(at);
                if (ev->len) _names << QString::fromLocal8Bit(ev->name);
                at += sizeof(inotify_event) + ev->len;
            }
        return _names;
    }

private:
    int _fd;
    QStringList _names;
};

}   // namespace

class TestSettingsPeers : public QObject {
    Q_OBJECT

private slots:
    void fields_mirror_without_echo() {
        TwoInstances two;
        Pages p;
        if (!open_on_both(two, p)) QFAIL("The settings page did not open on both peers");
        // Two keystrokes in one frame: an echo of the first would arrive after
        // the second and undo it.
        p.remote->_on_field_changed("shotLoadingTime", 7.5);
        p.remote->_on_field_changed("shotLoadingTime", 8.0);
        QVERIFY(two.run_until([&] { return p.sim->model()->values().value("shotLoadingTime").toDouble() == 8.0; }));
        two.run(0.3);
        QCOMPARE(p.remote->model()->values().value("shotLoadingTime").toDouble(), 8.0);
        QCOMPARE(p.sim->model()->values().value("shotLoadingTime").toDouble(), 8.0);
        // The simulator's own control shows it.
        QCOMPARE(control_value(p.sim, "Timing/ShotLoadingTime/Text"), 8.0);
        // Auto-continue off on the remote hides the post-round time on both.
        p.remote->_on_field_changed("autoContinuePostRoundScore", false);
        QVERIFY(two.run_until([&] { return !p.sim->model()->post_round_time_visible(); }));
        QVERIFY(!p.remote->model()->post_round_time_visible());
        QVERIFY(!p.sim->get_node_or_null(SettingsPage::POST_ROUND_ROW)->isVisible());
        // And a change on the simulator reaches the remote's control.
        p.sim->_on_field_changed("calibrationGridRows", 6);
        QVERIFY(two.run_until([&] { return control_value(p.remote, "Calibration/GridRows/Text") == 6.0; }));
        // Mirroring stores nothing on either side.
        QVERIFY(!stored(two.sim()).contains("shotLoadingTime"));
    }

    void typed_text_keeps_the_senders_caret_and_moves_the_focused_receivers() {
        TwoInstances two;
        Pages p;
        if (!open_on_both(two, p)) QFAIL("The settings page did not open on both peers");
        QSignalSpy sim_caret(p.sim->model(), &SettingsModel::caret_requested);
        QSignalSpy remote_caret(p.remote->model(), &SettingsModel::caret_requested);
        p.remote->model()->set_focus("serverName", true);
        p.sim->model()->set_focus("serverName", true);
        p.remote->_on_server_name_text_changed("Range", 5);
        QVERIFY(two.run_until([&] { return p.sim->model()->values().value("serverName") == "Range"; }));
        QCOMPARE(sim_caret.count(), 1);
        QCOMPARE(sim_caret.at(0), (QVariantList{"serverName", 5}));
        QCOMPARE(remote_caret.count(), 0);   // the sender's own line is left alone
        QCOMPARE(p.remote->model()->values().value("serverName").toString(), QString("Range"));
        // A column past the text is clamped to its end.
        p.remote->rpc("_rpc_set_server_name", {QString("AB"), 40});
        QVERIFY(two.run_until([&] { return sim_caret.count() == 2; }));
        QCOMPARE(sim_caret.at(1), (QVariantList{"serverName", 2}));
        // A keystroke in the remote's own text line travels with its caret column.
        QQuickItem* line = p.remote->get_node_or_null("Remote/DownloadPort/Text/LineEdit");
        QVERIFY(line);
        p.sim->model()->set_focus("httpPort", true);
        line->setProperty("text", "912");
        line->setProperty("cursorPosition", 3);
        QMetaObject::invokeMethod(line, "textEdited");
        QVERIFY(two.run_until([&] { return p.sim->model()->values().value("httpPort").toInt() == 1024; }));   // "912" fits to the lowest port
        line->setProperty("text", "9123");
        line->setProperty("cursorPosition", 4);
        QMetaObject::invokeMethod(line, "textEdited");
        QVERIFY(two.run_until([&] { return control_value(p.sim, "Remote/DownloadPort/Text") == 9123.0; }));
        QCOMPARE(sim_caret.last(), (QVariantList{"httpPort", 4}));
        QCOMPARE(line->property("text").toString(), QString("9123"));   // the typed text stays as typed
        p.sim->model()->set_focus("httpPort", false);
        // An unfocused receiver takes the text and no caret.
        p.sim->model()->set_focus("serverName", false);
        const qsizetype carets = sim_caret.count();
        p.remote->_on_com_port_value_changed(45600, 3);
        QVERIFY(two.run_until([&] { return p.sim->model()->values().value("serverPort").toInt() == 45600; }));
        QCOMPARE(control_value(p.sim, "Remote/ComPort/Text"), 45600.0);
        QCOMPARE(sim_caret.count(), carets);
    }

    void only_the_simulator_writes_and_the_remotes_edits_arrive_first() {
        TwoInstances two;
        Pages p;
        if (!open_on_both(two, p)) QFAIL("The settings page did not open on both peers");
        const QVariantMap remote_store = stored(two.remote());
        const QVariantMap remote_ports = read_json(two.remote().user_dir() + "/portSettings.json");
        p.remote->_on_field_changed("calibrationGridRows", 4);
        p.remote->_on_server_name_text_changed("Lane 3", 6);
        WriteOrder order(two.sim().user_dir());
        p.remote->_on_done_button_up();
        // When the home page arrives both of the simulator's files hold the edits.
        bool changed = false, written_before_change = false;
        connect(two.sim().main(), &Main::scene_changed, this, [&] {
            changed = true;
            written_before_change = stored(two.sim()).value("calibrationGridRows").toInt() == 4 && read_json(two.sim().user_dir() + "/portSettings.json").value("serverName") == "Lane 3";
        });
        QVERIFY(two.run_until([&] {
            return changed && two.sim().main()->get_current_scene_path() == ScenePaths::HOME && two.remote().main()->get_current_scene_path() == ScenePaths::HOME;
        }));
        QVERIFY(written_before_change);
        const QStringList written = order.names();
        QVERIFY2(written.contains("portSettings.json") && written.contains("settings.json"), qPrintable(written.join(',')));
        QVERIFY2(written.indexOf("portSettings.json") < written.indexOf("settings.json"), qPrintable(written.join(',')));
        QCOMPARE(two.sim_network()->get_settings().value("serverName").toString(), QString("Lane 3"));
        QCOMPARE(stored(two.remote()), remote_store);
        QCOMPARE(read_json(two.remote().user_dir() + "/portSettings.json"), remote_ports);
    }

    // Ports the simulator would refuse keep every peer on the page, with the
    // reason shown where Done was pressed, and the edit still there.
    void a_refused_port_keeps_every_peer_and_tells_the_one_that_pressed() {
        TwoInstances two;
        Pages p;
        if (!open_on_both(two, p)) QFAIL("The settings page did not open on both peers");
        const int http = p.sim->model()->values().value("httpPort").toInt();
        p.remote->_on_com_port_value_changed(http, 4);
        QVERIFY(two.run_until([&] { return p.sim->model()->values().value("serverPort").toInt() == http; }));
        const QVariantMap ports = read_json(two.sim().user_dir() + "/portSettings.json");
        p.remote->_on_done_button_up();
        const QString reason = QString("Download port %1 is the same as the communication port. The network settings were not changed.").arg(http);
        QVERIFY(two.run_until([&] { return two.remote().alerts().contains(reason); }));
        two.run(1.0);
        QCOMPARE(live_page(two.sim()), p.sim);
        QCOMPARE(live_page(two.remote()), p.remote);
        QCOMPARE(two.sim().main()->get_current_scene_path(), QString(ScenePaths::SETTINGS));
        QVERIFY(two.sim().alerts().isEmpty());
        QCOMPARE(p.remote->model()->values().value("serverPort").toInt(), http);
        QCOMPARE(read_json(two.sim().user_dir() + "/portSettings.json"), ports);
        // Mended (the port it had), Done leaves on every peer.
        p.remote->_on_com_port_value_changed(two.server_port(), 5);
        QVERIFY(two.run_until([&] { return p.sim->model()->values().value("serverPort").toInt() == two.server_port(); }));
        p.remote->_on_done_button_up();
        QVERIFY(two.run_until([&] {
            return two.sim().main()->get_current_scene_path() == ScenePaths::HOME && two.remote().main()->get_current_scene_path() == ScenePaths::HOME;
        }));
    }

    void a_remote_opening_the_page_shows_the_simulators_current_form() {
        TwoInstances two;
        Pages p;
        if (!open_on_both(two, p)) QFAIL("The settings page did not open on both peers");
        p.sim->_on_field_changed("postShotTime", 3.5);
        p.sim->_on_server_name_text_changed("Lane 9", 6);
        const int late = two.add_remote();
        QVERIFY(two.connect_remote(late));
        SettingsPage* late_page = nullptr;
        QVERIFY(two.run_until([&] {
            return (late_page = live_page(two.remote(late))) && late_page->model()->values().value("postShotTime").toDouble() == 3.5;
        },
                              8.0));
        QCOMPARE(late_page->model()->values().value("serverName").toString(), QString("Lane 9"));
        QCOMPARE(control_value(late_page, "Timing/PostShotTime/Text"), 3.5);
        QVERIFY(!late_page->qr_column_visible());
        QVERIFY(p.sim->qr_column_visible());
    }

    void reset_from_a_remote_runs_on_each_peer_once() {
        TwoInstances two;
        Pages p;
        if (!open_on_both(two, p)) QFAIL("The settings page did not open on both peers");
        p.remote->_on_field_changed("shotLoadingTime", 7.0);
        QVERIFY(two.run_until([&] { return p.sim->model()->values().value("shotLoadingTime").toDouble() == 7.0; }));
        // A bare reset call from a peer is no RPC of the page.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*_rpc_reset_settings.*"));
        p.remote->rpc_id(1, "_rpc_reset_settings");
        two.run(0.3);
        QCOMPARE(p.sim->model()->values().value("shotLoadingTime").toDouble(), 7.0);
        p.remote->_on_reset_button_up();
        Confirm* ask = nullptr;
        QVERIFY(two.run_until([&] { return (ask = open_dialog(p.remote)) && open_dialog(p.sim); }));
        QCOMPARE(ask->objectName(), QString(SettingsPage::RESET_NAME));
        ask->_on_ok_button_up();
        QVERIFY(two.run_until([&] {
            return p.sim->model()->values().value("shotLoadingTime").toDouble() == 5.0 && p.remote->model()->values().value("shotLoadingTime").toDouble() == 5.0;
        }));
        QVERIFY(two.run_until([&] { return stored(two.sim()).value("shotLoadingTime").toDouble() == 5.0; }));
        QVERIFY(!stored(two.remote()).contains("shotLoadingTime"));
    }

    void quit_data() {
        QTest::addColumn<bool>("confirm_on_remote");
        QTest::newRow("confirmed on the simulator") << false;
        QTest::newRow("confirmed on the remote") << true;
    }

    void quit() {
        QFETCH(bool, confirm_on_remote);
        TwoInstances two;
        Pages p;
        if (!open_on_both(two, p)) QFAIL("The settings page did not open on both peers");
        int sim_quits = 0, remote_quits = 0;
        p.sim->quit_function = [&] { ++sim_quits; };
        p.remote->quit_function = [&] { ++remote_quits; };
        (confirm_on_remote ? p.remote : p.sim)->_on_quit_button_up();
        QVERIFY(two.run_until([&] { return open_dialog(p.sim) && open_dialog(p.remote); }));
        QCOMPARE(open_dialog(p.sim)->confirm_text(), QString("Are you sure you want to quit?"));
        open_dialog(confirm_on_remote ? p.remote : p.sim)->_on_ok_button_up();
        QVERIFY(two.run_until([&] { return sim_quits == 1 && remote_quits == 1; }));
        two.run(0.3);
        QCOMPARE(sim_quits, 1);
        QCOMPARE(remote_quits, 1);
    }

    void a_bare_quit_call_ends_no_other_peer() {
        TwoInstances two;
        Pages p;
        if (!open_on_both(two, p)) QFAIL("The settings page did not open on both peers");
        int sim_quits = 0, remote_quits = 0;
        p.sim->quit_function = [&] { ++sim_quits; };
        p.remote->quit_function = [&] { ++remote_quits; };
        // Only the simulator ends others: the engine refuses the call, sent or arrived.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("RPC _rpc_quit_app not sent: only the authority calls it"));
        p.remote->rpc_id(1, "_rpc_quit_app");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("_rpc_quit_app may only be called by the authority"));
        QVERIFY(!two.sim().tree()->multiplayer()->deliver_rpc(two.remote_id(), p.sim->get_path(), "_rpc_quit_app", {}));
        two.run(0.3);
        QCOMPARE(sim_quits, 0);
        QCOMPARE(remote_quits, 0);
        // The authority's call ends the remote.
        p.sim->rpc_id(two.remote_id(), "_rpc_quit_app");
        QVERIFY(two.run_until([&] { return remote_quits == 1; }));
        QCOMPARE(sim_quits, 0);
    }
};

QTEST_MAIN(TestSettingsPeers)
#include "tst_settings_peers.moc"
