#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/controllers/setup/ShooterRecordKeys.h"
#include <algorithm>
#include "app/controllers/match/ScoreValue.h"
#include "app/globals/ShooterIds.h"
#include "app/globals/Shooters.h"
#include <QRandomGenerator>
#include <array>

using namespace ShooterRecordKeys;

QString SetupShooterRecords::generate_uuid() {
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return uuid_from_bytes(QByteArray(reinterpret_cast<const char*>(words.data()), 16));
}

QString SetupShooterRecords::uuid_from_bytes(QByteArray bytes) { return ShooterIds::uuid_from_bytes(std::move(bytes)); }

bool SetupShooterRecords::is_uuid_v4(const QString& id) { return ShooterIds::is_uuid_v4(id); }

// Line breaks, terminal controls and the bidirectional overrides that could
// make a name show as another one.
static bool is_control(QChar c) {
    const ushort u = c.unicode();
    return c.category() == QChar::Other_Control || u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString SetupShooterRecords::clean_name(const QString& name) {
    QString out;
    out.reserve(qMin(int(name.size()), MAX_NAME_LENGTH));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (is_control(c)) continue;
        const bool pair = c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        if (out.size() + (pair ? 2 : 1) > MAX_NAME_LENGTH) break;
        out.append(c);
        if (pair) out.append(name.at(++i));
    }
    return out;
}

QString SetupShooterRecords::shown_name(const QString& name) {
    const QString n = clean_name(name).trimmed();
    return n.isEmpty() ? QLatin1String(DEFAULT_NAME) : n;
}

QString SetupShooterRecords::id_of(const QVariantMap& record) { return record.value(K_ID).toString().trimmed(); }

static bool blank(const QVariantMap& r, const QString& key) { return r.value(key).toString().trimmed().isEmpty(); }

static QVariantList list_or_empty(const QVariant& v) {
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

QVariantMap SetupShooterRecords::normalize(const QVariantMap& record, int arrows) {
    QVariantMap r = record;
    if (blank(r, K_ID)) r.insert(K_ID, generate_uuid());
    if (blank(r, K_NAME)) r.insert(K_NAME, QLatin1String(DEFAULT_NAME));
    r.insert(K_VITALS, ScoreValue::whole(r.value(K_VITALS), Shooters::IMPACT));
    r.insert(K_ZOOM, ScoreValue::whole(r.value(K_ZOOM), Shooters::ZOOM_DEFAULT));
    r.insert(K_PAUSE, r.value(K_PAUSE, false).toBool());
    r.insert(K_ARROWS, ScoreValue::whole(r.value(K_ARROWS), arrows));
    r.insert(K_SCORES, list_or_empty(r.value(K_SCORES)));
    r.insert(K_SAVE, r.value(K_SAVE, true).toBool());
    r.insert(K_NEW, r.value(K_NEW, false).toBool());
    r.insert(K_SELECTED, r.value(K_SELECTED, false).toBool());
    return r;
}

QVariantMap SetupShooterRecords::make(const QString& name, int arrows) {
    return {{K_ID, generate_uuid()},
            {K_NAME, shown_name(name)},
            {K_VITALS, int(Shooters::IMPACT)},
            {K_ZOOM, int(Shooters::ZOOM_DEFAULT)},
            {K_PAUSE, false},
            {K_ARROWS, arrows},
            {K_SCORES, QVariantList()},
            {K_SAVE, true},
            {K_NEW, true},
            {K_SELECTED, false}};
}

QVariantMap SetupShooterRecords::for_match(const QVariantMap& record, int arrows) {
    QVariantMap r = record;
    if (blank(r, K_ID)) r.insert(K_ID, generate_uuid());
    // Trimmed on every peer alike, also where a mirrored name was never stored from the form.
    r.insert(K_NAME, shown_name(r.value(K_NAME).toString()));
    r.insert(K_PAUSE, r.value(K_PAUSE, false).toBool());
    r.insert(K_SAVE, r.value(K_SAVE, true).toBool());
    r.remove(K_NEW);
    r.insert(K_ARROWS, ScoreValue::whole(r.value(K_ARROWS), arrows));
    r.insert(K_VITALS, ScoreValue::whole(r.value(K_VITALS), Shooters::IMPACT));
    r.insert(K_ZOOM, ScoreValue::whole(r.value(K_ZOOM), Shooters::ZOOM_DEFAULT));
    r.insert(K_SELECTED, true);
    r.insert(K_SCORES, list_or_empty(r.value(K_SCORES)));
    return r;
}

QVariantMap SetupShooterRecords::for_roster(const QVariantMap& match_record) {
    QVariantMap r = match_record;
    r.remove(K_SAVE);
    r.remove(K_SELECTED);
    return r;
}

bool SetupShooterRecords::in_options(const QVariantList& options, int value) {
    return std::any_of(options.cbegin(), options.cend(),
                       [value](const QVariant& o) { return o.toMap().value(QStringLiteral("value")).toInt() == value; });
}

int SetupShooterRecords::option_value(const QVariantList& options, int index) {
    if (options.isEmpty()) return 0;
    return options.value(index < 0 || index >= options.size() ? 0 : index).toMap().value(QStringLiteral("value")).toInt();
}

int SetupShooterRecords::chosen_or_first(const QVariantList& options, int value) {
    return in_options(options, value) ? value : option_value(options, 0);
}
