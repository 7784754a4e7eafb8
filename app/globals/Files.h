#pragma once
// JSON and file functions over the user data folder and the program's
// resources. A failing function writes an error line to the console and
// gives back an empty value; nothing is thrown.
//
// Paths: "res://a/b" names a resource (mounted packs and the program's own);
// "user://a/b" or a relative "a/b" names a file in the user data folder; an
// absolute path is used as it is.
#include "engine/Node.h"
#include <QImage>
#include <QJsonArray>
#include <QVariant>
#include <functional>

class StatsWriter;

class Files : public Node {
    Q_OBJECT
public:
    explicit Files(QQuickItem* parent = nullptr);
    ~Files() override;

    static constexpr const char* STATS_SET_ASIDE_TEXT = "A statistics month could not be read; it was kept aside and a new one was started.";

    static bool is_resource_path(const QString& path);
    // The platform's absolute path of a user path (see above).
    QString user_path(const QString& path) const;
    // The user data folder with a trailing "/".
    QString user_dir() const;

    Q_INVOKABLE bool make_directory(const QString& directory);
    Q_INVOKABLE QStringList list_files_by_ext(const QString& path, const QStringList& exts) const;
    // Paths of the files directly in `directory` (default: the user data
    // folder, given as user_dir()) whose names start with prefix and end with
    // suffix; each result is `directory` followed by the name.
    Q_INVOKABLE QStringList list_user_files_by_prefix(const QString& prefix, const QString& suffix = {}, const QString& directory = {}) const;

    Q_INVOKABLE QVariantMap read_json(const QString& path) const;
    Q_INVOKABLE QVariantList read_json_array(const QString& path) const;
    // Atomic: the old file stays when anything fails. Gives whether the new
    // content is on disk. A JSON file of the user's (not in "exports") on
    // the simulator also emits user_files_changed.
    Q_INVOKABLE bool write_json(const QString& path, const QVariant& data);
    // Deletes a file of the user data folder; a JSON file of the user's
    // emits user_files_changed as a write does. False when it was not there
    // or could not be removed.
    Q_INVOKABLE bool remove_user_file(const QString& path);
    // For a file written in the user data folder by other means than
    // write_json: emits user_files_changed as write_json would.
    void user_file_written(const QString& path);

    // Appends a match record to a month file of the user folder ("stats/...")
    // on the statistics writer's thread; done(on disk) comes back later on
    // this thread. The first append to a month in a run reads it whole: one
    // that cannot be read is set aside beside itself and the user told.
    void append_stats(const QString& path, const QVariantMap& record, std::function<void(bool)> done);
    // Blocks until the appends asked for are on disk; for shutdown and tests.
    void finish_stats_writes();

    // Match records whose "started_at" lies in [start_unix, end_unix].
    Q_INVOKABLE QVariantList read_stats_range(qint64 start_unix, qint64 end_unix) const;

    // A null image when the file cannot be decoded.
    Q_INVOKABLE QImage load_image_as_texture(const QString& path) const;

    // The saved cloud sign-in is kept by the account service, which also
    // saves it after a sign-in; at start this asks it to restore it.
    Q_INVOKABLE void read_auth_user();

    // The file's text, or a null array after the console error. With
    // JsonText, what read_json and read_json_array do, in two steps, so big
    // files can be parsed on worker threads.
    QByteArray read_json_text(const QString& path) const;

    // At start: the temporary files that a write cut off by a kill left
    // beside the user files ("<name>.<six letters or digits>" of a JSON file,
    // pack or install record) are removed.
    void remove_cut_off_writes();

    void _enter_tree() override;

signals:
    // The shared user files changed on the simulator: the network service
    // rewrites the list that remotes download.
    void user_files_changed();
    // Before user_files_changed for a file whose writer knows its MD5: the
    // list takes it instead of reading the file again. abs_path: absolute.
    void user_file_hashed(const QString& abs_path, qint64 size, const QDateTime& modified, const QString& md5);
    // A match record is on disk in its month file.
    void stats_saved();

private:
    void set_aside_if_corrupt(const QString& abs_path, bool want_array) const;
    bool refreshes_manifest(const QString& abs_path) const;
    QString now_stamp() const;
    StatsWriter* _stats_writer;
    bool _swept = false;
};
