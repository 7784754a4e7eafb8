// The date picker: typed dates, validity and leap years, the calendar of a
// month, navigation across years and the range selection's states.
#include "TestInstance.h"
#include "app/ui/components/BaseButton.h"
#include "app/ui/components/DatePicker.h"
#include "engine/SceneTree.h"
#include <QSignalSpy>
#include <QtTest>

// The static date rules are tested by direct calls. Everything else goes through picker(), which
// gives each test its own instance and tree, and then drives the handlers that a click or typed
// text would reach. Results are read back from the field text, the marked days and the signals.
class TestDatePicker : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstance> inst;

    // A picker in the tree on a fixed "today" (2025-03-14 local noon).
    DatePicker* picker(bool range) {
        inst = std::make_unique<TestInstance>(false, false);
        // QDateTime takes this as local time, so the instant depends on the machine's zone but its
        // local date is the 14th everywhere.
        const double now = QDateTime(QDate(2025, 3, 14), QTime(12, 0)).toSecsSinceEpoch();
        // Set before the picker is made, so that it can't read the real clock first. The lambda
        // copies the value, as it outlives this function.
        inst->tree()->set_unix_time_source([now] { return now; });
        auto* p = qobject_cast<DatePicker*>(inst->tree()->instantiate(QStringLiteral("app/ui/components/DatePicker")));
        // The mode is chosen before the picker enters the tree, so its first display is already
        // the right one.
        p->set_is_date_range(range);
        inst->tree()->root()->add_child(p);
        return p;
    }

    // The grid position of day d in the displayed month.
    static int cell_of(const DatePicker* p, int day) {
        // The index is what _on_day_cell_up() takes, and it depends on the displayed month: in
        // March 2025 day 1 is at index 6. A day the month lacks gives -1.
        const QVariantList cells = p->day_cells();
        for (int i = 0; i < cells.size(); ++i)
            if (cells[i].toMap().value("day").toInt() == day) return i;
        return -1;
    }

    // Follows the order of the grid, so the days come out ascending and can be compared with a
    // plain list.
    static QList<int> marked_days(const DatePicker* p) {
        QList<int> out;
        for (const QVariant& c : p->day_cells())
            if (c.toMap().value("marked").toBool()) out.append(c.toMap().value("day").toInt());
        return out;
    }

