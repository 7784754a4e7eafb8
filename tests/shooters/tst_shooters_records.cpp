// The Shooters page's record rules: an entry's copy of a roster record, a
// record from a peer, what the roster keeps, the name keys and the order.
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/globals/ShooterIds.h"
#include "app/ui/pages/ShootersPageRecords.h"
#include <QtTest>

using Records = ShootersPageRecords;

namespace {
// A version 4 UUID: its third group starts with 4 and its fourth with a. The peer rows break it
// one property at a time.
const QString ID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
// Handed out by the id source that entry_copy() passes in, so rows with a missing or blank id can
// expect an exact value.
const QString MINTED = QStringLiteral("c2a3e7a4-1b2c-4d5e-8f90-123456789abc");

// A record with each setting at its default. It has no "selected" key: an entry's copy adds that
// key and a roster record must not have it. The C++ types of these values count, since
// compare_typed() checks them.
QVariantMap defaults(const QString& id, const QString& name) {
    return {{"id", id}, {"name", name}, {"vitals", 0}, {"zoom", 1}, {"pause_on_best", false}, {"quick_shoot", false}, {"default_arrow_count", 5}, {"scores", QVariantList()}};
}

// The map is taken by value, so the caller's record stays as it was and calls can be nested to
// change several keys. An existing key is replaced.
QVariantMap with(QVariantMap m, const QString& key, const QVariant& value) {
    m.insert(key, value);
    return m;
}

// Values compared with their types: 2.0 kept as a real is a fault.
void compare_typed(const QVariantMap& got, const QVariantMap& want) {
    // The loop below walks only the wanted keys, so an extra key in the result would go unnoticed
    // without this comparison.
    QCOMPARE(got.keys(), want.keys());
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        // QVariant compares numbers by value across types, so 2.0 equals 2. The type therefore
        // needs a check of its own.
        QCOMPARE(got.value(it.key()).typeId(), it.value().typeId());
        QCOMPARE(got.value(it.key()), it.value());
    }
}
}   // namespace

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data. A new
// case is usually just a new row, with columns fetched by the same names and types.
class TestShootersRecords : public QObject {
    Q_OBJECT
private slots:
    void entry_copy_data() {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QVariantMap>("entry");
        const QVariantMap full = with(defaults(ID, "Ann"), "selected", false);
        QTest::newRow("nothing but a name") << QVariantMap{{"id", ID}, {"name", "Ann"}} << full;
        // An id of nothing but blanks counts as missing, like the absent one in the next row.
        QTest::newRow("blank id minted") << QVariantMap{{"id", "  "}, {"name", "Ann"}} << with(full, "id", MINTED);
        QTest::newRow("no id minted") << QVariantMap{{"name", "Ann"}} << with(full, "id", MINTED);
        QTest::newRow("blank name") << QVariantMap{{"id", ID}, {"name", " \t"}} << with(full, "name", "Shooter");
        QTest::newRow("name trimmed") << QVariantMap{{"id", ID}, {"name", "  Ann "}} << full;
        // Reals are cut, not rounded: 7.9 arrows become 7. The stored zoom of 0 must survive as 0,
        // as the default of 1 is only for a record without the key.
        QTest::newRow("reals read from JSON") << QVariantMap{{"id", ID}, {"name", "Ann"}, {"vitals", 2.0}, {"zoom", 0.0}, {"default_arrow_count", 7.9}}
                                              << with(with(with(full, "vitals", 2), "zoom", 0), "default_arrow_count", 7);
        QTest::newRow("unknown keys and scores kept")
            << QVariantMap{{"id", ID}, {"name", "Ann"}, {"bow", "recurve"}, {"scores", QVariantList{3, 4}}}
            << with(with(full, "bow", "recurve"), "scores", QVariantList{3, 4});
    }
    void entry_copy() {
        QFETCH(QVariantMap, stored);
        QFETCH(QVariantMap, entry);
        // The id source is a parameter, which keeps the minted rows repeatable.
        compare_typed(Records::normalize(stored, [] { return MINTED; }), entry);
    }

