#pragma once
// Handler values on the wire. CBOR keeps integers, reals, texts, booleans,
// arrays and maps apart; 2D points travel as a tagged pair of reals.
#include <QCborValue>
#include <QVariant>

class CborValues {
public:
    // Tag of a 2D point: [x, y].
    static constexpr QCborTag POINT_TAG = QCborTag(22085);
    // Deeper nesting than any record needs; it bounds the decoder's recursion.
    static constexpr int MAX_DEPTH = 32;

    // False when the value, or something inside it, has no wire form.
    static bool to_cbor(const QVariant& value, QCborValue& out, int depth = 0);
    // False for anything the encoder would not have written. Integers come
    // back as int when they fit, else as qlonglong; null as an invalid QVariant.
    static bool from_cbor(const QCborValue& value, QVariant& out, int depth = 0);
};
