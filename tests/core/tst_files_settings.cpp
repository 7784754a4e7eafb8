/*
 * Checks how the Files and Settings globals store, read and list data in the user folder, and what
 * the user is told when that fails. Each test gets a new program instance with its own folder;
 * some put raw files there, before or after the start, and others write through the globals. The
 * results are then compared in three places: the values in memory, the bytes on disk and the texts
 * in the alert list. Log messages are announced with ignoreMessage() before the call that causes
 * them, and the test fails if an announced one does not come. The last tests add image loading and
 * the file list that Network writes after a JSON write.
 */
#include "CoreFixture.h"
#include "app/globals/Files.h"
#include "app/globals/Network.h"
#include "app/globals/Settings.h"
#include <QCryptographicHash>
#include "engine/PackBuilder.h"
#include "engine/Resources.h"
#include <QImage>
#include <QtTest>
#include <unistd.h>

using namespace core_test;

namespace {
// Makes a folder unwritable for the duration, also for root (by taking
// another user's effective id, which root may give back).
struct Unwritable {
    QString dir;
    // Holds true only while there is a root id to take back. It is set before the constructor's
    // body runs and cleared if the change of id fails, so the destructor acts only on a change
    // that was made.
    bool was_root = geteuid() == 0;
    explicit Unwritable(const QString& d) : dir(d) {
        // The permissions go first, while the process may still change them. Read and enter stay
        // allowed for others, so that the id taken next can still see the files and only writing
        // fails.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        // Root may write whatever the permission bits say, so taking them away is not enough for
        // it.
        if (was_root && seteuid(65534) != 0) was_root = false;
    }
    ~Unwritable() {
        // The id comes back before the permissions, since the borrowed one may not change a folder
        // it does not own. Going on under the wrong id would spoil the tests that follow, so a
        // failure here ends the run.
        if (was_root && seteuid(0) != 0) qFatal("could not take back the root id");
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};
}

class TestFilesSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> t;
    Files* files() const { return t->main()->Files; }
    Settings* settings() const { return t->main()->Settings; }
    QString user(const QString& name) const { return t->user_dir() + '/' + name; }
    // Gives the texts in the order of the alert list. Comparing the whole list also shows that no
    // further alert was raised.
    QStringList alert_texts() const {
        QStringList out;
        for (QQuickItem* line : t->main()->alert_list()->childItems()) out.append(line->property("alert_text").toString());
        return out;
    }
    // Reads the file itself and not through Files, so a fault in the code under test cannot hide
    // here. Anything but a JSON object gives an empty map.
    QVariantMap file_object(const QString& name) const { return QJsonDocument::fromJson(read_file(user(name))).object().toVariantMap(); }

private slots:
    void init() { t = instance(); }
    void cleanup() { t.reset(); }

    void set_values_merges_or_replaces_data() {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("calibration_kept");
        QTest::newRow("merge") << true << true;
        QTest::newRow("replace") << false << false;
    }
    void set_values_merges_or_replaces() {
        QFETCH(bool, merge);
        QFETCH(bool, calibration_kept);
        QVERIFY(settings()->set_values({{"gridCalibrationRows", 3}, {"xAdjustment", QVariantList{QVariantList{1.5}}}}));
        // The second call does not name gridCalibrationRows. Merging has to keep the 3 from the
        // first call, and replacing has to drop it from memory and from the file.
        QVERIFY(settings()->set_values({{"postShotTime", 7.5}, {"shotLoadingTime", 4}}, true, merge));
        const QVariantMap on_disk = file_object("settings.json");
        QCOMPARE(on_disk.contains("gridCalibrationRows"), calibration_kept);
        QCOMPARE(on_disk.value("postShotTime").toDouble(), 7.5);
        QCOMPARE(settings()->get_value("shotLoadingTime").toInt(), 4);
        // The default of 2 differs from the stored 3, so the answer shows whether the value or the
        // default was returned.
        QCOMPARE(settings()->get_value("gridCalibrationRows", 2).toInt(), calibration_kept ? 3 : 2);
    }

