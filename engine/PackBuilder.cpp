/*
 * Lists the files below the root, or below the chosen folders, writes that list as a temporary
 * .qrc file and runs Qt's rcc on it to make a binary resource file. Each failing step returns its
 * error text at once, and the target is replaced only by the final rename.
 */
#include "engine/PackBuilder.h"
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <cstdio>

#ifndef VELMO_RCC_PATH
#define VELMO_RCC_PATH "rcc"
#endif

QString PackBuilder::build(const QString& root, const QString& out_file, const QStringList& subdirs) {
    const QDir base(root);
    if (!base.exists()) return QStringLiteral("no such folder: ") + root;
    QStringList files;
    // One empty name stands for the root itself, so the same loop serves both cases.
    const QStringList tops = subdirs.isEmpty() ? QStringList{QString()} : subdirs;
    for (const QString& sub : tops) {
        QDirIterator it(base.filePath(sub), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) files.append(base.relativeFilePath(it.next()));
    }
    // Folder iteration has no fixed order; sorting makes the list the same for the same files.
    files.sort();
    QTemporaryDir tmp;
    if (!tmp.isValid()) return QStringLiteral("no temporary folder");
    const QString qrc = tmp.filePath(QStringLiteral("pack.qrc"));
    {
        // The inner block closes the file, which flushes it to disk before rcc reads it.
        QFile f(qrc);
        if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + qrc;
        QXmlStreamWriter w(&f);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("RCC"));
        w.writeStartElement(QStringLiteral("qresource"));
        w.writeAttribute(QStringLiteral("prefix"), QStringLiteral("/"));
        for (const QString& rel : files) {
            w.writeStartElement(QStringLiteral("file"));
            // The alias is the path inside the pack, the text the file on disk: "a/b.png" is
            // packed as "/a/b.png" wherever the root lies.
            w.writeAttribute(QStringLiteral("alias"), rel);
            w.writeCharacters(base.absoluteFilePath(rel));
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
    }
    // Written beside the target and renamed over it, never into a mounted file.
    const QString part = out_file + QStringLiteral(".part");
    QDir().mkpath(QFileInfo(out_file).absolutePath());
    QProcess rcc;
    // Media is stored as it is: compressing video gains nothing and slows reads.
    rcc.start(QStringLiteral(VELMO_RCC_PATH), {QStringLiteral("--binary"), QStringLiteral("--no-compress"), QStringLiteral("-o"), part, qrc});
    // Waits up to ten minutes. An rcc that could not be started also ends here, with nothing from
    // its error output.
    if (!rcc.waitForFinished(600000) || rcc.exitCode() != 0) {
        QFile::remove(part);
        return QStringLiteral("rcc failed: ") + QString::fromLocal8Bit(rcc.readAllStandardError());
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(out_file).constData()) != 0) {
        QFile::remove(part);
        return QStringLiteral("cannot rename onto ") + out_file;
    }
    return {};
}
