#pragma once
// Shooter ids: version 4 UUIDs in lower case. Pages name shooter buttons by
// them and peers refuse any other form, so the roster's ids are made sound
// once, as the roster is read.
#include <QByteArray>
#include <QString>
#include <QVariantList>

namespace ShooterIds {
// 8-4-4-4-12 lower-case hexadecimal digits, version nibble 4, variant bits 10.
bool is_uuid_v4(const QString& id);
// The UUID made of 16 bytes once the version and variant bits are set.
QString uuid_from_bytes(QByteArray bytes);
// The roster as read: each record's id trimmed and in lower case; an id that
// is then no UUID, or that an earlier record has, is replaced by one drawn
// from the stored id and the record's place, so every peer reading the same
// file gets the same ids. Records without an id keep none.
QVariantList unique_ids(QVariantList roster);
}
