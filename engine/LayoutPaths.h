#pragma once
// The paths into a layout that its C++ class relies on (the mirrored nodes a
// page names), declared once per layout beside the class, so one test can make
// every layout and resolve every path it declares.
#include <QHash>
#include <QString>
#include <QStringList>
#include <initializer_list>

class LayoutPaths {
public:
    LayoutPaths(const char* scene_path, std::initializer_list<const char*> paths);
    // Scene path -> the paths declared for it.
    static const QHash<QString, QStringList>& all();
};

#define VELMO_LAYOUT_PATHS_CAT2(a, b) a##b
#define VELMO_LAYOUT_PATHS_CAT(a, b) VELMO_LAYOUT_PATHS_CAT2(a, b)
// VELMO_LAYOUT_PATHS("app/ui/pages/Home", {"Left/Start", "Rows/Scroll"});
#define VELMO_LAYOUT_PATHS(SCENE, ...) \
    static const LayoutPaths VELMO_LAYOUT_PATHS_CAT(_velmo_layout_paths_, __LINE__)(SCENE, __VA_ARGS__)
