#pragma once
// The file server's own thread: it listens on the port, takes connections
// while there is room for them and answers each (FileConnection), so neither
// the disk nor a slow client ever holds the frame loop. At most
// limits.max_connections are open; a new arrival past that takes the place
// of the one that has been silent longest, and while none has been silent
// for FileServingLimits::PLACE_MS, or the process is down to the descriptors
// kept for user files (the reserve the WebSocket server keeps too), new
// connections wait in the kernel's queue, holding none of ours.
#include "app/globals/network/FileServingLimits.h"
#include <QString>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

class FileConnection;

class FileServingThread {
public:
    FileServingThread(const QString& root, const FileServingLimits& limits);
    ~FileServingThread();
    FileServingThread(const FileServingThread&) = delete;
    FileServingThread& operator=(const FileServingThread&) = delete;

    // Listens on every interface and starts serving; false when the port is taken.
    bool listen(quint16 port);
    bool is_listening() const { return _listener >= 0; }
    quint16 port() const { return _port; }

private:
    void run();
    void accept_while_room(qint64 now);
    bool make_room(qint64 now);
    void close_connection(int socket);
    struct Client {
        std::unique_ptr<FileConnection> connection;
        quint32 events = 0;   // what epoll watches for it
    };
    void watch(int socket, Client& c);
    void close_expired(qint64 now);
    int next_wait_ms(qint64 now) const;

    const QString _root;
    const FileServingLimits _limits;
    int _listener = -1;
    int _epoll = -1;
    int _wake = -1;   // written to stop the thread
    quint16 _port = 0;
    bool _accepting = true;
    qint64 _retry_at = -1;
    std::unordered_map<int, Client> _clients;
    std::vector<int> _more;   // connections to pump again without waiting

    std::thread _thread;
};
