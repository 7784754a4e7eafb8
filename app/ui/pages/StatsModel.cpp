/*
 * Keeps the statistics filter and derives the option lists, the figures and the day series from
 * it. A filter change sets the range first, then rebuild_options drops selections that are no
 * longer offered, and recompute produces the results. While shows_simulator_view() holds, both
 * read the simulator's published view instead of this peer's records. On the simulator recompute
 * ends by publishing that view, and synchronized takes over its filters on the receiving side.
 */
#include "app/ui/pages/StatsModel.h"
#include "app/ui/components/DatePicker.h"
#include <QDateTime>

StatsModel::StatsModel(QObject* parent) : QObject(parent) {}

QVariantMap StatsModel::default_range(qint64 now) {
    const QDate end = QDateTime::fromSecsSinceEpoch(now, Qt::UTC).date();
    const qint64 end_midnight = end.startOfDay(Qt::UTC).toSecsSinceEpoch();
    // 2592000 seconds are 30 days of 86400. UTC has no clock changes, so the result is a midnight
    // again: an end on 31 March gives a start on 1 March.
    const QDate start = QDateTime::fromSecsSinceEpoch(end_midnight - 2592000, Qt::UTC).date();
    return {{QStringLiteral("start_date"), DatePicker::make_date(start.year(), start.month(), start.day())},
            {QStringLiteral("end_date"), DatePicker::make_date(end.year(), end.month(), end.day())},
            {QStringLiteral("is_complete"), true}};
}

void StatsModel::set_edition(bool remote, bool simulator) {
    // Only the roles are stored; options and figures stay as they are until the next rebuild and
    // recompute.
    _remote = remote;
    _simulator = simulator;
}

void StatsModel::set_records(QVector<StatsMatch> records) {
    _records = std::move(records);
    // The range may be the same while the records are new; without this reset rebuild_options
    // would keep the old lists.
    _options_for.reset();
    rebuild_options();
    recompute();
}

// The date filter of a range: off unless it is complete with both ends.
void StatsModel::set_range(const QVariantMap& range) {
    _range = range;
    // Cleared first, so that each early return below leaves the date filter off. _range still
    // keeps what was given, and filter_state reports it. Options and figures are left to the
    // caller.
    _filter.date_bounds.reset();
    const QVariantMap s = range.value(QStringLiteral("start_date")).toMap();
    const QVariantMap e = range.value(QStringLiteral("end_date")).toMap();
    if (!range.value(QStringLiteral("is_complete")).toBool() || s.isEmpty() || e.isEmpty()) return;
    auto v = [](const QVariantMap& d, const char* k) { return d.value(QLatin1String(k)).toInt(); };
    _filter.date_bounds = StatsQuery::utc_day_bounds(v(s, "year"), v(s, "month"), v(s, "day"), v(e, "year"),
                                                     v(e, "month"), v(e, "day"));
}

// Unlike take_range, this neither checks the dates nor emits date_range_set.
void StatsModel::set_picker_range(const QVariantMap& range) { set_range(range); }

// A date of a received range, or an empty record when it is no valid date.
static QVariantMap checked_date(const QVariant& v) {
    const QVariantMap d = v.toMap();
    bool ok_y = false, ok_m = false, ok_d = false;
    const int y = d.value(QStringLiteral("year")).toInt(&ok_y);
    const int m = d.value(QStringLiteral("month")).toInt(&ok_m);
    const int day = d.value(QStringLiteral("day")).toInt(&ok_d);
    // A missing or non-numeric part fails its ok flag. Mind the argument orders: is_valid_date
    // takes month, day, year, but make_date takes year, month, day.
    if (!ok_y || !ok_m || !ok_d || !DatePicker::is_valid_date(m, day, y)) return {};
    return DatePicker::make_date(y, m, day);
}

