#pragma once
// The match setup page's working records of shooters: how a record from the
// roster or from a peer is completed, how a shooter made on the page starts,
// what goes into the match list and into the roster at Done, and the checks
// on ids and names that come from other peers.
#include <QString>
#include <QVariantMap>

class SetupShooterRecords {
public:
    static constexpr const char* DEFAULT_NAME = "Shooter";
    // Longest shown name; longer names from a peer are cut.
    static constexpr int MAX_NAME_LENGTH = 64;

    // The drop-downs of the shooter forms (Shooters::VITALS_OPTIONS, ZOOM_OPTIONS):
    // whether a value is offered, the value at an index (the first one's for
    // no index), and a value or the first one's when it is not offered.
    static bool in_options(const QVariantList& options, int value);
    static int option_value(const QVariantList& options, int index);
    static int chosen_or_first(const QVariantList& options, int value);

    // A version 4 UUID from the platform's cryptographic random source.
    static QString generate_uuid();
    // The UUID made of 16 random bytes once the version and variant bits are set.
    static QString uuid_from_bytes(QByteArray bytes);
    // 8-4-4-4-12 lower-case hexadecimal digits, version nibble 4, variant bits 10.
    static bool is_uuid_v4(const QString& id);

    // A name without control characters, at most MAX_NAME_LENGTH characters
    // (a character pair is never split); blanks are kept.
    static QString clean_name(const QString& name);
    // The cleaned name trimmed, "Shooter" when that is blank.
    static QString shown_name(const QString& name);

    // A deep copy with every key the page needs (missing ones filled in);
    // `arrows` is the arrows-per-round input's value.
    static QVariantMap normalize(const QVariantMap& record, int arrows);
    // A shooter made on the page, marked new and to be saved.
    static QVariantMap make(const QString& name, int arrows);
    // The record as the match list takes it at Done (its name shown_name).
    static QVariantMap for_match(const QVariantMap& record, int arrows);
    // A match record as the roster keeps it (no page marks).
    static QVariantMap for_roster(const QVariantMap& match_record);

    static QString id_of(const QVariantMap& record);
};
