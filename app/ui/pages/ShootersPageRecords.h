#pragma once
// The Shooters page's working records: how an entry's copy of a roster
// record is completed, how a new shooter starts, what a record from a peer
// must look like, what the roster keeps at Done, and the order and name keys
// of the list.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class ShootersPageRecords {
public:
    static constexpr const char* DEFAULT_NAME = "Shooter";

    // A deep copy with every key the page edits (missing ones filled in);
    // `mint` gives the id of a record without one.
    static QVariantMap normalize(const QVariantMap& record, const std::function<QString()>& mint);
    // A new shooter named `name` (trimmed, "Shooter" when blank), without its id.
    static QVariantMap make(const QString& name);
    // A record a peer sent, normalised; empty when its id is no version 4
    // UUID or a key the page knows holds the wrong type.
    static QVariantMap from_peer(const QVariant& record);
    // The record as "shooters.json" keeps it.
    static QVariantMap for_roster(const QVariantMap& record);

    // Names that only differ in case or surrounding blanks are the same shooter's.
    static QString name_key(const QString& name);
    // The position of the first record whose name key an earlier one had; -1 when all differ.
    static int first_repeated_name(const QList<QVariantMap>& records);
    // Sorts roster records by lower-cased name, ties by id; records that are not
    // dictionaries go last, in their order.
    static void sort_roster(QVariantList& roster);
};
