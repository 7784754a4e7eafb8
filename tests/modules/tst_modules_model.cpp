// The Modules page's model on its own, without a tree or a peer: the tab
// asked for and the tab taken whole, "Download All" / "Stop All", and the
// bounds of a card's controls sent by a peer.
#include "app/ui/pages/ModulesModel.h"
#include <QSignalSpy>
#include <QtTest>
#include <limits>

class TestModulesModel : public QObject {
    Q_OBJECT

private slots:
    void a_tab_asked_for_disables_its_button_at_once_and_swaps() {
        ModulesModel m;
        QSignalSpy swaps(&m, &ModulesModel::tab_requested);
        QCOMPARE(m.shown_tab(), QString("Favorite"));
        m.show_download();
        m.show_tab("Shop");   // no tab of the page
        QCOMPARE(m.shown_tab(), QString("Download"));
        QCOMPARE(swaps.count(), 1);
        m.show_download();   // asked again: swapped to again (the remote takes its cards afresh)
        QCOMPARE(swaps.count(), 2);
    }

    // A late peer's page takes the simulator's tab at once; a tab it is
    // already swapping to runs on.
    void a_tab_taken_whole_shows_at_once_only_when_it_differs() {
        ModulesModel m;
        QSignalSpy taken(&m, &ModulesModel::tab_taken);
        m.take_whole({{"tab", "Favorite"}});
        m.take_whole({{"tab", "Settings"}});
        QCOMPARE(taken.count(), 0);
        m.take_whole({{"tab", "Download"}});
        QCOMPARE(m.shown_tab(), QString("Download"));
        QCOMPARE(taken.count(), 1);
        QCOMPARE(m.state().value("tab").toString(), QString("Download"));
    }

    void download_all_reads_stop_all_while_a_card_downloads() {
        ModulesModel m;
        QSignalSpy changed(&m, &ModulesModel::download_running_changed);
        QCOMPARE(m.download_all_text(), QString("Download All"));
        m.set_download_running(true);
        m.set_download_running(true);
        QCOMPARE(m.download_all_text(), QString("Stop All"));
        QCOMPARE(changed.count(), 1);
    }

    void a_pending_collection_is_taken_once() {
        ModulesModel m;
        m.set_pending_collection("collection_a");
        QCOMPARE(m.take_pending_collection(), QString("collection_a"));
        QCOMPARE(m.take_pending_collection(), QString());
    }

    void a_cards_name_is_one_path_part_and_unique_in_its_row_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("name");
        QTest::newRow("file key") << "deer.pck" << QStringList{} << "deer.pck";
        QTest::newRow("a folder part") << "../deer/x.pck" << QStringList{} << ".._deer_x.pck";
        QTest::newRow("nothing") << "" << QStringList{} << "Module";
        QTest::newRow("a parent") << ".." << QStringList{} << "Module";
        QTest::newRow("taken twice") << "deer.pck" << QStringList{"deer.pck", "deer.pck_2"} << "deer.pck_3";
    }
    void a_cards_name_is_one_path_part_and_unique_in_its_row() {
        QFETCH(QString, key);
        QFETCH(QStringList, taken);
        QFETCH(QString, name);
        QCOMPARE(ModulesModel::card_name(key, QSet<QString>(taken.cbegin(), taken.cend())), name);
    }

    void controls_from_a_peer_are_bounded_data() {
        QTest::addColumn<QVariantList>("controls");
        QTest::addColumn<bool>("fits");
        QTest::newRow("five flags, value and maximum") << QVariantList{true, false, true, false, false, 10.0, 100.0} << true;
        QTest::newRow("one missing") << QVariantList{true, false, true, false, false, 10.0} << false;
        QTest::newRow("a flag as text") << QVariantList{"true", false, true, false, false, 10.0, 100.0} << false;
        QTest::newRow("value not finite") << QVariantList{true, false, true, false, false, std::numeric_limits<double>::infinity(), 1.0} << false;
        QTest::newRow("maximum not a number") << QVariantList{true, false, true, false, false, 0.0, QVariantMap{}} << false;
    }
    void controls_from_a_peer_are_bounded() {
        QFETCH(QVariantList, controls);
        QFETCH(bool, fits);
        QCOMPARE(ModulesModel::controls_fit(controls), fits);
        QVERIFY(ModulesModel::key_fits(QString(ModulesModel::MAX_KEY_LENGTH, 'k')));
        QVERIFY(!ModulesModel::key_fits(QString(ModulesModel::MAX_KEY_LENGTH + 1, 'k')));
    }
};

QTEST_MAIN(TestModulesModel)
#include "tst_modules_model.moc"
