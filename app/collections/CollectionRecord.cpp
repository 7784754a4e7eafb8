/*
 * Builds a collection's key, its registry record and its file text, and writes that text to the
 * modules folder. record() and json() describe the same collection twice, once as a map for use in
 * memory and once as text with ordered keys, so a changed field or constant has to be changed in
 * both. The small text() and member() helpers do the escaping that json() relies on. write() takes
 * finished text and does not look into it.
 */
#include "app/collections/CollectionRecord.h"
#include "app/globals/Files.h"
#include "app/globals/Modules.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>

namespace CollectionRecord {

QString uuid_v4_from_bytes(const QByteArray& bytes) {
    // Shorter input is padded with zero bytes and longer input cut, so the indexes below always
    // exist.
    QByteArray b = bytes.leftJustified(16, '\0', true);
    // The high nibble becomes 4 and the low one stays: 0xAB turns into 0x4B.
    b[6] = char((uchar(b[6]) & 0x0F) | 0x40);
    // The top two bits become 10 and the other six stay: 0xFF turns into 0xBF, 0x00 into 0x80.
    b[8] = char((uchar(b[8]) & 0x3F) | 0x80);
    const QByteArray hex = b.toHex();
    // 16 bytes give 32 hex digits, split 8-4-4-4-12.
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-' + hex.mid(20, 12));
}

QString new_uuid_v4() {
    QByteArray bytes(16, '\0');
    // Four 32-bit words fill exactly the 16 bytes; the count is in words, not bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
    return uuid_v4_from_bytes(bytes);
}

QString new_key() { return QLatin1String(Modules::COLLECTION_PREFIX) + new_uuid_v4(); }

QVariantMap scene_entry(const QVariantMap& scene) {
    QVariantMap out;
    // Other keys of the scene are dropped, and a missing one becomes "".
    for (const char* k : {"cover", "thumbnail", "file", "name"}) out.insert(QLatin1String(k), scene.value(QLatin1String(k)).toString());
    return out;
}

static QVariantMap shooters() { return {{QStringLiteral("min"), 1}, {QStringLiteral("max"), 10}}; }

QVariantMap record(const Fields& f) {
    return {{QStringLiteral("name"), f.name},
            {QStringLiteral("description"), f.description},
            {QStringLiteral("author"), QStringLiteral("User")},
            {QStringLiteral("version"), QStringLiteral("1.0")},
            {QStringLiteral("moduleVersion"), QStringLiteral("1.0.0")},
            {QStringLiteral("type"), QStringLiteral("collection")},
            {QStringLiteral("cover"), f.cover},
            {QStringLiteral("thumbnail"), f.thumbnail},
            {QStringLiteral("tags"), QVariantList()},
            {QStringLiteral("scenes"), f.scenes},
            {QStringLiteral("quick_start"), true},
            {QStringLiteral("shooters"), shooters()},
            {QStringLiteral("spec"), QStringLiteral("2.0.0")}};
}

// A JSON string literal, escaped as Qt's writer escapes it.
static QByteArray text(const QString& s) {
    // A QJsonDocument holds an array or an object, not a bare string, so the string is wrapped in
    // an array and the two brackets are cut off again.
    const QByteArray wrapped = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

static QByteArray member(const char* key, const QByteArray& value) { return text(QLatin1String(key)) + ':' + value; }

QByteArray json(const Fields& f) {
    QList<QByteArray> scenes;
    for (const QVariant& v : f.scenes) {
        // Passing each scene through scene_entry() again means callers may hand in fuller records
        // without extra keys reaching the file.
        const QVariantMap s = scene_entry(v.toMap());
        QList<QByteArray> m;
        for (const char* k : {"cover", "thumbnail", "file", "name"}) m.append(member(k, text(s.value(QLatin1String(k)).toString())));
        scenes.append('{' + m.join(',') + '}');
    }
    // The order of this list is the order of the keys in the file. Values must already be JSON
    // text, which is why "[]" and "true" go in without text().
    const QList<QByteArray> members{member("name", text(f.name)),
                                    member("description", text(f.description)),
                                    member("author", text(QStringLiteral("User"))),
                                    member("version", text(QStringLiteral("1.0"))),
                                    member("moduleVersion", text(QStringLiteral("1.0.0"))),
                                    member("type", text(QStringLiteral("collection"))),
                                    member("cover", text(f.cover)),
                                    member("thumbnail", text(f.thumbnail)),
                                    member("tags", "[]"),
                                    member("scenes", '[' + scenes.join(',') + ']'),
                                    member("quick_start", "true"),
                                    member("shooters", "{\"min\":1,\"max\":10}"),
                                    member("spec", text(QStringLiteral("2.0.0")))};
    return '{' + members.join(',') + '}';
}

QString file_path(const QString& key) { return QLatin1String(Modules::MODULES_DIR) + QLatin1Char('/') + key + QStringLiteral(".json"); }

bool write(Files* files, const QString& key, const QByteArray& text) {
    const QString path = file_path(key);
    // The key becomes part of a file name, so one that is not a collection key is refused before
    // the disk is touched.
    if (!files || !Modules::is_collection_key(key)) {
        qCritical("Could not open JSON file: %s", qUtf8Printable(path));
        return false;
    }
    files->make_directory(QLatin1String(Modules::MODULES_DIR));
    // QSaveFile writes to a temporary file and replaces the target in commit(), so an earlier
    // version survives a failed write.
    QSaveFile f(files->user_path(path));
    if (!f.open(QIODevice::WriteOnly)) {
        qCritical("Could not open JSON file: %s", qUtf8Printable(path));
        return false;
    }
    // The result needs no check here: after a failed write, commit() returns false.
    f.write(text);
    if (!f.commit()) {
        qCritical("Could not write JSON file: %s (%s)", qUtf8Printable(path), qUtf8Printable(f.errorString()));
        return false;
    }
    // Reported only after the commit, when the file is in place.
    files->user_file_written(path);
    return true;
}

}   // namespace CollectionRecord
