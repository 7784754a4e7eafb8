// libFuzzer target for the scene file reader: any bytes, read as a scene
// file and queried the way the players and the match runner query it.
#include "app/scene/SceneData.h"
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

// Builds a SceneData from each input and calls its queries, throwing the results away, so a crash
// or one of the two traps below is what marks an input as bad. The traps check that vertex indexes
// fit their zone's count, that the count keeps to its limit, and that a zoom keeps to its minimum.
static void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const SceneData s = SceneData::from_json(bytes, QStringLiteral("res://modules/fuzz/scenes/s.json"));
    (void)s.video_path(false);
    (void)s.video_path(true);
    (void)s.photo_path();
    (void)s.has_photo();
    (void)s.end_time();
    (void)s.fps();
    (void)s.scene_methods_by_time();
    for (const QList<SceneZone>& zones : {s.video_zones(), s.photo_zones()})
        for (const SceneZone& z : zones) {
            (void)z.points();
            (void)z.active_at(0.0);
            (void)z.active_at(1e9);
            for (const SceneVertex& v : z.vertices)
                if (v.index < 0 || v.index >= z.vertex_count || z.vertex_count > SceneData::MAX_ZONE_CORNERS) __builtin_trap();
        }
    for (int choice = -1; choice <= 3; ++choice) {
        const SceneZoom zoom = s.zoom_for(choice);
        // Written as a negated >= so that a NaN zoom traps too; zoom < MIN_ZOOM would be false for
        // NaN.
        if (!(zoom.zoom >= SceneData::MIN_ZOOM)) __builtin_trap();
    }
    const SceneCredit c = s.credit();
    (void)SceneCredit::from_variant(c.to_variant()).shows(false);
    (void)s.module_key();
    return 0;
}
