#include "app/globals/Files.h"
#include "app/globals/Account.h"
#include "app/globals/Alerts.h"
#include "app/globals/Globals.h"
#include "app/globals/JsonText.h"
#include "app/globals/Services.h"
#include "app/globals/SetAside.h"
#include "app/globals/stats/StatsMonthFile.h"
#include "app/globals/stats/StatsWriter.h"
#include "engine/Resources.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSaveFile>

VELMO_SCENE("app/globals/Files", Files);

static const QLatin1String USER_SCHEME("user://");

Files::Files(QQuickItem* parent) : Node(parent), _stats_writer(new StatsWriter(this)) {}

// Appends under way finish before the program goes.
Files::~Files() { _stats_writer->wait(); }

// Once per service, before anything here writes. "exports" is left alone: the
// network service rebuilds it on its own threads, which may be writing now.
void Files::_enter_tree() {
    if (std::exchange(_swept, true)) return;
    remove_cut_off_writes();
}

// The name QSaveFile gives its file where the file system has no unnamed
// temporary files: the target's name, a dot and six random letters and digits.
// A name of one kind of character only ("backup") is taken for the user's.
static bool is_cut_off_write(const QString& name) {
    static const QRegularExpression temporary(QStringLiteral("^.+\\.(json|pck|version)\\.([A-Za-z0-9]{6})$"));
    const QRegularExpressionMatch m = temporary.match(name);
    if (!m.hasMatch()) return false;
    const QString tail = m.captured(2);
    const bool lower = tail.contains(QRegularExpression(QStringLiteral("[a-z]")));
    const bool upper = tail.contains(QRegularExpression(QStringLiteral("[A-Z]")));
    const bool digit = tail.contains(QRegularExpression(QStringLiteral("[0-9]")));
    return int(lower) + int(upper) + int(digit) >= 2;
}

void Files::remove_cut_off_writes() {
    const QString base = user_dir();
    if (base.isEmpty()) return;
    for (const QString& folder : {QString(), QStringLiteral("stats/"), QStringLiteral("modules/")}) {
        for (const QString& name : QDir(base + folder).entryList(QDir::Files | QDir::Hidden)) {
            if (!is_cut_off_write(name)) continue;
            if (QFile::remove(base + folder + name)) qWarning("Removed the temporary file of a cut-off write: %s", qUtf8Printable(folder + name));
        }
    }
}

bool Files::is_resource_path(const QString& path) { return path.startsWith(QLatin1String("res://")); }

QString Files::user_dir() const {
    if (!tree()) return {};
    QString d = QDir::cleanPath(tree()->user_data_dir());
    return d.endsWith('/') ? d : d + '/';
}

QString Files::user_path(const QString& path) const {
    QString p = path.startsWith(USER_SCHEME) ? path.mid(USER_SCHEME.size()) : path;
    if (QDir::isAbsolutePath(p) && !path.startsWith(USER_SCHEME)) return QDir::cleanPath(p);
    const QString base = user_dir();
    if (base.isEmpty()) return {};
    return QDir::cleanPath(base + p);
}

bool Files::make_directory(const QString& directory) {
    const QString abs = user_path(directory);
    if (abs.isEmpty()) return false;
    return QDir().mkpath(abs);
}

QStringList Files::list_files_by_ext(const QString& path, const QStringList& exts) const {
    QStringList wanted;
    for (const QString& e : exts) wanted.append(e.toLower());
    auto matches = [&](const QString& name) { return wanted.contains(QFileInfo(name).suffix().toLower()); };
    QStringList out;
    if (is_resource_path(path)) {
        if (!tree()) return out;
        Resources* res = tree()->resources();
        const QString dir = Resources::normalize(path);
        for (const QString& name : res->list_dir(dir))
            if (matches(name) && QFileInfo(res->resolve(dir + '/' + name)).isFile()) out.append(name);
        return out;
    }
    const QString abs = user_path(path);
    if (abs.isEmpty()) return out;
    for (const QString& name : QDir(abs).entryList(QDir::Files, QDir::Name))
        if (matches(name)) out.append(name);
    return out;
}

