// The account page's model on its own, without a tree or a peer: which
// panel may follow which, the bounded e-mail fields, and a state taken
// whole from the simulator.
#include "app/ui/pages/AccountModel.h"
#include <QSignalSpy>
#include <QtTest>

class TestAccountModel : public QObject {
    Q_OBJECT

private slots:
    void a_panel_change_starts_from_the_panel_named() {
        AccountModel m;
        QSignalSpy swaps(&m, &AccountModel::swap_started);
        m.show_create_account();   // from Empty: a press that crossed another change
        QCOMPARE(m.panel(), QString("Empty"));
        m.swap("Empty", "WifiSetup");
        m.show_sign_in("WifiSetup");   // online at last
        QCOMPARE(m.panel(), QString("SignIn"));
        m.show_reset_password();
        m.show_verify_reset();
        QCOMPARE(m.panel(), QString("VerifyReset"));
        QCOMPARE(m.status_text(), QString(AccountModel::RESET_SENT_TEXT));
        m.show_sign_in("Anywhere");   // an unknown panel counts as Empty: nothing
        QCOMPARE(m.panel(), QString("VerifyReset"));
        QCOMPARE(swaps.count(), 4);
        QCOMPARE(swaps.at(1), (QVariantList{"WifiSetup", "SignIn", "sign_in_email"}));
    }

    void fields_are_bounded_on_both_sides() {
        AccountModel m;
        QVERIFY(m.edit("sign_in_email", "ann@velmo.test"));
        QVERIFY(!m.edit("password", "secret"));
        QVERIFY(!m.edit("reset_email", QString(AccountModel::MAX_FIELD_LENGTH + 1, 'a')));
        m.set_field_text("create_email", QString(AccountModel::MAX_FIELD_LENGTH + 1, 'a'), 0);
        QCOMPARE(m.field_texts().keys(), QStringList{"sign_in_email"});
    }

    void a_state_taken_whole_shows_its_panel_at_once() {
        AccountModel m;
        m.swap("Empty", "SignIn");
        QSignalSpy taken(&m, &AccountModel::panel_taken);
        m.take_whole({{"panel", "WifiSetup"}, {"email", QString(400, 'e')}, {"cloud_ready", true}});
        QCOMPARE(m.panel(), QString("WifiSetup"));
        QCOMPARE(taken.count(), 1);
        QCOMPARE(m.email().size(), AccountModel::MAX_FIELD_LENGTH);
        QVERIFY(m.cloud_ready());
        // Keys missing are left; an unknown panel changes nothing.
        m.take_whole({{"status", "x"}, {"panel", "Elsewhere"}});
        QCOMPARE(m.panel(), QString("WifiSetup"));
        QVERIFY(m.cloud_ready());
        QCOMPARE(m.status_text(), QString("x"));
        QCOMPARE(taken.count(), 1);
    }
};

QTEST_MAIN(TestAccountModel)
#include "tst_account_model.moc"
