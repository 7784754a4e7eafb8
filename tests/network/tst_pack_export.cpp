// What the simulator prepares for remotes: the export of its pack, the scan
// of the installed module packs, the three manifests and when the user-file
// list is rewritten.
#include "TestFiles.h"
#include "TwoInstances.h"
#include "app/globals/Files.h"
#include "app/globals/Modules.h"
#include "app/globals/Network.h"
#include "app/globals/network/ModuleScan.h"
#include "app/globals/network/NetworkHttpServer.h"
#include "app/globals/network/PackExport.h"
#include "app/globals/network/NetworkDiscovery.h"
#include "engine/PackBuilder.h"
#include "engine/Resources.h"
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

static void set_mtime(const QString& path, const QDateTime& t) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(t, QFileDevice::FileModificationTime));
}

// A source that fails after its first bytes, as an unreadable disk does.
class FailingSource : public QIODevice {
public:
    explicit FailingSource(qint64 good) : _good(good) { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char* data, qint64 max) override {
        if (_good <= 0) return -1;
        const qint64 n = qMin(max, _good);
        memset(data, 'x', size_t(n));
        _good -= n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 _good;
};

// Files larger than this cannot be written while it holds, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        _old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = _old;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _old_handler);
    }

private:
    rlimit _old{};
    void (*_old_handler)(int);
};

class TestPackExport : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString source() const { return tmp.filePath("install/VelmoArcherySimulator.pck"); }
    QString exports() const { return tmp.filePath("user/exports"); }
    QString exported() const { return exports() + "/VelmoArcherySimulator.pck"; }

private slots:
    void init() {
        QDir(tmp.filePath("user")).removeRecursively();
        write_file(source(), QByteArray(3 * 1024 * 1024 + 5, 's'));
    }

    void copies_and_describes_the_installed_pack() {
        const QVariantMap r = PackExport::prepare(source(), exports(), "1.2.3");
        QCOMPARE(read_file(exported()), read_file(source()));
        QCOMPARE(r, (QVariantMap{{"hash", md5(read_file(source()))}, {"version", "1.2.3"}, {"size", QFileInfo(source()).size()}, {"file", "user://exports/VelmoArcherySimulator.pck"}}));
        QCOMPARE(QDir(exports()).entryList(QDir::Files), (QStringList{"VelmoArcherySimulator.pck", "VelmoArcherySimulator.pck.source"}));
    }

    // An export is reused only while the installed pack is the one it was made from.
    void reuse_and_replacement_data() {
        QTest::addColumn<int>("source_age");   // seconds the installed pack is moved back (-) or on (+)
        QTest::addColumn<bool>("resize_source");
        QTest::addColumn<bool>("drop_fingerprint");
        QTest::addColumn<bool>("reused");
        QTest::newRow("same time and size: reused") << 0 << false << false << true;
        QTest::newRow("installed pack newer: replaced") << 60 << false << false << false;
        QTest::newRow("installed pack older, a roll-back: replaced") << -60 << false << false << false;
        QTest::newRow("size differs: replaced") << 0 << true << false << false;
        QTest::newRow("no fingerprint: replaced") << 0 << false << true << false;
    }
    void reuse_and_replacement() {
        QFETCH(int, source_age);
        QFETCH(bool, resize_source);
        QFETCH(bool, drop_fingerprint);
        QFETCH(bool, reused);
        const QDateTime t0 = QDateTime::currentDateTimeUtc().addSecs(-3600);
        set_mtime(source(), t0);
        QVERIFY(!PackExport::prepare(source(), exports(), "1").isEmpty());
        // Mark the export, keeping its size and time, to see whether it is copied again.
        const QDateTime export_time = QFileInfo(exported()).lastModified();
        QFile f(exported());
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write("MARK");
        f.close();
        set_mtime(exported(), export_time);
        if (resize_source) write_file(source(), QByteArray(1000, 's'));
        set_mtime(source(), t0.addSecs(source_age));
        if (drop_fingerprint) QFile::remove(exports() + "/VelmoArcherySimulator.pck.source");

        const QVariantMap r = PackExport::prepare(source(), exports(), "1");
        QCOMPARE(read_file(exported()).startsWith("MARK"), reused);
        if (!reused) QCOMPARE(read_file(exported()), read_file(source()));
        // A reused export keeps the hash taken when it was written.
        QCOMPARE(r.value("hash").toString(), md5(read_file(source())));
        QCOMPARE(r.value("size").toLongLong(), QFileInfo(exported()).size());
    }

    void a_changed_export_is_hashed_again() {
        QVERIFY(!PackExport::prepare(source(), exports(), "1").isEmpty());
        write_file(exported(), QByteArray(QFileInfo(source()).size(), 'z'));   // same size, new time
        QCOMPARE(PackExport::prepare(source(), exports(), "1").value("hash").toString(), md5(read_file(exported())));
    }

    void a_failed_copy_keeps_the_previous_export_data() {
        QTest::addColumn<bool>("full_disk");
        QTest::newRow("disk full") << true;
        QTest::newRow("unreadable source") << false;
    }
    void a_failed_copy_keeps_the_previous_export() {
        QFETCH(bool, full_disk);
        write_file(exported(), "previous");
        if (full_disk) {
            write_file(source(), QByteArray(qsizetype{2} * 1024 * 1024, 'n'));
            FileSizeLimit limit(rlim_t{1024} * 1024);
            QTest::ignoreMessage(QtWarningMsg, "Failed to copy installed PCK to exports");
            QVERIFY(PackExport::prepare(source(), exports(), "1").isEmpty());
        } else {
            FailingSource bad(qint64{3} * 1024 * 1024);
            QCOMPARE(PackExport::copy(bad, qint64{4} * 1024 * 1024, exported()), QString());
        }
        QCOMPARE(read_file(exported()), QByteArray("previous"));
        QCOMPARE(QDir(exports()).entryList(QDir::Files), QStringList{"VelmoArcherySimulator.pck"});
    }

    void no_installed_pack_removes_a_stale_main_version() {
        write_file(exports() + "/mainVersion.json", "{\"hash\":\"old\"}");
        QVERIFY(PackExport::prepare(tmp.filePath("install/missing.pck"), exports(), "1").isEmpty());
        QVERIFY(!QFile::exists(exports() + "/mainVersion.json"));
        QVERIFY(PackExport::prepare(QString(), exports(), "1").isEmpty());
    }
};