    void get_values_is_a_deep_copy() {
        settings()->set_values({{"gridTouchPoints", QVariantList{QVariantList{1, 2}}}}, false);
        QVariantMap copy = settings()->get_values();
        // toList() returns a copy, so the nested list has to be taken out, changed and put back to
        // alter the map.
        QVariantList points = copy["gridTouchPoints"].toList();
        points[0] = QVariantList{9, 9};
        copy["gridTouchPoints"] = points;
        copy["extra"] = true;
        // Both the inner list and the set of keys must be unaffected by the changes to the copy.
        QCOMPARE(settings()->get_value("gridTouchPoints").toList().first().toList().first().toInt(), 1);
        QVERIFY(!settings()->values.contains("extra"));
    }

    void numbers_come_back_whole_or_real() {
        QVERIFY(settings()->set_value("calibrationGridRows", 3));
        QVERIFY(settings()->set_value("postShotTime", 2.5));
        // Loads the file again, so the numbers have been through JSON, which does not tell whole
        // numbers from real ones. 3 must still serve as both, and 2.5 must keep its fraction.
        settings()->load_settings();
        QCOMPARE(settings()->get_value("calibrationGridRows").toDouble(), 3.0);
        QCOMPARE(settings()->get_value("calibrationGridRows").toInt(), 3);
        QCOMPARE(settings()->get_value("postShotTime").toDouble(), 2.5);
    }

    void erase_value_and_missing_key() {
        settings()->set_values({{"a", 1}, {"b", 2}});
        QVERIFY(settings()->erase_value("a"));
        // Erasing a key that is not there counts as success, and the file still holds exactly the
        // one key left.
        QVERIFY(settings()->erase_value("never-there"));
        QCOMPARE(file_object("settings.json").keys(), QStringList{"b"});
    }

    void unwritable_folder_keeps_old_file_and_alerts() {
        QVERIFY(settings()->set_value("postShotTime", 1.0));
        const QByteArray before = read_file(user("settings.json"));
        // Starts as true, so that only the failing call can make it false.
        bool saved = true;
        {
            // Lives in its own block, so the folder is writable again before the results are
            // looked at.
            Unwritable guard(t->user_dir());
            // The failure may show on opening or on writing, so either wording is accepted.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Could not (open|write) JSON file: settings.json"));
            saved = settings()->set_value("postShotTime", 9.0);
        }
        QVERIFY(!saved);
        // A failed save must leave the old file byte for byte, not empty or half written.
        QCOMPARE(read_file(user("settings.json")), before);
        QQuickItem* alerts = t->main()->alert_list();
        QVERIFY(alerts && !alerts->childItems().isEmpty());
        QCOMPARE(alerts->childItems().first()->property("alert_text").toString(), QString(Settings::SAVE_FAILED_TEXT));
    }

    // At start, as the program first sees them.
    void unreadable_settings_are_told_at_start() {
        // Replaces the instance from init() with one whose folder is filled before the program
        // starts. The new one is built first and the old one is destroyed on the assignment.
        t = instance([](const QString& dir) { write_file(dir + "/settings.json", "{\"postShotTime\": "); });
        QCOMPARE(alert_texts(), QStringList{QString::fromLatin1(Settings::READ_FAILED_TEXT)});
        // A remote's copy is the simulator's; its user is not told.
        auto remote = instance([](const QString& dir) { write_file(dir + "/settings.json", "[1]"); }, true);
        QVERIFY(remote->main()->alert_list()->childItems().isEmpty());
    }

