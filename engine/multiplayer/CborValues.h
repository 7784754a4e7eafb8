#pragma once
// Handler values on the wire. CBOR keeps integers, reals, texts, booleans,
// arrays and maps apart; 2D points travel as a tagged pair of reals. Values
// are written straight into the frame's bytes (a few lines of CBOR: Qt's
// stream writer goes through a QIODevice for every item) and read with a
// stream reader, with no CBOR value tree in between.
#include <QByteArray>
#include <QCborStreamReader>
#include <QVariant>

class CborValues {
public:
    // Tag of a 2D point: [x, y].
    static constexpr QCborTag POINT_TAG = QCborTag(22085);
    // Deeper nesting than any record needs; it bounds the decoder's recursion.
    static constexpr int MAX_DEPTH = 32;

    // Appends the value's CBOR to out. False when the value, or something
    // inside it, has no wire form (what was written by then is to be thrown away).
    static bool write(QByteArray& out, const QVariant& value, int depth = 0);
    // The plain items of the envelope.
    static void write_integer(QByteArray& out, qint64 value);
    static void write_text(QByteArray& out, const QString& text);
    static void write_array_head(QByteArray& out, quint64 size);
    // Reads the item at the reader and moves past it. False for anything the
    // encoder would not have written. Integers come back as int when they
    // fit, else as qlonglong; null as an invalid QVariant.
    static bool read(QCborStreamReader& in, QVariant& out, int depth = 0);
    // Reads the text string at the reader, in however many chunks it comes.
    static bool read_text(QCborStreamReader& in, QString& out);
};
