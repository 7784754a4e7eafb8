// Pictures of the Modules page: the Favorite tab with a module tapped, the
// Collections tab with the user's collections, and the Download tab built
// from a catalogue (served on loopback, pictures included) with one card
// part-way through its download.
#include "PackHttpServer.h"
#include "ScreenshotWindow.h"
#include "app/AppWindow.h"
#include "app/globals/Database.h"
#include "app/globals/Modules.h"
#include "app/home/TabPreview.h"
#include "app/ui/components/ModuleDownloadFlow.h"
#include "modules/ModulesPageTestSupport.h"
#include <QBuffer>
#include <QCryptographicHash>
#include <QPainter>
#include <QtTest>

using namespace modules_test;

namespace {

QString md5(const QByteArray& bytes) { return QString(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()); }

// A picture for a catalogue entry: a dusk sky over a field, tinted per module.
QByteArray picture(const QColor& tint, const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, tint.lighter(150));
    sky.setColorAt(0.6, tint);
    sky.setColorAt(1.0, tint.darker(250));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 40, 24));
    p.drawRect(0, size.height() * 2 / 3, size.width(), size.height() / 3);
    p.setBrush(QColor(240, 230, 210));
    p.drawEllipse(QPoint(size.width() * 3 / 4, size.height() / 4), size.height() / 10, size.height() / 10);
    p.end();
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

}   // namespace

class ModulesShots : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> app;
    std::unique_ptr<AppWindow> window;

    ModulesPage* open(const std::function<void(Main*)>& before = {}) {
        app = std::make_unique<TestInstance>(false, false);
        window = std::make_unique<AppWindow>(app->tree());
        ScreenshotWindow::show(window.get());
        window->start(true);
        app->tree()->stop_frame_loop();
        app->run_until([&] { return !app->main()->get_current_scene_path().isEmpty(); });
        if (before) before(app->main());
        return open_modules(*app);
    }
    void grab(const QString& name) { ScreenshotWindow::save(window->grabWindow(), name); }

private slots:
    void cleanup() {
        window.reset();
        app.reset();
    }

    void favorite_and_collections() {
        ModulesPage* page = open([](Main* m) {
            write_collection(m->tree()->user_data_dir(), COLLECTION, "Evening Round",
                             "The deer and the boar at dusk, then the target face: a short round for the last light.");
            write_collection(m->tree()->user_data_dir(), "Collection_6fa459ea-ee8a-4ca4-894e-db77e160355e", "Long Shots Only",
                             "Every scene whose target stands far out.");
            m->Modules->reload_modules();
        });
        QVERIFY(page);
        app->run(0.5);
        HomeModuleThumbnail* c = card(page, "Favorite", "Video", "demo_moving_targets");
        QVERIFY(c);
        c->_on_button_up();
        app->run(0.8);
        grab("modules_favorite");
        page->_on_collections_button_up();
        app->run(0.8);
        HomeModuleThumbnail* coll = card(page, "Collections", "Collections", COLLECTION);
        QVERIFY(coll);
        coll->_on_button_up();
        app->run(0.8);
        grab("modules_collections");
    }

    void download() {
        PackHttpServer http;
        const QByteArray pack(8 * qsizetype{1024} * 1024, 'm');
        http.set_stalled("/forest.pck", pack, pack.size() * 2 / 5);
        struct Entry {
            const char* name;
            const char* type;
            const char* file;
            QColor tint;
        };
        const QList<Entry> entries{{"Forest Stalk", "video", "forest", QColor(70, 110, 150)},
                                   {"Mountain Ram", "video", "ram", QColor(150, 90, 60)},
                                   {"3D Target Faces", "photo", "faces", QColor(120, 60, 110)},
                                   {"Balloon Pop", "game", "balloons", QColor(60, 130, 90)}};
        QVariantList catalogue;
        for (const Entry& e : entries) {
            const QString file = QLatin1String(e.file);
            const QByteArray thumb = picture(e.tint, {480, 270});
            const QByteArray cover = picture(e.tint.darker(120), {960, 540});
            http.set_body("/" + file + "_thumb.png", thumb);
            http.set_body("/" + file + "_cover.png", cover);
            catalogue << QVariantMap{{"name", e.name},
                                     {"description", QStringLiteral("%1: a module of the catalogue, shown here before it is installed.").arg(e.name)},
                                     {"type", e.type},
                                     {"fileName", file + ".pck"},
                                     {"url", http.url("/" + file + ".pck")},
                                     {"md5", md5(pack)},
                                     {"size", pack.size()},
                                     {"thumbnail", http.url("/" + file + "_thumb.png")},
                                     {"thumbnailMd5", md5(thumb)},
                                     {"cover", http.url("/" + file + "_cover.png")},
                                     {"coverMd5", md5(cover)},
                                     {"shooterMin", 1},
                                     {"shooterMax", 4}};
        }
        ModulesPage* page = open([&](Main* m) { m->Database->Modules = catalogue; });
        QVERIFY(page);
        page->_on_download_button_up();
        app->run(0.8);
        HomeModuleThumbnail* forest = page->find_card_by_file_key("forest.pck");
        QVERIFY(forest);
        forest->download()->_on_download_button_up();
        QVERIFY(app->run_until([&] { return forest->download()->progress() > 0; }, 5.0));
        // Another card previewed, so the downloading one shows its bar; the
        // preview shows the cover once that card has it in its cache.
        HomeModuleThumbnail* faces = page->find_card_by_file_key("faces.pck");
        QVERIFY(faces);
        QVERIFY(app->run_until([&] { return QFile::exists(app->user_dir() + "/moduleImages/covers/faces.png"); }, 5.0));
        faces->_on_button_up();
        app->run_until([&] { return page->download_preview()->description().contains("Faces"); }, 2.0);
        app->run(1.0);
        grab("modules_download");
    }
};

QTEST_MAIN(ModulesShots)
#include "shots_modules.moc"
