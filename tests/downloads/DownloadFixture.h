#pragma once
// Shared by the module download tests: a module card with its download flow
// made from a catalogue entry inside a plain holder node, the user's
// "modules" folder, a small real pack, frames with the loopback traffic let through, and the
// console lines a test looks for.
#include "PackHttpServer.h"
#include "TestFiles.h"
#include "TestInstance.h"
#include "TwoInstances.h"
#include "app/ScenePaths.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/ModuleDownloadFlow.h"
#include "engine/PackBuilder.h"
#include "engine/SceneTree.h"
#include <QMutex>
#include <QTemporaryDir>
#include <QVariantMap>

namespace download_test {

inline QByteArray bytes(int n, char seed) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) b[i] = char(seed + i * 7 + (i >> 8));
    return b;
}

inline QString modules_dir(TestInstance& t) { return t.user_dir() + QStringLiteral("/modules/"); }

// The bytes of a real module pack holding "<module>/a.txt" (empty when it cannot be built).
inline QByteArray built_pack(const QString& module) {
    QTemporaryDir src;
    write_file(src.filePath(QStringLiteral("modules/") + module + QStringLiteral("/a.txt")), module.toUtf8());
    const QString built = src.filePath(QStringLiteral("built.pck"));
    if (!PackBuilder::build(src.filePath(QStringLiteral("modules")), built).isEmpty()) return {};
    return read_file(built);
}

// Frames with the loopback traffic let through, until pred holds.
inline bool run_until(TestInstance& t, const std::function<bool()>& pred, double seconds = 10.0) {
    for (int i = 0, n = int(seconds * 60); i < n; ++i) {
        if (pred()) return true;
        TestInstance::pump_events();
        t.tree()->advance(1.0 / 60.0);
    }
    return pred();
}

// The node the test's cards live under, named the same on every peer.
inline Node* holder(TestInstance& t, const QString& name = QStringLiteral("Cards")) {
    Node* root = t.tree()->root();
    if (auto* n = root->get<Node>(name)) return n;
    auto* n = new Node();
    n->set_name(name);
    root->add_child(n);
    return n;
}

// A card of the Download tab for a catalogue entry (or, with a module key, a registry record).
inline HomeModuleThumbnail* make_card(TestInstance& t, const QVariantMap& entry, const QString& name = QStringLiteral("Card"),
                                      Node* parent = nullptr, const QString& module_key = {}) {
    auto* card = qobject_cast<HomeModuleThumbnail*>(t.tree()->instantiate(QLatin1String(ScenePaths::HOME_MODULE_THUMBNAIL)));
    if (!card) return nullptr;
    card->set_name(name);
    card->set_title(entry.value(QStringLiteral("name")).toString());
    card->sync_global_selection = false;
    card->module_key = module_key;
    card->set_module_data(entry);
    card->set_show_download_flow(module_key.isEmpty());
    (parent ? parent : holder(t))->add_child(card);
    if (!module_key.isEmpty()) card->set_show_download_flow(true);
    return card;
}

// Makes the holder the page now shown, so a confirmation without a page
// spawner goes there (after the instance has settled on its first page).
inline void show_holder(TestInstance& t) {
    t.run_until([&] { return t.main()->get_current_scene_path().contains(QLatin1String("Calibration")); }, 5.0);
    t.main()->_current_scene = holder(t);
}

// Console lines while it lives (all threads).
class ConsoleLines {
public:
    ConsoleLines() {
        _self = this;
        _previous = qInstallMessageHandler(&ConsoleLines::handler);
    }
    ~ConsoleLines() {
        qInstallMessageHandler(_previous);
        _self = nullptr;
    }
    int count(const QString& start) const {
        QMutexLocker g(&_lock);
        int n = 0;
        for (const QString& l : _lines) n += l.startsWith(start) ? 1 : 0;
        return n;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
        if (ConsoleLines* s = _self) {
            QMutexLocker g(&s->_lock);
            s->_lines.append(msg);
        }
        if (_self && _self->_previous) _self->_previous(type, ctx, msg);
    }
    static inline ConsoleLines* _self = nullptr;
    QtMessageHandler _previous = nullptr;
    mutable QMutex _lock;
    QStringList _lines;
};

}   // namespace download_test
