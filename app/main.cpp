// The program: one instance, in its window, on the real frame loop.
#include "app/AppWindow.h"
#include "app/globals/Globals.h"
#include "engine/SceneTree.h"
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    // The scenes' Ogg Theora films play on GStreamer; Qt's FFmpeg backend crashes on them.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("VelmoArcherySimulator"));
    AppOptions options;
    options.arguments = app.arguments();
    SceneTree tree(options);
    if (tree.globals()->acquire_instance_lock() == Globals::LockResult::AlreadyRunning) {
        QMessageBox::critical(nullptr, QLatin1String(Globals::ALREADY_RUNNING_TITLE), QLatin1String(Globals::ALREADY_RUNNING_TEXT));
        return 1;
    }
    AppWindow window(&tree);
    if (!window.start()) return 1;
    return app.exec();
}
