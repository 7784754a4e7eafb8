// The settings page panel by panel (Timing, Calibration, Remote, Sensor,
// Info), with the arrow type's list open on the Sensor panel, so a change of
// a field's row shows on every panel at once.
#include "ScreenshotWindow.h"
#include "settings/SettingsTestSupport.h"

class SettingsShots : public QObject {
    Q_OBJECT
private slots:
    void panel_data() {
        QTest::addColumn<QString>("panel");
        for (const char* p : SettingsModel::PANELS) QTest::newRow(p) << QString::fromLatin1(p);
    }
    void panel() {
        QFETCH(QString, panel);
        TestInstance t;
        ScreenshotWindow shots(t);
        SettingsPage* page = settings_test::open(t);
        QVERIFY(page);
        QMetaObject::invokeMethod(page, qPrintable("_rpc_go_to_" + panel.toLower()));
        QVERIFY(t.run_until([&] { return page->_get_active_panel() == page->panel(panel); }));
        t.run(0.6);
        shots.window()->grabWindow();   // lays out the positioners, which the next frame reads
        t.frames(1);
        shots.grab(QStringLiteral("settings_") + panel.toLower());
        QVERIFY(shots.inside(page->panel(panel)));
    }
    void arrow_type_list() {
        TestInstance t;
        ScreenshotWindow shots(t);
        SettingsPage* page = settings_test::open(t);
        QVERIFY(page);
        page->_rpc_go_to_sensor();
        t.run(0.6);
        QQuickItem* box = page->get_node_or_null(QStringLiteral("Sensor/ArrowType/Text"));
        QVERIFY(box);
        QVERIFY(QMetaObject::invokeMethod(box->property("popup").value<QObject*>(), "open"));
        t.run(0.5);
        shots.window()->grabWindow();
        t.frames(1);
        shots.grab(QStringLiteral("settings_arrow_types"));
    }
};

QTEST_MAIN(SettingsShots)
#include "shots_settings.moc"
