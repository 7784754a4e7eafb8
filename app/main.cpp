// The program: one instance, in its window, on the real frame loop.
#include "app/AppInstance.h"
#include "app/AppWindow.h"
#include "app/globals/Globals.h"
#include "engine/SceneTree.h"
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    // The scenes' Ogg Theora films play on GStreamer; Qt's FFmpeg backend crashes on them.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    // Taken before QApplication strips its own options from argv: a restart passes them on.
    AppOptions options;
    for (int i = 0; i < argc; ++i) options.arguments << QString::fromLocal8Bit(argv[i]);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("VelmoArcherySimulator"));
    const auto tree = make_app_instance(options);
    if (globals_of(tree.get())->acquire_instance_lock() == Globals::LockResult::AlreadyRunning) {
        QMessageBox::critical(nullptr, QLatin1String(Globals::ALREADY_RUNNING_TITLE), QLatin1String(Globals::ALREADY_RUNNING_TEXT));
        return 1;
    }
    AppWindow window(tree.get());
    if (!window.start()) return 1;
    return app.exec();
}
