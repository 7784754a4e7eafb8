#pragma once
// Media and logo paths of a scene file name resources inside the scene's own
// module. Anything that could reach elsewhere (an absolute file path, "..",
// a scheme other than "res://", a path outside the module) is refused with a
// console warning, so a scene file can never make the program open a file
// of its own choosing.
#include <QString>

class SceneMediaPath {
public:
    // The resource folder that a scene file's media must lie in: "modules/<key>"
    // for a scene inside a module, else the scene file's own folder; "" when
    // no scene file is known (then only the path's form is checked).
    static QString module_root(const QString& scene_file);
    // The normalised resource path ("modules/demo/videos/a.ogv"), or "" when
    // `raw` is empty or refused. `what` names the key in the warning.
    static QString check(const QString& raw, const QString& module_root, const QString& what, const QString& scene_file);
};
