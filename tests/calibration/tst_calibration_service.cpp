#include "TestInstance.h"
#include "app/globals/Calibration.h"
#include "app/globals/Settings.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include <QJsonDocument>
#include <QtTest>

using Points = QList<QPointF>;

static const Points CORNERS{{150, 150}, {150, 930}, {1770, 150}, {1770, 930}};

static QVariantMap corner_map(const Points& p) {
    return {{"upperLeft", p[0]}, {"lowerLeft", p[1]}, {"upperRight", p[2]}, {"lowerRight", p[3]}};
}

static Points grid_2x3() { return {{150, 150}, {960, 150}, {1770, 150}, {150, 930}, {960, 930}, {1770, 930}}; }

static QVariantMap read_settings_file(const QString& dir) {
    QFile f(dir + "/settings.json");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).toVariant().toMap();
}

static void write_settings_file(const QString& dir, const QByteArray& json) {
    QDir().mkpath(dir);
    QFile f(dir + "/settings.json");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(json);
}

static const QByteArray STORED_GRID =
    "\"gridCalibrationRows\":2,\"gridCalibrationCols\":2,"
    "\"gridScreenPoints\":[[0,0],[100,0],[0,100],[100,100]],\"gridTouchPoints\":[[0,0],[50,0],[0,50],[50,50]]";

class TestCalibrationService : public QObject {
    Q_OBJECT
    static Calibration* service(TestInstance& t) { return t.main()->Calibration; }
private slots:
    void starts_without_calibration() {
        TestInstance t;
        Calibration* c = service(t);
        QVERIFY(c);
        QVERIFY(!c->calibrated);
        QVERIFY(!c->has_calibration());
    }

    void each_form_is_stored_and_erases_the_other() {
        TestInstance t;
        Calibration* c = service(t);
        c->set_calibration_grid(2, 3, grid_2x3(), grid_2x3());
        QVERIFY(c->calibrated && c->has_calibration() && c->data.is_grid_mode());
        QVariantMap s = read_settings_file(t.user_dir());
        QCOMPARE(s.value("gridCalibrationRows").toInt(), 2);
        QCOMPARE(s.value("gridCalibrationCols").toInt(), 3);
        QCOMPARE(s.value("gridScreenPoints").toList().value(4).toList(), (QVariantList{960, 930}));
        QVERIFY(!s.contains("xAdjustment") && !s.contains("yAdjustment"));

        QVERIFY(c->set_calibration_formulas(corner_map(CORNERS), corner_map(CORNERS)));
        QVERIFY(c->data.grid_screen.isEmpty() && c->data.grid_rows == 0);
        s = read_settings_file(t.user_dir());
        QCOMPARE(s.value("xAdjustment").toList().size(), 3);
        QVERIFY(!s.contains("gridCalibrationRows") && !s.contains("gridScreenPoints") && !s.contains("gridTouchPoints"));
        const QPointF p = c->get_calibrated_position({400, 700});
        QVERIFY(qAbs(p.x() - 400) < 1e-6 && qAbs(p.y() - 700) < 1e-6);
    }

