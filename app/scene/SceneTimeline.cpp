/*
 * Keeps a clamped playback position over keyed point tracks and timed callbacks. Keys and events
 * may be appended in any order: a late one only clears a sorted flag, and the sort waits for the
 * next update that needs it. seek() and advance_to() both store the position and push values into
 * the sinks, and advance_to() then runs the events it passed. A generation counter, raised by each
 * of them and by clear(), tells the firing loop that a callback moved the timeline.
 */
#include "app/scene/SceneTimeline.h"
#include <algorithm>

void SceneTimeline::clear() {
    _tracks.clear();
    _events.clear();
    _events_sorted = true;
    _fire_at_position = false;
    _position = 0.0;
    ++_generation;
}

int SceneTimeline::add_point_track(PointSink sink) {
    _tracks.append({std::move(sink), {}, true});
    return int(_tracks.size()) - 1;
}

void SceneTimeline::add_point_key(int track, double time, const QPointF& value) {
    if (track < 0 || track >= _tracks.size()) return;
    Track& t = _tracks[track];
    if (!t.keys.isEmpty() && time < t.keys.last().time) t.sorted = false;
    t.keys.append({time, value});
}

void SceneTimeline::add_event(double time, Event fn) {
    if (!_events.isEmpty() && time < _events.last().time) _events_sorted = false;
    _events.append({time, int(_events.size()), std::move(fn)});
}

double SceneTimeline::held(double t) const {
    t = std::max(t, 0.0);
    return _length > 0.0 ? std::min(t, _length) : t;
}

QPointF SceneTimeline::value_at(int track, double t) const {
    if (track < 0 || track >= _tracks.size()) return {};
    const QList<Key>& keys = _tracks[track].keys;
    if (keys.isEmpty()) return {};
    const auto after = std::upper_bound(keys.begin(), keys.end(), t, [](double v, const Key& k) { return v < k.time; });
    if (after == keys.begin()) return keys.first().value;
    if (after == keys.end()) return keys.last().value;
    const Key& a = *(after - 1);
    const Key& b = *after;
    // upper_bound puts b strictly after t and a at or before it, so the divisor is above zero even
    // with duplicate key times. Keys at 1 s and 3 s with t = 1.5 give f = 0.25.
    const double f = (t - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

void SceneTimeline::update_tracks(double t) {
    for (int i = 0; i < _tracks.size(); ++i) {
        Track& tr = _tracks[i];
        if (tr.keys.isEmpty() || !tr.sink) continue;
        if (!tr.sorted) {
            std::stable_sort(tr.keys.begin(), tr.keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
            tr.sorted = true;
        }
        tr.sink(value_at(i, t));
    }
}

void SceneTimeline::sort_events() {
    if (_events_sorted) return;
    std::stable_sort(_events.begin(), _events.end(), [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
    _events_sorted = true;
}

void SceneTimeline::start() {
    seek(0.0);
    // Must follow seek(), which clears the flag; the next advance_to() then also takes events at
    // exactly 0.
    _fire_at_position = true;
}

void SceneTimeline::seek(double t) {
    ++_generation;
    _position = held(t);
    _fire_at_position = false;
    update_tracks(_position);
}

void SceneTimeline::advance_to(double t) {
    t = held(t);
    if (t < _position) {
        seek(t);
        return;
    }
    const double from = _position;
    const bool inclusive = _fire_at_position;
    _position = t;
    _fire_at_position = false;
    const quint64 gen = ++_generation;
    update_tracks(t);
    sort_events();
    // The callbacks are copied out first, so one that adds events or clears the timeline does not
    // disturb the list being walked.
    QList<Event> due;
    for (const EventKey& e : std::as_const(_events))
        if ((e.time > from || (inclusive && e.time == from)) && e.time <= t) due.append(e.fn);
    for (const Event& fn : std::as_const(due)) {
        if (_generation != gen) break;
        if (fn) fn();
    }
}
