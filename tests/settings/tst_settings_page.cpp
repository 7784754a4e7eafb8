// The settings page on one simulator: filling from the store and writing it
// back, the calibration grid handed to the calibration page, Reset per panel,
// the checks on received values, panel swaps, Quit, and the installer QR code.
#include "SettingsTestSupport.h"
#include "TwoInstances.h"
#include "app/globals/Network.h"
#include "app/globals/Settings.h"
#include "app/settings/QrCode.h"
#include "app/ui/components/Alert.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/QrCodeView.h"
#include "app/ui/pages/CalibrationPage.h"
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <cmath>
#include <limits>

using namespace settings_test;

namespace {

const QStringList LOCAL_KEYS = {"rememberCalibration", "calibrationGridRows", "calibrationGridColumns",
                                "shotLoadingTime", "postShotTime", "midRoundScoreTime",
                                "autoContinuePostRoundScore", "postRoundScoreTime", "arrowTypeIndex",
                                "sampleTime", "outlierThreshold"};

const QVariantMap DEFAULTS = {{"rememberCalibration", false}, {"calibrationGridRows", 2}, {"calibrationGridColumns", 2}, {"shotLoadingTime", 5.0}, {"postShotTime", 10.0}, {"midRoundScoreTime", 10.0}, {"autoContinuePostRoundScore", true}, {"postRoundScoreTime", 60.0}, {"arrowTypeIndex", 0}, {"sampleTime", 0.1}, {"outlierThreshold", 10.0}};

// Keys of other parts that every save must leave as they were.
const QVariantMap UNOWNED = {{"gridScreenPoints", QVariantList{QVariantList{1, 2}, QVariantList{3, 4}}},
                             {"xAdjustment", QVariantList{1.5, 0, 2}},
                             {"gridCalibrationRows", 3}};

QVariantMap with(QVariantMap base, const QVariantMap& changes) {
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) base.insert(it.key(), it.value());
    return base;
}

bool same_value(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool) return a.typeId() == b.typeId() && a == b;
    bool ok_a = false, ok_b = false;
    const double x = a.toDouble(&ok_a), y = b.toDouble(&ok_b);
    if (ok_a && ok_b) return std::abs(x - y) < 1e-9;
    return a == b;
}

// A simulator whose store starts as given, with loopback-only network settings.
std::unique_ptr<TestInstance> make_sim(const QVariantMap& store) {
    auto t = std::make_unique<TestInstance>(false, false);
    const QString dir = t->data_root() + "/VelmoArcherySimulator";
    TwoInstances::write_test_settings(dir, TestInstance::free_tcp_port(), TestInstance::free_tcp_port(),
                                      TestInstance::free_udp_port());
    write_json(dir + "/settings.json", with(read_json(dir + "/settings.json"), store));
    t->start();
    return t;
}

QVariantMap stored(TestInstance& t) { return read_json(t.user_dir() + "/settings.json"); }

bool at_scene(TestInstance& t, const char* path) { return t.main()->get_current_scene_path() == QLatin1String(path); }

// Where a page change did not lead: the page shown and the alerts over it.
QByteArray still_at(TestInstance& t) {
    QStringList alerts;
    for (QQuickItem* c : t.main()->alert_list()->childItems())
        if (auto* a = qobject_cast<Alert*>(c); a && !a->is_queued_for_deletion()) alerts << a->alert_text();
    return (QStringLiteral("still on ") + t.main()->get_current_scene_path() + QStringLiteral(", alerts: ") + alerts.join(QStringLiteral(" | "))).toUtf8();
}

int visible_panels(SettingsPage* page) {
    int n = 0;
    for (const char* p : SettingsModel::PANELS) n += page->panel(QLatin1String(p))->isVisible() ? 1 : 0;
    return n;
}

Confirm* dialog_named(SettingsPage* page, const QString& name) {
    return qobject_cast<Confirm*>(page->get_node_or_null(name));
}

int dialogs(SettingsPage* page) {
    int n = 0;
    for (QQuickItem* c : page->childItems()) {
        auto* d = qobject_cast<Confirm*>(c);
        n += d && !d->is_decided() ? 1 : 0;
    }
    return n;
}

