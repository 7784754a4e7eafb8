// The image cache of the module cards against a loopback HTTP server: when
// a cached thumbnail or cover is used and when it is fetched, a thumbnail
// that never passes its check, a card with nothing to name its files, and a
// remote fetching from the catalogue's addresses itself.
#include "DownloadFixture.h"
#include "app/globals/modules/ModuleImageCache.h"
#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace download_test;

namespace {

QByteArray png(QColor colour) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

const QByteArray THUMB = png(Qt::red);
const QByteArray COVER = png(Qt::blue);
const QByteArray STALE = png(Qt::green);

void settle(TestInstance& t, double seconds = 1.5) { run_until(t, [] { return false; }, seconds); }

QVariantMap entry(PackHttpServer& http, bool thumb_md5, bool cover_md5) {
    QVariantMap e{{"name", "Deer Hunt"}, {"fileName", "Deer Hunt.pck"}, {"type", "photo"},
                  {"thumbnail", http.url("/t.png")}, {"cover", http.url("/c.png")}};
    if (thumb_md5) e.insert("thumbnailMd5", md5(THUMB).toUpper());
    if (cover_md5) e.insert("coverMd5", md5(COVER));
    return e;
}

QString thumb_file(TestInstance& t) { return t.user_dir() + "/moduleImages/thumbnails/Deer Hunt.png"; }
QString cover_file(TestInstance& t) { return t.user_dir() + "/moduleImages/covers/Deer Hunt.png"; }

}   // namespace

class TestModuleImages : public QObject {
    Q_OBJECT

private slots:
    // What is in the cache, against what the catalogue says, decides what is fetched.
    void decision_table_data() {
        QTest::addColumn<QString>("cached_thumb");   // "", "same", "stale"
        QTest::addColumn<QString>("cached_cover");
        QTest::addColumn<bool>("thumb_md5");
        QTest::addColumn<bool>("cover_md5");
        QTest::addColumn<int>("thumb_requests");
        QTest::addColumn<int>("cover_requests");
        QTest::newRow("empty cache") << "" << "" << true << true << 1 << 1;
        QTest::newRow("both cached and current") << "same" << "same" << true << true << 0 << 0;
        QTest::newRow("thumbnail changed in the catalogue") << "stale" << "same" << true << true << 1 << 0;
        QTest::newRow("cover changed in the catalogue") << "same" << "stale" << true << true << 0 << 1;
        QTest::newRow("no thumbnailMd5: the cached one is used") << "stale" << "same" << false << true << 0 << 0;
        QTest::newRow("no coverMd5: the cover is fetched every start") << "same" << "same" << true << false << 0 << 1;
        QTest::newRow("no MD5s, empty cache: taken when whole") << "" << "" << false << false << 1 << 1;
    }
    void decision_table() {
        QFETCH(QString, cached_thumb);
        QFETCH(QString, cached_cover);
        QFETCH(bool, thumb_md5);
        QFETCH(bool, cover_md5);
        QFETCH(int, thumb_requests);
        QFETCH(int, cover_requests);
        PackHttpServer http;
        http.set_body("/t.png", THUMB);
        http.set_body("/c.png", COVER);
        TestInstance t;
        if (!cached_thumb.isEmpty()) write_file(thumb_file(t), cached_thumb == "same" ? THUMB : STALE);
        if (!cached_cover.isEmpty()) write_file(cover_file(t), cached_cover == "same" ? COVER : STALE);
        HomeModuleThumbnail* card = make_card(t, entry(http, thumb_md5, cover_md5));
        QVERIFY(run_until(t, [&] { return card->has_art(); }));
        settle(t);
        QCOMPARE(http.count("/t.png"), thumb_requests);
        QCOMPARE(http.count("/c.png"), cover_requests);
        // The card shows what the cache now holds, and the cache holds what the catalogue lists.
        const QByteArray expected_thumb = cached_thumb == "stale" && !thumb_md5 ? STALE : THUMB;
        QCOMPARE(card->art_tex().pixelColor(0, 0), QImage::fromData(expected_thumb).pixelColor(0, 0));
        QCOMPARE(read_file(thumb_file(t)), expected_thumb);
        QCOMPARE(read_file(cover_file(t)), cover_requests || cached_cover == "same" ? COVER : STALE);
        QVERIFY(!QFile::exists(thumb_file(t) + ".part") && !QFile::exists(cover_file(t) + ".part"));
    }

    // A thumbnail that keeps failing its MD5 is asked for four times, then
    // one line is logged; the cover is never fetched and the card has no picture.
    void failing_thumbnail_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("corrupt");
        QTest::newRow("wrong bytes") << 200 << true;
        QTest::newRow("404") << 404 << false;
    }
    void failing_thumbnail() {
        QFETCH(int, status);
        QFETCH(bool, corrupt);
        PackHttpServer http;
        PackHttpServer::Route r;
        r.status = status;
        r.body = THUMB;
        r.corrupt = corrupt;
        http.set("/t.png", r);
        http.set_body("/c.png", COVER);
        TestInstance t;
        ConsoleLines lines;
        HomeModuleThumbnail* card = make_card(t, entry(http, true, true));
        QVERIFY(run_until(t, [&] { return lines.count("image download failed") > 0; }));
        settle(t);
        QCOMPARE(http.count("/t.png"), 4);
        QCOMPARE(lines.count("image download failed"), 1);
        QCOMPARE(lines.count(QStringLiteral("image download failed (result=%1, code=%2)").arg(status == 404 ? 203 : 0).arg(status)), 1);
        QCOMPARE(http.count("/c.png"), 0);
        QVERIFY(!card->has_art());
        QVERIFY(!QFile::exists(thumb_file(t)));
    }

    // Neither "fileName" nor a module key: nothing is cached or asked for.
    void nothing_to_name_the_files() {
        PackHttpServer http;
        http.set_body("/t.png", THUMB);
        TestInstance t;
        QVariantMap e = entry(http, true, true);
        e.remove("fileName");
        HomeModuleThumbnail* card = make_card(t, e);
        settle(t);
        QVERIFY(http.requests().isEmpty());
        QVERIFY(!card->has_art());
        QVERIFY(QDir(t.user_dir() + "/moduleImages/thumbnails").isEmpty());
    }

    // A remote fetches the pictures from the catalogue's addresses itself.
    void remote_fetches_from_the_catalogue() {
        PackHttpServer http;
        http.set_body("/t.png", THUMB);
        http.set_body("/c.png", COVER);
        TestInstance t(true);
        HomeModuleThumbnail* card = make_card(t, entry(http, true, true));
        QVERIFY(run_until(t, [&] { return card->has_art() && QFile::exists(cover_file(t)); }));
        QCOMPARE(http.count("/t.png"), 1);
        QCOMPARE(http.count("/c.png"), 1);
    }

    // A card freed while its worker hashes the cached thumbnail gets no call back.
    void card_freed_while_hashing() {
        PackHttpServer http;
        http.set_body("/t.png", THUMB);
        TestInstance t;
        write_file(thumb_file(t), bytes(32 << 20, 'h'));   // long enough to hash that the card goes first
        HomeModuleThumbnail* card = make_card(t, entry(http, true, true));
        delete card;
        settle(t);
        QCOMPARE(http.count("/t.png"), 0);
    }
};

QTEST_MAIN(TestModuleImages)
#include "tst_module_images.moc"
