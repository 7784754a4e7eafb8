#pragma once
// Chooses one date (single mode) or a range of dates (range mode): a caption,
// a field that shows the choice and takes typed dates ("MM/DD/YYYY"), a
// calendar button and a pop-up month grid of weeks from Sunday. Dates travel
// as records {"year", "month", "day", "hour", "minute", "second"}; ranges as
// {"start_date", "end_date", "is_complete"}.
#include "engine/Node.h"
#include <QColor>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class DatePicker : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool is_date_range READ is_date_range WRITE set_is_date_range NOTIFY is_date_range_changed)
    Q_PROPERTY(QVariantMap default_start_date MEMBER default_start_date NOTIFY defaults_changed)
    Q_PROPERTY(QVariantMap default_end_date MEMBER default_end_date NOTIFY defaults_changed)
    Q_PROPERTY(QColor selected_bg_color MEMBER selected_bg_color NOTIFY colors_changed)
    Q_PROPERTY(QColor selected_text_color MEMBER selected_text_color NOTIFY colors_changed)
    Q_PROPERTY(QString label_text READ label_text WRITE set_label_text NOTIFY label_text_changed)
    Q_PROPERTY(QString field_text READ field_text NOTIFY field_text_changed)
    Q_PROPERTY(QString month_year_text READ month_year_text NOTIFY calendar_changed)
    // One entry per slot of the displayed month's week rows: {"day" (0 = blank), "enabled", "marked"}.
    Q_PROPERTY(QVariantList day_cells READ day_cells NOTIFY calendar_changed)
    Q_PROPERTY(int popup_height READ popup_height NOTIFY calendar_changed)
    Q_PROPERTY(bool popup_open READ popup_open NOTIFY popup_open_changed)
    Q_PROPERTY(QStringList weekday_headers READ weekday_headers CONSTANT)
    Q_PROPERTY(int range_selection_state READ range_selection_state NOTIFY calendar_changed)
public:
    explicit DatePicker(QQuickItem* parent = nullptr);

    static const QStringList MONTH_NAMES;
    static const QStringList WEEKDAY_HEADERS;
    static constexpr const char* SELECT_START_TEXT = "Select start date";
    static constexpr const char* SELECT_END_TEXT = "Select end date";

    bool is_date_range() const { return _is_date_range; }
    void set_is_date_range(bool on);
    QVariantMap default_start_date;
    QVariantMap default_end_date;
    QColor selected_bg_color;
    QColor selected_text_color;
    QString label_text() const { return _label_text; }
    Q_INVOKABLE void set_label_text(const QString& text);
    QString field_text() const { return _field_text; }
    QString month_year_text() const;
    QVariantList day_cells() const { return _day_cells; }
    int popup_height() const { return calendar_height(_rows); }
    bool popup_open() const { return _popup_open; }
    int range_selection_state() const { return _range_state; }
    QStringList weekday_headers() const { return WEEKDAY_HEADERS; }
    int displayed_month() const { return _month; }
    int displayed_year() const { return _year; }

    Q_INVOKABLE void set_date(const QVariantMap& date);
    Q_INVOKABLE QVariantMap get_selected_date() const { return _selected; }
    Q_INVOKABLE void set_date_range(const QVariantMap& start, const QVariantMap& end);
    Q_INVOKABLE QVariantMap get_selected_date_range() const;
    // The range the caller starts with and resets to: both defaults, and the range.
    void set_default_range(const QVariantMap& start, const QVariantMap& end);
    Q_INVOKABLE void clear_selection();

    Q_INVOKABLE static QString format_date(const QVariantMap& date);
    // The date typed, or an empty record when the text is no date.
    Q_INVOKABLE static QVariantMap parse_date_string(const QString& text);
    Q_INVOKABLE static bool is_valid_date(int month, int day, int year);
    Q_INVOKABLE static int get_days_in_month(int month, int year);
    Q_INVOKABLE static bool is_leap_year(int year);
    static QVariantMap make_date(int year, int month, int day);
    // 0 = Sunday … 6 = Saturday, for any year of the proleptic Gregorian calendar.
    static int weekday_of(int year, int month, int day);
    static int week_rows(int year, int month);
    // yyyymmdd as a number, for ordering dates.
    static qint64 day_number(const QVariantMap& d);
    static int calendar_height(int rows) { return 2 * 24 + 50 + 20 + 45 + rows * 65 + rows * 6; }

    // Layout glue.
    Q_INVOKABLE void _on_prev_button_up();
    Q_INVOKABLE void _on_next_button_up();
    Q_INVOKABLE void _on_day_cell_up(int position);
    // The field's text was submitted or the field lost the focus.
    Q_INVOKABLE void _on_date_input_done(const QString& text);
    Q_INVOKABLE void open_popup();
    Q_INVOKABLE void close_popup();

    void _ready() override;
    // Escape closes the calendar.
    void _input(const InputEvent& ev) override;

signals:
    void date_selected(const QVariantMap& date);
    void date_range_selected(const QVariantMap& start_date, const QVariantMap& end_date);
    void is_date_range_changed();
    void defaults_changed();
    void colors_changed();
    void label_text_changed();
    void field_text_changed();
    void calendar_changed();
    void popup_open_changed();

private:
    void _set_field_text(const QString& text);
    void _show_choice_in_field();
    QString _range_text() const;
    void _build_calendar();
    void _set_popup_open(bool open);
    static bool _same_day(const QVariantMap& a, const QVariantMap& b);

    bool _is_date_range = false;
    QString _label_text;
    QString _field_text;
    QVariantMap _today;
    QVariantMap _selected;
    QVariantMap _range_start;
    QVariantMap _range_end;
    int _range_state = 0;
    int _month = 1;
    int _year = 2000;
    int _rows = 5;
    QVariantList _day_cells;
    bool _popup_open = false;
};
