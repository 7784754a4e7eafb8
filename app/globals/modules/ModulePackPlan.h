#pragma once
// Which module packs of the user folder "modules" may be mounted. A module's
// packs go in together or not at all: its base pack ("<key>.pck") and, for a
// video module, one pack per resolution ("<key>_video_720p.pck") that the
// edition needs. Module keys never contain "_video_".
#include <QStringList>
#include <functional>

class ModulePackPlan {
public:
    static constexpr const char* VIDEO_MARK = "_video_";

    // The module key a pack file name belongs to ("" for a name that is not a pack).
    static QString key_of(const QString& file_name);

    // `names`: file names in the folder. `needed`: resolutions the edition
    // needs. `allowed`: module keys that may be mounted (empty: any).
    // `is_video_module(key, base_pack)`: whether the key's definition makes it
    // a video module. Gives the names to mount, in folder order.
    static QStringList mountable(const QStringList& names, const QStringList& needed, const QStringList& allowed,
                                 const std::function<bool(const QString&, const QString&)>& is_video_module);
};
