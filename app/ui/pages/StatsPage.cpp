#include "app/ui/pages/StatsPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Files.h"
#include "app/globals/Globals.h"
#include "app/ui/components/DatePicker.h"
#include "app/ui/components/SimpleLineChart.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include <QDateTime>

VELMO_LAYOUT_PATHS(ScenePaths::STATISTICS, {StatsPage::PICKER_PATH, StatsPage::CHART_PATH, StatsPage::SYNC_PATH});

StatsPage::StatsPage(QQuickItem* parent) : Node(parent) {
    rpc_config(QStringLiteral("_rpc_go_home"), RpcMode::AnyPeer, true, true);
    rpc_config(QStringLiteral("_rpc_request_filter_state"), RpcMode::AnyPeer, true, true);
    rpc_config(QStringLiteral("_rpc_apply_filter_state"), RpcMode::AnyPeer, true, true);
    rpc_config(QStringLiteral("_rpc_reset_filters"), RpcMode::AnyPeer, true, true);
}

DatePicker* StatsPage::_picker() const { return required<DatePicker>(QLatin1String(PICKER_PATH)); }

void StatsPage::_ready() {
    Main* m = main_of(this);
    if (auto* sync = required<MultiplayerSynchronizer>(QLatin1String(SYNC_PATH))) sync->properties = {QStringLiteral("simulator_view")};
    _records = StatsRecords::read_records(m ? m->Files.data() : nullptr);
    if (m && m->Files) connect(m->Files.data(), &Files::stats_saved, this, &StatsPage::_reload_records);
    _set_default_date_range();
    _rebuild_options();
    if (DatePicker* picker = _picker()) {
        connect(picker, &DatePicker::date_range_selected, this, [this] { _send_filter_state(); });
        connect(picker, &DatePicker::date_selected, this, [this] { _send_filter_state(); });
    }
    _recompute();
    tree()->call_deferred(this, [this] {
        const Globals* g = globals_of(this);
        if (g && g->is_remote() && multiplayer()->has_multiplayer_peer() && !multiplayer()->is_server())
            rpc_id(1, QStringLiteral("_rpc_request_filter_state"));
    });
}

// The last 31 days up to today. Filter bounds are UTC days, so "today" is the
// UTC date too: a match just finished west of UTC in the local evening shows.
void StatsPage::_set_default_date_range() {
    DatePicker* picker = _picker();
    if (!picker) return;
    const qint64 now = qint64(tree()->unix_time());
    const QDate end = QDateTime::fromSecsSinceEpoch(now, Qt::UTC).date();
    const qint64 end_midnight = end.startOfDay(Qt::UTC).toSecsSinceEpoch();
    const QDate start = QDateTime::fromSecsSinceEpoch(end_midnight - 2592000, Qt::UTC).date();
    picker->default_start_date = DatePicker::make_date(start.year(), start.month(), start.day());
    picker->default_end_date = DatePicker::make_date(end.year(), end.month(), end.day());
    emit picker->defaults_changed();
    picker->set_date_range(picker->default_start_date, picker->default_end_date);
}

void StatsPage::_update_date_filter() {
    _filter.date_bounds.reset();
    DatePicker* picker = _picker();
    if (!picker) return;
    const QVariantMap range = picker->get_selected_date_range();
    const QVariantMap s = range.value(QStringLiteral("start_date")).toMap();
    const QVariantMap e = range.value(QStringLiteral("end_date")).toMap();
    if (!range.value(QStringLiteral("is_complete")).toBool() || s.isEmpty() || e.isEmpty()) return;
    auto v = [](const QVariantMap& d, const char* k) { return d.value(QLatin1String(k)).toInt(); };
    _filter.date_bounds = StatsQuery::utc_day_bounds(v(s, "year"), v(s, "month"), v(s, "day"), v(e, "year"),
                                                     v(e, "month"), v(e, "day"));
}

QStringList StatsPage::_options_with_all(const char* all, const QStringList& values) {
    return QStringList{QLatin1String(all)} + values;
}

int StatsPage::_index_of(const QStringList& values, const QString& value) {
    return value.isEmpty() ? 0 : int(values.indexOf(value)) + 1;
}

QString StatsPage::_pick(const QStringList& values, int index) { return index >= 1 ? values.value(index - 1) : QString(); }