// A complete range of valid dates is taken, its ends in order; anything
// else leaves the range. The same range asks the picker for nothing.
void StatsModel::take_range(const QVariantMap& range) {
    if (!range.value(QStringLiteral("is_complete")).toBool()) return;
    QVariantMap start = checked_date(range.value(QStringLiteral("start_date")));
    QVariantMap end = checked_date(range.value(QStringLiteral("end_date")));
    if (start.isEmpty() || end.isEmpty()) return;
    // A range from 20 May to 5 May is taken as 5 May to 20 May.
    if (DatePicker::day_number(start) > DatePicker::day_number(end)) std::swap(start, end);
    if (_range.value(QStringLiteral("is_complete")).toBool() &&
        DatePicker::day_number(_range.value(QStringLiteral("start_date")).toMap()) == DatePicker::day_number(start) &&
        DatePicker::day_number(_range.value(QStringLiteral("end_date")).toMap()) == DatePicker::day_number(end))
        return;
    set_range({{QStringLiteral("start_date"), start}, {QStringLiteral("end_date"), end}, {QStringLiteral("is_complete"), true}});
    // Emitted after set_range, so a listener that reads the model already finds the new range.
    emit date_range_set(start, end);
}

QVariantMap StatsModel::filter_state() const {
    return {{QStringLiteral("shooter"), _filter.shooter},
            {QStringLiteral("module"), _filter.module},
            {QStringLiteral("module_type"), _filter.module_type},
            {QStringLiteral("exclude_edits"), _filter.exclude_edits},
            {QStringLiteral("date_range"), _range}};
}

QVariantMap StatsModel::user_change(const QString& key, const QVariant& value) const {
    // Works on a copy: the model itself does not change here, and the returned state takes effect
    // once it goes through apply_filter_state. An empty map means there is nothing to apply.
    QVariantMap state = filter_state();
    const auto pick = [&value](const QStringList& values) {
        const int index = value.toInt();
        // Entry 0 of a list is the all-entry, so the values start at 1. With Ann and Bob, 2 gives
        // Bob, while 0 gives the empty text, and so does 5, because value() returns an empty
        // string past the end.
        return index >= 1 ? values.value(index - 1) : QString();
    };
    QVariant now;
    if (key == QLatin1String("shooter")) now = pick(_options.shooters);
    else if (key == QLatin1String("module")) now = pick(_options.modules);
    else if (key == QLatin1String("module_type")) now = pick(_options.module_types);
    else if (key == QLatin1String("exclude_edits")) now = value.toBool();
    else if (key == QLatin1String("date_range")) now = value.toMap();
    else return {};
    // A picked range counts even when it is the one shown; a list or the
    // toggle that shows what the model holds changed nothing.
    if (key != QLatin1String("date_range") && state.value(key) == now) return {};
    state[key] = now;
    return state;
}

// Options come from the completed matches in the date range, built again
// only when the range or the records changed; a selection that is gone falls
// back to the all-entry.
void StatsModel::rebuild_options() {
    // Starts as a copy of the current options, so when neither branch below runs the comparison
    // finds no change and options_changed is not emitted.
    StatsOptions options = _options;
    if (shows_simulator_view()) {
        // Takes only texts of acceptable length from the view. Empty ones are dropped because the
        // empty text stands for the all-entry.
        const auto texts = [this](const char* key) {
            QStringList out;
            for (const QVariant& v : _simulator_view.value(QLatin1String(key)).toList())
                if (v.typeId() == QMetaType::QString && !v.toString().isEmpty() && v.toString().size() <= MAX_OPTION_LENGTH) out.append(v.toString());
            return out;
        };
        options = {texts("shooters"), texts("modules"), texts("module_types")};
        // These lists did not come from this peer's records, so its own must be queried again if
        // the simulator's view is no longer shown.
        _options_for.reset();
    } else if (!_options_for || *_options_for != _filter.date_bounds) {
        options = StatsQuery::options(_records, _filter);
        _options_for = _filter.date_bounds;
    }
    if (options.shooters != _options.shooters || options.modules != _options.modules || options.module_types != _options.module_types) {
        _options = std::move(options);
        emit options_changed();
    }
    if (!_options.shooters.contains(_filter.shooter)) _filter.shooter.clear();
    if (!_options.modules.contains(_filter.module)) _filter.module.clear();
    if (!_options.module_types.contains(_filter.module_type)) _filter.module_type.clear();
    // Emitted even when the selected texts stayed the same, because their positions may have
    // moved: Bob goes from entry 2 to 3 when a name is added before his. It follows
    // options_changed, so the lists are in place first.
    emit selection_changed();
}

