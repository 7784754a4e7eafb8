#pragma once
// What the settings page checks before it hands network settings to the
// network service: ports that this machine can serve on, and a server name
// fit to announce.
#include <QString>
#include <QVariantMap>

class NetworkSettingsCheck {
public:
    static constexpr int MIN_PORT = 1024;
    static constexpr int MAX_PORT = 65535;
    static constexpr int MAX_NAME_LENGTH = 64;
    static constexpr const char* OUT_OF_RANGE_TEXT = "%1 %2 is outside 1024-65535. The network settings were not changed.";
    static constexpr const char* SAME_PORT_TEXT =
        "Download port %1 is the same as the communication port. The network settings were not changed.";
    static constexpr const char* PORT_BUSY_TEXT = "%1 %2 is in use. The network settings were not changed.";

    // The alert for the first port that cannot be used, or "" when `wanted`
    // may be applied. Ports equal to those of `current` are in use by our own
    // servers and count as free.
    static QString refusal(const QVariantMap& wanted, const QVariantMap& current);
    // Trimmed, without control characters, at most MAX_NAME_LENGTH characters.
    static QString clean_name(const QString& name);
    // Whether a TCP (or, for discovery, UDP) socket can bind the port now.
    static bool can_bind(int port, bool udp);
};
