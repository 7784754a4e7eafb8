#pragma once
// What any one client of the file server may cost, which holds against any
// device on the range's Wi-Fi. A range has a handful of tablets, each
// downloading at most five files at once and fetching the screenshots of
// the lobby's cards; their requests are a few hundred bytes and sent at once.
#include <QtGlobal>

struct FileServingLimits {
    // Eight tablets at five downloads each, and room for the lobby's
    // screenshot fetches and a tablet that reconnects before its old
    // connections have timed out. Each holds a socket and at most one file.
    int max_connections = 64;
    // A request head past this is refused with 431 and the connection closed.
    qsizetype head_bytes = qsizetype{16} * 1024;
    // From a connection's first byte (or its accepting) to its head's blank line.
    int head_deadline_ms = 10000;
    // A keep-alive connection with nothing asked is closed after this.
    int idle_ms = 15000;
    // A client that takes nothing of its answer for this long is dropped; a
    // tablet roaming between access points pauses for a few seconds.
    int stall_ms = 30000;
    // After a refusal that closes the connection, what the client still sends
    // is read and dropped for this long (or up to LINGER_BYTES), so the
    // refusal is not lost to a reset.
    int linger_ms = 2000;
    static constexpr qsizetype LINGER_BYTES = qsizetype{64} * 1024;
    // A connection silent both ways this long may give its place to a new
    // arrival when the server is at its cap; a real client sends at once.
    static constexpr int PLACE_MS = 25;
};
