/*
 * Brings shooter records from the roster, the add button and other peers into one shape. Both
 * normalize and for_roster fill in the settings through complete; from_peer first checks the types
 * strictly and then uses normalize. A roster record with odd values is therefore converted, while
 * a peer's is refused whole. The record functions return new maps, whereas sort_roster reorders
 * the list it is given.
 */
#include "app/ui/pages/ShootersPageRecords.h"
#include "app/controllers/setup/ShooterRecordKeys.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/globals/Shooters.h"
#include <QSet>
#include <algorithm>

using Setup = SetupShooterRecords;

using namespace ShooterRecordKeys;

static QVariantList list_or_empty(const QVariant& v) {
    // A missing key gives an invalid variant, which also ends up as an empty list.
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

static bool is_number(const QVariant& v) {
    // The stored type counts, not whether a conversion would work: 5 and 5.0 are numbers, the text
    // "5" and true are not.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The settings every entry has, filled in or converted; "name" and "id" are the callers'.
static void complete(QVariantMap& r) {
    // Every key is written back even if it was present, so afterwards each setting exists with its
    // proper type. A stored 1 for a switch becomes true, and a missing switch becomes false.
    r.insert(K_VITALS, ScoreValue::whole(r.value(K_VITALS), Shooters::IMPACT));
    r.insert(K_ZOOM, ScoreValue::whole(r.value(K_ZOOM), Shooters::ZOOM_DEFAULT));
    r.insert(K_PAUSE, r.value(K_PAUSE, false).toBool());
    r.insert(K_QUICK, r.value(K_QUICK, false).toBool());
    r.insert(K_ARROWS, ScoreValue::whole(r.value(K_ARROWS), Shooters::DEFAULT_ARROW_COUNT));
    r.insert(K_SCORES, list_or_empty(r.value(K_SCORES)));
}

QVariantMap ShootersPageRecords::normalize(const QVariantMap& record, const std::function<QString()>& mint) {
    QVariantMap r = record;
    const QString id = Setup::id_of(r);
    // mint runs only when the record has no id, so existing ids survive reloading.
    r.insert(K_ID, id.isEmpty() ? mint() : id);
    r.insert(K_NAME, Setup::shown_name(r.value(K_NAME).toString()));
    complete(r);
    r.insert(K_SELECTED, r.value(K_SELECTED, false).toBool());
    return r;
}

QVariantMap ShootersPageRecords::make(const QString& name) {
    // The int() casts make the variants hold plain ints, a type is_number accepts when from_peer
    // checks the record on another peer.
    return {{K_NAME, Setup::shown_name(name)},
            {K_VITALS, int(Shooters::IMPACT)},
            {K_ZOOM, int(Shooters::ZOOM_DEFAULT)},
            {K_PAUSE, false},
            {K_QUICK, false},
            {K_ARROWS, int(Shooters::DEFAULT_ARROW_COUNT)},
            {K_SELECTED, false},
            {K_SCORES, QVariantList()}};
}

QVariantMap ShootersPageRecords::from_peer(const QVariant& record) {
    if (record.typeId() != QMetaType::QVariantMap) return {};
    QVariantMap r = record.toMap();
    const QVariant id = r.value(K_ID), name = r.value(K_NAME, QString());
    // A missing id fails here, since an invalid variant is no string. A missing name passes as an
    // empty one and gets its shown name in normalize.
    if (id.typeId() != QMetaType::QString || !Setup::is_uuid_v4(id.toString())) return {};
    if (name.typeId() != QMetaType::QString) return {};
    // An absent setting is fine and is completed later; one that is present with the wrong type
    // refuses the whole record.
    for (const QString& k : {K_VITALS, K_ZOOM, K_ARROWS})
        if (r.contains(k) && !is_number(r.value(k))) return {};
    for (const QString& k : {K_PAUSE, K_QUICK, K_SELECTED})
        if (r.contains(k) && r.value(k).typeId() != QMetaType::Bool) return {};
    if (r.contains(K_SCORES) && r.value(K_SCORES).typeId() != QMetaType::QVariantList) return {};
    return normalize(r, [] { return QString(); });
}

QVariantMap ShootersPageRecords::for_roster(const QVariantMap& record) {
    QVariantMap r = record;
    r.insert(K_NAME, Setup::shown_name(r.value(K_NAME).toString()));
    complete(r);
    // The selection belongs to the page, not to the roster; the id stays in the record.
    r.remove(K_SELECTED);
    return r;
}

QString ShootersPageRecords::name_key(const QString& name) {
    // " Ann " and "ANN" both give "ann". A blank name gives "shooter", so it clashes with an entry
    // named "Shooter".
    const QString key = name.trimmed().toLower();
    return key.isEmpty() ? QStringLiteral("shooter") : key;
}

int ShootersPageRecords::first_repeated_name(const QList<QVariantMap>& records) {
    QSet<QString> seen;
    for (int i = 0; i < records.size(); ++i) {
        const QString key = name_key(records.at(i).value(K_NAME).toString());
        // For Ann, Bob, ann the result is 2, the later entry, so the first holder keeps its name.
        if (seen.contains(key)) return i;
        seen.insert(key);
    }
    return -1;
}

void ShootersPageRecords::sort_roster(QVariantList& roster) {
    std::stable_sort(roster.begin(), roster.end(), [](const QVariant& a, const QVariant& b) {
        // Records come before anything else, and two non-records compare as equal, which lets the
        // stable sort keep their order: "x", bob, Ann, 3 becomes Ann, bob, "x", 3.
        const bool ra = ScoreValue::is_record(a), rb = ScoreValue::is_record(b);
        if (ra != rb) return ra;
        if (!ra) return false;
        const QVariantMap ma = a.toMap(), mb = b.toMap();
        const QString na = ma.value(K_NAME).toString().toLower(), nb = mb.value(K_NAME).toString().toLower();
        if (na != nb) return na < nb;
        return Setup::id_of(ma) < Setup::id_of(mb);
    });
}
