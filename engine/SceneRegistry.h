#pragma once
// Factories by resource path: only registered paths can be made. A path is
// either a C++ class (services, components without layout) or a QML layout
// file compiled into the program (":/velmo/<path>.qml") whose root type is
// the page's C++ class.
#include <QHash>
#include <QString>
#include <functional>

class QQuickItem;

class SceneRegistry {
public:
    using Factory = std::function<QQuickItem*()>;
    static void add(const QString& path, const Factory& f);
    static Factory find(const QString& path);
    static QString qml_url(const QString& path);   // "" when there is no layout
    // Whether the path can be made: a layout or a registered class.
    static bool has(const QString& path) { return !qml_url(path).isEmpty() || find(path); }
};

// Registers a C++ scene at static-init time.
#define VELMO_SCENE(PATH, CLASS) \
    static const bool _velmo_scene_##CLASS = [] { SceneRegistry::add(QStringLiteral(PATH), [] { return static_cast<QQuickItem*>(new CLASS()); }); return true; }()
