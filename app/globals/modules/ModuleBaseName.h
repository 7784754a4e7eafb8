#pragma once
// The names every file of one module derives from. The catalogue's
// "fileName" ("Deer Hunt.pck") is reduced to one checked base name
// ("Deer Hunt"): a plain name inside the folder, so no file outside
// "modules" or "moduleImages" is ever written, read or deleted through it.
#include <QString>

namespace ModuleBaseName {
// The base name of a "fileName" (spaces trimmed), or "" when it is not one
// plain "<base>.pck": a folder part, "..", a leading dot, control
// characters, ".pck" more than once or not at its end, or the pack-kind
// mark "_video_" all refuse it.
QString from_file_name(const QString& file_name);
// Whether a module key may stand in for a base name (the same rules).
bool is_plain(const QString& base);
// The file key that finds a card on every peer: "fileName" trimmed, else the
// module key followed by ".pck", else "".
QString file_key(const QString& file_name, const QString& module_key);
}
