// Every QML layout compiled into the program can be made without a QML error
// or warning, and every path a class declares into its layout (the
// VELMO_LAYOUT_PATHS table) resolves in the made layout, so a layout change
// that loses a node fails here rather than at run time.
#include "TestInstance.h"
#include "engine/LayoutPaths.h"
#include "engine/Node.h"
#include "engine/SceneRegistry.h"
#include <QDirIterator>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtTest>

// Collects the warnings logged while it lives, passing them on as well.
class WarningCatcher {
public:
    WarningCatcher() {
        _caught.clear();
        _previous = qInstallMessageHandler(&WarningCatcher::handle);
    }
    ~WarningCatcher() { qInstallMessageHandler(_previous); }
    QStringList caught() const { return _caught; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg) _caught.append(message);
        if (_previous) _previous(type, context, message);
    }
    static inline QStringList _caught;
    static inline QtMessageHandler _previous = nullptr;
};

// Scene paths of the layouts compiled in under :/velmo/ ("Main.qml" is "Main").
static QStringList layout_scene_paths() {
    QStringList paths;
    QDirIterator it(QStringLiteral(":/velmo"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        paths.append(file.mid(int(qstrlen(":/velmo/")), file.size() - int(qstrlen(":/velmo/")) - 4));
    }
    paths.sort();
    return paths;
}

// Whether the layout's root type is one of the tree's nodes (a scene).
static bool root_is_node(const QString& url) {
    QFile file(QUrl(url).path().prepend(QLatin1Char(':')));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^([A-Z]\\w*)\\s*\\{"),
                                                         QRegularExpression::MultilineOption)
                                          .match(QString::fromUtf8(file.readAll()));
    const QMetaObject* meta = m.hasMatch() ? QMetaType::fromName((m.captured(1) + QLatin1Char('*')).toUtf8()).metaObject() : nullptr;
    return meta && meta->inherits(&Node::staticMetaObject);
}

class TestLayoutPaths : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> app;
    QHash<QString, QPointer<QQuickItem>> made;   // scene path -> its layout, made once and kept in the tree

    // The scene's layout made under Main and through its first frame (ready
    // has run), as the tree makes scenes; null for a layout whose root is no
    // Node.
    QQuickItem* make(const QString& scene) {
        if (QQuickItem* item = made.value(scene)) return item;
        const QString url = SceneRegistry::qml_url(scene);
        if (url.isEmpty() || !root_is_node(url)) return nullptr;
        QQmlComponent component(app->tree()->qml_engine(), QUrl(url));
        QObject* object = component.beginCreate(app->tree()->qml_engine()->rootContext());
        auto* item = qobject_cast<Node*>(object);
        if (!item) {
            qWarning().noquote() << scene << component.errorString();
            delete object;
            return nullptr;
        }
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        component.completeCreate();
        item->set_scene_file_path(scene);
        // A name of its own, so the tree does not take it for an auto-named duplicate.
        item->setObjectName(QString(scene).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral("_made"));
        app->main()->add_child(item);
        app->frames(1);
        made.insert(scene, item);
        return item;
    }

private slots:
    void initTestCase() {
        app = std::make_unique<TestInstance>();
        app->run(4.5);   // past the splash: the program settles on its first page
        QVERIFY(app->main());
    }
    void cleanupTestCase() { app.reset(); }

    void layouts_are_compiled_in() {
        // The resource scan below must see the layouts at all.
        const QStringList paths = layout_scene_paths();
        QVERIFY(paths.contains(QStringLiteral("Main")));
        QVERIFY(paths.contains(QStringLiteral("app/ui/pages/Home")));
        for (auto it = LayoutPaths::all().cbegin(); it != LayoutPaths::all().cend(); ++it)
            QVERIFY2(app->tree()->can_instantiate(it.key()), qPrintable("declared for an unknown scene: " + it.key()));
    }

    void every_layout_makes_without_warnings_data() {
        QTest::addColumn<QString>("scene");
        for (const QString& scene : layout_scene_paths())
            if (scene != QLatin1String("Main")) QTest::newRow(qPrintable(scene)) << scene;   // Main is the running root
    }
    void every_layout_makes_without_warnings() {
        QFETCH(QString, scene);
        const QString url = SceneRegistry::qml_url(scene);
        if (!root_is_node(url)) {
            // A part of other layouts binds to what its user hands it: it is
            // made inside them; on its own it only has to compile.
            QQmlComponent component(app->tree()->qml_engine(), QUrl(url));
            QVERIFY2(component.isReady(), qPrintable(scene + ": " + component.errorString()));
            return;
        }
        QStringList warnings;
        {
            WarningCatcher catcher;
            QQuickItem* item = make(scene);
            QVERIFY2(item, qPrintable(scene + " could not be made"));
            warnings = catcher.caught();
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(scene + ":\n  " + warnings.join(QStringLiteral("\n  "))));
    }

    // Each failure names the scene and the path it lost.
    void declared_paths_resolve() {
        const auto& table = LayoutPaths::all();
        QStringList scenes = table.keys();
        scenes.sort();
        QStringList missing;
        for (const QString& scene : scenes) {
            auto* node = qobject_cast<Node*>(make(scene));
            if (!node) {
                missing.append(scene + ": could not be made, or its root is not a Node");
                continue;
            }
            for (const QString& path : table.value(scene))
                if (!node->get_node_or_null(path)) missing.append(scene + ": no node " + path);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLayoutPaths)
#include "tst_layout_paths.moc"
