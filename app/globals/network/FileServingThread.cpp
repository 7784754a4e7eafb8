/*
 * Serves all clients from one thread around a level-triggered epoll set. listen prepares the
 * descriptors and starts run, which on each round pumps the ready connections, updates what epoll
 * watches for them, closes the expired ones and, if accepting was paused, tries it again when due.
 * Once the thread runs, the client map, _more and the accepting state belong to it alone; the
 * destructor reaches it only through _wake, then joins it before closing the shared descriptors.
 */
#include "app/globals/network/FileServingThread.h"
#include "app/globals/network/FileConnection.h"
#include "engine/multiplayer/WebSocketServerPeer.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

// Connections the kernel completes for us while we are at the cap; they
// cost none of our descriptors, and a tablet's connection waits in line
// rather than having its first packets dropped.
static constexpr int BACKLOG = 1024;
// How soon accepting is tried again while descriptors are short.
static constexpr int SHORT_RETRY_MS = 250;

// A steady clock, so setting the system time neither expires connections nor keeps them alive.
static qint64 now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

static int listening_socket(quint16 port) {
    const int one = 1;
    const int zero = 0;
    int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd >= 0) {   // both IPv6 and IPv4 on every interface
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in6 any{};
        any.sin6_family = AF_INET6;
        any.sin6_addr = in6addr_any;
        any.sin6_port = htons(port);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0 && ::listen(fd, BACKLOG) == 0) return fd;
        // Read before close, which may change errno. Only a missing IPv6 leads on to the IPv4
        // attempt; a port in use fails at once.
        const bool no_ipv6 = errno == EADDRNOTAVAIL || errno == EAFNOSUPPORT;
        ::close(fd);
        if (!no_ipv6) return -1;
    }
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0 && ::listen(fd, BACKLOG) == 0) return fd;
    ::close(fd);
    return -1;
}

FileServingThread::FileServingThread(const QString& root, const FileServingLimits& limits) : _root(root), _limits(limits) {}

FileServingThread::~FileServingThread() {
    // Without a successful listen there is no thread to stop and no _wake to write to.
    if (_thread.joinable()) {
        const quint64 one = 1;
        while (::write(_wake, &one, sizeof one) < 0 && errno == EINTR) {}
        _thread.join();
    }
    for (int fd : {_listener, _epoll, _wake})
        if (fd >= 0) ::close(fd);
}

bool FileServingThread::listen(quint16 port) {
    _listener = listening_socket(port);
    if (_listener < 0) return false;
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&bound), &length);
    // Read back from the socket because for port 0 the kernel picks the number.
    _port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    _epoll = ::epoll_create1(EPOLL_CLOEXEC);
    _wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    for (int fd : {_listener, _wake}) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = fd;
        ::epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &e);
    }
    // Started last, since run uses _epoll and _wake from its first step.
    _thread = std::thread([this] { run(); });
    return true;
}

void FileServingThread::run() {
    std::vector<epoll_event> events(64);
    std::vector<int> ready;
    for (;;) {
        // Connections left in _more may have their next request in memory already, where epoll
        // cannot see it, so the wait is then 0 and merely collects new events.
        const int n = ::epoll_wait(_epoll, events.data(), int(events.size()), _more.empty() ? next_wait_ms(now_ms()) : 0);
        const qint64 now = now_ms();
        ready.swap(_more);
        _more.clear();
        for (int i = 0; i < n; ++i) ready.push_back(events[size_t(i)].data.fd);
        for (const int fd : ready) {
            if (fd == _wake) {
                // Destroys the connections on the thread that used them, which closes their
                // sockets and files.
                _clients.clear();
                return;
            }
            if (fd == _listener) {
                accept_while_room(now);
                continue;
            }
            const auto it = _clients.find(fd);
            // make_room may have closed this client earlier in the same round while its event was
            // still in the list.
            if (it == _clients.end()) continue;
            if (!it->second.connection->pump(now)) {
                close_connection(fd);
                continue;
            }
            watch(fd, it->second);
            if (it->second.connection->has_more()) _more.push_back(fd);
        }
        close_expired(now);
        // Comes after the closing above, so a place freed in this round is filled without another
        // wait.
        if (!_accepting && now >= _retry_at) accept_while_room(now);
    }
}

