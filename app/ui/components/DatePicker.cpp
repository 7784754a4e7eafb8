/*
 * Keeps one chosen date or a start and end pair, and turns the displayed month into a list of day
 * cells for the layout to draw. Clicks, typed text and calls from code all change the same stored
 * state; the field text and the cells are then derived from it again. _range_state drives range
 * mode: 0 waits for a start, 1 has a start and waits for an end, 2 is complete. The displayed
 * month moves independently of the choice, so paging never alters what is selected. Code that
 * changes the selection, the range or the month must rebuild the calendar afterwards, because the
 * cells are a stored snapshot.
 */
#include "app/ui/components/DatePicker.h"
#include "app/ui/Theme.h"
#include "app/ui/components/EscapeCloser.h"
#include "engine/SceneTree.h"
#include <QDateTime>

const QStringList DatePicker::MONTH_NAMES = {
    QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"), QStringLiteral("April"),
    QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"), QStringLiteral("August"),
    QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
// Sunday comes first to match weekday_of, where 0 is Sunday; the cells are laid out in that same
// order.
const QStringList DatePicker::WEEKDAY_HEADERS = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                                 QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                                 QStringLiteral("Sat")};

namespace {
// A missing key reads as 0, so an empty record acts as year 0, month 0, day 0 rather than failing.
int field(const QVariantMap& d, const char* key) { return d.value(QLatin1String(key)).toInt(); }
// C++ division rounds towards zero, while weekday_of needs rounding down for years below 0:
// floor_div(-1, 4) is -1, where -1 / 4 gives 0.
qint64 floor_div(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}   // namespace

DatePicker::DatePicker(QQuickItem* parent)
    : Node(parent), selected_bg_color(Theme::ink()), selected_text_color(Theme::text_light()) {
    set_process_input(true);
}

void DatePicker::_input(const InputEvent& ev) {
    if (_popup_open && EscapeCloser::is_escape(ev)) close_popup();
}

void DatePicker::set_is_date_range(bool on) {
    if (_is_date_range == on) return;
    _is_date_range = on;
    emit is_date_range_changed();
}

void DatePicker::set_label_text(const QString& text) {
    if (_label_text == text) return;
    _label_text = text;
    emit label_text_changed();
}

void DatePicker::_ready() {
    const double now = tree() ? tree()->unix_time() : double(QDateTime::currentSecsSinceEpoch());
    const QDate today = QDateTime::fromSecsSinceEpoch(qint64(now)).date();   // local clock
    _today = make_date(today.year(), today.month(), today.day());
    _selected = _today;
    _month = today.month();
    _year = today.year();
    // Range mode starts with the prompt; if both defaults are present, set_date_range replaces it
    // below and builds the calendar itself, so either branch builds it once.
    _set_field_text(_is_date_range ? QLatin1String(SELECT_START_TEXT) : format_date(_selected));
    if (_is_date_range && !default_start_date.isEmpty() && !default_end_date.isEmpty())
        set_date_range(default_start_date, default_end_date);
    else
        _build_calendar();
}

QVariantMap DatePicker::make_date(int year, int month, int day) {
    return {{QStringLiteral("year"), year}, {QStringLiteral("month"), month}, {QStringLiteral("day"), day}, {QStringLiteral("hour"), 0}, {QStringLiteral("minute"), 0}, {QStringLiteral("second"), 0}};
}

bool DatePicker::is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Returns 0 for a month outside 1 to 12, which also keeps the table index in bounds. February 2024
// gives 29, February 1900 gives 28 and February 2000 gives 29.
int DatePicker::get_days_in_month(int month, int year) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap_year(year) ? 29 : DAYS[month - 1];
}

bool DatePicker::is_valid_date(int month, int day, int year) {
    return month >= 1 && month <= 12 && year >= 1900 && year <= 2100 && day >= 1 && day <= get_days_in_month(month, year);
}

// The month must be 1 to 12, since it indexes the table unchecked. January and February count with
// the year before, so that a leap day only affects the dates after it. For 1 March 2024: 2024 +
// 506 - 20 + 5 + 2 + 1 = 2518, and 2518 mod 7 is 5, a Friday.
int DatePicker::weekday_of(int year, int month, int day) {
    static constexpr int T[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const qint64 y = qint64(year) - (month < 3 ? 1 : 0);
    const qint64 n = y + floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400) + T[month - 1] + day;
    // The remainder of a negative sum is negative in C++; adding 7 and reducing again brings it
    // into 0 to 6.
    return int(((n % 7) + 7) % 7);
}