class TestModuleScan : public QObject {
    Q_OBJECT
private slots:
    void scan_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("video_keys");
        QTest::addColumn<QStringList>("listed");   // "key" or "key:720p,1080p"
        QTest::newRow("base only") << QStringList{"a.pck", "a.json", "notes.txt", "Collection_1.json"} << QStringList{} << QStringList{"a"};
        QTest::newRow("base and 720p") << QStringList{"v.pck", "v_video_720p.pck"} << QStringList{} << QStringList{};
        QTest::newRow("base and both") << QStringList{"v.pck", "v_video_720p.pck", "v_video_1080p.pck"} << QStringList{}
                                       << QStringList{"v:1080p,720p"};
        QTest::newRow("video packs without base") << QStringList{"v_video_720p.pck", "v_video_1080p.pck"} << QStringList{} << QStringList{};
        QTest::newRow("definition of type Video, no video packs") << QStringList{"b.pck"} << QStringList{"b"} << QStringList{};
        QTest::newRow("definition of type video with both") << QStringList{"b.pck", "b_video_720p.pck", "b_video_1080p.pck"}
                                                            << QStringList{"b"} << QStringList{"b:1080p,720p"};
        QTest::newRow("mixed") << QStringList{"a.pck", "v.pck", "v_video_720p.pck", "w_video_1080p.pck"} << QStringList{} << QStringList{"a"};
    }
    void scan() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, video_keys);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        for (const QString& f : files) write_file(dir.filePath(f), f.endsWith(".json") ? QByteArray("{\"moduleVersion\":\"1.2.3\"}") : f.toUtf8());
        const ModuleScanResult r = ModuleScan::scan(dir.path(), QSet<QString>(video_keys.begin(), video_keys.end()));
        QStringList got;
        QStringList packs;
        for (auto it = r.manifest.cbegin(); it != r.manifest.cend(); ++it) {
            const QVariantMap e = it.value().toMap();
            QCOMPARE(e.value("hash").toString(), md5(read_file(dir.filePath(it.key() + ".pck"))));
            QCOMPARE(e.value("size").toLongLong(), QFileInfo(dir.filePath(it.key() + ".pck")).size());
            QCOMPARE(e.value("format").toString(), ".pck");
            packs.append(dir.filePath(it.key() + ".pck"));
            const QVariantMap videos = e.value("video_packs").toMap();
            QCOMPARE(e.contains("video_packs"), !videos.isEmpty());
            for (auto v = videos.cbegin(); v != videos.cend(); ++v) {
                const QString file = dir.filePath(it.key() + "_video_" + v.key() + ".pck");
                QCOMPARE(v.value().toMap(), (QVariantMap{{"hash", md5(read_file(file))}, {"size", QFileInfo(file).size()}}));
                packs.append(file);
            }
            got.append(videos.isEmpty() ? it.key() : it.key() + ':' + QStringList(videos.keys()).join(','));
        }
        QCOMPARE(got, listed);
        QCOMPARE(r.packs, packs);
    }

    void version_from_the_definition_beside_the_pack_data() {
        QTest::addColumn<QByteArray>("definition");   // "-": no file
        QTest::addColumn<QString>("version");
        QTest::newRow("given") << QByteArray("{\"moduleVersion\":\"2.0.1\"}") << "2.0.1";
        QTest::newRow("missing .json") << QByteArray("-") << "0.0.0";
        QTest::newRow("not an object") << QByteArray("[1]") << "0.0.0";
        QTest::newRow("no such key") << QByteArray("{\"name\":\"x\"}") << "0.0.0";
        QTest::newRow("not JSON") << QByteArray("{") << "0.0.0";
    }
    void version_from_the_definition_beside_the_pack() {
        QFETCH(QByteArray, definition);
        QFETCH(QString, version);
        QTemporaryDir dir;
        write_file(dir.filePath("m.pck"), "pack");
        if (definition != "-") write_file(dir.filePath("m.json"), definition);
        QCOMPARE(ModuleScan::scan(dir.path(), {}).manifest.value("m").toMap().value("version").toString(), version);
    }

    // Remotes take ".pck" only: the format is that whatever the file name's case.
    void an_upper_case_extension_is_listed_as_pck() {
        QTemporaryDir dir;
        write_file(dir.filePath("X.PCK"), "upper");
        const ModuleScanResult r = ModuleScan::scan(dir.path(), {});
        const QVariantMap e = r.manifest.value("X").toMap();
        QCOMPARE(e.value("format").toString(), ".pck");
        QCOMPARE(e.value("hash").toString(), md5("upper"));
        QCOMPARE(r.packs, QStringList{dir.filePath("X.PCK")});
    }
};