void StatsModel::recompute() {
    if (shows_simulator_view()) {
        _figures = StatsFigures::from_map(_simulator_view.value(QStringLiteral("figures")).toMap());
        const QVariantList xs = _simulator_view.value(QStringLiteral("days")).toList();
        const QVariantList ys = _simulator_view.value(QStringLiteral("averages")).toList();
        _series = StatsSeries{};
        // Stops at the shorter list, so x and y keep equal lengths: five days with four averages
        // give four points.
        for (qsizetype i = 0; i < std::min(xs.size(), ys.size()); ++i) {
            _series.x.append(xs.at(i).toDouble());
            _series.y.append(ys.at(i).toDouble());
        }
    } else {
        StatsView view = StatsQuery::view(_records, _filter);
        _figures = view.figures;
        _series = std::move(view.series);
    }
    emit figures_changed();
    publish_view();
}

void StatsModel::set_simulator_view(const QVariantMap& view) {
    // An unchanged view raises no signal, so recomputing to the same result does not announce it
    // again.
    if (view == _simulator_view) return;
    _simulator_view = view;
    emit simulator_view_changed();
}

// What the simulator shows, for the page's replication node to carry to the remotes.
void StatsModel::publish_view() {
    if (!_simulator) return;
    const auto list = [](const QStringList& texts) { return QVariantList(texts.cbegin(), texts.cend()); };
    QVariantList days, averages;
    for (double x : std::as_const(_series.x)) days.append(x);
    for (double y : std::as_const(_series.y)) averages.append(y);
    // rebuild_options, recompute and synchronized read these same keys on the receiving side, so a
    // key renamed here must be renamed there too.
    set_simulator_view({{QStringLiteral("state"), filter_state()},
                        {QStringLiteral("shooters"), list(_options.shooters)},
                        {QStringLiteral("modules"), list(_options.modules)},
                        {QStringLiteral("module_types"), list(_options.module_types)},
                        {QStringLiteral("figures"), _figures.to_map()},
                        {QStringLiteral("days"), days},
                        {QStringLiteral("averages"), averages}});
}

// The state's value for one list: "" selects the all-entry; a value that is
// no text, too long, or not among the options leaves the selection as is.
static void select_value(const QVariantMap& state, const char* key, const QStringList& options, QString& selected) {
    // A key missing from the state counts as the empty text and thus selects the all-entry.
    const QVariant v = state.value(QLatin1String(key), QString());
    if (v.typeId() != QMetaType::QString) return;
    const QString value = v.toString();
    if (value.isEmpty()) selected.clear();
    else if (value.size() <= StatsModel::MAX_OPTION_LENGTH && options.contains(value)) selected = value;
}

void StatsModel::apply_filter_state(const QVariantMap& state) {
    // The order matters: the range decides which options exist, and the selections are tested
    // against those options. Selecting first would refuse a shooter who appears only in the new
    // range.
    take_range(state.value(QStringLiteral("date_range")).toMap());
    rebuild_options();
    select_value(state, "shooter", _options.shooters, _filter.shooter);
    select_value(state, "module", _options.modules, _filter.module);
    select_value(state, "module_type", _options.module_types, _filter.module_type);
    _filter.exclude_edits = state.value(QStringLiteral("exclude_edits"), false).toBool();
    // rebuild_options has signalled already, but that was before the selections and the toggle
    // were taken from the state.
    emit selection_changed();
    recompute();
}

void StatsModel::reset(const QVariantMap& range) {
    _filter.exclude_edits = false;
    // A range that is incomplete or invalid leaves the current one in force; the other filters are
    // cleared either way.
    take_range(range);
    _filter.shooter.clear();
    _filter.module.clear();
    _filter.module_type.clear();
    rebuild_options();
    recompute();
}

// The simulator's filters, taken as they are there: its options come along.
void StatsModel::synchronized() {
    if (shows_simulator_view()) {
        const QVariantMap state = _simulator_view.value(QStringLiteral("state")).toMap();
        // The selections below are taken without a test, since this peer's options may still be
        // old. rebuild_options then loads the simulator's lists and clears whatever they do not
        // contain.
        take_range(state.value(QStringLiteral("date_range")).toMap());
        const auto text = [&state](const char* key) {
            const QVariant v = state.value(QLatin1String(key));
            return v.typeId() == QMetaType::QString ? v.toString() : QString();
        };
        _filter.shooter = text("shooter");
        _filter.module = text("module");
        _filter.module_type = text("module_type");
        _filter.exclude_edits = state.value(QStringLiteral("exclude_edits"), false).toBool();
    }
    // Also runs when no simulator view is shown; options and results then come from this peer's
    // own records and filters.
    rebuild_options();
    recompute();
}