int DatePicker::week_rows(int year, int month) {
    // Blank cells before the 1st plus the days, rounded up to whole weeks. February 2026 starts on
    // a Sunday and needs (0 + 28 + 6) / 7 = 4 rows; May 2026 starts on a Friday and needs (5 + 31
    // + 6) / 7 = 6.
    return (weekday_of(year, month, 1) + get_days_in_month(month, year) + 6) / 7;
}

QString DatePicker::format_date(const QVariantMap& d) {
    return QString::asprintf("%02d/%02d/%d", field(d, "month"), field(d, "day"), field(d, "year"));
}

// Accepts month/day/year, or year first when the first part has four characters: "3/5/2024" and
// "2024-03-05" both give 5 March 2024. A slash takes precedence over a dash as the separator.
QVariantMap DatePicker::parse_date_string(const QString& raw) {
    const QString text = raw.trimmed();
    QChar sep;
    if (text.contains(QLatin1Char('/'))) sep = QLatin1Char('/');
    else if (text.contains(QLatin1Char('-'))) sep = QLatin1Char('-');
    else return {};
    const QStringList parts = text.split(sep);
    if (parts.size() != 3) return {};
    int values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const QString part = parts[i].trimmed();
        // With slashes as separators a part can still carry a sign; it is refused here because the
        // loop below would skip the sign as a non-digit.
        if (part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-'))) return {};
        qint64 v = 0;
        for (const QChar c : part) {
            // A decimal part is cut off, so "3.9" reads as 3, and other non-digits are skipped, so
            // "5th" reads as 5. A part without digits stays 0 and fails the validity check.
            if (c == QLatin1Char('.')) break;
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) continue;
            v = v * 10 + (c.unicode() - '0');
            if (v > 1000000) return {};   // no date part is that long; stops before any overflow
        }
        values[i] = int(v);
    }
    const bool year_first = parts[0].size() == 4;
    const int year = year_first ? values[0] : values[2];
    const int month = year_first ? values[1] : values[0];
    const int day = year_first ? values[2] : values[1];
    if (!is_valid_date(month, day, year)) return {};
    return make_date(year, month, day);
}

qint64 DatePicker::day_number(const QVariantMap& d) {
    // 5 March 2024 becomes 20240305. The numbers order dates correctly but are not day counts, so
    // the difference between two of them is not a number of days.
    return qint64(field(d, "year")) * 10000 + qint64(field(d, "month")) * 100 + field(d, "day");
}

bool DatePicker::_same_day(const QVariantMap& a, const QVariantMap& b) {
    // Two empty records do not count as the same day, although their day numbers would be equal.
    return !a.isEmpty() && !b.isEmpty() && day_number(a) == day_number(b);
}

QString DatePicker::month_year_text() const {
    return MONTH_NAMES.value(_month - 1) + QLatin1Char(' ') + QString::number(_year);
}

QString DatePicker::_range_text() const { return format_date(_range_start) + QStringLiteral(" - ") + format_date(_range_end); }

void DatePicker::_set_field_text(const QString& text) {
    // The signal is sent only on a real change; _on_date_input_done empties _field_text first to
    // get past this check.
    if (_field_text == text) return;
    _field_text = text;
    emit field_text_changed();
}

void DatePicker::_show_choice_in_field() {
    if (!_is_date_range) _set_field_text(format_date(_selected));
    else if (_range_state == 0) _set_field_text(QLatin1String(SELECT_START_TEXT));
    else if (_range_state == 1) _set_field_text(QLatin1String(SELECT_END_TEXT));
    else _set_field_text(_range_text());
}

void DatePicker::_set_popup_open(bool open) {
    if (_popup_open == open) return;
    _popup_open = open;
    emit popup_open_changed();
}

void DatePicker::open_popup() { _set_popup_open(true); }
void DatePicker::close_popup() { _set_popup_open(false); }

void DatePicker::_build_calendar() {
    _rows = week_rows(_year, _month);
    const int first = weekday_of(_year, _month, 1);
    const int days = get_days_in_month(_month, _year);
    // -1 stands for an end that is not chosen yet.
    const qint64 start = _range_start.isEmpty() ? -1 : day_number(_range_start);
    const qint64 end = _range_end.isEmpty() ? -1 : day_number(_range_end);
    _day_cells.clear();
    for (int pos = 0; pos < _rows * 7; ++pos) {
        // Slot to day of month: March 2024 starts on a Friday (first = 5), so slot 5 is day 1,
        // slot 35 is day 31, and slots 0 to 4 and 36 to 41 are blank.
        const int day = pos - first + 1;
        const bool real = day >= 1 && day <= days;
        bool marked = false;
        if (real) {
            const qint64 n = qint64(_year) * 10000 + qint64(_month) * 100 + day;
            if (!_is_date_range) marked = n == day_number(_selected);
            else marked = n == start || n == end || (_range_state == 2 && n > start && n < end);
        }
        _day_cells.append(QVariantMap{{QStringLiteral("day"), real ? day : 0},
                                      {QStringLiteral("enabled"), real},
                                      {QStringLiteral("marked"), marked}});
    }
    emit calendar_changed();
}

