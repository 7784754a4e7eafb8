// Pictures of module cards with their download controls: not installed,
// downloading, an update offered, installed, and a catalogue entry that
// cannot be used.
#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include "app/ScenePaths.h"
#include "app/globals/modules/ModuleInstallInfo.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/components/ModuleDownloadFlow.h"
#include <QtTest>

class DownloadShots : public QObject, ScreenshotStage {
    Q_OBJECT

    HomeModuleThumbnail* card(const QString& name, const QString& file_name, const QString& type, int column) {
        auto* c = qobject_cast<HomeModuleThumbnail*>(app->tree()->instantiate(QLatin1String(ScenePaths::HOME_MODULE_THUMBNAIL)));
        if (!c) return nullptr;
        c->set_name(QStringLiteral("Card%1").arg(column));
        c->set_title(name);
        c->set_module_type(type);
        c->set_module_data(QVariantMap{{"name", name}, {"fileName", file_name}, {"type", type}, {"version", "2"}, {"shooterMin", 1}, {"shooterMax", 4}});
        c->set_show_download_flow(true);
        c->setPosition({80.0 + 370.0 * column, 200});
        app->main()->add_child(c);
        return c;
    }

private slots:
    void init() { open_stage(); }
    void cleanup() { close_stage(); }

    void download_controls() {
        const QString modules = app->user_dir() + "/modules/";
        QDir().mkpath(modules);
        for (const char* f : {"Boar Run.pck", "Target Walk.pck"}) {
            QFile pack(modules + f);
            QVERIFY(pack.open(QIODevice::WriteOnly));
        }
        ModuleInstallInfo old;
        old.version = "1";
        QVERIFY(old.write(modules + "Boar Run.version"));
        QVERIFY(card("Deer Hunt", "Deer Hunt.pck", "video", 0));
        HomeModuleThumbnail* running = card("Moving Targets", "Moving Targets.pck", "video", 1);
        QVERIFY(running);
        running->download()->_apply_download_state("downloading", 0, 100);
        running->download()->_apply_download_state("progress", 42, 100);
        QVERIFY(card("Boar Run", "Boar Run.pck", "photo", 2));
        QVERIFY(card("Target Walk", "Target Walk.pck", "game", 3));
        QVERIFY(card("Broken Entry", "../Broken.pck", "photo", 4));
        app->run(0.2);
        shots->grab(QStringLiteral("download_cards"));
    }
};

QTEST_MAIN(DownloadShots)
#include "shots_downloads.moc"
