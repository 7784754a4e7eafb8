#pragma once
// The statistics dashboard: the node that puts its model (StatsModel: the
// records, filters, options, figures and their rules) in the tree, reads
// the records when the page is shown and again when a match is saved
// meanwhile, carries the picker's range and the chart, and declares the
// page's peer table. The filter state travels between the peers; the
// simulator's view (simulator_view) is replicated to the remotes, which
// show it in place of what their copies would give.
#include "app/ui/pages/StatsModel.h"
#include "engine/Node.h"
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class DatePicker;
class PageSnapshot;

class StatsPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StatsModel* model READ model CONSTANT)
    Q_PROPERTY(QVariantMap simulator_view READ simulator_view WRITE set_simulator_view NOTIFY simulator_view_changed)
public:
    explicit StatsPage(QQuickItem* parent = nullptr);

    static constexpr const char* CHART_TITLE = "Avg. Match Scores";
    static constexpr const char* PICKER_PATH = "Filters/DatePicker";
    static constexpr const char* CHART_PATH = "Chart";
    static constexpr const char* SYNC_PATH = "Sync";

    StatsModel* model() { return &_model; }
    const StatsModel* model() const { return &_model; }
    // The simulator's filter state, option lists, figures and chart series;
    // empty on a remote until the simulator's arrives.
    QVariantMap simulator_view() const { return _model.simulator_view(); }
    void set_simulator_view(const QVariantMap& view) { _model.set_simulator_view(view); }

    // User changes from the layout (by list index; 0 is the all-entry).
    Q_INVOKABLE void _on_shooter_selected(int index);
    Q_INVOKABLE void _on_module_selected(int index);
    Q_INVOKABLE void _on_module_type_selected(int index);
    Q_INVOKABLE void _on_hide_edits_toggled(bool on);
    Q_INVOKABLE void _on_home_button_up();
    Q_INVOKABLE void _on_reset_button_up();
    // The replication node reported an update.
    Q_INVOKABLE void _on_synchronized();

    // RPCs without a model command (see the peer table).
    Q_INVOKABLE void _rpc_go_home();
    Q_INVOKABLE void _rpc_reset_filters();

    void _ready() override;

signals:
    void simulator_view_changed();

private:
    // The default range for today, set as the picker's defaults.
    QVariantMap _default_range();
    void _reload_records();
    void _show_chart();
    // A user's change goes to every peer (the caller included), not applied
    // here first, so one change looks the same everywhere.
    void _send(const QVariantMap& state);
    DatePicker* _picker() const;

    StatsModel _model;
    PageSnapshot* _snapshot;
    bool _going_home = false;
};
