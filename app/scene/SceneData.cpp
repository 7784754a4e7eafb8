/*
 * Turns a scene's JSON object into typed events, zones, zoom and credit. from_json() and
 * from_variant() both end in from_object(), which reads the duration, end time, frame rate and
 * methods once; zones, zoom, credit and media paths are read from the kept object at each call.
 * The small readers at the top give an empty optional or a fallback for a value of the wrong type,
 * so parsing goes on past it. Media and logo paths pass through SceneMediaPath, bounded by the
 * module root worked out from the scene file's path.
 */
#include "app/scene/SceneData.h"
#include "app/scene/SceneMediaPath.h"
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::optional<double> number(const QJsonValue& v) {
    // Strings are not converted, so "5" in quotes counts as no number, just like null or a missing
    // key.
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

double number_or(const QJsonValue& v, double fallback) { return number(v).value_or(fallback); }

// A whole number is the number's whole part, held within int.
std::optional<int> whole(const QJsonValue& v) {
    const auto d = number(v);
    if (!d) return std::nullopt;
    // Truncation goes toward zero, so 2.9 gives 2 and -2.9 gives -2. The clamp has to come before
    // the cast, because converting an out-of-range double to int is undefined behaviour.
    const double t = std::trunc(*d);
    return int(std::clamp(t, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

QPointF point(const QJsonValue& v) {
    const QJsonObject o = v.toObject();
    return {number_or(o.value(QLatin1String("x")), 0.0), number_or(o.value(QLatin1String("y")), 0.0)};
}

// [x, y] of two numbers, else the fallback.
QPointF pair(const QJsonValue& v, const QPointF& fallback) {
    const QJsonArray a = v.toArray();
    // Elements after the second are ignored, and one bad number discards both: [2, 3, 4] gives (2,
    // 3), but [2, "a"] gives the fallback.
    if (a.size() < 2) return fallback;
    const auto x = number(a.at(0));
    const auto y = number(a.at(1));
    return (x && y) ? QPointF(*x, *y) : fallback;
}

// {"time", "value": {"method", "args"}}; entries without a time or method are skipped.
QList<SceneEvent> events(const QJsonValue& v) {
    QList<SceneEvent> out;
    for (const QJsonValue& e : v.toArray()) {
        const QJsonObject o = e.toObject();
        const auto t = number(o.value(QLatin1String("time")));
        const QJsonValue value = o.value(QLatin1String("value"));
        const QJsonValue method = value.toObject().value(QLatin1String("method"));
        if (!t || !value.isObject() || !method.isString()) continue;
        // Missing or non-array args become an empty list, which active_value() reads as true.
        out.append({*t, method.toString(), value.toObject().value(QLatin1String("args")).toArray().toVariantList()});
    }
    return out;
}

bool is_set_active(const SceneEvent& e) { return e.method == QLatin1String("_set_active"); }

bool is_scene_end(const SceneEvent& e) { return e.method == QLatin1String("_set_scene_end"); }

void zone_common(SceneZone& z, const QJsonObject& o) {
    z.score_index = whole(o.value(QLatin1String("score_index")));
    z.z_index = whole(o.value(QLatin1String("z_index")));
}

// Ranks have no gaps: z_index values 10, 5 and 10 get ranks 1, 0 and 1. A zone without a z_index
// gets 0, the same rank as the lowest value present.
void assign_ranks(QList<SceneZone>& zones) {
    QList<int> values;
    for (const SceneZone& z : zones)
        if (z.z_index) values.append(*z.z_index);
    std::sort(values.begin(), values.end());
    // unique() removes only neighbouring repeats, so the sort must come first.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    for (SceneZone& z : zones)
        z.z_rank = z.z_index ? int(std::lower_bound(values.begin(), values.end(), *z.z_index) - values.begin()) : 0;
}

void warn_too_many_corners(const QString& file, int id) {
    qWarning().noquote() << QStringLiteral("[Scene] %1: zone %2 has more than %3 corners; skipped.")
                                .arg(file.isEmpty() ? QStringLiteral("scene") : file)
                                .arg(id)
                                .arg(SceneData::MAX_ZONE_CORNERS);
}

std::optional<SceneZone> video_zone(const QJsonObject& o, const QString& file) {
    SceneZone z;
    z.id = whole(o.value(QLatin1String("polygon_index"))).value_or(0);
    zone_common(z, o);
    for (const QJsonValue& vv : o.value(QLatin1String("vertices")).toArray()) {
        const QJsonObject vo = vv.toObject();
        const auto index = whole(vo.value(QLatin1String("vertex_index")));
        if (!index || *index < 0) continue;
        // The limit applies to the index, not to how many vertices are listed, since a single
        // vertex at index 5000 would already make vertex_count 5001.
        if (*index >= SceneData::MAX_ZONE_CORNERS) {
            warn_too_many_corners(file, z.id);
            return std::nullopt;
        }
        SceneVertex v{*index, {}};
        for (const QJsonValue& kv : vo.value(QLatin1String("keyframes")).toArray()) {
            const QJsonObject ko = kv.toObject();
            const auto t = number(ko.value(QLatin1String("time")));
            if (!t || !ko.value(QLatin1String("value")).isObject()) continue;
            v.keyframes.append({*t, point(ko.value(QLatin1String("value")))});
        }
        // Indices 0 and 3 alone give a count of 4, so the list can be shorter than vertex_count
        // and a vertex's place in it is not its index.
        z.vertex_count = std::max(z.vertex_count, *index + 1);
        z.vertices.append(v);
    }
    const QJsonValue methods = o.value(QLatin1String("methods"));
    z.has_methods = methods.isArray();
    z.methods = events(methods);
    // The first "_set_active" in file order at exactly time 0 decides; a zone without one starts
    // inactive.
    for (const SceneEvent& e : std::as_const(z.methods))
        if (is_set_active(e) && e.time == 0.0) {
            z.initially_active = e.active_value();
            break;
        }
    return z;
}

std::optional<SceneZone> photo_zone(const QJsonObject& o, const QString& file) {
    SceneZone z;
    z.id = whole(o.value(QLatin1String("polygon_id"))).value_or(0);
    zone_common(z, o);
    const QJsonArray corners = o.value(QLatin1String("vertices")).toArray();
    if (corners.size() > SceneData::MAX_ZONE_CORNERS) {
        warn_too_many_corners(file, z.id);
        return std::nullopt;
    }
    // The place in the array is the corner's index, so an unreadable entry stays in as (0, 0)
    // rather than shifting the corners after it.
    for (int i = 0; i < corners.size(); ++i) z.vertices.append({i, {{0.0, point(corners.at(i))}}});
    z.vertex_count = int(corners.size());
    const QJsonValue vis = o.value(QLatin1String("visibility_method"));
    // A missing or non-string "visibility_method" leaves the zone active; only a string other than
    // "_set_active" turns it off.
    z.initially_active = !vis.isString() || vis.toString() == QLatin1String("_set_active");
    return z;
}

}   // namespace

bool SceneEvent::active_value() const {
    if (args.isEmpty()) return true;
    const QVariant& a = args.first();
    if (a.typeId() == QMetaType::Bool) return a.toBool();
    // Whole JSON numbers can come out of toVariantList() as LongLong rather than Double, so both
    // types are tested.
    if (a.typeId() == QMetaType::Double || a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Int) return a.toDouble() != 0.0;
    return true;
}

int SceneZone::points() const { return SceneData::points_for_score_index(score_index.value_or(0)); }

// The latest event at or before t decides. The >= lets the later entry in file order win when two
// share a time, and before the first event the zone is inactive.
bool SceneZone::active_at(double t) const {
    const SceneEvent* decider = nullptr;
    for (const SceneEvent& e : methods)
        if (is_set_active(e) && e.time <= t && (!decider || e.time >= decider->time)) decider = &e;
    return decider ? decider->active_value() : false;
}

SceneCredit::Shows SceneCredit::shows(bool logo_loaded) const {
    // A logo path takes precedence even when its image did not load; the text never stands in for
    // it.
    if (!logo.isEmpty()) return logo_loaded ? Shows::Logo : Shows::Nothing;
    return text.isEmpty() ? Shows::Nothing : Shows::Text;
}

QVariantMap SceneCredit::to_variant() const {
    // Scale and position go out as two-element lists because pair() expects that form when
    // from_variant() reads the map back.
    if (is_empty()) return {};
    return {{QStringLiteral("logo"), logo},
            {QStringLiteral("text"), text},
            {QStringLiteral("logo_scale"), QVariantList{logo_scale.x(), logo_scale.y()}},
            {QStringLiteral("logo_position"), QVariantList{logo_position.x(), logo_position.y()}}};
}

static SceneCredit read_credit(const QJsonValue& v, const QString& module_root, const QString& file) {
    SceneCredit c;
    const QJsonObject o = v.toObject();
    const QString logo = o.value(QLatin1String("logo")).toString();
    c.logo = SceneMediaPath::check(logo, module_root, QStringLiteral("logo"), file);
    // A logo that cannot be shown hides the whole credit, text included.
    if (!logo.isEmpty() && c.logo.isEmpty()) return {};
    c.text = o.value(QLatin1String("text")).toString();
    c.logo_scale = pair(o.value(QLatin1String("logo_scale")), {1.0, 1.0});
    c.logo_position = pair(o.value(QLatin1String("logo_position")), {0.0, 0.0});
    return c;
}

SceneCredit SceneCredit::from_variant(const QVariantMap& map) {
    return read_credit(QJsonObject::fromVariantMap(map), {}, {});
}

SceneData SceneData::from_object(const QJsonObject& object, const QString& scene_file) {
    SceneData s;
    s._object = object;
    s._scene_file = scene_file;
    s._module_root = SceneMediaPath::module_root(scene_file);
    s._duration = number_or(object.value(QLatin1String("duration")), 0.0);
    // Each "_set_scene_end" then overwrites this, so entries at 20 and 12 in that order give 12,
    // not the larger time.
    s._end_time = s._duration;
    const auto fps = number(object.value(QLatin1String("fps")));
    // Zero and negative rates take the default too, so fps() is always above zero.
    s._fps = (fps && *fps > 0.0) ? *fps : DEFAULT_FPS;
    s._methods = events(object.value(QLatin1String("methods")));
    for (const SceneEvent& e : std::as_const(s._methods))
        if (is_scene_end(e)) s._end_time = e.time;
    return s;
}

SceneData SceneData::from_variant(const QVariantMap& map, const QString& scene_file) {
    return from_object(QJsonObject::fromVariantMap(map), scene_file);
}

SceneData SceneData::from_json(const QByteArray& bytes, const QString& scene_file) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    // Going through from_object() even on a parse error keeps the file name and module root set on
    // the empty scene.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return from_object({}, scene_file);
    return from_object(doc.object(), scene_file);
}

int SceneData::points_for_score_index(int score_index) {
    switch (score_index) {
    case 1: return 12;
    case 2: return 10;
    case 3: return 5;
    default: return 0;
    }
}

QString SceneData::checked(const QString& raw, const char* what) const {
    return SceneMediaPath::check(raw, _module_root, QLatin1String(what), _scene_file);
}

QString SceneData::video_path(bool remote_edition) const {
    const char* key = remote_edition ? "video_720p" : "video_1080p";
    // The fallback depends on the key being present, not on its value: a "video_1080p" that is
    // refused or not a string gives "" even if "video" holds a good path.
    if (!_object.contains(QLatin1String(key))) key = "video";
    return checked(_object.value(QLatin1String(key)).toString(), key);
}

QString SceneData::photo_path() const { return checked(_object.value(QLatin1String("photo")).toString(), "photo"); }

QList<SceneEvent> SceneData::scene_methods_by_time() const {
    QList<SceneEvent> out;
    // The last end entry must be known before earlier ones can be dropped, hence two passes, and
    // it is picked before sorting because file order decides which one counts.
    qsizetype last_end = -1;
    for (qsizetype i = 0; i < _methods.size(); ++i)
        if (is_scene_end(_methods[i])) last_end = i;
    for (qsizetype i = 0; i < _methods.size(); ++i)
        if (!is_scene_end(_methods[i]) || i == last_end) out.append(_methods[i]);
    std::stable_sort(out.begin(), out.end(), [](const SceneEvent& a, const SceneEvent& b) { return a.time < b.time; });
    return out;
}

QList<SceneZone> SceneData::video_zones() const {
    QList<SceneZone> out;
    for (const QJsonValue& v : _object.value(QLatin1String("polygons")).toArray())
        if (auto z = video_zone(v.toObject(), _scene_file)) out.append(*z);
    // Ranks compare zones with each other, so they are assigned once the list is complete; skipped
    // zones take no rank.
    assign_ranks(out);
    return out;
}

QList<SceneZone> SceneData::photo_zones() const {
    QList<SceneZone> out;
    for (const QJsonValue& v : _object.value(QLatin1String("polygons")).toArray())
        if (auto z = photo_zone(v.toObject(), _scene_file)) out.append(*z);
    assign_ranks(out);
    return out;
}

SceneZoom SceneData::zoom_for(int zoom_choice) const {
    const QJsonObject settings = _object.value(QLatin1String("zoom_settings")).toObject();
    // A choice outside 0 to 2, or one whose key is absent, uses "normal". A key that is present
    // but holds no object gives zoom 1.0 and offset (0, 0) instead.
    QString key = QLatin1String(zoom_choice >= 0 && zoom_choice < int(ZOOM_KEYS.size()) ? ZOOM_KEYS[zoom_choice] : "normal");
    if (!settings.contains(key)) key = QStringLiteral("normal");
    const QJsonValue entry = settings.value(key);
    SceneZoom z;
    if (!entry.isObject()) return z;
    const QJsonObject o = entry.toObject();
    // Zero and negative zooms are raised to MIN_ZOOM.
    z.zoom = std::max(number_or(o.value(QLatin1String("zoom")), 1.0), MIN_ZOOM);
    z.offset = point(o.value(QLatin1String("offset")));
    return z;
}

SceneCredit SceneData::credit() const { return read_credit(_object.value(QLatin1String("credit")), _module_root, _scene_file); }

QString SceneData::module_key() const {
    const QString m = _object.value(QLatin1String("module")).toString();
    // Without a slash lastIndexOf() gives -1, so mid(0) returns the whole string; "modules/demo"
    // gives "demo", and a trailing slash gives "".
    return m.mid(m.lastIndexOf(QLatin1Char('/')) + 1);
}