    void bad_grid_changes_nothing_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("touch_count");
        QTest::newRow("one row") << 1 << 6 << 6;
        QTest::newRow("lists differ") << 2 << 3 << 5;
    }
    void bad_grid_changes_nothing() {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, touch_count);
        TestInstance t;
        Calibration* c = service(t);
        c->set_calibration_grid(rows, cols, grid_2x3(), grid_2x3().mid(0, touch_count));
        QVERIFY(!c->calibrated && !c->has_calibration());
        QVERIFY(!QFile::exists(t.user_dir() + "/settings.json") || !read_settings_file(t.user_dir()).contains("gridCalibrationRows"));
    }

    void failed_fit_keeps_the_calibration_in_force() {
        TestInstance t;
        Calibration* c = service(t);
        QTest::ignoreMessage(QtCriticalMsg, "Matrix invert: matrix is singular.");
        QVERIFY(!c->set_calibration_formulas(corner_map(CORNERS), corner_map(Points(4, QPointF(500, 400)))));
        QVERIFY(!c->calibrated && !c->has_calibration());

        c->set_calibration_grid(2, 3, grid_2x3(), grid_2x3());
        const QByteArray stored = QJsonDocument::fromVariant(read_settings_file(t.user_dir())).toJson();
        QTest::ignoreMessage(QtCriticalMsg, "Matrix invert: matrix is singular.");
        QVERIFY(!c->set_calibration_formulas(corner_map(CORNERS), corner_map(Points(4, QPointF(500, 400)))));
        QVERIFY(c->has_calibration() && c->data.is_grid_mode());
        QCOMPARE(QJsonDocument::fromVariant(read_settings_file(t.user_dir())).toJson(), stored);
    }

    void load_at_start_data() {
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<bool>("complete");
        QTest::newRow("remembered grid") << false << "{\"rememberCalibration\":true," + STORED_GRID + "}" << true << true;
        QTest::newRow("not remembered") << false << "{\"rememberCalibration\":false," + STORED_GRID + "}" << false << false;
        QTest::newRow("flag missing") << false << "{" + STORED_GRID + "}" << false << false;
        QTest::newRow("short coefficients") << false
                                            << QByteArray("{\"rememberCalibration\":true,\"xAdjustment\":[[1],[0]],\"yAdjustment\":[[0],[1]]}")
                                            << false << false;
        QTest::newRow("singular coefficients") << false
                                               << QByteArray("{\"rememberCalibration\":true,\"xAdjustment\":[[1],[2],[0]],\"yAdjustment\":[[2],[4],[0]]}")
                                               << false << false;
        QTest::newRow("grid of one touch point") << false
                                                 << QByteArray("{\"rememberCalibration\":true,\"gridCalibrationRows\":2,\"gridCalibrationCols\":2,"
                                                               "\"gridScreenPoints\":[[0,0],[100,0],[0,100],[100,100]],\"gridTouchPoints\":[[7,7],[7,7],[7,7],[7,7]]}")
                                                 << false << false;
        QTest::newRow("remote ignores it") << true << "{\"rememberCalibration\":true," + STORED_GRID + "}" << false << false;
    }
    void load_at_start() {
        QFETCH(bool, remote);
        QFETCH(QByteArray, settings);
        QFETCH(bool, calibrated);
        QFETCH(bool, complete);
        TestInstance t(remote, false);
        const QString dir = t.data_root() + (remote ? "/VelmoArcheryRemote" : "/VelmoArcherySimulator");
        write_settings_file(dir, settings);
        t.start();
        if (remote) {
            // A remote makes its services only after the lobby's downloads.
            auto reload = t.main()->reload_globals_keep_network();
            QVERIFY(t.run_until([&] { return reload.is_done(); }));
        }
        Calibration* c = service(t);
        QVERIFY(c);
        QCOMPARE(c->calibrated, calibrated);
        QCOMPARE(c->has_calibration(), complete);
        if (complete) QCOMPARE(c->get_calibrated_position({25, 25}), QPointF(50, 50));
    }

    void remote_stores_nothing() {
        TestInstance t(true);
        auto reload = t.main()->reload_globals_keep_network();
        QVERIFY(t.run_until([&] { return reload.is_done(); }));
        Calibration* c = service(t);
        QVERIFY(c);
        c->set_calibration_grid(2, 3, grid_2x3(), grid_2x3());
        QVERIFY(!read_settings_file(t.user_dir()).contains("gridCalibrationRows"));
    }

    void unremembered_start_still_stores_the_next_calibration() {
        TestInstance t(false, false);
        write_settings_file(t.user_dir(), "{" + STORED_GRID + "}");
        t.start();
        Calibration* c = service(t);
        QVERIFY(!c->has_calibration());
        QVERIFY(c->set_calibration_formulas(corner_map(CORNERS), corner_map(CORNERS)));
        const QVariantMap s = read_settings_file(t.user_dir());
        QVERIFY(s.contains("xAdjustment") && !s.contains("gridTouchPoints"));
    }

    void calibrated_is_replicated_to_remotes_that_loaded_their_packs() {
        TestInstance t;
        auto* sync = service(t)->synchronizer();
        QVERIFY(sync);
        QCOMPARE(sync->properties, QStringList{"calibrated"});
        QVERIFY(!sync->public_visibility);
        // Applied through the setter on a remote.
        QSignalSpy changed(service(t), &Calibration::calibrated_changed);
        QVERIFY(service(t)->setProperty("calibrated", true));
        QVERIFY(service(t)->calibrated);
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(TestCalibrationService)
#include "tst_calibration_service.moc"
