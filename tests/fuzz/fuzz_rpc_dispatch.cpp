// libFuzzer target for everything that acts on what peers send: a live
// simulator and a live remote in one process, joined by an in-process link
// in place of the WebSocket, with the pages Main spawns mirrored onto the
// remote. An input is a list of frames, each for one side:
//
//   side (1 byte: even = to the simulator from remote 2, odd = to the remote
//   from the simulator), length (2 bytes, little-endian), frame bytes
//
// Each frame is decoded as the sockets decode it and handed to the
// multiplayer API's dispatch; what either side sends in answer is delivered
// to the other, and both trees then run a frame. State carries over from
// input to input, as it does on a range.
#include "TestInstance.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerPeer.h"
#include "engine/multiplayer/WireMessage.h"
#include <QApplication>
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// One end of the link: frames sent are kept until the harness delivers them.
class LinkPeer : public MultiplayerPeer {
    Q_OBJECT
public:
    LinkPeer(int id, QList<int> peers) : _id(id), _peers(std::move(peers)) {}
    int unique_id() const override { return _id; }
    QList<int> peers() const override { return _peers; }
    void send_frame(int, const QByteArray& frame, bool) override {
        if (outbox.size() < 256) outbox.append(frame);
    }
    void join(int id) {
        _peers.append(id);
        emit peer_connected(id);
    }
    void welcome() { emit connection_succeeded(); }
    QList<QByteArray> outbox;

private:
    int _id;
    QList<int> _peers;
};

constexpr int REMOTE_ID = 2;

struct Side {
    std::unique_ptr<TestInstance> instance;
    QPointer<LinkPeer> peer;
    MultiplayerAPI* api() const { return instance->tree()->multiplayer(); }
};

Side* sim = nullptr;
Side* remote = nullptr;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// A service may replace the peer (a port change restarts the server): the
// link is laid again.
void keep_linked() {
    if (!sim->peer || sim->api()->multiplayer_peer() != sim->peer) {
        sim->peer = new LinkPeer(1, {});
        sim->api()->set_multiplayer_peer(sim->peer);
        sim->peer->join(REMOTE_ID);
    }
    if (!remote->peer || remote->api()->multiplayer_peer() != remote->peer) {
        remote->peer = new LinkPeer(REMOTE_ID, {1});
        remote->api()->set_multiplayer_peer(remote->peer);
        remote->peer->welcome();
    }
}

void deliver(Side* to, int from, const QByteArray& frame) {
    const auto m = WireMessage::decode(frame, nullptr, to == sim ? WireMessage::MAX_REMOTE_FRAME_ITEMS : WireMessage::MAX_FRAME_ITEMS);
    if (!m) return;
    // The client's socket takes the server's notices itself.
    if (to == remote && (m->kind == WireMessage::Welcome || m->kind == WireMessage::PeerJoined || m->kind == WireMessage::PeerLeft)) return;
    to->api()->dispatch(from, *m);
}

// Delivers what the sides sent each other, a bounded number of rounds.
void exchange() {
    for (int round = 0; round < 4; ++round) {
        keep_linked();
        const QList<QByteArray> to_remote = std::exchange(sim->peer->outbox, {});
        const QList<QByteArray> to_sim = std::exchange(remote->peer->outbox, {});
        if (to_remote.isEmpty() && to_sim.isEmpty()) return;
        for (const QByteArray& f : to_remote) deliver(remote, 1, f);
        for (const QByteArray& f : to_sim) deliver(sim, REMOTE_ID, f);
    }
}

void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
        QCoreApplication::processEvents();
        sim->instance->frames();
        remote->instance->frames();
        exchange();
    }
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a handler might start (system tools) can be found.
    qputenv("PATH", "/nonexistent");
    qInstallMessageHandler(quiet);
    new QApplication(*argc, *argv);
    sim = new Side{std::make_unique<TestInstance>(false), {}};
    sim->instance->run_until([] { return sim->instance->main()->get_current_scene_path().contains(QLatin1String("Calibration")); }, 10.0);
    remote = new Side{std::make_unique<TestInstance>(true), {}};
    Main* rm = remote->instance->main();
    engine::Task<> reload;
    remote->instance->tree()->call_deferred(rm, [&] { reload = rm->reload_globals_keep_network(); });
    remote->instance->run_until([&] { return reload.is_done(); }, 10.0);
    keep_linked();
    // As the lobby does once connected: it leaves, and the mirrored pages show.
    if (auto* lobby = qobject_cast<Node*>(rm->_current_scene.data()); lobby && lobby->scene_file_path() == QLatin1String(Main::REMOTE_LOBBY_SCENE_PATH))
        lobby->queue_free();
    frame(60);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t at = 0;
    while (at + 3 <= size) {
        const bool to_remote = (data[at] & 1) != 0;
        const size_t length = size_t(data[at + 1]) | (size_t(data[at + 2]) << 8);
        at += 3;
        const size_t n = qMin(length, size - at);
        const QByteArray bytes(reinterpret_cast<const char*>(data + at), qsizetype(n));
        at += n;
        keep_linked();
        if (to_remote) deliver(remote, 1, bytes);
        else deliver(sim, REMOTE_ID, bytes);
        exchange();
    }
    frame();
    return 0;
}

#include "fuzz_rpc_dispatch.moc"
