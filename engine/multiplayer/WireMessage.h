#pragma once
// One frame of the multiplayer wire: a CBOR array [version, kind, fields...].
//
//   welcome     [1, 0, your_id, [ids of the peers already connected]]   server -> client
//   peer_joined [1, 1, id]                                              server -> client
//   peer_left   [1, 2, id]                                              server -> client
//   rpc         [1, 3, sender, target, node_path, method, [args]]
//   spawn       [1, 4, spawner_path, node_name, data]
//   despawn     [1, 5, spawner_path, node_name]
//   sync        [1, 6, synchronizer_path, {property: value}]
//
// Ids are positive; an rpc target of 0 means every peer. A client's sender
// field is ignored by the server, which knows who sent the frame.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

struct WireMessage {
    static constexpr int VERSION = 1;
    // Frames above this are refused by the sockets and by the decoder.
    static constexpr qint64 MAX_FRAME_BYTES = qint64{8} * 1024 * 1024;
    static constexpr int MAX_RPC_ARGS = 10;
    // A frame holding more CBOR items, or nested deeper, is refused before
    // any value is built from it. The largest frame a peer sends is the
    // handshake of a simulator with a full catalogue and a few thousand user
    // files, about 20,000 items; the envelope and an RPC's argument list add
    // two levels to the values' own nesting.
    static constexpr qint64 MAX_FRAME_ITEMS = 65536;
    static constexpr int MAX_FRAME_DEPTH = 40;
    // What a remote sends the simulator (taps, form values, lists of a few
    // shooters) stays far below this; decoding this many costs about a
    // millisecond, so one remote cannot stall the others for longer.
    static constexpr qint64 MAX_REMOTE_FRAME_ITEMS = 8192;

    enum Kind { Welcome = 0,
                PeerJoined = 1,
                PeerLeft = 2,
                Rpc = 3,
                Spawn = 4,
                Despawn = 5,
                Sync = 6 };

    Kind kind = Rpc;
    int peer = 0;         // welcome: the receiver's id; peer_joined/left: that peer; rpc: sender
    int target = 0;       // rpc
    QList<int> peers;     // welcome
    QString path;         // rpc: node; spawn/despawn: spawner; sync: synchronizer
    QString name;         // rpc: method; spawn/despawn: node name
    QVariantList args;    // rpc
    QVariant data;        // spawn
    QVariantMap values;   // sync

    // Empty when a value has no wire form.
    QByteArray encode() const;
    // Nothing, with the reason in *error, for a frame this version did not
    // write or one of more than max_items CBOR items.
    static std::optional<WireMessage> decode(const QByteArray& frame, QString* error = nullptr, qint64 max_items = MAX_FRAME_ITEMS);

    static WireMessage rpc(int sender, int target, const QString& path, const QString& method, const QVariantList& args);
    static WireMessage control(Kind kind, int peer, const QList<int>& peers = {});
};
