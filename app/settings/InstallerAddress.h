#pragma once
// Where a tablet downloads the remote edition's installer: which of this
// machine's addresses the settings page offers, and the address text.
#include <QString>
#include <QStringList>

class InstallerAddress {
public:
    static constexpr const char* URL_FORMAT = "http://%1:%2/files/exports/VelmoArcheryRemote.apk";
    // The served installer, relative to the user data folder.
    static constexpr const char* INSTALLER_PATH = "exports/VelmoArcheryRemote.apk";
    // The range's own router hands out this network; a tablet on it reaches that address.
    static constexpr const char* PREFERRED_PREFIX = "192.168.8.";

    // Keeps `current` while the machine still has it; otherwise `best`, or the
    // first address of the preferred network when there is one.
    static QString choose(const QString& current, const QStringList& ips, const QString& best);
    // The address after `current`, wrapping to the first ("" with no addresses).
    static QString cycle(const QString& current, const QStringList& ips);
    static QString url(const QString& ip, int port);
};
