// The remote's lobby with two simulator cards (one a real simulator on
// loopback, its screenshot fetched from its file server), each status the
// lobby tells (no address, another version, no answer, a failed download
// while another runs and after it, searching), then during the download of
// a large module pack.
#include "ScreenshotWindow.h"
#include "TwoInstances.h"
#include "app/Main.h"
#include "app/globals/Network.h"
#include "app/ui/components/LobbySimulatorCard.h"
#include "app/ui/components/LobbySimulatorList.h"
#include "app/ui/components/RemoteDownloadList.h"
#include "app/ui/pages/RemoteLobbyPage.h"
#include "engine/PackBuilder.h"
#include "remote/ScriptedHttpServer.h"
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// A module pack big enough that its download shows.
static void install_pack(const QString& user_dir) {
    QTemporaryDir src;
    QDir().mkpath(src.filePath("modules/lane_range"));
    QFile def(src.filePath("modules/lane_range.json"));
    if (def.open(QIODevice::WriteOnly)) def.write(R"({"name": "Lane Range", "type": "photo"})");
    def.close();
    QFile blob(src.filePath("modules/lane_range/film.bin"));
    if (blob.open(QIODevice::WriteOnly)) {
        QByteArray chunk(1 << 20, '\0');
        for (int i = 0; i < 300; ++i) {
            QRandomGenerator(i).fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
            blob.write(chunk);
        }
    }
    blob.close();
    QDir().mkpath(user_dir + "/modules");
    PackBuilder::build(src.path(), user_dir + "/modules/lane_range.pck");
}

class LobbyShots : public QObject {
    Q_OBJECT
private slots:
    void lobby() {
        TwoInstances two(1, install_pack);
        // The simulator's file server serves a picture of its window: it needs one.
        ScreenshotWindow simulator(two.sim());
        TestInstance& remote = two.remote();
        ScreenshotWindow shots(remote);
        RemoteLobbyPage* lobby = nullptr;
        QVERIFY(two.run_until([&] {
            lobby = qobject_cast<RemoteLobbyPage*>(remote.main()->_current_scene.data());
            return lobby && lobby->model()->simulators()->rowCount() == 1;
        },
                              15.0));
        // A second simulator on the range, heard but not running here.
        lobby->model()->add_simulator({{"name", "Lane 2"}, {"ip", "127.0.0.1"}, {"serverPort", 45900}, {"httpPort", 45901}});
        two.run(6.0);   // the first card's screenshot arrives
        lobby->model()->select_simulator(lobby->model()->simulators()->cards().first()->get_server_key());
        two.run(0.3);
        shots.grab(QStringLiteral("lobby_two_simulators"));
        const auto settle = [&](const std::function<bool()>& until) {
            const bool ok = two.run_until(until, 10.0);
            two.run(0.3);
            return ok;
        };
        const auto told = [&](const QString& text) { return settle([&] { return lobby->model()->description() == text; }); };

        lobby->model()->toggle_settings();
        lobby->model()->set_server_ip(QString());
        lobby->_on_connect_pressed();
        QVERIFY(told(RemoteLobbyModel::NO_IP_TEXT));
        shots.grab(QStringLiteral("lobby_settings_no_address"));
        lobby->model()->toggle_settings();
        lobby->model()->set_server_ip(QStringLiteral("127.0.0.1"));

        // A simulator of another version, then one that does not answer.
        ScriptedHttpServer other;
        other.set_manifests({{"version", "9.9.9"}}, {}, {});
        lobby->model()->set_http_port(other.port());
        lobby->_on_connect_pressed();
        QVERIFY(told(RemoteLobbyModel::UPDATE_TEXT));
        shots.grab(QStringLiteral("lobby_update_required"));
        lobby->model()->set_http_port(TestInstance::free_tcp_port());
        lobby->_on_connect_pressed();
        QVERIFY(settle([&] { return lobby->model()->description().startsWith("Could not reach simulator"); }));
        shots.grab(QStringLiteral("lobby_no_answer"));

        // One module pack fails while another still downloads, then the other ends too.
        const auto md5 = [](const QByteArray& b) { return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex()); };
        ScriptedHttpServer failing;
        failing.set_manifests({{"version", remote.main()->Network->config().app_version}},
                              {{"lost", QVariantMap{{"hash", md5("lost")}, {"size", 4}}}, {"slow", QVariantMap{{"hash", md5("slow")}, {"size", 4}}}}, {});
        ScriptedHttpServer::Answer slow;
        slow.held = true;
        slow.body = "slow";
        failing.set("/files/modules/slow.pck", slow);
        lobby->model()->set_http_port(failing.port());
        lobby->_on_connect_pressed();
        QVERIFY(settle([&] { return lobby->model()->description() == QLatin1String(RemoteLobbyModel::FAILED_TEXT) && failing.held_count() == 1; }));
        shots.window()->grabWindow();
        two.run(0.05);
        shots.grab(QStringLiteral("lobby_failed_while_downloading"));
        failing.release_all();
        QVERIFY(settle([&] { return lobby->downloads()->rowCount() == 0; }));
        shots.grab(QStringLiteral("lobby_download_failed"));

        lobby->_on_refresh_pressed();
        QVERIFY(told(RemoteLobbyModel::SEARCHING_TEXT));
        shots.grab(QStringLiteral("lobby_searching"));

        lobby->model()->set_http_port(two.http_port());
        lobby->model()->set_server_port(two.server_port());
        lobby->_on_connect_pressed();
        QVERIFY(two.run_until([&] { return lobby->downloads()->rowCount() > 1; }, 15.0));
        two.run(0.2);
        shots.window()->grabWindow();   // lays out the list's delegates, which the next frame draws
        two.run(0.05);
        shots.grab(QStringLiteral("lobby_downloading"));
    }
};

QTEST_MAIN(LobbyShots)
#include "shots_lobby.moc"