// The service as it runs: both preparations on their threads, the manifests
// on disk, the packs mounted, the server and the announcement started.
class TestPreparations : public QObject {
    Q_OBJECT
    static bool prepared(TwoInstances& two) {
        Network* n = two.sim_network();
        return two.run_until([&] { return n->main_prepared() && n->modules_prepared(); }, 30.0);
    }

private slots:
    void both_results_write_the_manifests_and_start_serving() {
        TwoInstances two(0);
        QVERIFY(prepared(two));
        Network* n = two.sim_network();
        const QString dir = two.sim().user_dir();
        const QByteArray pack = read_file(TestInstance::pack_path());
        QCOMPARE(read_file(dir + "/exports/VelmoArcherySimulator.pck"), pack);
        const QByteArray main_text = read_file(dir + "/exports/mainVersion.json");
        QCOMPARE(main_text, QStringLiteral("{\"hash\":\"%1\",\"version\":\"%2\",\"size\":%3,\"file\":\"user://exports/VelmoArcherySimulator.pck\"}")
                                .arg(md5(pack), n->config().app_version)
                                .arg(pack.size())
                                .toUtf8());
        QCOMPARE(n->main_version().value("hash").toString(), md5(pack));
        QCOMPARE(read_file(dir + "/exports/moduleVersions.json"), QByteArray("{}"));
        QVERIFY(QFile::exists(dir + "/exports/userFiles.json"));
        QVERIFY(qobject_cast<NetworkHttpServer*>(n->http_server())->is_listening());
        QVERIFY(n->discovery()->is_broadcasting());
        QVERIFY(n->announcement_started());
    }

    void an_empty_main_result_changes_nothing() {
        TwoInstances two(0);
        QVERIFY(prepared(two));
        Network* n = two.sim_network();
        n->_main_prepared = false;
        const QVariantMap before = n->main_version();
        n->_apply_main_result({});
        QVERIFY(!n->main_prepared());
        QCOMPARE(n->main_version(), before);
    }