void FileServingThread::accept_while_room(qint64 now) {
    // Stops watching the listener: epoll would otherwise report the waiting connections on every
    // round and the loop would spin. Until the retry time they stay in the kernel's queue.
    const auto pause = [this](qint64 until) {
        if (_accepting) {
            epoll_event e{};
            e.data.fd = _listener;
            ::epoll_ctl(_epoll, EPOLL_CTL_MOD, _listener, &e);
        }
        _accepting = false;
        _retry_at = until;
    };
    for (;;) {
        if (int(_clients.size()) >= _limits.max_connections && !make_room(now)) return pause(now + FileServingLimits::PLACE_MS);
        // Every connection may yet open its one file: those count as taken.
        const int files_to_come = int(std::count_if(_clients.begin(), _clients.end(), [](const auto& c) { return !c.second.connection->holds_file(); }));
        // Checked before accept4, so a connection there is no room for is not taken. With 40
        // clients of which 10 hold a file, 30 descriptors are subtracted from the free ones.
        if (WebSocketServerPeer::free_descriptors() - files_to_come <= WebSocketServerPeer::DESCRIPTOR_RESERVE + 2) return pause(now + SHORT_RETRY_MS);
        const int fd = ::accept4(_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // An interrupted call or a client that left the queue says nothing about the next one
            // waiting.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) return pause(now + SHORT_RETRY_MS);
            break;   // nothing waiting
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // A new entry starts with events at 0, which makes watch add the socket rather than modify
        // it.
        Client& c = _clients[fd];
        c.connection = std::make_unique<FileConnection>(fd, _root, _limits, now);
        watch(fd, c);
    }
    // Reached only when the queue was emptied without a pause, so the listener can be watched
    // again.
    if (!_accepting) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = _listener;
        ::epoll_ctl(_epoll, EPOLL_CTL_MOD, _listener, &e);
        _accepting = true;
    }
}

bool FileServingThread::make_room(qint64 now) {
    auto oldest = _clients.end();
    for (auto it = _clients.begin(); it != _clients.end(); ++it) {
        const qint64 silent_since = it->second.connection->last_progress();
        // Whatever its state, the longest silent client goes. At 1000, with last progress at 990,
        // 970 and 940, the first is too recent at 10 ms and the one at 940 is chosen.
        if (now - silent_since >= FileServingLimits::PLACE_MS && (oldest == _clients.end() || silent_since < oldest->second.connection->last_progress())) oldest = it;
    }
    if (oldest == _clients.end()) return false;
    close_connection(oldest->first);
    return true;
}

void FileServingThread::close_connection(int socket) {
    // Closing the descriptor takes it out of the epoll set.
    _clients.erase(socket);
    // Any current time is past 0, so both the retry test in run and next_wait_ms see it as due.
    if (!_accepting) _retry_at = 0;   // a place is free: take the next at once
}

void FileServingThread::watch(int socket, Client& c) {
    // Only one direction is watched at a time: an idle socket is nearly always writable and would
    // wake the loop for nothing. While sending, EPOLLOUT keeps being reported, which lets an
    // answer cut off at BURST go on.
    const quint32 events = (c.connection->wants_read() ? EPOLLIN : 0u) | (c.connection->wants_write() ? EPOLLOUT : 0u);
    if (events == c.events) return;
    epoll_event e{};
    e.events = events;
    e.data.fd = socket;
    ::epoll_ctl(_epoll, c.events == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, socket, &e);
    c.events = events;
}

void FileServingThread::close_expired(qint64 now) {
    // Collected first, because erasing from the map inside the loop would invalidate its iterator.
    std::vector<int> expired;
    for (const auto& [fd, c] : _clients)
        if (c.connection->deadline() <= now) expired.push_back(fd);
    for (int fd : expired) close_connection(fd);
}

int FileServingThread::next_wait_ms(qint64 now) const {
    // -1 stands for nothing to wait for, and epoll_wait then blocks until an event.
    qint64 at = _accepting ? -1 : _retry_at;
    for (const auto& entry : _clients) {
        const qint64 d = entry.second.connection->deadline();
        if (at < 0 || d < at) at = d;
    }
    // The extra millisecond makes up for the clock's rounding down, so the loop does not wake just
    // short of the deadline: 5000 seen at 4900 gives 101. A time already past gives 0.
    return at < 0 ? -1 : int(std::clamp<qint64>(at - now + 1, 0, 60000));
}
