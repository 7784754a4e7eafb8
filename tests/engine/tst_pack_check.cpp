// Packs that Qt's resource code would read past the end of, or walk in
// circles, are refused before they are mounted: torn downloads and the
// malformed packs the fuzz target of mounting found.
#include "engine/PackCheck.h"
#include "engine/Resources.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A pack as rcc writes it: "modules/demo.json" and "modules/demo/a.txt".
static const QByteArray DEMO = QByteArray::fromHex(
    "71726573000000030000008c0000001800000042000000000000001f7b226e616d65223a2244656d6f222c2274797065223a2270686f746f227d0a00"
    "00000368690a0007045bc223006d006f00640075006c0065007300090425cfde00640065006d006f002e006a0073006f006e00040006ac3f00640065"
    "006d006f000500645bf40061002e00740078007400000000000200000001000000010000000000000000000000000002000000020000000200000000"
    "000000000000002c0002000000010000000400000000000000000000001400000000000100000000000001a2cb4582110000003a0000000000010000"
    "0023000001a2cb458211");
// Found by fuzzing (also in the fuzz target's seeds): DEMO with a folder name
// that sent Qt's folder walk round without end.
static const QByteArray WALK_LOOP = QByteArray::fromHex(
    "71726573000000030000008c0000001800000042000000000000001f7b226e616d65223a2244656d6f222c2274797065223a2270686f746f227d0a00"
    "00000368690a0007045bc223006d006f00640075006c0065007300090425cfde00640065006d006f002e006a0073006f006e00040006ac3f009cff9a"
    "ff92ff97000500645bf40061002e00740078007400000000000200000001000000010000000000000000000000000002000000020000000200000000"
    "00000000000000ad0002000000010000000400000000000000000000001400000000000100000000000001a2cb4582110000003a0000000000010000"
    "0023000001a2cb458211");
// Offsets in DEMO: the node tree, the root's child count and first child,
// the "modules" folder's first child, the payload size of "demo.json" and
// the name of the "demo" folder.
static constexpr int TREE = 0x8c, ROOT_COUNT = TREE + 6, ROOT_FIRST = TREE + 10, MODULES_FIRST = TREE + 22 + 10;
static constexpr int JSON_SIZE = 0x18, DEMO_NAME = 0x42 + 0x2c;

static QByteArray with_u32(QByteArray pack, int at, quint32 value) {
    for (int i = 0; i < 4; ++i) pack[at + i] = char(value >> (24 - 8 * i));
    return pack;
}

static QByteArray with_u16(QByteArray pack, int at, quint16 value) {
    pack[at] = char(value >> 8);
    pack[at + 1] = char(value);
    return pack;
}

class TestPackCheck : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString written(const QByteArray& pack) {
        const QString path = dir.filePath(QStringLiteral("p%1.pck").arg(qHash(pack)));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(pack);
        return path;
    }

private slots:
    void a_whole_pack_mounts() {
        Resources res;
        QVERIFY(PackCheck::well_formed(written(DEMO)));
        QVERIFY(res.mount(written(DEMO)));
        QCOMPARE(res.read("modules/demo/a.txt"), QByteArray("hi\n"));
    }

    void a_torn_pack_is_refused() {
        for (int n = 0; n < DEMO.size(); ++n) {
            const QByteArray torn = DEMO.left(n);
            QVERIFY2(!PackCheck::well_formed(reinterpret_cast<const uchar*>(torn.constData()), quint64(n)), qPrintable(QString::number(n)));
        }
    }

    void a_malformed_pack_is_refused_data() {
        QTest::addColumn<QByteArray>("pack");
        QTest::newRow("not a pack") << QByteArray("PK\x03\x04 a zip, not a pack");
        QTest::newRow("an unknown version") << with_u32(DEMO, 4, 9);
        QTest::newRow("children past the end") << with_u32(DEMO, ROOT_COUNT, 0x01000000);
        QTest::newRow("the root its own child") << with_u32(DEMO, ROOT_FIRST, 0);
        QTest::newRow("a folder listing its parent") << with_u32(DEMO, MODULES_FIRST, 1);
        QTest::newRow("a payload past the end") << with_u32(DEMO, JSON_SIZE, 0x7fffffff);
        QTest::newRow("a name past the end") << with_u16(DEMO, DEMO_NAME, 0xffff);
        QTest::newRow("a folder named \".\"") << with_u16(with_u16(DEMO, DEMO_NAME, 1), DEMO_NAME + 6, '.');
        QTest::newRow("found by fuzzing: a walk without end") << WALK_LOOP;
    }
    void a_malformed_pack_is_refused() {
        QFETCH(QByteArray, pack);
        QVERIFY(!PackCheck::well_formed(written(pack)));
        Resources res;
        QVERIFY(!res.mount(written(pack)));
        QVERIFY(res.mounted_packs().isEmpty());
    }
};

QTEST_MAIN(TestPackCheck)
#include "tst_pack_check.moc"