private slots:
    // Qt Test calls this after each test function and each data row, so no tree or clock is
    // carried over. Tests that made no picker reset an empty pointer, which does nothing.
    void cleanup() { inst.reset(); }

    void typed_dates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");   // "" = no date
        QTest::newRow("leap 2024") << "2/29/2024"
                                   << "02/29/2024";
        // 2000 is a leap year because 400 divides it; 1900 below is not, as 100 divides it and 400
        // does not.
        QTest::newRow("leap 2000") << "2/29/2000"
                                   << "02/29/2000";
        QTest::newRow("not leap 2023") << "2/29/2023"
                                       << "";
        QTest::newRow("not leap 1900") << "2/29/1900"
                                       << "";
        QTest::newRow("year first, dashes") << "2024-12-31"
                                            << "12/31/2024";
        QTest::newRow("month first, dashes") << "12-31-2024"
                                             << "12/31/2024";
        QTest::newRow("slashes") << "12/31/2024"
                                 << "12/31/2024";
        QTest::newRow("spaces around") << "  12/31/2024 \t"
                                       << "12/31/2024";
        QTest::newRow("year first, slashes") << "2024/1/5"
                                             << "01/05/2024";
        // Years from 1900 to 2100 are accepted, both ends included; this row and the next lie one
        // year outside.
        QTest::newRow("after 2100") << "1/1/2101"
                                    << "";
        QTest::newRow("before 1900") << "1/1/1899"
                                     << "";
        // A leading 24 is taken as a month, not as a short year, and so the date is refused.
        QTest::newRow("month 24") << "24/12/31"
                                  << "";
        // Both separators are allowed, but only one kind in a text.
        QTest::newRow("mixed separators") << "2024/12-31"
                                          << "";
        QTest::newRow("empty day") << "1//2025"
                                   << "";
        QTest::newRow("two parts") << "12/2024"
                                   << "";
        QTest::newRow("no separator") << "12312024"
                                      << "";
        QTest::newRow("other characters skipped") << "1a/2b/2025"
                                                  << "01/02/2025";
        // A part ends at the decimal point: 1.9 gives 1. Were the point skipped like the letters
        // above, the month would be 19 and the date refused.
        QTest::newRow("decimal point cuts") << "1.9/2/2025"
                                            << "01/02/2025";
        // A sign is not among the characters that are skipped: it makes the whole text invalid.
        QTest::newRow("leading sign") << "+1/2/2025"
                                      << "";
        // The number is too big for a 64-bit integer. It must be refused, not wrapped or shortened
        // to the 2025 at its end.
        QTest::newRow("very long digit run") << "1/2/99999999999999999999992025"
                                             << "";
        // The field's own text in range mode is no single date, which range_selection_states()
        // relies on when it types it back.
        QTest::newRow("range text") << "03/01/2025 - 03/14/2025"
                                    << "";
    }

    void typed_dates() {
        QFETCH(QString, text);
        QFETCH(QString, date);
        const QVariantMap got = DatePicker::parse_date_string(text);
        // An empty map is the parser's answer for no date, so it is turned into "" here and never
        // formatted.
        QCOMPARE(got.isEmpty() ? QString() : DatePicker::format_date(got), date);
        // A typed date carries no time of day. A part missing from the map would also read as 0.
        if (!got.isEmpty()) QCOMPARE(got.value("hour").toInt() + got.value("minute").toInt() + got.value("second").toInt(), 0);
    }

    // Mind the argument order: is_valid_date() takes month, day, year and get_days_in_month()
    // month, year, but make_date() takes year, month, day.
    void validity_and_month_lengths() {
        QVERIFY(DatePicker::is_leap_year(2024) && DatePicker::is_leap_year(2000));
        QVERIFY(!DatePicker::is_leap_year(1900) && !DatePicker::is_leap_year(2023));
        QCOMPARE(DatePicker::get_days_in_month(2, 2024), 29);
        QCOMPARE(DatePicker::get_days_in_month(2, 2100), 28);
        QCOMPARE(DatePicker::get_days_in_month(4, 2025), 30);
        QVERIFY(DatePicker::is_valid_date(12, 31, 2100) && DatePicker::is_valid_date(1, 1, 1900));
        QVERIFY(!DatePicker::is_valid_date(13, 1, 2000) && !DatePicker::is_valid_date(4, 31, 2000));
        QCOMPARE(DatePicker::format_date(DatePicker::make_date(2025, 1, 5)), QStringLiteral("01/05/2025"));
    }

    // Weekdays count from 0 for Sunday to 6 for Saturday. The rows are the blanks before the 1st
    // plus the days, divided by 7 and rounded up: March 2025 has 6 + 31 = 37 and needs 6. Each row
    // adds 71 to the height: 447, 518, 589 for 4, 5 and 6 rows.
    void calendar_layout_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("first_weekday");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("height");
        QTest::newRow("31 days from a Saturday") << 2025 << 3 << 6 << 6 << 589;
        QTest::newRow("28 days from a Sunday") << 2026 << 2 << 0 << 4 << 447;
        QTest::newRow("five rows") << 2025 << 1 << 3 << 5 << 518;
        // QDate has no year 0, so it can't supply this weekday. Years run on through 0: year -1
        // has 365 days, one more than 52 weeks, so its first day falls one weekday earlier, 5
        // against 6.
        QTest::newRow("year 0") << 0 << 1 << 6 << 6 << 589;
        QTest::newRow("before the common era") << -1 << 1 << 5 << 6 << 589;
    }

    void calendar_layout() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, first_weekday);
        QFETCH(int, rows);
        QFETCH(int, height);
        QCOMPARE(DatePicker::weekday_of(year, month, 1), first_weekday);
        QCOMPARE(DatePicker::week_rows(year, month), rows);
        QCOMPARE(DatePicker::calendar_height(rows), height);
    }

    void first_show_and_navigation_across_years() {
        DatePicker* p = picker(false);
        QCOMPARE(p->field_text(), QStringLiteral("03/14/2025"));
        QCOMPARE(p->month_year_text(), QStringLiteral("March 2025"));
        // Six rows of seven, blank slots included.
        QCOMPARE(p->day_cells().size(), 42);
        QCOMPARE(cell_of(p, 1), 6);
        // In single mode today counts as selected from the start, without a pick.
        QCOMPARE(marked_days(p), QList<int>{14});
        QCOMPARE(p->popup_height(), 589);
        // March, February, January, December: the third step crosses into the previous year.
        for (int i = 0; i < 3; ++i) p->_on_prev_button_up();
        QCOMPARE(p->month_year_text(), QStringLiteral("December 2024"));
        // The selection stays on 14 March, so no cell of December is marked.
        QVERIFY(marked_days(p).isEmpty());
        // Thirteen steps from December 2024 cross two year ends.
        for (int i = 0; i < 13; ++i) p->_on_next_button_up();
        QCOMPARE(p->month_year_text(), QStringLiteral("January 2026"));
    }

    // A closed picker has no day buttons (a page showing one pays for none);
    // opening makes the displayed month's, closing drops them.
    void day_buttons_only_while_open() {
        DatePicker* p = picker(false);
        auto* grid = p->findChild<QQuickItem*>(QStringLiteral("DayGrid"));
        QVERIFY(grid);
        const auto buttons = [grid] {
            int n = 0;
            // Only buttons are counted, as the grid may hold other children.
            for (QQuickItem* c : grid->childItems()) n += qobject_cast<BaseButton*>(c) ? 1 : 0;
            return n;
        };
        QCOMPARE(buttons(), 0);
        p->open_popup();
        QCOMPARE(buttons(), 42);
        p->_on_next_button_up();
        // April 2025 needs five rows (2 blanks + 30 days = 32), so the buttons are checked against
        // the new month's cells and not against 42. The cast gives QCOMPARE two equal types.
        QCOMPARE(buttons(), int(p->day_cells().size()));
        p->close_popup();
        QCOMPARE(buttons(), 0);
    }

    void single_mode_pick_and_typing() {
        DatePicker* p = picker(false);
        QSignalSpy picked(p, &DatePicker::date_selected);
        p->open_popup();
        // March 2025 starts at index 6, so slot 0 has no day and must select nothing.
        p->_on_day_cell_up(0);   // a blank slot before the 1st
        QCOMPARE(picked.count(), 0);
        p->_on_day_cell_up(cell_of(p, 20));
        QCOMPARE(picked.count(), 1);
        QCOMPARE(DatePicker::format_date(picked.last().first().toMap()), QStringLiteral("03/20/2025"));
        QVERIFY(!p->popup_open());
        QCOMPARE(p->field_text(), QStringLiteral("03/20/2025"));
        // Text that can't be parsed sends no signal, and the field goes back to the selected date.
        p->_on_date_input_done(QStringLiteral("not a date"));
        QCOMPARE(picked.count(), 1);
        QCOMPARE(p->field_text(), QStringLiteral("03/20/2025"));
        // A valid typed date counts as a pick: it is signalled, and the calendar moves to its
        // month.
        p->_on_date_input_done(QStringLiteral("2024-07-04"));
        QCOMPARE(picked.count(), 2);
        QCOMPARE(p->month_year_text(), QStringLiteral("July 2024"));
        QCOMPARE(marked_days(p), QList<int>{4});
    }

    // State 0 has nothing chosen, 1 has a start, 2 a complete range. The signal is sent on
    // reaching 2 by a pick, so its count shows which steps completed a range.
    void range_selection_states() {
        DatePicker* p = picker(true);
        QSignalSpy ranged(p, &DatePicker::date_range_selected);
        QCOMPARE(p->field_text(), QStringLiteral("Select start date"));
        p->_on_day_cell_up(cell_of(p, 10));   // 0 -> 1
        QCOMPARE(p->range_selection_state(), 1);
        QCOMPARE(p->field_text(), QStringLiteral("Select end date"));
        p->_on_day_cell_up(cell_of(p, 10));   // the start again clears it
        QCOMPARE(p->range_selection_state(), 0);
        QCOMPARE(p->field_text(), QStringLiteral("Select start date"));
        p->_on_day_cell_up(cell_of(p, 12));
        // Opened only so that the check below can see the completing pick close it.
        p->open_popup();
        p->_on_day_cell_up(cell_of(p, 8));   // earlier second: it becomes the start
        QCOMPARE(p->range_selection_state(), 2);
        QCOMPARE(ranged.count(), 1);
        QCOMPARE(DatePicker::format_date(ranged.last().at(0).toMap()), QStringLiteral("03/08/2025"));
        QCOMPARE(DatePicker::format_date(ranged.last().at(1).toMap()), QStringLiteral("03/12/2025"));
        QCOMPARE(p->field_text(), QStringLiteral("03/08/2025 - 03/12/2025"));
        QCOMPARE(marked_days(p), (QList<int>{8, 9, 10, 11, 12}));
        QVERIFY(!p->popup_open());
        QVERIFY(p->get_selected_date_range().value("is_complete").toBool());
        // Typed text never changes the range; the field shows the range again.
        p->_on_date_input_done(QStringLiteral("03/08/2025 - 03/12/2025"));
        p->_on_date_input_done(QStringLiteral("1/1/2025"));
        QCOMPARE(p->field_text(), QStringLiteral("03/08/2025 - 03/12/2025"));
        QCOMPARE(ranged.count(), 1);
        QCOMPARE(p->month_year_text(), QStringLiteral("January 2025"));   // a typed date still shows its month
        // Typing moved the display to January; two steps bring back March, so that cell_of() finds
        // the intended 20th.
        p->_on_next_button_up();
        p->_on_next_button_up();
        p->_on_day_cell_up(cell_of(p, 20));   // 2 -> 1: a new range begins
        QCOMPARE(p->range_selection_state(), 1);
        QVERIFY(!p->get_selected_date_range().value("is_complete").toBool());
        QCOMPARE(marked_days(p), QList<int>{20});
        QCOMPARE(ranged.count(), 1);
        // Equal ends are a valid range when set from code, while picking the same day twice clears
        // the start.
        p->set_date_range(DatePicker::make_date(2025, 3, 5), DatePicker::make_date(2025, 3, 5));   // a one-day range
        QCOMPARE(p->range_selection_state(), 2);
        QCOMPARE(marked_days(p), QList<int>{5});
        p->clear_selection();
        QCOMPARE(p->range_selection_state(), 0);
        QVERIFY(p->get_selected_date_range().value("start_date").toMap().isEmpty());
        QCOMPARE(p->field_text(), QStringLiteral("Select start date"));
    }

    // In single mode the call is ignored, and the field still shows today.
    void set_date_range_only_in_range_mode() {
        DatePicker* p = picker(false);
        p->set_date_range(DatePicker::make_date(2025, 3, 1), DatePicker::make_date(2025, 3, 2));
        QCOMPARE(p->range_selection_state(), 0);
        QCOMPARE(p->field_text(), QStringLiteral("03/14/2025"));
    }
};

QTEST_MAIN(TestDatePicker)
#include "tst_date_picker.moc"
