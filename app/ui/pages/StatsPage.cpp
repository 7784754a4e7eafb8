/*
 * Joins the statistics model to the picker, the chart, the saved records and the other peers. A
 * user's change runs in a loop: a control's handler asks the model for the resulting filter state,
 * _send passes it to the peers, and each one's _rpc_apply_filter_state hands it to its model,
 * whose signals then redraw the chart. The model's edition, the picker's range and the records are
 * set in that order when the page becomes ready, and only then is the simulator asked for its
 * filters.
 */
#include "app/ui/pages/StatsPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Files.h"
#include "app/globals/Globals.h"
#include "app/ui/components/DatePicker.h"
#include "app/ui/components/SimpleLineChart.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"

VELMO_LAYOUT_PATHS(ScenePaths::STATISTICS, {StatsPage::PICKER_PATH, StatsPage::CHART_PATH, StatsPage::SYNC_PATH});

StatsPage::StatsPage(QQuickItem* parent)
    : Node(parent),
      _snapshot(new PageSnapshot(this, "_rpc_apply_filter_state", [this] { return _model.state(); },
                                 [this](const QVariantMap& s) { _model.apply_filter_state(s); })) {
    // The simulator answers a late peer with the state every peer applies.
    using R = PeerRole;
    // Entries that name an object and a method are carried out there; the other two run this
    // page's own methods of the same name.
    peer_table({
        {"_rpc_go_home", R::AnyPeer, true},
        {"_rpc_request_filter_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_filter_state", R::AnyPeer, true, &_model, "apply_filter_state"},
        {"_rpc_reset_filters", R::AnyPeer, true},
    });
    connect(&_model, &StatsModel::figures_changed, this, &StatsPage::_show_chart);
    connect(&_model, &StatsModel::simulator_view_changed, this, &StatsPage::simulator_view_changed);
}

DatePicker* StatsPage::_picker() const { return required<DatePicker>(QLatin1String(PICKER_PATH)); }

void StatsPage::_ready() {
    const Globals* g = globals_of(this);
    _model.set_edition(g && g->is_remote(), g && g->is_main());
    // The name must match the page's Q_PROPERTY, whose setter passes a replicated value into the
    // model.
    if (auto* sync = required<MultiplayerSynchronizer>(QLatin1String(SYNC_PATH))) sync->properties = {QStringLiteral("simulator_view")};
    // The picker is connected before its default range is set, so a signal it emits for that range
    // already reaches the model.
    if (DatePicker* picker = _picker()) {
        // The picker's range as it stands, a half chosen one too, is the date filter.
        connect(picker, &DatePicker::calendar_changed, this, [this, picker] { _model.set_picker_range(picker->get_selected_date_range()); });
        // A completed range is stored locally first, then offered as a change, which sends nothing
        // if the model finds no difference.
        connect(picker, &DatePicker::date_range_selected, this, [this, picker] {
            const QVariantMap range = picker->get_selected_date_range();
            _model.set_picker_range(range);
            _send(_model.user_change(QStringLiteral("date_range"), range));
        });
        connect(picker, &DatePicker::date_selected, this, [this] { _send(_model.filter_state()); });
        connect(&_model, &StatsModel::date_range_set, picker, &DatePicker::set_date_range);
        _default_range();
    }
    Main* m = main_of(this);
    _model.set_records(StatsRecords::read_records(m ? m->Files.data() : nullptr));
    if (m && m->Files) connect(m->Files.data(), &Files::stats_saved, this, &StatsPage::_reload_records);
    // A remote shows the simulator's filters, not its own defaults.
    _snapshot->ask("_rpc_request_filter_state");
}

QVariantMap StatsPage::_default_range() {
    // Without a picker the range is an empty map, and a reset passes that on to the model.
    DatePicker* picker = _picker();
    if (!picker) return {};
    const QVariantMap range = StatsModel::default_range(qint64(tree()->unix_time()));
    picker->set_default_range(range.value(QStringLiteral("start_date")).toMap(), range.value(QStringLiteral("end_date")).toMap());
    return range;
}

// A match saved while the page is shown: only its month is parsed again.
void StatsPage::_reload_records() {
    Main* m = main_of(this);
    _model.set_records(StatsRecords::read_records(m ? m->Files.data() : nullptr));
}

void StatsPage::_show_chart() {
    auto* chart = required<SimpleLineChart>(QLatin1String(CHART_PATH));
    if (!chart) return;
    const StatsSeries& series = _model.series();
    // An empty series has to clear the chart, or the line of the previous filters would stay on
    // it.
    if (series.x.isEmpty()) {
        chart->clear_series();
        return;
    }
    chart->set_title(QLatin1String(CHART_TITLE));
    chart->set_series(series.x, series.y);
}

void StatsPage::_send(const QVariantMap& state) {
    // The empty map is what stops echoes: when a received state moves a control and its handler
    // runs, user_change finds nothing new and no further call goes out.
    if (!state.isEmpty()) rpc(QStringLiteral("_rpc_apply_filter_state"), {state});
}

// With shooters A and B the list reads "All Shooters", A, B, so index 2 means B and index 0 lifts
// the filter.
void StatsPage::_on_shooter_selected(int index) { _send(_model.user_change(QStringLiteral("shooter"), index)); }
void StatsPage::_on_module_selected(int index) { _send(_model.user_change(QStringLiteral("module"), index)); }
void StatsPage::_on_module_type_selected(int index) { _send(_model.user_change(QStringLiteral("module_type"), index)); }
void StatsPage::_on_hide_edits_toggled(bool on) { _send(_model.user_change(QStringLiteral("exclude_edits"), on)); }
void StatsPage::_on_home_button_up() { rpc(QStringLiteral("_rpc_go_home")); }
void StatsPage::_on_reset_button_up() { rpc(QStringLiteral("_rpc_reset_filters")); }
void StatsPage::_on_synchronized() { _model.synchronized(); }

void StatsPage::_rpc_go_home() {
    // Several peers may press home at nearly the same time; the flag lets only the first call
    // start the scene change.
    if (_going_home) return;
    _going_home = true;
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME)));
}

// The range is not sent with the call: each peer works it out from its own tree's clock.
void StatsPage::_rpc_reset_filters() { _model.reset(_default_range()); }