    // What a write cut off by a kill leaves where the file system has no
    // unnamed temporary files is gone at the next start; the user's files stay.
    void temporary_files_of_cut_off_writes_are_removed_at_start() {
        // Each name is a data file the program writes, a JSON file or a module's pack or version
        // file, followed by a dot and six random characters.
        const QStringList left{"settings.json.aB3xYz", "stats/stats_2024-01.json.Qw12er", "modules/demo.pck.7hGfDs", "modules/demo.version.k9LmN2"};
        // Names that come close but must stay. "backup" also has six characters, notes.txt is no
        // data file of the program, a set-aside copy has a longer ending, and the exports folder
        // is left alone.
        const QStringList kept{"settings.json", "settings.json.backup", "stats/stats_2024-01.json", "stats/notes.txt.aB3xYz",
                               "shooters.json.corrupt.20240101-120000", "exports/userFiles.json.aB3xYz"};
        t = instance([&](const QString& dir) {
            // The wanted and the unwanted names lie side by side from the start, so one clean-up
            // has to tell them apart.
            for (const QString& name : left + kept) write_file(dir + '/' + name, "[]");
        });
        for (const QString& name : left) QVERIFY2(!QFile::exists(user(name)), qPrintable(name));
        for (const QString& name : kept) QVERIFY2(QFile::exists(user(name)), qPrintable(name));
    }

    void save_without_files_is_refused() {
        // A tree with nothing but Settings in it, so there is no Files to write through.
        SceneTree bare;
        auto* s = new Settings;
        bare.root()->add_child(s);
        QVERIFY(s->values.isEmpty());
        QTest::ignoreMessage(QtCriticalMsg, "Settings.save(): Files global unavailable; settings not written.");
        QVERIFY(!s->set_value("x", 1));
        // The save is refused but the value holds in memory, so the program can go on with it.
        QCOMPARE(s->get_value("x").toInt(), 1);
    }

