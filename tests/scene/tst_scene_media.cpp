// Scene media against the program's own pack: every shipped scene's media
// resolves inside its module, and a path into another module is refused even
// though the resource exists.
#include "TestInstance.h"
#include "app/scene/SceneData.h"
#include "engine/Resources.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Every test gets a fresh tree with the pack mounted, because Qt Test calls init() before and
// cleanup() after each test function.
class TestSceneMedia : public QObject {
    Q_OBJECT
    std::unique_ptr<SceneTree> tree;
    // The tree owns the resources, so this pointer holds only between init() and cleanup().
    Resources* res() const { return tree->resources(); }

    // Collects the file entry of every scene listed in the module definitions, the .json files
    // directly under modules. A definition that does not parse reads as an empty object and adds
    // nothing.
    QStringList shipped_scene_files() const {
        QStringList out;
        for (const QString& name : res()->list_dir(QStringLiteral("modules"))) {
            if (!name.endsWith(QLatin1String(".json"))) continue;
            const QJsonObject def = QJsonDocument::fromJson(res()->read(QStringLiteral("modules/") + name)).object();
            for (const QJsonValue& entry : def.value(QLatin1String("scenes")).toArray())
                out << entry.toObject().value(QLatin1String("file")).toString();
        }
        return out;
    }

private slots:
    void init() {
        tree = std::make_unique<SceneTree>();
        tree->resources()->mount(TestInstance::pack_path());
    }
    void cleanup() { tree.reset(); }

    void shipped_media_resolves_in_its_module() {
        const QStringList files = shipped_scene_files();
        // Without this check an empty list would skip the loop and pass with nothing tested.
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            const SceneData s = SceneData::from_json(res()->read(file), file);
            QVERIFY2(!s.is_empty(), qPrintable(file));
            const QStringList media = s.has_photo() ? QStringList{s.photo_path()} : QStringList{s.video_path(false), s.video_path(true)};
            for (const QString& path : media) {
                // The added slash keeps a root such as modules/demo from matching modules/demo2.
                // An empty, refused path fails here too.
                QVERIFY2(path.startsWith(s.module_root() + QLatin1Char('/')), qPrintable(file + ": " + path));
                QVERIFY2(res()->exists(path), qPrintable(file + ": " + path));
            }
        }
    }

    void another_modules_media_is_refused() {
        const QStringList files = shipped_scene_files();
        QString video_file, photo_file;
        for (const QString& f : files) {
            // The last scene of each kind wins. The test relies on the two lying in different
            // modules.
            const SceneData s = SceneData::from_json(res()->read(f), f);
            (s.has_photo() ? photo_file : video_file) = f;
        }
        if (video_file.isEmpty() || photo_file.isEmpty()) QSKIP("needs a shipped video scene and a shipped photo scene");
        const QString foreign = SceneData::from_json(res()->read(video_file), video_file).video_path(false);
        // Proves the resource is there, so the empty path below can only come from the module
        // check.
        QVERIFY(res()->exists(foreign));
        QJsonObject scene = QJsonDocument::fromJson(res()->read(photo_file)).object();
        scene.insert(QStringLiteral("photo"), QStringLiteral("res://") + foreign);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused photo path .*outside the module")));
        QCOMPARE(SceneData::from_object(scene, photo_file).photo_path(), QString());
    }
};

QTEST_MAIN(TestSceneMedia)
#include "tst_scene_media.moc"
