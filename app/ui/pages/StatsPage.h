#pragma once
// The statistics dashboard: every match record of the "stats" folder, read
// when the page is shown and again when a match is saved meanwhile, narrowed
// by a date range, a shooter, a module, a module type and whether re-done or
// edited shots count, shown as four tiles, a line of further figures and the
// average match total per UTC day. The filter state travels between the
// peers; the simulator computes from its records as they are now and
// replicates what it shows (simulator_view), which a remote shows in place of
// what its copies, downloaded when it joined, would give.
#include "app/statistics/StatsQuery.h"
#include "engine/Node.h"
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class DatePicker;
class SimpleLineChart;

class StatsPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList shooter_options READ shooter_options NOTIFY options_changed)
    Q_PROPERTY(QStringList module_options READ module_options NOTIFY options_changed)
    Q_PROPERTY(QStringList module_type_options READ module_type_options NOTIFY options_changed)
    Q_PROPERTY(int shooter_index READ shooter_index NOTIFY selection_changed)
    Q_PROPERTY(int module_index READ module_index NOTIFY selection_changed)
    Q_PROPERTY(int module_type_index READ module_type_index NOTIFY selection_changed)
    Q_PROPERTY(bool hide_edits READ hide_edits NOTIFY selection_changed)
    Q_PROPERTY(QString match_count_text READ match_count_text NOTIFY figures_changed)
    Q_PROPERTY(QString shot_count_text READ shot_count_text NOTIFY figures_changed)
    Q_PROPERTY(QString total_score_text READ total_score_text NOTIFY figures_changed)
    Q_PROPERTY(QString hit_rate_text READ hit_rate_text NOTIFY figures_changed)
    Q_PROPERTY(QString hits_misses_text READ hits_misses_text NOTIFY figures_changed)
    Q_PROPERTY(bool chart_visible READ chart_visible NOTIFY figures_changed)
    Q_PROPERTY(QVariantMap simulator_view READ simulator_view WRITE set_simulator_view NOTIFY simulator_view_changed)
public:
    explicit StatsPage(QQuickItem* parent = nullptr);

    static constexpr const char* ALL_SHOOTERS = "All Shooters";
    static constexpr const char* ALL_MODULES = "All Modules";
    static constexpr const char* ALL_TYPES = "All Types";
    static constexpr const char* CHART_TITLE = "Avg. Match Scores";
    static constexpr const char* PICKER_PATH = "Filters/DatePicker";
    static constexpr const char* CHART_PATH = "Chart";
    // A filter value from a peer longer than any name we keep is no option.
    static constexpr int MAX_OPTION_LENGTH = 256;
    static constexpr const char* SYNC_PATH = "Sync";

    QStringList shooter_options() const { return _options_with_all(ALL_SHOOTERS, _options.shooters); }
    QStringList module_options() const { return _options_with_all(ALL_MODULES, _options.modules); }
    QStringList module_type_options() const { return _options_with_all(ALL_TYPES, _options.module_types); }
    int shooter_index() const { return _index_of(_options.shooters, _filter.shooter); }
    int module_index() const { return _index_of(_options.modules, _filter.module); }
    int module_type_index() const { return _index_of(_options.module_types, _filter.module_type); }
    bool hide_edits() const { return _filter.exclude_edits; }
    QString match_count_text() const { return QString::number(_figures.matches); }
    QString shot_count_text() const { return QString::number(_figures.shots); }
    QString total_score_text() const { return QString::number(_figures.total_score); }
    QString hit_rate_text() const { return QString::asprintf("%d%%", _figures.hit_rate_percent()); }
    QString hits_misses_text() const { return _figures.hits_misses_text(); }
    bool chart_visible() const { return !_series.x.isEmpty(); }

    const QVector<StatsMatch>& records() const { return _records; }
    const StatsFilter& filter() const { return _filter; }
    const StatsFigures& figures() const { return _figures; }
    const StatsSeries& series() const { return _series; }
    // The filters as they travel between peers.
    QVariantMap filter_state() const;
    // The simulator's filter state, option lists, figures and chart series;
    // empty on a remote until the simulator's arrives.
    QVariantMap simulator_view() const { return _simulator_view; }
    void set_simulator_view(const QVariantMap& view);

    // User changes from the layout (by list index; 0 is the all-entry).
    Q_INVOKABLE void _on_shooter_selected(int index);
    Q_INVOKABLE void _on_module_selected(int index);
    Q_INVOKABLE void _on_module_type_selected(int index);
    Q_INVOKABLE void _on_hide_edits_toggled(bool on);
    Q_INVOKABLE void _on_home_button_up();
    Q_INVOKABLE void _on_reset_button_up();
    // The replication node reported an update.
    Q_INVOKABLE void _on_synchronized();

    // RPCs: any peer, run on the caller too, reliable.
    Q_INVOKABLE void _rpc_go_home();
    Q_INVOKABLE void _rpc_request_filter_state();
    Q_INVOKABLE void _rpc_apply_filter_state(const QVariantMap& state);
    Q_INVOKABLE void _rpc_reset_filters();

    void _ready() override;

signals:
    void options_changed();
    void selection_changed();
    void figures_changed();
    void simulator_view_changed();

private:
    static QStringList _options_with_all(const char* all, const QStringList& values);
    static int _index_of(const QStringList& values, const QString& value);
    static QString _pick(const QStringList& values, int index);
    void _set_default_date_range();
    void _rebuild_options();
    void _recompute();
    void _reload_records();
    // A remote that has the simulator's view shows it, not its own copies.
    bool _shows_simulator_view() const;
    void _adopt_simulator_view();
    void _apply_date_range(const QVariantMap& range);
    void _publish_view();
    // Sends the current state, with key set to value when a key is given.
    void _send_filter_state(const QString& key = {}, const QVariant& value = {});
    void _update_date_filter();
    DatePicker* _picker() const;

    QVector<StatsMatch> _records;
    StatsFilter _filter;
    StatsOptions _options;
    // The date bounds the option lists were built for; none while they must be built.
    std::optional<std::optional<std::pair<qint64, qint64>>> _options_for;
    QVariantMap _simulator_view;
    StatsFigures _figures;
    StatsSeries _series;
    bool _guard = false;
    bool _going_home = false;
};