// Options come from the completed matches in the date range, built again
// only when the range or the records changed; a selection that is gone falls
// back to the all-entry.
void StatsPage::_rebuild_options() {
    _update_date_filter();
    StatsOptions options = _options;
    if (_shows_simulator_view()) {
        const auto texts = [this](const char* key) {
            QStringList out;
            for (const QVariant& v : _simulator_view.value(QLatin1String(key)).toList())
                if (v.typeId() == QMetaType::QString && !v.toString().isEmpty() && v.toString().size() <= MAX_OPTION_LENGTH) out.append(v.toString());
            return out;
        };
        options = {texts("shooters"), texts("modules"), texts("module_types")};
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
    emit selection_changed();
}

void StatsPage::_recompute() {
    _update_date_filter();
    if (_shows_simulator_view()) {
        _figures = StatsFigures::from_map(_simulator_view.value(QStringLiteral("figures")).toMap());
        const QVariantList xs = _simulator_view.value(QStringLiteral("days")).toList();
        const QVariantList ys = _simulator_view.value(QStringLiteral("averages")).toList();
        _series = StatsSeries{};
        for (qsizetype i = 0; i < std::min(xs.size(), ys.size()); ++i) {
            _series.x.append(xs.at(i).toDouble());
            _series.y.append(ys.at(i).toDouble());
        }
    } else {
        StatsView view = StatsQuery::view(_records, _filter);
        _figures = view.figures;
        _series = std::move(view.series);
    }
    if (auto* chart = required<SimpleLineChart>(QLatin1String(CHART_PATH))) {
        if (_series.x.isEmpty()) chart->clear_series();
        else {
            chart->set_title(QLatin1String(CHART_TITLE));
            chart->set_series(_series.x, _series.y);
        }
    }
    emit figures_changed();
    _publish_view();
}

// A match saved while the page is shown: only its month is parsed again.
void StatsPage::_reload_records() {
    Main* m = main_of(this);
    _records = StatsRecords::read_records(m ? m->Files.data() : nullptr);
    _options_for.reset();
    _guard = true;
    _rebuild_options();
    _recompute();
    _guard = false;
}

bool StatsPage::_shows_simulator_view() const {
    const Globals* g = globals_of(this);
    return !_simulator_view.isEmpty() && g && g->is_remote();
}

void StatsPage::set_simulator_view(const QVariantMap& view) {
    if (view == _simulator_view) return;
    _simulator_view = view;
    emit simulator_view_changed();
}

// What the simulator shows, for its replication node to carry to the remotes.
void StatsPage::_publish_view() {
    const Globals* g = globals_of(this);
    if (!g || !g->is_main()) return;
    const auto list = [](const QStringList& texts) { return QVariantList(texts.cbegin(), texts.cend()); };
    QVariantList days, averages;
    for (double x : std::as_const(_series.x)) days.append(x);
    for (double y : std::as_const(_series.y)) averages.append(y);
    set_simulator_view({{QStringLiteral("state"), filter_state()},
                        {QStringLiteral("shooters"), list(_options.shooters)},
                        {QStringLiteral("modules"), list(_options.modules)},
                        {QStringLiteral("module_types"), list(_options.module_types)},
                        {QStringLiteral("figures"), _figures.to_map()},
                        {QStringLiteral("days"), days},
                        {QStringLiteral("averages"), averages}});
}

// The simulator's filters, set here as they are there (under the guard).
void StatsPage::_adopt_simulator_view() {
    const QVariantMap state = _simulator_view.value(QStringLiteral("state")).toMap();
    _apply_date_range(state.value(QStringLiteral("date_range")).toMap());
    const auto text = [&state](const char* key) {
        const QVariant v = state.value(QLatin1String(key));
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    };
    _filter.shooter = text("shooter");
    _filter.module = text("module");
    _filter.module_type = text("module_type");
    _filter.exclude_edits = state.value(QStringLiteral("exclude_edits"), false).toBool();
}

QVariantMap StatsPage::filter_state() const {
    const DatePicker* picker = _picker();
    return {{QStringLiteral("shooter"), _filter.shooter},
            {QStringLiteral("module"), _filter.module},
            {QStringLiteral("module_type"), _filter.module_type},
            {QStringLiteral("exclude_edits"), _filter.exclude_edits},
            {QStringLiteral("date_range"), picker ? picker->get_selected_date_range() : QVariantMap()}};
}

// A user's change is not applied locally first: the state goes to every peer
// (the caller included), so one change looks the same everywhere.
void StatsPage::_send_filter_state(const QString& key, const QVariant& value) {
    if (_guard) return;
    QVariantMap state = filter_state();
    if (!key.isEmpty()) state[key] = value;
    rpc(QStringLiteral("_rpc_apply_filter_state"), {state});
}

void StatsPage::_on_shooter_selected(int index) { _send_filter_state(QStringLiteral("shooter"), _pick(_options.shooters, index)); }
void StatsPage::_on_module_selected(int index) { _send_filter_state(QStringLiteral("module"), _pick(_options.modules, index)); }
void StatsPage::_on_module_type_selected(int index) {
    _send_filter_state(QStringLiteral("module_type"), _pick(_options.module_types, index));
}
void StatsPage::_on_hide_edits_toggled(bool on) { _send_filter_state(QStringLiteral("exclude_edits"), on); }

void StatsPage::_on_home_button_up() { rpc(QStringLiteral("_rpc_go_home")); }
void StatsPage::_on_reset_button_up() { rpc(QStringLiteral("_rpc_reset_filters")); }

void StatsPage::_on_synchronized() {
    _guard = true;
    if (_shows_simulator_view()) _adopt_simulator_view();
    _rebuild_options();
    _recompute();
    _guard = false;
}

void StatsPage::_rpc_go_home() {
    if (_going_home) return;
    _going_home = true;
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}

void StatsPage::_rpc_request_filter_state() {
    const int sender = multiplayer()->get_remote_sender_id();
    const Globals* g = globals_of(this);
    if (!g || !g->is_main() || sender <= 0) return;
    rpc_id(sender, QStringLiteral("_rpc_apply_filter_state"), {filter_state()});
}

// A date of a received range, or an empty record when it is no valid date.
static QVariantMap checked_date(const QVariant& v) {
    const QVariantMap d = v.toMap();
    bool ok_y = false, ok_m = false, ok_d = false;
    const int y = d.value(QStringLiteral("year")).toInt(&ok_y);
    const int m = d.value(QStringLiteral("month")).toInt(&ok_m);
    const int day = d.value(QStringLiteral("day")).toInt(&ok_d);
    if (!ok_y || !ok_m || !ok_d || !DatePicker::is_valid_date(m, day, y)) return {};
    return DatePicker::make_date(y, m, day);
}

// The state's value for one list: "" selects the all-entry; a value that is
// no text, too long, or not among the options leaves the selection as is.
static void select_value(const QVariantMap& state, const char* key, const QStringList& options, QString& selected) {
    const QVariant v = state.value(QLatin1String(key), QString());
    if (v.typeId() != QMetaType::QString) return;
    const QString value = v.toString();
    if (value.isEmpty()) selected.clear();
    else if (value.size() <= StatsPage::MAX_OPTION_LENGTH && options.contains(value)) selected = value;
}

// A complete range of valid dates goes into the picker; anything else leaves its range.
void StatsPage::_apply_date_range(const QVariantMap& range) {
    DatePicker* picker = _picker();
    if (!picker || !range.value(QStringLiteral("is_complete")).toBool()) return;
    QVariantMap start = checked_date(range.value(QStringLiteral("start_date")));
    QVariantMap end = checked_date(range.value(QStringLiteral("end_date")));
    if (start.isEmpty() || end.isEmpty()) return;
    if (DatePicker::day_number(start) > DatePicker::day_number(end)) std::swap(start, end);
    // Every change sends the range along: the same range builds no new calendar.
    const QVariantMap now = picker->get_selected_date_range();
    if (now.value(QStringLiteral("is_complete")).toBool() &&
        DatePicker::day_number(now.value(QStringLiteral("start_date")).toMap()) == DatePicker::day_number(start) &&
        DatePicker::day_number(now.value(QStringLiteral("end_date")).toMap()) == DatePicker::day_number(end))
        return;
    picker->set_date_range(start, end);
}

void StatsPage::_rpc_apply_filter_state(const QVariantMap& state) {
    _guard = true;
    _apply_date_range(state.value(QStringLiteral("date_range")).toMap());
    _rebuild_options();
    select_value(state, "shooter", _options.shooters, _filter.shooter);
    select_value(state, "module", _options.modules, _filter.module);
    select_value(state, "module_type", _options.module_types, _filter.module_type);
    _filter.exclude_edits = state.value(QStringLiteral("exclude_edits"), false).toBool();
    emit selection_changed();
    _recompute();
    _guard = false;
}

void StatsPage::_rpc_reset_filters() {
    _guard = true;
    _filter.exclude_edits = false;
    _set_default_date_range();
    _filter.shooter.clear();
    _filter.module.clear();
    _filter.module_type.clear();
    _rebuild_options();
    _recompute();
    _guard = false;
}
