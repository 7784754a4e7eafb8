#pragma once
#include <QString>
#include <QStringList>

// Builds a resource pack (".pck", a binary Qt resource file) from folders.
namespace PackBuilder {
// Packs every file under `root`, each at its path relative to `root`.
// `subdirs` limits it to those folders of root. Returns an error text, "" on success.
QString build(const QString& root, const QString& out_file, const QStringList& subdirs = {});
}
