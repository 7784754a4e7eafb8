#pragma once
// The zone timeline of a video scene: point tracks that move linearly from
// key to key (holding the first key before it and the last after it), and
// event keys. seek() puts every track at a time at once and fires nothing;
// advance_to() moves on and fires each event it reaches or passes exactly
// once, in time order (keys of equal time in the order they were added).
// Only Qt Core: the player binds the tracks to its zones with callbacks.
#include <QList>
#include <QPointF>
#include <functional>

class SceneTimeline {
public:
    using PointSink = std::function<void(const QPointF&)>;
    using Event = std::function<void()>;

    void clear();
    // Times are held within 0 and the length; a length of 0 or less is unbounded.
    void set_length(double seconds) { _length = seconds; }
    double length() const { return _length; }
    double position() const { return _position; }

    // A track of keys; the sink receives the track's value at each update.
    int add_point_track(PointSink sink);
    void add_point_key(int track, double time, const QPointF& value);
    void add_event(double time, Event fn);
    int track_count() const { return int(_tracks.size()); }
    int event_count() const { return int(_events.size()); }

    // Playback from the start: the position is 0 and events at 0 are still to come.
    void start();
    // A jump: updates every track at t; events up to t count as passed, none fires.
    void seek(double t);
    // Playback: updates every track at t, then fires the events after the
    // last position up to t. A time before the position is a jump.
    void advance_to(double t);

    QPointF value_at(int track, double t) const;

private:
    struct Key {
        double time;
        QPointF value;
    };
    struct Track {
        PointSink sink;
        QList<Key> keys;
        bool sorted = true;
    };
    struct EventKey {
        double time;
        int order;
        Event fn;
    };
    double held(double t) const;
    void update_tracks(double t);
    void sort_events();
    QList<Track> _tracks;
    QList<EventKey> _events;
    bool _events_sorted = true;
    bool _fire_at_position = false;
    double _position = 0.0;
    double _length = 0.0;
    quint64 _generation = 0;   // moves on every jump or clear, so an event that jumps stops the rest
};
