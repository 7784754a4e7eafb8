// The once-a-run question whether the catalogue has modules or updates that
// the "modules" folder lacks, over the folder's packs and install records.
#include "app/home/DownloadsCheck.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Runs DownloadsCheck over real files: each row of decision_data gives one catalogue entry, the
// files to lay in a new temporary folder and the expected answer, and decision() creates the files
// and asks. The other slots cover what a single entry cannot show: several entries in one
// catalogue, and how a field of any variant becomes text.
class TestDownloadsCheck : public QObject {
    Q_OBJECT

    static void touch(const QString& dir, const QString& name, const QByteArray& text = "x") {
        QFile f(dir + "/" + name);
        // A failed QVERIFY returns from this helper only: the failure is recorded, but the slot
        // that called it runs on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    void decision_data() {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<QStringList>("files");   // "name" or "name=content"
        QTest::addColumn<bool>("prompt");
        // The MD5s here are upper case and those in the matching records lower case, so the rows
        // that expect false also require a comparison that ignores case.
        const QVariantMap photo{{"fileName", "deer.pck"}, {"type", "photo"}, {"version", "2"}, {"md5", "ABC"}};
        const QVariantMap video{{"fileName", "run.pck"}, {"type", "Video"}, {"version", "1"}, {"md5", "aa"}, {"sdVideoMd5", "SD"}, {"hdVideoMd5", "HD"}};
        const QString current_video = R"(run.version={"version":"1","md5":"aa","sdVideoMd5":"sd","hdVideoMd5":"hd"})";
        QTest::newRow("pack missing") << photo << QStringList{} << true;
        QTest::newRow("installed, record matches") << photo << QStringList{"deer.pck", R"(deer.version={"version":"2","md5":"abc"})"} << false;
        // A pack that is present but has no readable record counts as current. This row and the
        // next two expect no prompt, though the entry's version and MD5 have nothing to be
        // compared with.
        QTest::newRow("installed, no record") << photo << QStringList{"deer.pck"} << false;
        QTest::newRow("record not json") << photo << QStringList{"deer.pck", "deer.version=garbage"} << false;
        QTest::newRow("record an array") << photo << QStringList{"deer.pck", "deer.version=[1]"} << false;
        QTest::newRow("newer version") << photo << QStringList{"deer.pck", R"(deer.version={"version":"1","md5":"abc"})"} << true;
        // White space is trimmed on both sides: " deer.pck " finds deer.pck, "  2 " equals the
        // record's "2", and the blanks and line break around the record's JSON do no harm.
        QTest::newRow("version with white space") << QVariantMap{{"fileName", " deer.pck "}, {"version", "  2 "}}
                                                  << QStringList{"deer.pck", "deer.version=  {\"version\":\"2\"}\n "} << false;
        QTest::newRow("md5 differs") << photo << QStringList{"deer.pck", R"(deer.version={"version":"2","md5":"abd"})"} << true;
        QTest::newRow("empty catalogue md5 never differs") << QVariantMap{{"fileName", "deer.pck"}, {"md5", ""}}
                                                           << QStringList{"deer.pck", R"(deer.version={"md5":"zzz"})"} << false;
        QTest::newRow("video current") << video << QStringList{"run.pck", "run_video_720p.pck", "run_video_1080p.pck", current_video} << false;
        // The record matches in full here; the absent 1080p pack alone is enough to prompt.
        QTest::newRow("video 1080p missing") << video << QStringList{"run.pck", "run_video_720p.pck", current_video} << true;
        QTest::newRow("video sd md5 differs") << video
                                              << QStringList{"run.pck", "run_video_720p.pck", "run_video_1080p.pck",
                                                             R"(run.version={"version":"1","md5":"aa","sdVideoMd5":"old","hdVideoMd5":"hd"})"}
                                              << true;
        // The entry has sdVideoMd5 but no video type, so its difference from the empty record is
        // not looked at.
        QTest::newRow("photo ignores video md5s") << QVariantMap{{"fileName", "deer.pck"}, {"sdVideoMd5", "x"}}
                                                  << QStringList{"deer.pck", R"(deer.version={})"} << false;
        QTest::newRow("no file name") << QVariantMap{{"name", "x"}} << QStringList{} << false;
        QTest::newRow("file name with a folder") << QVariantMap{{"fileName", "../deer.pck"}} << QStringList{} << false;
        // Refused names are skipped, not reported as missing: the folder is empty here and the
        // answer is still false.
        QTest::newRow("file name the card refuses") << QVariantMap{{"fileName", "deer_video_720p.pck"}} << QStringList{} << false;
        QTest::newRow("file name spaced inside") << QVariantMap{{"fileName", "deer .pck"}, {"version", "2"}}
                                                 << QStringList{"deer.pck", R"(deer.version={"version":"1"})"} << true;
    }

    void decision() {
        QFETCH(QVariantMap, entry);
        QFETCH(QStringList, files);
        QFETCH(bool, prompt);
        QTemporaryDir dir;
        for (const QString& f : files) {
            // Splits at the first '=' only, so the content may hold more of them.
            // "deer.version=[1]" makes deer.version containing [1]; "deer.pck" has no '=' and gets
            // the content "x".
            const int eq = int(f.indexOf('='));
            touch(dir.path(), eq < 0 ? f : f.left(eq), eq < 0 ? QByteArray("x") : f.mid(eq + 1).toUtf8());
        }
        QCOMPARE(DownloadsCheck::downloads_available({entry}, dir.path()), prompt);
    }

    void first_difference_in_catalogue_order_wins() {
        QTemporaryDir dir;
        touch(dir.path(), "a.pck");
        const QVariantList catalogue{QVariantMap{{"fileName", "a.pck"}}, QVariantMap{{"fileName", ""}}, QVariantMap{{"fileName", "b.pck"}}};
        // a.pck is installed and the entry without a name is passed over, so the search has to
        // reach b.pck to answer true. Without that third entry, and for an empty catalogue, the
        // answer is false.
        QVERIFY(DownloadsCheck::downloads_available(catalogue, dir.path()));
        QVERIFY(!DownloadsCheck::downloads_available(catalogue.mid(0, 2), dir.path()));
        QVERIFY(!DownloadsCheck::downloads_available({}, dir.path()));
    }

    void fields_read_as_text() {
        // A number becomes its digits; a null value, or an entry that is no map at all, reads as
        // empty text.
        QCOMPARE(DownloadsCheck::field(QVariantMap{{"version", 3}}, "version"), QString("3"));
        QCOMPARE(DownloadsCheck::field(QVariantMap{{"version", QVariant()}}, "version"), QString());
        QCOMPARE(DownloadsCheck::field(QVariant(), "version"), QString());
    }
};

// A main with no GUI application is enough, since only files and variants are used.
QTEST_GUILESS_MAIN(TestDownloadsCheck)
#include "tst_downloads_check.moc"
