#include "app/ui/pages/CalibrationModel.h"
#include "app/globals/calibration/CalibrationSampleCentre.h"
#include <cmath>

int CalibrationModel::grid_size(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!v.isValid() || !ok || !std::isfinite(d)) return MIN_GRID;
    return int(qBound(double(MIN_GRID), std::trunc(d), double(MAX_GRID)));
}

void CalibrationModel::set_grid(const QVariant& rows, const QVariant& cols) {
    _rows = grid_size(rows);
    _cols = grid_size(cols);
}

// Column by column: the first column top to bottom, then the next.
QPointF CalibrationModel::position_for_index(int index, const QRectF& area) const {
    const int c = index / _rows, r = index % _rows;
    const double fx = double(c) / qMax(1, _cols - 1), fy = double(r) / qMax(1, _rows - 1);
    return {area.x() + TARGET_INSET + fx * (area.width() - 2 * TARGET_INSET),
            area.y() + TARGET_INSET + fy * (area.height() - 2 * TARGET_INSET)};
}

void CalibrationModel::reset(const QRectF& area) {
    ++_sequence;
    _target_index = 0;
    _screen.clear();
    _touch.clear();
    stop_sampling();
    for (int i = 0; i < total_targets(); ++i) _screen.append(position_for_index(i, area));
}

void CalibrationModel::target_shown(const QPointF& position) {
    _screen[_target_index] = position;
    _waiting = true;
}

bool CalibrationModel::begin_sampling(const QPointF& position, int touch_index) {
    if (!_waiting || _sampling.active) return false;
    if (_target_index == 0) set_controls(_asking, true);
    _waiting = false;
    _sampling = Sampling{};
    _sampling.active = true;
    _sampling.touch_index = touch_index;
    _sampling.warmup_left = SAMPLE_WARMUP_SECONDS;
    _sampling.pointer = position;
    return true;
}

void CalibrationModel::pointer_moved(int touch_index, const QPointF& position) {
    if (_sampling.active && touch_index == _sampling.touch_index) _sampling.pointer = position;
}

// A long frame takes several samples.
void CalibrationModel::advance(double delta) {
    if (!_sampling.active) return;
    if (_sampling.warmup_left > 0.0) {
        _sampling.warmup_left -= delta;
        if (_sampling.warmup_left > 0.0) return;
        _sampling.clock = -_sampling.warmup_left;
    }
    _sampling.clock += delta;
    while (_sampling.clock >= SAMPLE_INTERVAL) {
        _sampling.clock -= SAMPLE_INTERVAL;
        if (!_sampling.frozen) _sampling.samples.append(_sampling.pointer);
    }
}

void CalibrationModel::mark_frame(int frame) {
    if (_sampling.active && frame >= SAMPLING_END_FRAME) _sampling.frozen = true;
}

bool CalibrationModel::finish_target() {
    if (_touch.size() <= _target_index) _touch.resize(_target_index + 1);
    _touch[_target_index] = calibration::compute_sample_point(_sampling.samples, _sampling.pointer);
    stop_sampling();
    ++_target_index;
    return _target_index >= total_targets();
}

QList<QPointF> CalibrationModel::row_major(const QList<QPointF>& points) const {
    QList<QPointF> out(total_targets());
    for (int i = 0; i < total_targets() && i < points.size(); ++i) out[(i % _rows) * _cols + i / _rows] = points[i];
    return out;
}

void CalibrationModel::set_controls(bool asking, bool shooting) {
    const bool was = controls_visible(), was_asking = _asking;
    _asking = asking;
    _shooting = shooting;
    if (controls_visible() != was) emit controls_visible_changed();
    if (_asking != was_asking) emit asking_changed();
}

void CalibrationModel::set_calibrated(bool on) {
    if (_calibrated == on) return;
    _calibrated = on;
    emit calibrated_changed();
}

void CalibrationModel::set_asking(bool on) { set_controls(on, _shooting); }
void CalibrationModel::show_controls() { set_controls(false, false); }

// The simulator's hiding of its controls while it measures is its own.
QVariantMap CalibrationModel::state() const { return {{QLatin1String(ASKING_KEY), _asking}}; }

void CalibrationModel::take_whole(const QVariantMap& state) {
    const QVariant asking = state.value(QLatin1String(ASKING_KEY));
    if (asking.typeId() == QMetaType::Bool) set_asking(asking.toBool());
}