void settle_qr(TestInstance& t) {
    QThreadPool::globalInstance()->waitForDone();
    t.frames(2);
    QCoreApplication::processEvents();
}

QString zbar_decode(const QImage& image) {
    QTemporaryDir dir;
    const QString path = dir.filePath("qr.png");
    if (!image.save(path)) return {};
    QProcess p;
    p.start("zbarimg", {"--raw", "-q", path});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}   // namespace

class TestSettingsPage : public QObject {
    Q_OBJECT
    // One page for the table of received values.
    std::unique_ptr<TestInstance> _shared;

private slots:
    void cleanupTestCase() { _shared.reset(); }

    void fill_then_done_round_trip_data() {
        QTest::addColumn<QVariantMap>("store");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("empty store") << QVariantMap{} << DEFAULTS;
        QTest::newRow("partial") << QVariantMap{{"calibrationGridRows", 4}, {"postShotTime", 3.5}, {"autoContinuePostRoundScore", false}}
                                 << with(DEFAULTS, {{"calibrationGridRows", 4}, {"postShotTime", 3.5}, {"autoContinuePostRoundScore", false}});
        QTest::newRow("wrong types fall back")
            << QVariantMap{{"rememberCalibration", "yes"}, {"calibrationGridRows", "7"}, {"shotLoadingTime", true}, {"arrowTypeIndex", "2"}, {"sampleTime", QVariantList{1}}, {"postShotTime", QVariantMap{}}}
            << DEFAULTS;
        QTest::newRow("arrow index above the list") << QVariantMap{{"arrowTypeIndex", 9}} << DEFAULTS;
        QTest::newRow("arrow index below the list") << QVariantMap{{"arrowTypeIndex", -1}} << DEFAULTS;
        QTest::newRow("arrow index in the list") << QVariantMap{{"arrowTypeIndex", 3}}
                                                 << with(DEFAULTS, {{"arrowTypeIndex", 3}});
        QTest::newRow("beyond the layout's range") << QVariantMap{{"calibrationGridRows", 50}, {"sampleTime", -4.0}}
                                                   << with(DEFAULTS, {{"calibrationGridRows", 10}, {"sampleTime", 0.01}});
        QTest::newRow("every key set") << with(DEFAULTS, {{"rememberCalibration", true}, {"midRoundScoreTime", 2.5}, {"outlierThreshold", 33.3}, {"arrowTypeIndex", 1}})
                                       << with(DEFAULTS, {{"rememberCalibration", true}, {"midRoundScoreTime", 2.5}, {"outlierThreshold", 33.3}, {"arrowTypeIndex", 1}});
    }

    void fill_then_done_round_trip() {
        QFETCH(QVariantMap, store);
        QFETCH(QVariantMap, expected);
        auto t = make_sim(with(UNOWNED, store));
        SettingsPage* page = open(*t);
        QVERIFY(page);
        for (const QString& key : LOCAL_KEYS)
            QVERIFY2(same_value(page->model()->values().value(key), expected.value(key)), qPrintable(key + ": " + page->model()->values().value(key).toString()));
        QCOMPARE(page->model()->post_round_time_visible(), expected.value("autoContinuePostRoundScore").toBool());
        page->_on_done_button_up();
        QVERIFY2(t->run_until([&] { return at_scene(*t, ScenePaths::HOME); }), still_at(*t).constData());
        const QVariantMap after = stored(*t);
        for (const QString& key : LOCAL_KEYS)
            QVERIFY2(same_value(after.value(key), expected.value(key)),
                     qPrintable(key + ": " + after.value(key).toString()));
        for (auto it = UNOWNED.cbegin(); it != UNOWNED.cend(); ++it)
            QCOMPARE(QJsonValue::fromVariant(after.value(it.key())), QJsonValue::fromVariant(it.value()));
    }