QStringList Files::list_user_files_by_prefix(const QString& prefix, const QString& suffix, const QString& directory) const {
    const QString dir = directory.isEmpty() ? user_dir() : directory;
    QStringList out;
    const QString abs = user_path(dir);
    if (abs.isEmpty()) return out;
    for (const QString& name : QDir(abs).entryList(QDir::Files, QDir::Name)) {
        if (!prefix.isEmpty() && !name.startsWith(prefix)) continue;
        if (!suffix.isEmpty() && !name.endsWith(suffix)) continue;
        out.append(dir + name);
    }
    return out;
}

// The file's text, or a null array after the console error.
QByteArray Files::read_json_text(const QString& path) const {
    const QString file = is_resource_path(path) ? (tree() ? tree()->resources()->resolve(path) : QString()) : user_path(path);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        qCritical("JSON file not found: %s", qUtf8Printable(path));
        return {};
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        qCritical("Could not open JSON file: %s", qUtf8Printable(path));
        return {};
    }
    QByteArray text = f.readAll();
    if (text.isNull()) text = QByteArray("");   // an empty file is readable, just not valid
    return text;
}

QVariantMap Files::read_json(const QString& path) const {
    return JsonText::object(read_json_text(path), path).value_or(QVariantMap());
}

QVariantList Files::read_json_array(const QString& path) const {
    const QByteArray text = read_json_text(path);
    if (text.isNull()) return {};
    return JsonText::array(text, path).toVariantList();
}

static QByteArray compact_json(const QJsonValue& v) {
    if (v.isObject()) return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isArray()) return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    // A bare value: written as the only element of an array, brackets dropped.
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// A file the readers cannot use is renamed before it is replaced, so what the
// user had is never lost silently.
void Files::set_aside_if_corrupt(const QString& abs_path, bool want_array) const {
    QFile f(abs_path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    f.close();
    if (!doc.isNull() && doc.isArray() == want_array) return;
    const QString target = SetAside::rename(abs_path, now_stamp());
    if (!target.isEmpty())
        qWarning("Unreadable JSON file %s set aside as %s", qUtf8Printable(abs_path), qUtf8Printable(target));
    else
        qWarning("Unreadable JSON file %s could not be set aside", qUtf8Printable(abs_path));
}

QString Files::now_stamp() const {
    const double now = tree() ? tree()->unix_time() : double(QDateTime::currentSecsSinceEpoch());
    return SetAside::stamp(QDateTime::fromMSecsSinceEpoch(qint64(now * 1000.0), Qt::UTC));
}

bool Files::refreshes_manifest(const QString& abs_path) const {
    if (!globals_of(this) || !globals_of(this)->is_main()) return false;
    const QString lower = abs_path.toLower();
    const QString base = user_dir().toLower();
    if (base.isEmpty() || !lower.startsWith(base) || !lower.endsWith(QLatin1String(".json"))) return false;
    return !lower.startsWith(base + QLatin1String("exports/"));
}

bool Files::write_json(const QString& path, const QVariant& data) {
    const QString abs = user_path(path);
    if (abs.isEmpty() || is_resource_path(path)) {
        qCritical("Could not open JSON file: %s", qUtf8Printable(path));
        return false;
    }
    QDir().mkpath(QFileInfo(abs).absolutePath());
    const QJsonValue value = QJsonValue::fromVariant(data);
    if (value.isObject() || value.isArray()) set_aside_if_corrupt(abs, value.isArray());
    QSaveFile f(abs);
    if (!f.open(QIODevice::WriteOnly)) {
        qCritical("Could not open JSON file: %s", qUtf8Printable(path));
        return false;
    }
    f.write(compact_json(value));
    if (!f.commit()) {
        qCritical("Could not write JSON file: %s (%s)", qUtf8Printable(path), qUtf8Printable(f.errorString()));
        return false;
    }
    if (refreshes_manifest(abs)) emit user_files_changed();
    return true;
}

bool Files::remove_user_file(const QString& path) {
    const QString abs = user_path(path);
    if (abs.isEmpty() || is_resource_path(path) || !QFileInfo(abs).isFile() || !QFile::remove(abs)) return false;
    if (refreshes_manifest(abs)) emit user_files_changed();
    return true;
}

void Files::user_file_written(const QString& path) {
    if (refreshes_manifest(user_path(path))) emit user_files_changed();
}

void Files::append_stats(const QString& path, const QVariantMap& record, std::function<void(bool)> done) {
    const QString abs = user_path(path);
    if (abs.isEmpty() || is_resource_path(path) || !QDir().mkpath(QFileInfo(abs).absolutePath())) {
        qCritical("Could not open JSON file: %s", qUtf8Printable(path));
        if (done) done(false);
        return;
    }
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(record)).toJson(QJsonDocument::Compact);
    _stats_writer->append(abs, bytes, now_stamp(), [this, path, abs, done = std::move(done)](const StatsMonthFile::Outcome& outcome) {
        if (!outcome.set_aside.isEmpty()) {
            qWarning("Unreadable statistics month %s set aside as %s", qUtf8Printable(path), qUtf8Printable(outcome.set_aside));
            if (Globals* g = globals_of(this)) g->alerts()->show_alert(QLatin1String(STATS_SET_ASIDE_TEXT));
        }
        if (outcome.recovered) qWarning("Statistics month %s closed after a save that was cut off", qUtf8Printable(path));
        if (!outcome.ok) qCritical("Could not write JSON file: %s (%s)", qUtf8Printable(path), qUtf8Printable(outcome.error));
        else {
            if (!outcome.md5.isEmpty()) emit user_file_hashed(abs, outcome.size, outcome.modified, outcome.md5);
            user_file_written(path);
            emit stats_saved();
        }
        if (done) done(outcome.ok);
    });
}

