#include "app/controllers/match/ScoreModel.h"
#include "app/controllers/match/ShotFacts.h"
#include "app/controllers/match/ScoreValue.h"
#include <QMetaProperty>
#include <algorithm>

ScoreModel::ScoreModel(Redo redo, QObject* parent) : QObject(parent), _redo(redo) {}

bool ScoreModel::set_remaining_seconds(int s) {
    s = std::max(0, s);
    if (_remaining_seconds == s) return false;
    _remaining_seconds = s;
    emit countdown_changed();
    return true;
}

void ScoreModel::set_counting(bool v) {
    if (_counting == v) return;
    _counting = v;
    emit countdown_changed();
}

bool ScoreModel::closes_round() const {
    const int n = int(_shooters.size());
    if (_arrows_per_round <= 0 || n == 0 || _current_shooter < n - 1) return false;
    int last;
    if (_round_count <= 1) {
        last = std::max((_total_shots > 0 ? _total_shots : _arrows_per_round) - 1, 0);
    } else if (_current_round < _round_count - 1) {
        last = _arrows_per_round - 1;
    } else {
        const int total = _total_shots > 0 ? _total_shots : _round_count * _arrows_per_round;
        const int in_final = total - (_round_count - 1) * _arrows_per_round;
        last = in_final > 0 ? in_final - 1 : _arrows_per_round - 1;
    }
    return _current_arrow >= last;
}

static QString name_at(const QVariantList& shooters, int i) { return shooters.value(i).toMap().value(QStringLiteral("name")).toString(); }

QString ScoreModel::next_shooter_name() const {
    const int n = int(_shooters.size());
    return n == 0 ? QString() : name_at(_shooters, (std::clamp(_current_shooter, 0, n - 1) + 1) % n);
}

QString ScoreModel::current_shooter_name() const {
    const int n = int(_shooters.size());
    return n == 0 ? QString() : name_at(_shooters, std::clamp(_current_shooter, 0, n - 1));
}

QList<QVariantMap> ScoreModel::board_records() const {
    QList<QVariantMap> records;
    for (const QVariant& v : _shooters)
        if (ScoreValue::is_record(v)) records.append(v.toMap());
    if (_lower_score_is_better) {
        const bool display = _use_display_score;
        std::stable_sort(records.begin(), records.end(), [display](const QVariantMap& a, const QVariantMap& b) {
            return Ranking::sort_total(a, display) < Ranking::sort_total(b, display);
        });
    }
    return records;
}

QString ScoreModel::selected_id() const {
    const bool in_range = _current_shooter >= 0 && _current_shooter < _shooters.size();
    return in_range ? _shooters[_current_shooter].toMap().value(QStringLiteral("id")).toString() : QString();
}

QList<RankedShooter> ScoreModel::ranked_cards() const {
    return Ranking::rank(_stats_shooters.isEmpty() ? _shooters : _stats_shooters, _use_display_score, _lower_score_is_better);
}

ScoreModel::CardStats ScoreModel::count_card(const QVariantList& shots, bool show_criticals) {
    CardStats c;
    ShotTimeMean mean;
    for (const QVariant& entry : shots) {
        const ShotFacts s = ShotFacts::read(entry);
        if (s.score > 0) ++c.hits;
        else ++c.misses;
        if (show_criticals && s.is_critical()) ++c.criticals;
        mean.add(s.shot_time);
    }
    c.avg_shot_time = mean.value();
    return c;
}

// ---- the whole state ---------------------------------------------------------

QVariantMap ScoreModel::state() const {
    QVariantMap s;
    for (int i = metaObject()->propertyOffset(); i < metaObject()->propertyCount(); ++i) {
        const QMetaProperty p = metaObject()->property(i);
        if (p.isWritable()) s.insert(QLatin1String(p.name()), p.read(this));
    }
    return s;
}

// Every writable property is part of the state; a value of another kind
// than the property's is not taken.
void ScoreModel::take(const QVariantMap& state) {
    for (int i = metaObject()->propertyOffset(); i < metaObject()->propertyCount(); ++i) {
        const QMetaProperty p = metaObject()->property(i);
        const QVariant v = state.value(QLatin1String(p.name()));
        if (!p.isWritable() || !v.isValid()) continue;
        const bool fits = p.metaType() == QMetaType::fromType<int>() ? (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                                                                       : v.metaType() == p.metaType();
        if (fits) p.write(this, v);
    }
}

// ---- ending --------------------------------------------------------------------

bool ScoreModel::finish() {
    if (_finished) return false;
    _finished = true;
    return true;
}

void ScoreModel::continue_match() {
    if (finish()) emit completed();
}

void ScoreModel::redo() {
    if (_redo != Redo::None && finish()) emit redo_requested();
}