// Also turns the calendar to the date's month. It does not emit date_selected, which is kept for
// choices made by the user.
void DatePicker::set_date(const QVariantMap& date) {
    _selected = date;
    _month = field(date, "month");
    _year = field(date, "year");
    _set_field_text(format_date(_selected));
    _build_calendar();
}

void DatePicker::set_date_range(const QVariantMap& start, const QVariantMap& end) {
    // Ignored in single mode. The ends are stored as given, without swapping, so start must not be
    // later than end. The displayed month stays where it is.
    if (!_is_date_range) return;
    _range_start = start;
    _range_end = end;
    _range_state = 2;
    _set_field_text(_range_text());
    _build_calendar();
}

void DatePicker::set_default_range(const QVariantMap& start, const QVariantMap& end) {
    default_start_date = start;
    default_end_date = end;
    emit defaults_changed();
    // The defaults are stored in either mode, but the current range changes only in range mode.
    set_date_range(start, end);
}

QVariantMap DatePicker::get_selected_date_range() const {
    return {{QStringLiteral("start_date"), _range_start},
            {QStringLiteral("end_date"), _range_end},
            {QStringLiteral("is_complete"), _range_state == 2}};
}

void DatePicker::clear_selection() {
    if (_is_date_range) {
        _range_start.clear();
        _range_end.clear();
        _range_state = 0;
    } else {
        // Single mode always has a date, so clearing goes back to the day read in _ready instead
        // of to nothing.
        _selected = _today;
    }
    _show_choice_in_field();
    _build_calendar();
}

void DatePicker::_on_prev_button_up() {
    if (--_month < 1) {
        _month = 12;
        --_year;
    }
    _build_calendar();
}

void DatePicker::_on_next_button_up() {
    if (++_month > 12) {
        _month = 1;
        ++_year;
    }
    _build_calendar();
}

void DatePicker::_on_day_cell_up(int position) {
    // A position outside the list yields an empty map, whose "enabled" reads as false, so it is
    // ignored just like a blank cell.
    const QVariantMap cell = _day_cells.value(position).toMap();
    if (!cell.value(QStringLiteral("enabled")).toBool()) return;
    const QVariantMap picked = make_date(_year, _month, cell.value(QStringLiteral("day")).toInt());
    if (!_is_date_range) {
        _selected = picked;
        _set_field_text(format_date(_selected));
        close_popup();
        emit date_selected(picked);
        _build_calendar();
        return;
    }
    // Clicking the chosen start again takes it back, so a range cannot be completed with the same
    // day at both ends by clicking.
    if (_range_state == 1 && _same_day(picked, _range_start)) {
        _range_start.clear();
        _range_state = 0;
    } else if (_range_state == 1) {
        // The clicks may come in either order: 20 March followed by 5 March gives the range 5 to
        // 20 March.
        const bool earlier = day_number(picked) < day_number(_range_start);
        _range_end = earlier ? _range_start : picked;
        if (earlier) _range_start = picked;
        _range_state = 2;
        close_popup();
        emit date_range_selected(_range_start, _range_end);
    } else {
        // Reached from state 0 and from state 2, so a click after a complete range begins a new
        // one and drops the old end.
        _range_start = picked;
        _range_end.clear();
        _range_state = 1;
    }
    _show_choice_in_field();
    _build_calendar();
}

void DatePicker::_on_date_input_done(const QString& text) {
    const QVariantMap date = parse_date_string(text);
    if (!date.isEmpty()) {
        _selected = date;
        _month = field(date, "month");
        _year = field(date, "year");
    }
    // The field holds the typed text now: always rewrite it with the current
    // choice, also when that text did not change.
    _field_text.clear();
    _show_choice_in_field();
    // Text that is no valid date leaves the selection and the month untouched; the field has
    // already gone back to the current choice and no date_selected is sent.
    if (date.isEmpty()) return;
    _build_calendar();
    emit date_selected(date);
}