    void the_module_manifest_is_written_in_order_and_its_packs_mounted() {
        TwoInstances two(0);
        QVERIFY(prepared(two));
        Network* n = two.sim_network();
        const QString dir = two.sim().user_dir();
        QTemporaryDir content;
        write_file(content.filePath("p/modules/zz_inside.txt"), "inside");
        QCOMPARE(PackBuilder::build(content.filePath("p"), dir + "/modules/zz.pck"), QString());
        write_file(dir + "/modules/zz.json", "{\"moduleVersion\":\"3.1.0\"}");
        QFile::remove(dir + "/exports/moduleVersions.json");
        n->_start_preparations();
        QVERIFY(two.run_until([&] { return QFile::exists(dir + "/exports/moduleVersions.json"); }, 30.0));
        const QByteArray text = read_file(dir + "/exports/moduleVersions.json");
        QCOMPARE(text, QStringLiteral("{\"zz\":{\"hash\":\"%1\",\"version\":\"3.1.0\",\"size\":%2,\"format\":\".pck\"}}")
                           .arg(md5(read_file(dir + "/modules/zz.pck")))
                           .arg(QFileInfo(dir + "/modules/zz.pck").size())
                           .toUtf8());
        QCOMPARE(two.sim().tree()->resources()->read("modules/zz_inside.txt"), QByteArray("inside"));
        QCOMPARE(two.sim().tree()->resources()->mounted_packs().count(QFileInfo(dir + "/modules/zz.pck").absoluteFilePath()), 1);
    }

    void leaving_the_tree_waits_for_the_preparations() {
        QTemporaryDir root;
        QString dir;
        {
            TestInstance sim(false, true, root.path());
            dir = sim.user_dir();
        }
        QCOMPARE(read_file(dir + "/exports/VelmoArcherySimulator.pck").size(), QFileInfo(TestInstance::pack_path()).size());
    }

    void user_files_manifest_order() {
        TwoInstances two(0);
        QVERIFY(prepared(two));
        const QString dir = two.sim().user_dir();
        for (const char* f : {"favorites.json", "shooters.json", "settings.json"}) QFile::remove(dir + '/' + f);
        Network* n = two.sim_network();
        n->update_user_files_manifest();
        QCOMPARE(read_file(dir + "/exports/userFiles.json"), QByteArray("[]"));
        write_file(dir + "/settings.json", "{}");
        write_file(dir + "/shooters.json", "[]");
        write_file(dir + "/stats/stats_2024-02.json", "[]");
        write_file(dir + "/stats/stats_2024-01.json", "[1]");
        write_file(dir + "/stats/2024-03.json", "[]");
        write_file(dir + "/modules/Collection_b.json", "{}");
        write_file(dir + "/modules/Collection_a.txt", "{}");
        write_file(dir + "/modules/demo.json", "{}");
        n->update_user_files_manifest();
        QStringList paths;
        for (const QVariant& e : QJsonDocument::fromJson(read_file(dir + "/exports/userFiles.json")).toVariant().toList())
            paths.append(e.toMap().value("path").toString());
        QCOMPARE(paths, QStringList({"shooters.json", "settings.json", "stats/stats_2024-01.json", "stats/stats_2024-02.json",
                                     "modules/Collection_b.json"}));
        QVERIFY(read_file(dir + "/exports/userFiles.json").startsWith(QStringLiteral("[{\"path\":\"shooters.json\",\"hash\":\"%1\",\"size\":2}").arg(md5("[]")).toUtf8()));
    }

    void user_files_manifest_refresh_rules_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("a JSON file in exports") << "write exports/x.json" << false;
        QTest::newRow("shooters.json") << "write shooters.json" << true;
        QTest::newRow("a statistics file") << "write stats/stats_2024-05.json" << true;
        QTest::newRow("a collection deleted") << "delete collection" << true;
        QTest::newRow("a user file removed") << "remove favorites.json" << true;
    }
    void user_files_manifest_refresh_rules() {
        QFETCH(QString, action);
        QFETCH(bool, refreshed);
        TwoInstances two(0);
        QVERIFY(prepared(two));
        const QString dir = two.sim().user_dir();
        Main* m = two.sim().main();
        const QString key = "Collection_12345678-1234-1234-1234-123456789abc";
        write_file(dir + "/modules/" + key + ".json", "{}");
        two.sim_network()->update_user_files_manifest();
        QVERIFY(read_file(dir + "/exports/userFiles.json").contains(key.toUtf8()));
        QFile::remove(dir + "/exports/userFiles.json");
        if (action.startsWith("write ")) QVERIFY(m->Files->write_json(action.mid(6), QVariantList{}));
        else if (action == "delete collection") QVERIFY(m->Modules->delete_collection(key));
        else QVERIFY(m->Files->remove_user_file(action.mid(7)));
        // The refresh runs on a worker thread; it is done once that has finished.
        two.sim_network()->finish_user_files_manifest();
        QCOMPARE(QFile::exists(dir + "/exports/userFiles.json"), refreshed);
        if (action == "delete collection") QVERIFY(!read_file(dir + "/exports/userFiles.json").contains(key.toUtf8()));
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        TestPackExport t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestModuleScan t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestPreparations t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
#include "tst_pack_export.moc"