    void unreadable_settings_start_empty_and_are_set_aside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("broken text") << QByteArray("{\"postShotTime\": 3,");
        // Valid JSON of the wrong kind is treated like broken text, with the same message, alert
        // and set-aside copy.
        QTest::newRow("array") << QByteArray("[1, 2]");
    }
    void unreadable_settings_start_empty_and_are_set_aside() {
        QFETCH(QByteArray, content);
        write_file(user("settings.json"), content);
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("Invalid JSON format (expected object): settings.json"));
        settings()->load_settings();
        QVERIFY(settings()->values.isEmpty());
        // Exactly one alert: the start in init() found no settings file and had nothing to report.
        QCOMPARE(alert_texts(), QStringList{QString::fromLatin1(Settings::READ_FAILED_TEXT)});
        // Announced only now, because reading moves nothing. The unreadable file is set aside by
        // the first save that would otherwise overwrite it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Unreadable JSON file .*settings\\.json set aside as .*settings\\.json\\.corrupt\\.\\d{8}-\\d{6}$"));
        QVERIFY(settings()->set_value("postShotTime", 4.0));
        const QStringList aside = QDir(t->user_dir()).entryList({"settings.json.corrupt.*"});
        QCOMPARE(aside.size(), 1);
        // The copy holds the original bytes, so the user's data can still be rescued, while the
        // new file holds just what was set since.
        QCOMPARE(read_file(user(aside.first())), content);
        QCOMPARE(file_object("settings.json").value("postShotTime").toDouble(), 4.0);
    }

    void read_errors_give_empty_values_data() {
        QTest::addColumn<QByteArray>("content");   // null: no file
        QTest::addColumn<bool>("as_array");
        // Chooses the reader, and with it which kind of JSON counts as wrong: an array is an error
        // for read_json() and an object for read_json_array().
        QTest::addColumn<QString>("message");
        QTest::newRow("object missing") << QByteArray() << false << "JSON file not found: x.json";
        QTest::newRow("array missing") << QByteArray() << true << "JSON file not found: x.json";
        QTest::newRow("object from array") << QByteArray("[]") << false << "Invalid JSON format (expected object): x.json";
        QTest::newRow("array from object") << QByteArray("{}") << true << "Invalid JSON format (expected array): x.json";
        QTest::newRow("broken") << QByteArray("{\"a\"") << false << "Invalid JSON format (expected object): x.json";
        QTest::newRow("empty file") << QByteArray("") << true << "Invalid JSON format (expected array): x.json";
    }
    void read_errors_give_empty_values() {
        QFETCH(QByteArray, content);
        QFETCH(bool, as_array);
        QFETCH(QString, message);
        // Tests for null and not for empty, so that the "empty file" row still gets its file and
        // ends in the format message instead of "not found".
        if (!content.isNull()) write_file(user("x.json"), content);
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        if (as_array) QVERIFY(files()->read_json_array("x.json").isEmpty());
        else QVERIFY(files()->read_json("x.json").isEmpty());
    }

    void write_json_makes_folders_and_round_trips() {
        const QVariantList records{QVariantMap{{"id", "a"}, {"n", 1}}, QVariantMap{{"id", "b"}, {"tags", QVariantList{"x"}}}};
        QVERIFY(files()->write_json("stats/2024/x.json", records));
        QCOMPARE(files()->read_json_array("user://stats/2024/x.json"), records);
        QVERIFY(!read_file(user("stats/2024/x.json")).contains('\n'));   // compact
    }

    void listings() {
        for (const char* n : {"stats_2024_01.json", "stats_2024_02.json", "stats.json", "other_2024.json"})
            write_file(user(QString("stats/") + n), "[]");
        // The prefix with its underscore leaves out stats.json. The results keep the folder in
        // front, so they can be passed straight back to the readers, and they come in sorted
        // order.
        QCOMPARE(files()->list_user_files_by_prefix("stats_", ".json", "stats/"),
                 (QStringList{"stats/stats_2024_01.json", "stats/stats_2024_02.json"}));
        QCOMPARE(files()->list_user_files_by_prefix("", "2024.json", "stats/"), QStringList{"stats/other_2024.json"});
        settings()->save();
        // Needs the save() above, which puts the one matching file into the user folder.
        QCOMPARE(files()->list_user_files_by_prefix("settings").size(), 1);
        QVERIFY(files()->list_user_files_by_prefix("settings").first().endsWith("/settings.json"));
        // A folder that does not exist gives an empty list and no error.
        QVERIFY(files()->list_user_files_by_prefix("x", "", "no/such/dir/").isEmpty());
        QCOMPARE(files()->list_files_by_ext("stats", {"json"}).size(), 4);
        QVERIFY(files()->list_files_by_ext("stats", {"png"}).isEmpty());
    }

    void list_files_by_ext_in_resources() {
        QTemporaryDir src;
        write_file(src.path() + "/modules/a.json", "{}");
        // The ending in capitals must match "json" too.
        write_file(src.path() + "/modules/B.JSON", "{}");
        write_file(src.path() + "/modules/c.png", "x");
        write_file(src.path() + "/modules/sub/d.json", "{}");
        const QString pack = src.path() + "/test.pck";
        QCOMPARE(PackBuilder::build(src.path(), pack, {"modules"}), QString());
        QVERIFY(t->tree()->resources()->mount(pack));
        const QStringList names = files()->list_files_by_ext("res://modules", {"json"});
        QVERIFY(names.contains("a.json") && names.contains("B.JSON"));
        QVERIFY(!names.contains("c.png") && !names.contains("sub"));
        QCOMPARE(files()->read_json("res://modules/a.json"), QVariantMap());
    }

    void stats_range_is_inclusive_and_skips_non_records() {
        // The bare 5 is no record and has to be passed over without ending the read.
        files()->write_json("stats/stats_2024_01.json", QVariantList{QVariantMap{{"started_at", 100}}, 5, QVariantMap{{"started_at", 200}}});
        files()->write_json("stats/stats_2024_02.json", QVariantList{QVariantMap{{"started_at", 300}}, QVariantMap{}});
        const QVariantList got = files()->read_stats_range(0, 200);
        QCOMPARE(got.size(), 3);   // 100, 200 and the record without a time (0)
        // Both ends belong to the range and the two files are read as one: 200 comes from the
        // first and 300 from the second.
        QCOMPARE(files()->read_stats_range(200, 300).size(), 2);
        // Clears the monthly files, so that the one record found next can only come from
        // stats.json.
        QDir(user("stats")).removeRecursively();
        files()->write_json("stats/stats.json", QVariantList{QVariantMap{{"started_at", 50}}});
        QCOMPARE(files()->read_stats_range(0, 60).size(), 1);
    }

    void images_of_each_format_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << "thumb.png" << QByteArray("PNG");
        QTest::newRow("jpeg") << "thumb.jpg" << QByteArray("JPEG");
        QTest::newRow("webp") << "thumb.webp" << QByteArray("WEBP");
    }
    void images_of_each_format() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QImage img(64, 32, QImage::Format_RGB32);
        img.fill(QColor(200, 40, 40));
        // QImage::save() does not create folders, so a missing one would fail the save.
        QDir().mkpath(user("cache"));
        QVERIFY(img.save(user("cache/" + name), format.constData()));
        const QImage got = files()->load_image_as_texture("cache/" + name);
        QCOMPARE(got.size(), QSize(64, 32));
        // JPEG and WebP may shift colours a little, so the red of 200 is allowed to be off by up
        // to 11.
        QVERIFY(qAbs(QColor(got.pixel(10, 10)).red() - 200) < 12);
    }

    void manifest_follows_user_json_writes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("settings") << "settings.json" << true;
        QTest::newRow("statistics") << "stats/stats_2024_05.json" << true;
        // The manifest lies in exports itself, so writes there do not count as a change of the
        // user's files.
        QTest::newRow("exports") << "exports/served.json" << false;
        QTest::newRow("not json") << "notes.txt" << false;
    }
    void manifest_follows_user_json_writes() {
        QFETCH(QString, path);
        QFETCH(bool, refreshed);
        QVERIFY(t->main()->Network);
        const QString manifest = user("exports/userFiles.json");
        // The list is written on a worker thread: wait for it before and after.
        t->main()->Network->finish_user_files_manifest();
        QFile::remove(manifest);
        QVERIFY(files()->write_json(path, QVariantMap{{"postShotTime", 1}}));
        t->main()->Network->finish_user_files_manifest();
        QCOMPARE(QFile::exists(manifest), refreshed);
        if (!refreshed) return;
        const QByteArray md5 = QCryptographicHash::hash(read_file(user(path)), QCryptographicHash::Md5).toHex();
        bool listed = false;
        // Path and hash must match in the same entry. The hash is taken from the bytes on disk, so
        // a list made before the write was finished would not pass.
        for (const QVariant& e : QJsonDocument::fromJson(read_file(manifest)).toVariant().toList())
            listed |= e.toMap().value("path").toString() == path && e.toMap().value("hash").toByteArray() == md5;
        QVERIFY(listed);
    }

    void remote_writes_refresh_no_manifest() {
        auto remote = instance({}, true);
        engine::detach(remote->main()->reload_globals_keep_network());
        // The reload runs on by itself after detach(), so the test waits until Files is there
        // before it writes.
        QVERIFY(remote->run_until([&] { return remote->main()->Files; }, 1.0));
        QVERIFY(remote->main()->Files->write_json("shooters.json", QVariantList{}));
        // shooters.json is a user's JSON file like those above, so it is the remote role that
        // keeps the list from being written.
        QVERIFY(!QFile::exists(remote->user_dir() + "/exports/userFiles.json"));
    }

    void broken_images_give_nothing() {
        write_file(user("cache/broken.png"), "not an image at all");
        // The error number is left open, as it is not what matters here; the path has to be named
        // as the caller gave it.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to load image: cache/broken.png \\(err=\\d+\\)$"));
        QVERIFY(files()->load_image_as_texture("cache/broken.png").isNull());
        // A resource path fails with its own wording, but the caller gets a null image just the
        // same.
        QTest::ignoreMessage(QtCriticalMsg, "Failed to load texture: res://assets/none.png");
        QVERIFY(files()->load_image_as_texture("res://assets/none.png").isNull());
    }
};

QTEST_MAIN(TestFilesSettings)
#include "tst_files_settings.moc"
