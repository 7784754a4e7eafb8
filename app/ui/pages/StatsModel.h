#pragma once
// The statistics page's state and rules, apart from any tree, peer or file:
// the records read, the filters (with the date range the picker shows), the
// option lists, the figures with their texts and the chart series. A
// remote that has the simulator's view (simulator_view: its filters,
// options, figures and series, from its records as they are now) shows
// that in place of what its copies, downloaded when it joined, would give.
#include "app/statistics/StatsQuery.h"
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

class StatsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the statistics page")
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
public:
    explicit StatsModel(QObject* parent = nullptr);

    static constexpr const char* ALL_SHOOTERS = "All Shooters";
    static constexpr const char* ALL_MODULES = "All Modules";
    static constexpr const char* ALL_TYPES = "All Types";
    // A filter value from a peer longer than any name we keep is no option.
    static constexpr int MAX_OPTION_LENGTH = 256;

    QStringList shooter_options() const { return with_all(ALL_SHOOTERS, _options.shooters); }
    QStringList module_options() const { return with_all(ALL_MODULES, _options.modules); }
    QStringList module_type_options() const { return with_all(ALL_TYPES, _options.module_types); }
    int shooter_index() const { return index_of(_options.shooters, _filter.shooter); }
    int module_index() const { return index_of(_options.modules, _filter.module); }
    int module_type_index() const { return index_of(_options.module_types, _filter.module_type); }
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

    // The last 31 UTC days up to now's UTC date, as the picker takes it:
    // filter bounds are UTC days, so a match just finished west of UTC in
    // the local evening shows.
    static QVariantMap default_range(qint64 now);

    // This peer's edition: a remote shows the simulator's view once it has
    // it; the simulator publishes its view after every recompute.
    void set_edition(bool remote, bool simulator);
    // The records read (when the page is shown and after a save): options
    // and figures are built anew, nothing is sent.
    void set_records(QVector<StatsMatch> records);
    // The picker's range as it stands (half chosen: no date filter); the
    // next recompute uses it.
    void set_picker_range(const QVariantMap& range);

    // The filters as they travel between peers; the whole state a late peer takes.
    QVariantMap filter_state() const;
    QVariantMap state() const { return filter_state(); }
    // A user's change of one filter: the state to send, or an empty map
    // when it changes nothing (a control echoing the model). For the lists,
    // the value is the index picked (0 is the all-entry).
    QVariantMap user_change(const QString& key, const QVariant& value) const;

    // Applies a received state: its complete range of valid dates, the
    // options rebuilt, each value among them (or "" for all) selected,
    // HideEdits, the figures recomputed. A value that is no text, too long
    // or no option leaves that selection.
    Q_INVOKABLE void apply_filter_state(const QVariantMap& state);
    // HideEdits off, the range given, every all-entry selected.
    void reset(const QVariantMap& range);

    QVariantMap simulator_view() const { return _simulator_view; }
    void set_simulator_view(const QVariantMap& view);
    // A replicated update arrived: a remote takes the simulator's filters
    // from its view; options and figures are built again.
    void synchronized();

signals:
    void options_changed();
    void selection_changed();
    void figures_changed();
    void simulator_view_changed();
    // A range this model decided, for the picker to show.
    void date_range_set(const QVariantMap& start, const QVariantMap& end);

private:
    static QStringList with_all(const char* all, const QStringList& values) { return QStringList{QLatin1String(all)} + values; }
    static int index_of(const QStringList& values, const QString& value) {
        return value.isEmpty() ? 0 : int(values.indexOf(value)) + 1;
    }
    bool shows_simulator_view() const { return _remote && !_simulator_view.isEmpty(); }
    void set_range(const QVariantMap& range);
    void take_range(const QVariantMap& range);
    void rebuild_options();
    void recompute();
    void publish_view();

    bool _remote = false;
    bool _simulator = false;
    QVector<StatsMatch> _records;
    StatsFilter _filter;
    QVariantMap _range;   // DateRangeRecord
    StatsOptions _options;
    // The date bounds the option lists were built for; none while they must be built.
    std::optional<std::optional<std::pair<qint64, qint64>>> _options_for;
    QVariantMap _simulator_view;
    StatsFigures _figures;
    StatsSeries _series;
};
