#pragma once
// The machine's LAN addresses as remotes can reach them.
#include <QStringList>

class LocalAddresses {
public:
    // IPv4 addresses in the given order, without loopback (127.*) and
    // link-local (169.254.*) ones; anything holding ":" (IPv6) is left out.
    static QStringList usable(const QStringList& all);
    // The best LAN address: 192.168.* before 10.* and 172.*, virtual bridge
    // networks (192.168.122.*, 192.168.56.*, 192.168.100.*) last; the first
    // of equals wins; "" when none qualifies.
    static QString best(const QStringList& usable);
    // The platform's addresses of this machine, in its order.
    static QStringList all();
};
