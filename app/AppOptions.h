#pragma once
// How an instance of the program is started; tests fill it in, main() takes
// it from argv.
#include <QString>
#include <QStringList>
#include <functional>

struct AppOptions {
    QStringList arguments;         // command line as given, Qt's own options too, program name first; empty = the process's
    QString executable;            // what a restart starts; "" = this program's own file
    bool remote_feature = false;   // the build feature "remote"
    QString user_data_root;        // parent of the per-edition data folder; "" = the platform's
    QString own_pack_path;         // "" = beside the executable
    QString discovery_target = QStringLiteral("255.255.255.255");
    QString internet_probe_url;   // "" = the public probe; the settings may name another
    std::function<void()> restart;   // what Main._restart_exe does; empty = start the executable anew and quit
};
