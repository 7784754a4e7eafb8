// make_pack FOLDER OUT.pck [SUBDIR ...]: builds a resource pack from a folder.
#include "engine/PackBuilder.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "usage: make_pack FOLDER OUT.pck [SUBDIR ...]\n");
        return 2;
    }
    const QString err = PackBuilder::build(a[1], a[2], a.mid(3));
    if (!err.isEmpty()) {
        std::fprintf(stderr, "make_pack: %s\n", qPrintable(err));
        return 1;
    }
    return 0;
}
