// The Shooters page on one instance: what it lists on opening, the form,
// Add, Delete and what Done saves or refuses.
#include "ShootersTestSupport.h"
#include "app/controllers/setup/SetupShooterRecords.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/IconButton.h"
#include "app/ui/components/NumberField.h"

using namespace shooters_test;

namespace {
const QString A = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const QString B = QStringLiteral("1f8fad5b-d9cb-469f-a165-70867728950e");
const QString C = QStringLiteral("2f8fad5b-d9cb-469f-a165-70867728950e");

QJsonObject shooter(const QString& id, const QString& name, int vitals = 0) {
    return {{"id", id}, {"name", name}, {"vitals", vitals}};
}

bool went_home(TestInstance& t) {
    return t.run_until([&] { return t.main()->get_current_scene_path() == QLatin1String(ScenePaths::HOME); });
}

void confirm_delete(TestInstance& t, ShootersPage* page) {
    page->_on_delete_button_up();
    page->_on_delete_button_up();   // asks once
    Confirm* d = open_confirm(page);
    QVERIFY(d);
    int open = 0;
    for (QQuickItem* c : page->childItems()) open += qobject_cast<Confirm*>(c) != nullptr;
    QCOMPARE(open, 1);
    QCOMPARE(d->confirm_text(), QStringLiteral("Are you sure you want to delete this shooter?"));
    d->_on_ok_button_up();
    t.frames(2);
}
}   // namespace

class TestShootersPage : public QObject {
    Q_OBJECT
private slots:
    void an_empty_roster_shows_no_form_and_saves_an_empty_array() {
        TestInstance t;
        ShootersPage* page = open(t);
        QVERIFY(page);
        QCOMPARE(page->model()->shooters()->count(), 0);
        QVERIFY(!page->model()->form_visible());
        QVERIFY(page->model()->selected_id().isEmpty());
        QVERIFY(!page->model()->scroll_bar_shown());
        page->_on_done_button_up();
        QVERIFY(went_home(t));
        QCOMPARE(saved_roster(t.user_dir()).array(), QJsonArray());
    }