    void roster_at_done_data() {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<QVariantMap>("saved");
        QTest::newRow("selected never written") << with(defaults(ID, "Ann"), "selected", true) << defaults(ID, "Ann");
        QTest::newRow("blank name") << defaults(ID, "  ") << defaults(ID, "Shooter");
        QTest::newRow("2.0 becomes 2") << with(defaults(ID, "Ann"), "vitals", 2.0) << with(defaults(ID, "Ann"), "vitals", 2);
        // Missing settings are filled in as for an entry, but here the result must not gain
        // "selected".
        QTest::newRow("missing settings") << QVariantMap{{"id", ID}, {"name", "Ann"}} << defaults(ID, "Ann");
        QTest::newRow("unknown key kept") << with(defaults(ID, "Ann"), "club", 3) << with(defaults(ID, "Ann"), "club", 3);
    }
    void roster_at_done() {
        QFETCH(QVariantMap, entry);
        QFETCH(QVariantMap, saved);
        compare_typed(Records::for_roster(entry), saved);
    }

    // Each refused row is a good record with one thing wrong, so a failure points at a single
    // check. Text and numbers of the wrong type are refused, never converted.
    void record_from_a_peer_data() {
        QTest::addColumn<QVariant>("sent");
        QTest::addColumn<QVariantMap>("taken");   // empty: refused
        const QVariantMap ok = with(defaults(ID, "Ann"), "selected", false);
        QTest::newRow("well formed") << QVariant(defaults(ID, "Ann")) << ok;
        QTest::newRow("other keys kept") << QVariant(with(defaults(ID, "Ann"), "club", "x")) << with(ok, "club", "x");
        QTest::newRow("not a record") << QVariant(QStringLiteral("Ann")) << QVariantMap();
        QTest::newRow("no id") << QVariant(QVariantMap{{"name", "Ann"}}) << QVariantMap();
        // Differs from ID only in the version digit: 169f in place of 469f.
        QTest::newRow("version 1 id") << QVariant(defaults("0f8fad5b-d9cb-169f-a165-70867728950e", "Ann")) << QVariantMap();
        // A peer's id must already be in lower case. This is stricter than reading the roster,
        // where capitals are lowered (see roster_ids_as_read).
        QTest::newRow("upper-case id") << QVariant(defaults(ID.toUpper(), "Ann")) << QVariantMap();
        QTest::newRow("id not text") << QVariant(with(defaults(ID, "Ann"), "id", 5)) << QVariantMap();
        QTest::newRow("name not text") << QVariant(with(defaults(ID, "Ann"), "name", 5)) << QVariantMap();
        // QVariant would gladly turn "2" into 2, and the 1 in the next row into true, so these
        // rows hold only if the type itself is checked.
        QTest::newRow("vitals text") << QVariant(with(defaults(ID, "Ann"), "vitals", "2")) << QVariantMap();
        QTest::newRow("toggle a number") << QVariant(with(defaults(ID, "Ann"), "quick_shoot", 1)) << QVariantMap();
        QTest::newRow("scores text") << QVariant(with(defaults(ID, "Ann"), "scores", "10")) << QVariantMap();
        // The name holds a right-to-left override, a bell, a line feed and outer blanks; with
        // these gone, "Ann" is left.
        QTest::newRow("controls and overrides stripped")
            << QVariant(defaults(ID, QString::fromUtf16(u" A\u202En\u0007n\n ")))
            << ok;
        QTest::newRow("name cut to 64") << QVariant(defaults(ID, QString(80, 'x'))) << with(ok, "name", QString(64, 'x'));
    }
    void record_from_a_peer() {
        QFETCH(QVariant, sent);
        QFETCH(QVariantMap, taken);
        // For a refused record both maps are empty: the key lists match and the loop has nothing
        // to compare.
        compare_typed(Records::from_peer(sent), taken);
    }

    void names_that_repeat_data() {
        QTest::addColumn<QStringList>("names");
        // The index of the later record of the first pair, or -1 if no name repeats. In the last
        // row " b" at index 3 repeats "B" at index 1, giving 3.
        QTest::addColumn<int>("repeat");
        QTest::newRow("case and blanks") << QStringList{"Ann", "ann "} << 1;
        // An empty name is compared as the "Shooter" it would be stored as.
        QTest::newRow("blank is Shooter") << QStringList{"", "Shooter"} << 1;
        QTest::newRow("all differ") << QStringList{"A", "B"} << -1;
        QTest::newRow("later pair") << QStringList{"A", "B", "C", " b"} << 3;
    }
    void names_that_repeat() {
        QFETCH(QStringList, names);
        QFETCH(int, repeat);
        QList<QVariantMap> records;
        for (const QString& n : names) records.append({{"name", n}});
        QCOMPARE(Records::first_repeated_name(records), repeat);
    }

