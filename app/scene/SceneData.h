#pragma once
// A scene file of a content module, read tolerantly: a missing key, or one
// of another type than expected, takes its default; nothing in a file can
// crash the reader. Only Qt Core, so the fuzz target builds it alone.
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <array>
#include <optional>

struct SceneKeyframe {
    double time = 0.0;
    QPointF value;
};

// One corner of a zone: keyframed in a video scene, one fixed key at 0 in a photo scene.
struct SceneVertex {
    int index = 0;
    QList<SceneKeyframe> keyframes;
};

// A timed event: a scene method, or a zone's "_set_active".
struct SceneEvent {
    double time = 0.0;
    QString method;
    QVariantList args;

    // For "_set_active": [] and [true] activate, [false] deactivates (a
    // number counts as its truth, anything else as []).
    bool active_value() const;
};

// One target zone, read in the video or the photo form.
struct SceneZone {
    int id = 0;   // "polygon_index" (video) or "polygon_id" (photo)
    std::optional<int> score_index;
    std::optional<int> z_index;
    int z_rank = 0;                // rank of z_index among the scene's distinct values
    int vertex_count = 0;          // corners, unset ones included
    QList<SceneVertex> vertices;   // file order
    QList<SceneEvent> methods;     // video form, file order
    bool has_methods = false;      // video form: "methods" is an array
    bool initially_active = false;

    int points() const;
    // Video form: the activity at scene time t (after a jump).
    bool active_at(double t) const;
};

struct SceneZoom {
    double zoom = 1.0;
    QPointF offset;
};

struct SceneCredit {
    QString logo;   // checked resource path
    QString text;
    QPointF logo_scale{1.0, 1.0};
    QPointF logo_position;

    enum class Shows { Nothing,
                       Logo,
                       Text };
    // What the credit area shows, given whether the logo loaded.
    Shows shows(bool logo_loaded) const;
    bool is_empty() const { return logo.isEmpty() && text.isEmpty(); }
    QVariantMap to_variant() const;
    // Reads a credit handed over as a dictionary (paths checked by form only).
    static SceneCredit from_variant(const QVariantMap& map);
};

class SceneData {
public:
    static constexpr int MAX_ZONE_CORNERS = 1024;
    static constexpr double DEFAULT_FPS = 30.0;
    static constexpr double MIN_ZOOM = 0.01;
    // ZoomSettings keys by the shooter's zoom value (IN 0, NORMAL 1, OUT 2).
    static constexpr std::array<const char*, 3> ZOOM_KEYS{"in", "normal", "out"};

    SceneData() = default;
    // `scene_file` is the resource path the scene was read from; its module
    // bounds the media paths (SceneMediaPath).
    static SceneData from_object(const QJsonObject& object, const QString& scene_file = {});
    static SceneData from_variant(const QVariantMap& map, const QString& scene_file = {});
    // Anything but one JSON object reads as an empty scene.
    static SceneData from_json(const QByteArray& bytes, const QString& scene_file = {});

    // Points of a zone's score index: 1 → 12, 2 → 10, 3 → 5, else 0.
    static int points_for_score_index(int score_index);

    bool is_empty() const { return _object.isEmpty(); }
    const QJsonObject& object() const { return _object; }
    QString scene_file() const { return _scene_file; }
    QString module_root() const { return _module_root; }

    // The video of the edition ("video_1080p" main, "video_720p" remote, else
    // "video"); "" means no video. Refused paths read as "".
    QString video_path(bool remote_edition) const;
    bool has_photo() const { return _object.contains(QLatin1String("photo")); }
    QString photo_path() const;

    double duration() const { return _duration; }
    // "duration", or the time of the last "_set_scene_end" in file order.
    double end_time() const { return _end_time; }
    double fps() const { return _fps; }
    // The scene's own methods in file order.
    const QList<SceneEvent>& scene_methods() const { return _methods; }
    // The methods for the timeline, sorted by time (stable): of the
    // "_set_scene_end" entries only the one that sets end_time() is kept, so
    // the scene ends once, at its end time.
    QList<SceneEvent> scene_methods_by_time() const;

    // Zones of each form, with their layer ranks; a zone with more than
    // MAX_ZONE_CORNERS corners is skipped with a warning.
    QList<SceneZone> video_zones() const;
    QList<SceneZone> photo_zones() const;

    SceneZoom zoom_for(int zoom_choice) const;
    bool has_credit() const { return _object.contains(QLatin1String("credit")); }
    SceneCredit credit() const;
    // The last component of "module", taken whole; "" when absent.
    QString module_key() const;

private:
    QString checked(const QString& raw, const char* what) const;
    QJsonObject _object;
    QString _scene_file;
    QString _module_root;
    double _duration = 0.0;
    double _end_time = 0.0;
    double _fps = DEFAULT_FPS;
    QList<SceneEvent> _methods;
};