    void opening_sorts_the_roster_and_done_saves_every_record_completed() {
        TestInstance t;
        write_roster(t.user_dir(), {QJsonObject{{"id", "  "}, {"name", "zed"}, {"vitals", 2.0}, {"club", "North"}},
                                    QJsonObject{{"id", B}, {"name", "  "}, {"selected", true}, {"default_arrow_count", 3.0}},
                                    shooter(C, "ann"), shooter(A, "Ann"), QJsonValue("not a record")});
        ShootersPage* page = open(t);
        QVERIFY(page);
        // By lower-cased stored name (the blank one first, shown as "Shooter"), ties by id.
        QCOMPARE(names(page), (QStringList{"Shooter", "Ann", "ann", "zed"}));
        QCOMPARE(page->model()->shooters()->ids().mid(0, 3), (QStringList{B, A, C}));
        // The roster itself is sorted in place too.
        QCOMPARE(t.main()->Shooters->shooters.first().toMap().value("id").toString(), B);
        // Stored marks are dropped on reading: the first entry is selected.
        QCOMPARE(page->model()->selected_id(), B);
        QVERIFY(page->model()->form_visible());
        QVERIFY(page->model()->shooters()->chosen(B));
        page->model()->select_shooter(A);
        QVERIFY(!page->model()->shooters()->chosen(B));
        // A shooter name repeated in another case: rename one first.
        page->_on_done_button_up();
        QVERIFY(!went_home(t));
        QCOMPARE(page->model()->selected_id(), C);   // the later of the two
        page->_on_name_text_edited(QStringLiteral("  Anne "), 6);
        page->_on_done_button_up();
        QVERIFY(went_home(t));
        const QJsonArray saved = saved_roster(t.user_dir()).array();
        QCOMPARE(saved.size(), 4);
        const QJsonObject zed = saved.at(3).toObject();
        QVERIFY(SetupShooterRecords::is_uuid_v4(zed.value("id").toString()));
        QCOMPARE(zed.value("name").toString(), QStringLiteral("zed"));
        QCOMPARE(zed.value("vitals"), QJsonValue(2));
        QCOMPARE(zed.value("club").toString(), QStringLiteral("North"));
        QCOMPARE(zed.value("zoom"), QJsonValue(1));
        QCOMPARE(zed.value("quick_shoot"), QJsonValue(false));
        QCOMPARE(zed.value("scores"), QJsonValue(QJsonArray()));
        QCOMPARE(saved.at(2).toObject().value("name").toString(), QStringLiteral("Anne"));
        const QJsonObject blank = saved.at(0).toObject();
        QCOMPARE(blank.value("name").toString(), QStringLiteral("Shooter"));
        QCOMPARE(blank.value("default_arrow_count"), QJsonValue(3));
        for (const QJsonValue& v : saved) QVERIFY(!v.toObject().contains("selected"));
        // The file's text holds whole numbers, not reals.
        QFile f(t.user_dir() + "/shooters.json");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("2.0"));
    }

    void done_refuses_names_that_are_the_same_shooter_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("refused");
        QTest::newRow("case and blanks") << QStringList{"Ann", "ann "} << true;
        QTest::newRow("blank and Shooter") << QStringList{"", "Shooter"} << true;
        QTest::newRow("different") << QStringList{"A", "B"} << false;
    }
    void done_refuses_names_that_are_the_same_shooter() {
        QFETCH(QStringList, names);
        QFETCH(bool, refused);
        TestInstance t;
        ShootersPage* page = open(t);
        QVERIFY(page);
        // Typed into two new shooters; the second stays selected.
        for (const QString& n : names) {
            page->_on_add_button_up();
            t.frames(2);
            page->_on_name_text_edited(n, int(n.size()));
        }
        const QString first = page->model()->shooters()->ids().first(), second = page->model()->shooters()->ids().last();
        page->model()->select_shooter(first);   // Done then names the later one
        page->_on_done_button_up();
        if (!refused) {
            QVERIFY(went_home(t));
            QCOMPARE(saved_roster(t.user_dir()).array().size(), 2);
            return;
        }
        t.run(0.5);
        QCOMPARE(t.main()->get_current_scene_path(), QLatin1String(ScenePaths::SHOOTERS));
        QVERIFY(t.alerts().contains("Shooter names must be unique."));
        QCOMPARE(page->model()->selected_id(), second);
        QVERIFY(!QFile::exists(t.user_dir() + "/shooters.json"));
        QVERIFY(t.main()->Shooters->shooters.isEmpty());
    }

    void add_numbers_new_shooters_and_a_deletion_keeps_the_number() {
        TestInstance t;
        write_roster(t.user_dir(), {shooter(A, "Ann"), shooter(B, "Bob"), shooter(C, "Cy")});
        ShootersPage* page = open(t);
        QVERIFY(page);
        page->model()->random_bytes = counting_bytes();
        QVERIFY(!page->model()->scroll_bar_shown());   // fewer than seven
        page->model()->select_shooter(B);
        confirm_delete(t, page);
        QCOMPARE(names(page), (QStringList{"Ann", "Cy"}));
        QVERIFY(!page->model()->form_visible());
        QVERIFY(page->model()->selected_id().isEmpty());
        page->_on_add_button_up();
        t.frames(2);
        page->_on_add_button_up();
        t.frames(2);
        QCOMPARE(names(page), (QStringList{"Ann", "Cy", "Shooter 4", "Shooter 4"}));
        // Ids from the page's random source, with the version and variant bits set.
        QCOMPARE(page->model()->shooters()->ids().mid(2), (QStringList{"00000000-0000-4000-8000-000000000001",
                                                              "00000000-0000-4000-8000-000000000002"}));
        // The new shooter is selected and its name is ready to be typed over.
        QCOMPARE(page->model()->selected_id(), QStringLiteral("00000000-0000-4000-8000-000000000002"));
        QCOMPARE(page->model()->form_name(), QStringLiteral("Shooter 4"));
        QSignalSpy focus(page->model(), &ShootersModel::name_focus_requested);
        page->_on_add_button_up();
        QCOMPARE(focus.count(), 0);   // one frame later
        t.frames(2);
        QCOMPARE(focus.count(), 1);
        QCOMPARE(names(page).last(), QStringLiteral("Shooter 5"));
        // The roster has not changed: only Done saves.
        QCOMPARE(t.main()->Shooters->shooters.size(), 3);
        QCOMPARE(saved_roster(t.user_dir()).array().size(), 3);
    }

    void the_form_stores_into_the_selected_record() {
        TestInstance t;
        write_roster(t.user_dir(), {shooter(A, "Ann", 3), shooter(B, "Bob", 7)});
        ShootersPage* page = open(t);
        QVERIFY(page);
        QCOMPARE(page->model()->form_vitals(), 3);
        // A stored vitals that no option has leaves the drop-down as it was.
        page->model()->select_shooter(B);
        QCOMPARE(page->model()->form_vitals(), 3);
        // The count is cut to a whole number.
        page->_on_field_changed("default_arrow_count", 7.6);
        QCOMPARE(page->model()->shooters()->record(B).value("default_arrow_count"), QVariant(7));
        QCOMPARE(page->model()->form_arrow_count(), 7);
        // The layout's field shows the model's count and hands on the user's.
        auto* arrows = page->get<NumberField>("ShooterSettings/ArrowCount/Text");
        QVERIFY(arrows);
        QCOMPARE(arrows->value(), 7.0);
        QCOMPARE(arrows->max_value(), 99.0);
        arrows->set_value(9);
        QCOMPARE(page->model()->shooters()->record(B).value("default_arrow_count"), QVariant(9));
        page->_on_field_changed("default_arrow_count", 7);
        QCOMPARE(arrows->value(), 7.0);
        page->_on_field_changed("quick_shoot", true);
        page->_on_name_text_edited(QStringLiteral(" Bobby  "), 6);
        QCOMPARE(page->model()->shooters()->label(B), QStringLiteral(" Bobby  "));   // as typed
        page->model()->select_shooter(A);
        const QVariantMap bob = page->model()->shooters()->record(B);
        QCOMPARE(bob.value("vitals"), QVariant(3));   // what the drop-down showed
        QCOMPARE(bob.value("name"), QVariant("Bobby"));
        QCOMPARE(page->model()->shooters()->label(B), QStringLiteral("Bobby"));
        QCOMPARE(bob.value("quick_shoot"), QVariant(true));
        QCOMPARE(bob.value("default_arrow_count"), QVariant(7));
        QCOMPARE(page->model()->form_quick_shoot(), false);   // Ann's
        // Mirrored values of the wrong type or range change nothing.
        page->model()->set_shooter_field(A, "vitals", 9);
        page->model()->set_shooter_field(A, "quick_shoot", 1);
        page->model()->set_shooter_field(A, "default_arrow_count", 4.5);
        page->model()->set_shooter_field(A, "scores", QVariantList{1});
        page->model()->set_shooter_field("no-such-id", "vitals", 1);
        QCOMPARE(page->model()->form_vitals(), 3);
        QCOMPARE(page->model()->form_quick_shoot(), false);
        QCOMPARE(page->model()->form_arrow_count(), 5);
        QCOMPARE(page->model()->shooters()->record(A).value("scores"), QVariant(QVariantList()));
        // Leaving the name blank makes it "Shooter".
        page->_on_name_focus_changed(true);
        page->_on_name_text_edited(QStringLiteral("  "), 2);
        page->_on_name_focus_changed(false);
        QCOMPARE(page->model()->form_name(), QStringLiteral("Shooter"));
        QCOMPARE(page->model()->shooters()->label(A), QStringLiteral("Shooter"));
        // Deleting hides the form; the file changes only with Done.
        const QByteArray before = saved_roster(t.user_dir()).toJson();
        confirm_delete(t, page);
        QVERIFY(!page->model()->form_visible());
        QCOMPARE(page->model()->shooters()->ids(), QStringList{B});
        QCOMPARE(saved_roster(t.user_dir()).toJson(), before);
        page->_on_done_button_up();
        QVERIFY(went_home(t));
        const QJsonArray saved = saved_roster(t.user_dir()).array();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).toObject().value("name").toString(), QStringLiteral("Bobby"));
    }

    // Done is the page's only way out, so a disk that takes no file must not
    // keep the user there: the alert, the roster as edited for this run, Home.
    void a_failed_save_alerts_keeps_the_roster_and_goes_home() {
        TestInstance t;
        ShootersPage* page = open(t);
        QVERIFY(page);
        QVERIFY(QDir().mkpath(t.user_dir() + "/shooters.json"));   // a folder where the file goes
        page->_on_add_button_up();
        t.frames(2);
        page->_on_done_button_up();
        QVERIFY(went_home(t));
        QVERIFY(t.alerts().contains(QLatin1String(ShootersPage::SAVE_FAILED_TEXT)));
        QCOMPARE(t.main()->Shooters->shooters.size(), 1);
        QCOMPARE(t.main()->Shooters->shooters.first().toMap().value("name").toString(), QStringLiteral("Shooter 1"));
    }

    void a_long_list_makes_buttons_for_the_rows_in_sight() {
        TestInstance t;
        QJsonArray roster;
        for (int i = 0; i < 40; ++i)
            roster.append(shooter(SetupShooterRecords::uuid_from_bytes(QByteArray(15, '\0') + char(i)), QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'))));
        write_roster(t.user_dir(), roster);
        ShootersPage* page = open(t);
        QVERIFY(page);
        t.frames(2);
        auto buttons = [&] {
            QMap<QString, IconButton*> out;
            for (IconButton* b : page->findChildren<IconButton*>())
                if (b->get_path().startsWith(page->shooter_button_path(QString()))) out.insert(b->name(), b);
            return out;
        };
        const QString first = page->model()->shooters()->ids().first(), last = page->model()->shooters()->ids().last();
        QVERIFY(page->model()->scroll_bar_shown());
        QVERIFY(buttons().contains(first));
        QVERIFY(buttons().size() < 20);
        QVERIFY(!buttons().contains(last));
        // Only the selected entry is disabled, and its button is named by the shooter's id.
        QCOMPARE(buttons().value(first)->get_path(), page->shooter_button_path(first));
        QVERIFY(buttons().value(first)->disabled());
        QVERIFY(!buttons().value(page->model()->shooters()->ids().at(1))->disabled());
        // Add scrolls to the new shooter at the end, which then has its button.
        page->_on_add_button_up();
        t.frames(3);
        const QString added = page->model()->shooters()->ids().last();
        QVERIFY(buttons().contains(added));
        QVERIFY(buttons().value(added)->disabled());
        QVERIFY(!buttons().contains(first));
        QVERIFY(buttons().size() < 20);
        // Each button stands at its own row.
        QVERIFY(buttons().value(added)->y() > buttons().value(last)->y());
        QCOMPARE(buttons().value(last)->label_text(), QStringLiteral("S39"));
    }

    // The simulator's own new record is listed once, checked and cleaned; a
    // record without a valid id is not.
    void a_new_record_is_checked_before_it_is_listed() {
        TestInstance t;
        ShootersPage* page = open(t);
        QVERIFY(page);
        page->model()->apply_new_shooter({{"id", "not-a-uuid"}, {"name", "X"}});
        QCOMPARE(page->model()->shooters()->count(), 0);
        page->model()->apply_new_shooter({{"id", A}, {"name", QString::fromUtf16(u"  Eve\u202E ")}, {"bow", "long"}});
        QCOMPARE(names(page), QStringList{"Eve"});
        QCOMPARE(page->model()->shooters()->record(A).value("bow"), QVariant("long"));
        page->model()->apply_new_shooter({{"id", A}, {"name", "Twice"}});
        QCOMPARE(names(page), QStringList{"Eve"});
    }
};

QTEST_MAIN(TestShootersPage)
#include "tst_shooters_page.moc"