    void edits_are_written_only_at_a_save_point() {
        auto t = make_sim({});
        SettingsPage* page = open(*t);
        QVERIFY(page);
        const QVariantMap before = stored(*t);
        page->_on_field_changed("shotLoadingTime", 7.5);
        page->_on_field_changed("autoContinuePostRoundScore", false);
        QVERIFY(!page->model()->post_round_time_visible());
        t->run(0.5);
        QCOMPARE(stored(*t), before);
        page->_on_done_button_up();
        QVERIFY(t->run_until([&] { return at_scene(*t, ScenePaths::HOME); }));
        QCOMPARE(stored(*t).value("shotLoadingTime").toDouble(), 7.5);
        QCOMPARE(stored(*t).value("autoContinuePostRoundScore").toBool(), false);
        QCOMPARE(stored(*t).value("postRoundScoreTime").toDouble(), 60.0);
    }

    // The arrow type's list shows the field's options and picks by their values.
    void the_arrow_type_list_is_its_fields_options() {
        auto t = make_sim({});
        SettingsPage* page = open(*t);
        QVERIFY(page);
        QQuickItem* box = page->get_node_or_null("Sensor/ArrowType/Text");
        QVERIFY(box);
        QCOMPARE(box->property("count").toInt(), 4);
        page->model()->set_setting("arrowTypeIndex", 3);
        QCOMPARE(box->property("currentText").toString(), QString("Crossbow bolt"));
        QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 2)));
        QCOMPARE(page->model()->value("arrowTypeIndex"), QVariant(2));
    }

    // A refused port keeps the page with the edits, and says why; nothing is written.
    void a_refused_port_keeps_the_page_and_names_the_port() {
        auto t = make_sim({});
        SettingsPage* page = open(*t);
        QVERIFY(page);
        const QString ports_path = t->user_dir() + "/portSettings.json";
        const QVariantMap before = read_json(ports_path);
        const int http = page->model()->values().value("httpPort").toInt();
        page->_on_com_port_value_changed(http, 4);
        page->_on_server_name_text_changed("Lane 4", 6);
        page->_on_field_changed("postShotTime", 4.0);
        page->_on_done_button_up();
        t->run(1.0);
        QVERIFY(at_scene(*t, ScenePaths::SETTINGS));
        QCOMPARE(live_page(*t), page);
        QCOMPARE(read_json(ports_path), before);
        QVERIFY(!stored(*t).contains("postShotTime"));
        QCOMPARE(page->model()->values().value("postShotTime").toDouble(), 4.0);
        QVERIFY2(t->alerts().contains(QString("Download port %1 is the same as the communication port. The network "
                                              "settings were not changed.")
                                          .arg(http)),
                 qPrintable(t->alerts().join('|')));
    }

    void the_name_is_cleaned_before_it_is_announced() {
        auto t = make_sim({});
        SettingsPage* page = open(*t);
        QVERIFY(page);
        page->_on_server_name_text_changed("  Lane\t5 ", 9);
        page->_on_done_button_up();
        QVERIFY(t->run_until([&] { return at_scene(*t, ScenePaths::HOME); }));
        QCOMPARE(t->main()->Network->get_settings().value("serverName").toString(), QString("Lane5"));
    }

    void calibrate_opens_the_grid_just_entered() {
        auto t = make_sim({});
        SettingsPage* page = open(*t);
        QVERIFY(page);
        page->_on_field_changed("calibrationGridRows", 3.0);
        page->_on_field_changed("calibrationGridColumns", 4.0);
        QPointer<SettingsPage> guard(page);
        page->_on_calibrate_button_up();
        QVERIFY(t->run_until([&] { return at_scene(*t, ScenePaths::CALIBRATION); }));
        auto* calibration = qobject_cast<CalibrationPage*>(t->main()->get_current_scene_root());
        QVERIFY(calibration);
        QCOMPARE(calibration->model()->rows(), 3);
        QCOMPARE(calibration->model()->cols(), 4);
        QVERIFY(t->run_until([&] { return guard.isNull(); }));
    }

    void reset_puts_back_the_active_panel_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QVariantMap>("edits");
        QTest::addColumn<QVariantMap>("expected");
        const QVariantMap edits = {{"shotLoadingTime", 7.0}, {"autoContinuePostRoundScore", false}, {"calibrationGridRows", 4}, {"rememberCalibration", true}, {"arrowTypeIndex", 2}, {"sampleTime", 0.5}};
        QTest::newRow("Timing") << "Timing" << edits
                                << with(edits, {{"shotLoadingTime", 5.0}, {"autoContinuePostRoundScore", true}});
        QTest::newRow("Calibration") << "Calibration" << edits
                                     << with(edits, {{"calibrationGridRows", 2}, {"rememberCalibration", false}});
        QTest::newRow("Sensor") << "Sensor" << edits << with(edits, {{"arrowTypeIndex", 0}, {"sampleTime", 0.1}});
        QTest::newRow("Info") << "Info" << QVariantMap{{"serverName", "Range 2"}}
                              << QVariantMap{{"serverName", "VelmoArcherySimulator"}};
        QTest::newRow("Remote") << "Remote" << QVariantMap{{"httpPort", 9000}, {"discoveryEnabled", false}}
                                << QVariantMap{{"httpPort", 8080}, {"serverPort", 45556}, {"broadcastPort", 45555}, {"discoveryEnabled", true}};
    }

    void reset_puts_back_the_active_panel() {
        QFETCH(QString, panel);
        QFETCH(QVariantMap, edits);
        QFETCH(QVariantMap, expected);
        auto t = make_sim({});
        SettingsPage* page = open(*t);
        QVERIFY(page);
        for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
            if (it.key() == "serverName") page->_on_server_name_text_changed(it.value().toString(), 0);
            else if (it.key() == "httpPort") page->_on_download_port_value_changed(it.value().toDouble(), 0);
            else page->_on_field_changed(it.key(), it.value());
        }
        QMetaObject::invokeMethod(page, qPrintable("_on_" + panel.toLower() + "_button_up"));
        QVERIFY(t->run_until([&] { return page->panel(panel)->isVisible() && visible_panels(page) == 1; }));
        page->_on_reset_button_up();
        Confirm* ask = dialog_named(page, SettingsPage::RESET_NAME);
        QVERIFY(ask);
        QCOMPARE(ask->confirm_text(), QString("This will reset the %1 settings to their default values. Continue?")
                                          .arg(panel.toLower()));
        ask->_on_ok_button_up();
        t->frames(2);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(same_value(page->model()->values().value(it.key()), it.value()), qPrintable(it.key()));
        QVERIFY(page->model()->post_round_time_visible() == page->model()->values().value("autoContinuePostRoundScore").toBool());
        if (panel == "Info" || panel == "Remote") {
            // Applied at once, with all five fields.
            const QVariantMap applied = t->main()->Network->get_settings();
            for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                QVERIFY2(same_value(applied.value(it.key()), it.value()), qPrintable(it.key()));
            return;
        }
        // A local reset writes every local key from the controls, unsaved edits included.
        const QVariantMap after = stored(*t);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(same_value(after.value(it.key()), it.value()), qPrintable(it.key()));
    }

    void one_reset_question_at_a_time_quit_questions_stack() {
        auto t = make_sim({});
        SettingsPage* page = open(*t);
        QVERIFY(page);
        page->_on_reset_button_up();
        page->_on_reset_button_up();
        QCOMPARE(dialogs(page), 1);
        dialog_named(page, SettingsPage::RESET_NAME)->_on_cancel_button_up();
        t->frames(2);
        QCOMPARE(dialogs(page), 0);
        page->_on_quit_button_up();
        page->_on_quit_button_up();
        QCOMPARE(dialogs(page), 2);
    }

    void quit_without_remotes_ends_only_through_the_confirmation() {
        auto t = make_sim({});
        SettingsPage* page = open(*t);
        QVERIFY(page);
        int quits = 0;
        page->quit_function = [&] { ++quits; };
        page->_on_field_changed("shotLoadingTime", 9.0);
        page->_on_quit_button_up();
        QCOMPARE(quits, 0);
        Confirm* ask = nullptr;
        for (QQuickItem* c : page->childItems())
            if (auto* d = qobject_cast<Confirm*>(c)) ask = d;
        QVERIFY(ask);
        QCOMPARE(ask->confirm_text(), QString("Are you sure you want to quit?"));
        ask->_on_ok_button_up();
        QCOMPARE(quits, 1);
        QVERIFY(!stored(*t).contains("shotLoadingTime"));   // Quit saves nothing
    }

    void received_values_are_checked_data() {
        QTest::addColumn<QString>("rpc");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("bool") << "setting"
                              << "rememberCalibration" << QVariant(true) << true;
        QTest::newRow("bool as int") << "setting"
                                     << "rememberCalibration" << QVariant(1) << false;
        QTest::newRow("bool as text") << "setting"
                                      << "autoContinuePostRoundScore" << QVariant("false") << false;
        QTest::newRow("int") << "setting"
                             << "calibrationGridRows" << QVariant(3) << true;
        QTest::newRow("int as real") << "setting"
                                     << "calibrationGridRows" << QVariant(2.5) << false;
        QTest::newRow("int above the range") << "setting"
                                             << "calibrationGridColumns" << QVariant(11) << false;
        QTest::newRow("int below the range") << "setting"
                                             << "calibrationGridColumns" << QVariant(1) << false;
        QTest::newRow("real") << "setting"
                              << "shotLoadingTime" << QVariant(7.5) << true;
        QTest::newRow("real as int") << "setting"
                                     << "shotLoadingTime" << QVariant(7) << false;
        QTest::newRow("real as text") << "setting"
                                      << "postShotTime" << QVariant("5") << false;
        QTest::newRow("NaN") << "setting"
                             << "postShotTime" << QVariant(nan) << false;
        QTest::newRow("infinity") << "setting"
                                  << "outlierThreshold" << QVariant(inf) << false;
        QTest::newRow("real above the range") << "setting"
                                              << "sampleTime" << QVariant(5.0) << false;
        QTest::newRow("real off its step") << "setting"
                                           << "shotLoadingTime" << QVariant(7.04) << false;
        QTest::newRow("arrow index") << "setting"
                                     << "arrowTypeIndex" << QVariant(3) << true;
        QTest::newRow("arrow index past the list") << "setting"
                                                   << "arrowTypeIndex" << QVariant(4) << false;
        QTest::newRow("arrow index -1") << "setting"
                                        << "arrowTypeIndex" << QVariant(-1) << false;
        QTest::newRow("discovery") << "setting"
                                   << "discoveryEnabled" << QVariant(false) << true;
        QTest::newRow("a key not of the page") << "setting"
                                               << "gridScreenPoints" << QVariant(1) << false;
        QTest::newRow("a port through the setting RPC") << "setting"
                                                        << "httpPort" << QVariant(9000) << false;
        QTest::newRow("port") << "port"
                              << "httpPort" << QVariant(9000) << true;
        QTest::newRow("port 80") << "port"
                                 << "serverPort" << QVariant(80) << false;
        QTest::newRow("port 70000") << "port"
                                    << "broadcastPort" << QVariant(70000) << false;
        QTest::newRow("port as real") << "port"
                                      << "httpPort" << QVariant(9000.0) << false;
        QTest::newRow("a local key through the port RPC") << "port"
                                                          << "calibrationGridRows" << QVariant(3) << false;
        QTest::newRow("name") << "name"
                              << "serverName" << QVariant("Range 2") << true;
        QTest::newRow("name too long") << "name"
                                       << "serverName" << QVariant(QString(65, 'x')) << false;
        QTest::newRow("name as number") << "name"
                                        << "serverName" << QVariant(5) << false;
    }

    void received_values_are_checked() {
        QFETCH(QString, rpc);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        if (!_shared) _shared = make_sim({});
        TestInstance* t = _shared.get();
        SettingsPage* page = live_page(*t) ? live_page(*t) : open(*t);
        QVERIFY(page);
        const QVariant before = page->model()->values().value(key);
        if (accepted) QTest::failOnWarning(QRegularExpression("^Settings: dropped"));
        else QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Settings: dropped .* for \"" + key + "\""));
        if (rpc == "setting") page->model()->set_setting(key, value);
        else if (rpc == "port") page->model()->set_port_field(key, value, 0);
        else page->model()->set_server_name(value, 0);
        if (accepted) QVERIFY(same_value(page->model()->values().value(key), value));
        else QCOMPARE(page->model()->values().value(key), before);
    }

    void a_swap_started_during_a_swap_waits_for_it() {
        auto t = make_sim({});
        SettingsPage* page = open(*t);
        QVERIFY(page);
        page->_on_calibration_button_up();
        t->frames(3);
        page->_on_sensor_button_up();
        page->_on_info_button_up();
        QCOMPARE(page->model()->active_panel(), QString("Info"));
        int most = 0;
        for (int i = 0; i < 120; ++i) {
            t->frames(1);
            most = qMax(most, visible_panels(page));
        }
        QCOMPARE(most, 1);
        QVERIFY(page->panel("Info")->isVisible());
        QCOMPARE(page->panel("Info")->opacity(), 1.0);
    }

    void qr_code_encodes_the_installer_address() {
        QVERIFY2(!QStandardPaths::findExecutable("zbarimg").isEmpty(), "zbarimg (zbar-tools) is needed");
        const QString url = "http://192.168.8.20:8080/files/exports/VelmoArcheryRemote.apk";
        const QImage image = QrCode::render(url);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), image.height());
        QCOMPARE(image.width() % QrCode::MODULE_PIXELS, 0);
        const int modules = image.width() / QrCode::MODULE_PIXELS - 2 * QrCode::QUIET_ZONE;
        QCOMPARE((modules - 17) % 4, 0);   // a QR symbol is 17 + 4 × version modules wide
        QVERIFY(modules >= 21);
        auto dark = [&](int mx, int my) { return qGray(image.pixel(mx * 8 + 4, my * 8 + 4)) < 128; };
        QVERIFY(!dark(3, 3));   // quiet zone
        QVERIFY(dark(4, 4));    // corner of the finder pattern
        QCOMPARE(zbar_decode(image), url);
    }

    void qr_column_follows_the_download_port() {
        auto t = make_sim({});
        add_installer(t->user_dir());
        SettingsPage* page = open(*t);
        QVERIFY(page);
        QVERIFY(page->qr_column_visible());
        QVERIFY(page->qr_url().isEmpty());   // not built when the page opens
        page->_on_remote_button_up();
        settle_qr(*t);
        QVERIFY(page->installer_available());
        const QString host = page->qr_ip();
        QCOMPARE(page->qr_url(), QString("http://%1:%2/files/exports/VelmoArcheryRemote.apk").arg(host).arg(page->model()->values().value("httpPort").toInt()));
        QCOMPARE(zbar_decode(page->qr_image()), page->qr_url());
        auto* view = page->get<QrCodeView>(SettingsPage::QR_PATH);
        QVERIFY(view);
        QCOMPARE(view->image(), page->qr_image());
        // Two keystrokes: only the newest picture stays, matching the text.
        page->_on_download_port_value_changed(1024, 2);
        page->_on_download_port_value_changed(9091, 4);
        settle_qr(*t);
        QVERIFY(page->qr_url().contains(":9091/"));
        QCOMPARE(zbar_decode(page->qr_image()), page->qr_url());
    }

    void without_an_installer_no_code_is_offered() {
        auto t = make_sim({});
        SettingsPage* page = open(*t);
        QVERIFY(page);
        page->_on_remote_button_up();
        settle_qr(*t);
        QVERIFY(!page->installer_available());
        QVERIFY(page->qr_image().isNull());
    }

    void a_qr_task_outliving_its_page_is_dropped() {
        auto t = make_sim({});
        add_installer(t->user_dir());
        SettingsPage* page = open(*t);
        QVERIFY(page);
        QPointer<SettingsPage> left(page);
        page->_on_remote_button_up();
        page->_on_download_port_value_changed(9092, 4);
        // Both codes are drawn and their pictures on the way back when the page goes.
        QThreadPool::globalInstance()->waitForDone();
        delete page;
        QVERIFY(left.isNull());
        SettingsPage* next = open(*t);
        QVERIFY(next);
        QSignalSpy pictures(next, &SettingsPage::qr_image_changed);
        settle_qr(*t);
        QCOMPARE(pictures.count(), 0);
        QVERIFY(next->qr_image().isNull());
        // The new page shows its own code only.
        next->_on_remote_button_up();
        settle_qr(*t);
        QCOMPARE(pictures.count(), 1);
        QVERIFY(!next->qr_url().contains(":9092/"));
        QCOMPARE(zbar_decode(next->qr_image()), next->qr_url());
    }
};

QTEST_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"