    void sorted_by_lower_case_name_then_id() {
        // "ann" and "Ann" tie once lowered, so their ids decide: a before b. A case-sensitive sort
        // would put "Bob" ahead of "abe". The text entry is neither dropped nor compared by name;
        // it goes last.
        QVariantList roster{QVariantMap{{"id", "b"}, {"name", "ann"}}, QString("not a record"),
                            QVariantMap{{"id", "c"}, {"name", "Bob"}}, QVariantMap{{"id", "a"}, {"name", "Ann"}},
                            QVariantMap{{"id", "d"}, {"name", "abe"}}};
        Records::sort_roster(roster);
        QStringList ids;
        for (const QVariant& v : roster) ids << (v.typeId() == QMetaType::QVariantMap ? v.toMap().value("id").toString() : "-");
        QCOMPARE(ids, (QStringList{"d", "a", "b", "c", "-"}));
    }

    // Only six bits are fixed: the high half of byte 6 becomes 4 and the top two bits of byte 8
    // become 10. In the counting row 06 turns into 46 and 08 into 88; the other bytes pass
    // through.
    void uuid_bits_over_the_random_bytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("uuid");
        // All ones shows that the fixed bits are cleared where needed (ff becomes 4f and bf); all
        // zeros shows that they are set (00 becomes 40 and 80).
        QTest::newRow("all ones") << QByteArray(16, '\xff') << "ffffffff-ffff-4fff-bfff-ffffffffffff";
        QTest::newRow("all zeros") << QByteArray(16, '\0') << "00000000-0000-4000-8000-000000000000";
        QTest::newRow("counting") << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f")
                                  << "00010203-0405-4607-8809-0a0b0c0d0e0f";
    }
    void uuid_bits_over_the_random_bytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, uuid);
        const QString made = SetupShooterRecords::uuid_from_bytes(bytes);
        QCOMPARE(made, uuid);
        QVERIFY(SetupShooterRecords::is_uuid_v4(made));
        QVERIFY(SetupShooterRecords::is_uuid_v4(SetupShooterRecords::generate_uuid()));
        // Two calls must differ, which a fixed or repeating source of bytes would fail.
        QVERIFY(SetupShooterRecords::generate_uuid() != SetupShooterRecords::generate_uuid());
    }

    // The roster as read: sound ids kept, others made sound the same way on every reader.
    void roster_ids_as_read_data() {
        const QString a = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("kept");   // "" where a fresh id is expected, "-" where none
        QTest::newRow("sound ids") << QStringList{a} << QStringList{a};
        // Blanks and capitals are mended in place, so the shooter keeps the same identity instead
        // of getting a fresh id.
        QTest::newRow("capitals and blanks") << QStringList{" " + a.toUpper() + " "} << QStringList{a};
        QTest::newRow("one id twice") << QStringList{a, a} << QStringList{a, ""};
        // Ids are lowered before they are compared; otherwise both records would end up with the
        // same id.
        QTest::newRow("the same id in two cases") << QStringList{a.toUpper(), a} << QStringList{a, ""};
        QTest::newRow("no UUID") << QStringList{"bob"} << QStringList{""};
        // An empty id stays empty here, unlike the unusable "bob", which is replaced.
        QTest::newRow("no id") << QStringList{""} << QStringList{"-"};
    }
    void roster_ids_as_read() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, kept);
        QVariantList roster;
        for (const QString& id : stored) roster.append(QVariantMap{{"id", id}, {"name", "N"}});
        // Entries that are no records must pass through unchanged and keep their place.
        roster.append(QStringLiteral("not a record"));
        const QVariantList read = ShooterIds::unique_ids(roster);
        // Replacement ids must follow from the roster's content. Random ones would differ between
        // these two calls, and two peers would then know one shooter by different ids.
        QCOMPARE(read, ShooterIds::unique_ids(roster));   // every peer reads the same
        QCOMPARE(read.last(), QVariant(QStringLiteral("not a record")));
        QSet<QString> seen;
        // Bounded by the expected list, which is one shorter than the roster because of the text
        // entry appended above.
        for (int i = 0; i < kept.size(); ++i) {
            const QString id = read.at(i).toMap().value("id").toString();
            if (kept.at(i) == "-") {
                QVERIFY(id.isEmpty());
                continue;
            }
            QVERIFY(ShooterIds::is_uuid_v4(id));
            QVERIFY(!seen.contains(id));
            seen.insert(id);
            // For a fresh id the exact value is left open; being a version 4 UUID and unique is
            // enough.
            if (!kept.at(i).isEmpty()) QCOMPARE(id, kept.at(i));
        }
    }
};

// Nothing here needs a window, so the tests run on a plain core application.
QTEST_GUILESS_MAIN(TestShootersRecords)
#include "tst_shooters_records.moc"