void Files::finish_stats_writes() { _stats_writer->wait(); }

QVariantList Files::read_stats_range(qint64 start_unix, qint64 end_unix) const {
    QStringList files = list_user_files_by_prefix(QStringLiteral("stats_"), QStringLiteral(".json"), QStringLiteral("stats/"));
    if (files.isEmpty() && QFileInfo(user_path(QStringLiteral("stats/stats.json"))).isFile())
        files.append(QStringLiteral("stats/stats.json"));
    QVariantList out;
    for (const QString& file : std::as_const(files)) {
        const QByteArray text = read_json_text(file);
        if (text.isNull()) continue;
        const auto month = StatsMonthFile::parse(text);
        if (!month) {
            qCritical("Invalid JSON format (expected array): %s", qUtf8Printable(file));
            continue;
        }
        for (const QJsonValue& entry : month->records) {
            if (!entry.isObject()) continue;
            const qint64 t = qint64(entry.toObject().value(QLatin1String("started_at")).toDouble());
            if (t >= start_unix && t <= end_unix) out.append(entry.toObject().toVariantMap());
        }
    }
    return out;
}

QImage Files::load_image_as_texture(const QString& path) const {
    if (is_resource_path(path)) {
        const QImage img = tree() ? tree()->resources()->load_image(path) : QImage();
        if (img.isNull()) qCritical("Failed to load texture: %s", qUtf8Printable(path));
        return img;
    }
    QImageReader reader(user_path(path));
    const QImage img = reader.read();
    if (img.isNull()) qCritical("Failed to load image: %s (err=%d)", qUtf8Printable(path), int(reader.error()));
    return img;
}

void Files::read_auth_user() {
    if (!globals_of(this) || globals_of(this)->is_remote()) return;
    Services* s = services_of(this);
    if (s && s->Account) s->Account->restore_saved_sign_in();
}
