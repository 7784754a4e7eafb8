// Start of the module registry over a full user folder: 50 installed packs
// holding 500 module definitions between them, mounted and registered.
// Prints the time against its budget; asserts nothing.
#include "TestInstance.h"
#include "app/globals/Modules.h"
#include "engine/PackBuilder.h"
#include "engine/Resources.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>

static constexpr int PACKS = 50, PER_PACK = 10, RUNS = 7;
static constexpr double BUDGET_MS = 200.0;

static bool write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

static bool make_packs(const QString& modules_dir) {
    for (int p = 0; p < PACKS; ++p) {
        QTemporaryDir src;
        for (int m = 0; m < PER_PACK; ++m) {
            const QString key = QStringLiteral("bench_%1_%2").arg(p).arg(m);
            const QVariantMap def{{"name", key}, {"type", m % 2 ? "photo" : "video"}, {"scenes", QVariantList{QVariantMap{{"file", "res://modules/" + key + "/scenes/a.json"}, {"name", "A"}, {"cover", ""}, {"thumbnail", ""}}}}};
            if (!write(src.filePath("modules/" + key + ".json"), QJsonDocument::fromVariant(def).toJson())) return false;
            if (!write(src.filePath("modules/" + key + "/scenes/a.json"), "{}")) return false;
        }
        if (!PackBuilder::build(src.path(), modules_dir + QStringLiteral("/bench_%1.pck").arg(p)).isEmpty()) return false;
    }
    return true;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestInstance t;
    if (!make_packs(t.user_dir() + "/modules")) {
        std::fprintf(stderr, "could not build the packs\n");
        return 1;
    }
    Main* main = t.main();
    QList<double> ms;
    int registered = 0;
    for (int run = 0; run < RUNS; ++run) {
        // A fresh registry each run, over a mount table holding only the program's pack.
        if (main->Modules) {
            main->Modules->queue_free();
            t.frames(1);
        }
        Resources* res = t.tree()->resources();
        const QStringList mounted = res->mounted_packs();
        for (const QString& pack : mounted.mid(1)) res->unmount(pack);
        QElapsedTimer clock;
        clock.start();
        auto* mods = qobject_cast<Modules*>(t.tree()->instantiate(QStringLiteral("app/globals/Modules")));
        main->add_child(mods);
        ms.append(clock.nsecsElapsed() / 1e6);
        main->Modules = mods;
        registered = int(mods->modules().size());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("module registry start, %d packs, %d modules registered: median %.1f ms, best %.1f ms (budget %.0f ms)\n",
                PACKS, registered, ms[RUNS / 2], ms.first(), BUDGET_MS);
    return 0;
}
