#pragma once
// Shared by the cloud tests: a simulator instance whose cloud configuration
// points at local services, waits on real network answers, and the console
// lines the program wrote.
#include "TestInstance.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <memory>

namespace cloudtest {

// Every console line since the test process started, in order.
inline QStringList& console() {
    static QStringList lines;
    return lines;
}

inline void capture_console() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& m) {
        console().append(m);
        if (previous) previous(t, c, m);
    });
}

inline bool console_has(const QString& line) { return console().contains(line); }

inline void write_cloud_config(const QString& user_dir, const QString& auth_host, const QString& firestore_host) {
    QDir().mkpath(user_dir);
    const QJsonObject o{
        {"projectId", "demo-velmo"},
        {"apiKey", "test-api-key"},
        {"authUrl", "http://" + auth_host + "/identitytoolkit.googleapis.com"},
        {"secureTokenUrl", "http://" + auth_host + "/securetoken.googleapis.com"},
        {"firestoreUrl", "http://" + firestore_host},
    };
    QFile f(user_dir + "/cloud.json");
    f.open(QIODevice::WriteOnly);
    f.write(QJsonDocument(o).toJson());
}

// A started instance with its service nodes. Hosts given: its cloud
// configuration points there; none: the program's own (no project). The
// remote edition makes its services by reloading them, as after its lobby.
inline std::unique_ptr<TestInstance> instance(bool remote, const QString& auth_host, const QString& firestore_host,
                                              const QString& data_root = {}) {
    auto inst = std::make_unique<TestInstance>(remote, false, data_root);
    // The remote edition names its own data folder when it starts.
    if (!remote && !auth_host.isEmpty()) write_cloud_config(inst->user_dir(), auth_host, firestore_host);
    inst->start();
    if (remote) {
        if (!auth_host.isEmpty()) write_cloud_config(inst->user_dir(), auth_host, firestore_host);
        engine::detach(inst->main()->reload_globals_keep_network());
        inst->run_until([&] { return inst->main()->services_ready; });
    }
    return inst;
}

inline std::unique_ptr<TestInstance> simulator(const QString& auth_host, const QString& firestore_host,
                                               const QString& data_root = {}) {
    return instance(false, auth_host, firestore_host, data_root);
}

// Runs frames and Qt events until pred holds: the answers come from other
// processes or sockets, so this waits on events, bounded by timeout_ms.
inline bool wait_until(TestInstance& inst, const std::function<bool()>& pred, int timeout_ms = 15000) {
    QDeadlineTimer deadline(timeout_ms);
    while (!pred()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        inst.frames(1);
    }
    return true;
}

}   // namespace cloudtest
