#pragma once
// The disk steps that end a module pack's download, run on a worker thread
// so that neither holds up a frame: the received ".part" renamed over the
// pack, and the ".version" record written (its write is synced, which waits
// until the pack's own bytes have reached the disk: tens of milliseconds
// after a large pack). The pack's MD5 is taken as it arrives, and mounting
// it takes a millisecond, on a frame of its own. Each answer comes back on
// the receiver's thread, and not at all once the receiver is gone.
#include "app/globals/modules/ModuleInstallInfo.h"
#include <QObject>
#include <QString>
#include <functional>

namespace ModulePackInstall {
struct Placed {
    bool placed = false;   // the pack stands at its path
    QString error;         // why it was not placed, for the console
};
void place(QObject* receiver, const QString& part_path, const QString& path, std::function<void(const Placed&)> done);
// done(written)
void record(QObject* receiver, const ModuleInstallInfo& info, const QString& path, std::function<void(bool)> done);
}
