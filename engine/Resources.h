#pragma once
// The mount table of resource packs. A pack is a binary Qt resource file
// (".pck"); each is registered under a root of its own, and a resource path
// ("modules/demo/scenes/s1.json") is looked up latest mount first. Roots are
// unique per instance, so two instances in one process never see each
// other's packs.
#include <QHash>
#include <QSet>
#include <QImage>
#include <QStringList>
#include <QUrl>

class Resources {
public:
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    bool mount(const QString& pack_file);
    bool unmount(const QString& pack_file);
    bool is_mounted(const QString& pack_file) const;
    QStringList mounted_packs() const;

    // "res://a/b", "/a/b" and "a/b" name the same resource.
    static QString normalize(const QString& path);
    // The Qt resource path (":/...") that serves `path`, or "".
    QString resolve(const QString& path) const;
    bool exists(const QString& path) const { return !resolve(path).isEmpty(); }
    QByteArray read(const QString& path) const;
    QImage load_image(const QString& path) const;
    QUrl url(const QString& path) const;
    // The pack file that serves `path`, or "".
    QString source_pack(const QString& path) const;
    // Names in a folder across all mounts (files and folders), sorted, unique.
    QStringList list_dir(const QString& dir) const;

private:
    struct Mount {
        QString file;
        QString root;
        QSet<QString> paths;
    };                      // paths: its files and folders
    QList<Mount> _mounts;   // latest last
    // Resolved paths, cleared whenever the mounts change: registries read
    // hundreds of files and would otherwise probe every mount for each.
    mutable QHash<QString, QString> _resolved;
    int _instance;
    int _next = 0;
};
