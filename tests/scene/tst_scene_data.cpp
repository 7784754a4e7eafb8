/*
 * Checks how scene JSON becomes media paths, an end time, a frame rate, methods, zones, zoom, a
 * module key and a credit. Fixture bytes go through SceneData::from_json, mostly with one fixed
 * scene file path whose module decides which media paths are accepted, and the accessors are
 * compared with expected values. Most tests are table driven: a slot ending in _data fills the
 * rows, and the slot of the same name without that ending runs once per row, fetching columns by
 * name. A warning expected from the reader has to be announced before the call that writes it.
 */
#include "app/scene/SceneData.h"
#include <QJsonDocument>
#include <QtTest>

// Gives the fixtures the module root modules/demo. Media under modules/demo is accepted and media
// under modules/other is refused, so the fixture paths below depend on this value.
static const QString FILE_PATH = QStringLiteral("res://modules/demo/scenes/s1.json");

// JSON written with single quotes, which keeps the fixtures readable.
static QByteArray J(const char* text) { return QByteArray(text).replace('\'', '"'); }

static SceneData scene(const QByteArray& json) { return SceneData::from_json(json, FILE_PATH); }

// Every text warning the reader writes about a refused path.
static void expect_refusal(const QString& key) {
    // Has to run before the call that warns, and the test fails if the message never comes. The
    // word "path" after the key keeps the keys apart: "refused video path" does not match a
    // warning about video_720p.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused %1 path").arg(key)));
}

// Holds no members, so each test builds its own scene and none relies on another having run.
class TestSceneData : public QObject {
    Q_OBJECT
private slots:
    void video_by_edition_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("refused_key");
        const QByteArray both = J("{'video_720p': 'modules/demo/v720.ogv', 'video': 'modules/demo/v.ogv'}");
        // The 720p entry is ignored for the main edition: video_path(false) looks for video_1080p,
        // finds no such key and takes video.
        QTest::newRow("main without 1080p falls back to video") << both << false << "modules/demo/v.ogv"
                                                                << "";
        QTest::newRow("remote takes 720p") << both << true << "modules/demo/v720.ogv"
                                           << "";
        QTest::newRow("remote without 720p falls back to video")
            << QByteArray(J("{'video_1080p': 'modules/demo/v1080.ogv', 'video': 'res://modules/demo/v.ogv'}")) << true << "modules/demo/v.ogv"
            << "";
        QTest::newRow("main takes 1080p") << QByteArray(J("{'video_1080p': 'res://modules/demo/v1080.ogv', 'video': 'modules/demo/v.ogv'}")) << false
                                          << "modules/demo/v1080.ogv"
                                          << "";
        // The presence of the key decides the fallback, not its value. An empty video_1080p gives
        // an empty path although video holds a usable one.
        QTest::newRow("empty 1080p loads nothing") << QByteArray(J("{'video_1080p': '', 'video': 'modules/demo/v.ogv'}")) << false << ""
                                                   << "";
        // Same rule for a value that is not a string: the number 3 reads as no path, and video is
        // still not tried.
        QTest::newRow("1080p of another type loads nothing") << QByteArray(J("{'video_1080p': 3, 'video': 'modules/demo/v.ogv'}")) << false << ""
                                                             << "";
        QTest::newRow("no video at all") << QByteArray("{}") << false << ""
                                         << "";
        // From here on the rows hold paths that are refused: the result is empty, and the last
        // column names the key that the warning must mention.
        QTest::newRow("absolute file path") << QByteArray(J("{'video': '/etc/passwd'}")) << false << ""
                                            << "video";
        QTest::newRow("dot dot") << QByteArray(J("{'video': 'res://modules/demo/../other/v.ogv'}")) << false << ""
                                 << "video";
        QTest::newRow("file scheme") << QByteArray(J("{'video_1080p': 'file:///tmp/v.ogv'}")) << false << ""
                                     << "video_1080p";
        QTest::newRow("http scheme") << QByteArray(J("{'video_720p': 'http://example.com/v.ogv'}")) << true << ""
                                     << "video_720p";
        // A leading colon is how Qt addresses resources compiled into the program.
        QTest::newRow("qrc path") << QByteArray(J("{'video': ':/velmo/Main.qml'}")) << false << ""
                                  << "video";
        // Escaped twice: the C++ literal leaves two backslashes in the JSON, which decode to one,
        // so the reader sees C:\v.ogv.
        QTest::newRow("drive letter") << QByteArray(J("{'video': 'C:\\\\v.ogv'}")) << false << ""
                                      << "video";
        // Well formed, but it lies outside modules/demo, the module of the scene file.
        QTest::newRow("another module") << QByteArray(J("{'video': 'res://modules/other/v.ogv'}")) << false << ""
                                        << "video";
    }
    void video_by_edition() {
        QFETCH(QByteArray, json);
        QFETCH(bool, remote);
        QFETCH(QString, expected);
        QFETCH(QString, refused_key);
        if (!refused_key.isEmpty()) expect_refusal(refused_key);
        QCOMPARE(SceneData::from_json(json, FILE_PATH).video_path(remote), expected);
    }

    void photo_path_is_checked() {
        const SceneData ok = scene(J("{'photo': 'res://modules/demo/p.webp'}"));
        QVERIFY(ok.has_photo());
        QCOMPARE(ok.photo_path(), QStringLiteral("modules/demo/p.webp"));
        const SceneData bad = scene(J("{'photo': '../p.webp'}"));
        QVERIFY(bad.has_photo());   // still a photo scene, with no picture
        // Announced only after the scene was read and has_photo() was asked, so the warning has to
        // come from photo_path() itself.
        expect_refusal("photo");
        QCOMPARE(bad.photo_path(), QString());
    }

    void end_time_and_fps_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("fps");
        const QString end = QString::fromUtf8(J("{'time': %1, 'value': {'method': '_set_scene_end', 'args': []}}"));
        // Puts a scene end at a and then at b in file order, followed by an unrelated method at 5.
        // The duration of 30 must lose to either scene end, and the trailing method must not count
        // as one.
        auto methods = [&](double a, double b) {
            return QString::fromUtf8(J("{'duration': 30, 'methods': [%1, %2, {'time': 5, 'value': {'method': '_set_best_shot'}}]}"))
                .arg(end.arg(a), end.arg(b))
                .toUtf8();
        };
        QTest::newRow("last scene end wins, 20 then 25") << methods(20, 25) << 25.0 << 30.0;
        // File order decides, not the larger time: with 25 first and 20 second, the scene ends at
        // 20.
        QTest::newRow("last scene end wins, 25 then 20") << methods(25, 20) << 20.0 << 30.0;
        QTest::newRow("duration without scene end") << QByteArray(J("{'duration': 12.5, 'methods': [], 'fps': 25}")) << 12.5 << 25.0;
        // A frame rate of 0 gives the default of 30, just like an absent one.
        QTest::newRow("fps 0 counts as missing") << QByteArray(J("{'duration': 3, 'fps': 0}")) << 3.0 << 30.0;
        // Wrong types read as missing values: the duration becomes 0, the frame rate 30, and an
        // object in place of the methods array yields no methods.
        QTest::newRow("wrong types") << QByteArray(J("{'duration': 'long', 'fps': 'fast', 'methods': {}}")) << 0.0 << 30.0;
        // Neither entry can end the scene: the first has no time, and the value of the second is a
        // number instead of an object. The duration of 9 therefore stands.
        QTest::newRow("scene end without a time is skipped")
            << QByteArray(J("{'duration': 9, 'methods': [{'value': {'method': '_set_scene_end'}}, {'time': 4, 'value': 1}]}")) << 9.0 << 30.0;
    }
    void end_time_and_fps() {
        QFETCH(QByteArray, json);
        QFETCH(double, end);
        QFETCH(double, fps);
        const SceneData s = SceneData::from_json(json, FILE_PATH);
        QCOMPARE(s.end_time(), end);
        QCOMPARE(s.fps(), fps);
    }

    // The scene ends stand in the file at 20, 25, 1 and 12. The last one written, 12, sets the end
    // time and is the only one left in the sorted list. Methods b and c share time 8 and keep
    // their file order, so the sort has to be stable.
    void scene_methods_sorted_by_time() {
        const SceneData s = scene(J("{'methods': [{'time': 8, 'value': {'method': 'b'}}, {'time': 2, 'value': {'method': 'a'}},"
                                    " {'time': 20, 'value': {'method': '_set_scene_end'}}, {'time': 8, 'value': {'method': 'c'}},"
                                    " {'time': 25, 'value': {'method': '_set_scene_end'}}, {'time': 1, 'value': {'method': '_set_scene_end'}},"
                                    " {'time': 12, 'value': {'method': '_set_scene_end'}}]}"));
        QStringList order;
        for (const SceneEvent& e : s.scene_methods_by_time()) order << QStringLiteral("%1@%2").arg(e.method).arg(e.time);
        // One scene end, the one that sets the end time: no other ends the scene earlier.
        QCOMPARE(order, (QStringList{"a@2", "b@8", "c@8", "_set_scene_end@12"}));
        QCOMPARE(s.end_time(), 12.0);
        // The unsorted list still holds all seven entries, so the surplus scene ends are dropped
        // only in the sorted view.
        QCOMPARE(s.scene_methods().size(), 7);
    }

    // Ranks number the distinct z_index values from the lowest: 2 becomes 0 and both 5s become 1.
    // Zones without a z_index get rank 0 and do not take up a rank of their own, or 2 and 5 would
    // move up to 1 and 2.
    void zone_ranks_and_points() {
        const SceneData s = scene(J("{'polygons': ["
                                    "            {'polygon_index': 0, 'z_index': 5, 'score_index': 1},"
                                    "            {'polygon_index': 1, 'z_index': 2, 'score_index': 2.7},"
                                    "            {'polygon_index': 2, 'z_index': 5, 'score_index': 4},"
                                    "            {'polygon_index': 3, 'score_index': 3},"
                                    "            {'polygon_index': 4}]}"));
        const QList<SceneZone> zones = s.video_zones();
        QCOMPARE(zones.size(), 5);
        QList<int> ranks, points;
        for (const SceneZone& z : zones) {
            ranks << z.z_rank;
            points << z.points();
        }
        QCOMPARE(ranks, (QList<int>{1, 0, 1, 0, 0}));
        // Score indexes 1, 2 and 3 give 12, 10 and 5 points; 4 and a missing index give 0. The 2.7
        // is cut to 2, hence 10 points, where rounding to 3 would give 5.
        QCOMPARE(points, (QList<int>{12, 10, 0, 5, 0}));
        // A missing index stays an empty optional, so it can be told apart from a written 0.
        QVERIFY(!zones[3].z_index.has_value());
        QVERIFY(!zones[4].score_index.has_value());
    }

    void video_activity_data() {
        QTest::addColumn<QByteArray>("methods");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<QList<bool>>("active");
        // Only the template passes through J. The arguments are inserted afterwards as they are,
        // so a string in them needs real double quotes, as in the row with "no".
        auto ev = [](double t, const char* args) {
            return QString::fromUtf8(J("{'time': %1, 'value': {'method': '_set_active', 'args': %2}}")).arg(t).arg(QLatin1String(args));
        };
        // A _set_active without arguments switches the zone on.
        QTest::newRow("empty args at 0") << ("[" + ev(0, "[]") + "]").toUtf8() << true << QList<double>{0, 3} << QList<bool>{true, true};
        // The zone is off until its first event, and the event counts from its exact time: off at
        // 0.49, on at 0.5.
        QTest::newRow("first event at 0.5") << ("[" + ev(0.5, "[true]") + "]").toUtf8() << false << QList<double>{0, 0.49, 0.5}
                                            << QList<bool>{false, false, true};
        QTest::newRow("on then off") << ("[" + ev(0, "[true]") + "," + ev(2, "[false]") + "]").toUtf8() << true
                                     << QList<double>{1.9, 2, 5} << QList<bool>{true, false, false};
        // Two events at time 0 are read differently: initially_active takes the first, false,
        // while active_at(0) takes the last, true.
        QTest::newRow("same time: first decides the start, last decides a jump")
            << ("[" + ev(0, "[false]") + "," + ev(0, "[true]") + "]").toUtf8() << false << QList<double>{0} << QList<bool>{true};
        // Events apply by time, not by file position: on from 1 and off from 4, although the file
        // lists 4 first.
        QTest::newRow("out of order in the file") << ("[" + ev(4, "[false]") + "," + ev(1, "[true]") + "]").toUtf8() << false
                                                  << QList<double>{0.5, 2, 4} << QList<bool>{false, true, false};
        QTest::newRow("other methods do not count") << QByteArray(J("[{'time': 0, 'value': {'method': '_other', 'args': [true]}}]")) << false
                                                    << QList<double>{1} << QList<bool>{false};
        // The argument is read by truth value: 1 is on, 0 is off, and the non-empty string "no" is
        // on.
        QTest::newRow("numbers count as their truth") << ("[" + ev(0, "[1]") + "," + ev(1, "[0]") + "," + ev(2, "[\"no\"]") + "]").toUtf8() << true
                                                      << QList<double>{0.5, 1.5, 2} << QList<bool>{true, false, true};
        QTest::newRow("no methods") << QByteArray("[]") << false << QList<double>{0} << QList<bool>{false};
    }
    void video_activity() {
        QFETCH(QByteArray, methods);
        QFETCH(bool, initial);
        QFETCH(QList<double>, times);
        QFETCH(QList<bool>, active);
        const SceneData s = SceneData::from_json(J("{'polygons': [{'polygon_index': 3, 'methods': ") + methods + "}]}", FILE_PATH);
        // value(0) returns a default zone if the list is empty, so a reader that drops the zone
        // fails a check below instead of indexing out of range.
        const SceneZone z = s.video_zones().value(0);
        // Holds for the row with an empty list too: has_methods tells that the key is there, not
        // that it has entries. A zone without the key reads false, as video_vertices_with_gaps
        // checks.
        QVERIFY(z.has_methods);
        QCOMPARE(z.initially_active, initial);
        // Walks both lists with one index, so a row needs as many states as times.
        for (int i = 0; i < times.size(); ++i) QCOMPARE(z.active_at(times[i]), active[i]);
    }

    // Of five vertices, the one with index -2 and the one without an index are dropped. The other
    // three stay in file order as 3, 0 and 1, and index 2 remains a gap.
    void video_vertices_with_gaps() {
        const SceneData s = scene(J("{'polygons': [{'polygon_index': 7, 'vertices': ["
                                    "            {'vertex_index': 3, 'keyframes': [{'time': 1, 'value': {'x': 30, 'y': 31}}, {'time': 0, 'value': {'x': 3, 'y': 4}}]},"
                                    "            {'vertex_index': 0, 'keyframes': [{'time': 0, 'value': {'x': 1}}, {'time': 'soon', 'value': {'x': 9, 'y': 9}}]},"
                                    "            {'vertex_index': 1, 'keyframes': []},"
                                    "            {'vertex_index': -2, 'keyframes': [{'time': 0, 'value': {'x': 5, 'y': 5}}]},"
                                    "            {'keyframes': [{'time': 0, 'value': {'x': 5, 'y': 5}}]}]}]}"));
        const SceneZone z = s.video_zones().value(0);
        QCOMPARE(z.id, 7);
        // Highest index plus one, 3 + 1 = 4, not the number of vertices kept, which is 3.
        QCOMPARE(z.vertex_count, 4);
        QCOMPARE(z.vertices.size(), 3);
        QCOMPARE(z.vertices[0].index, 3);
        QCOMPARE(z.vertices[0].keyframes.first().value, QPointF(30, 31));   // first in file order
        QCOMPARE(z.vertices[1].keyframes.size(), 1);                        // the key without a time is dropped
        // The missing y reads as 0.
        QCOMPARE(z.vertices[1].keyframes.first().value, QPointF(1, 0));
        // A vertex without keyframes is kept with an empty list.
        QVERIFY(z.vertices[2].keyframes.isEmpty());
        QVERIFY(!z.has_methods);
    }

    // The cap is 1024 corners. Index 1023 means a count of exactly 1024 and passes; index 1024
    // would mean 1025, so that zone is skipped with a warning while its neighbour stays.
    void corner_cap_skips_the_zone() {
        QByteArray video = J("{'polygons': [{'polygon_index': 1, 'vertices': [{'vertex_index': 1023, 'keyframes': []}]},"
                             "                                            {'polygon_index': 2, 'vertices': [{'vertex_index': 1024, 'keyframes': []}]}]}");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("zone 2 has more than 1024 corners"));
        const QList<SceneZone> vz = SceneData::from_json(video, FILE_PATH).video_zones();
        QCOMPARE(vz.size(), 1);
        QCOMPARE(vz[0].vertex_count, 1024);
        QStringList corners;
        // Photo corners carry no index and are counted as listed, so it takes 1025 real entries to
        // go one past the cap.
        for (int i = 0; i < 1025; ++i) corners << QString::fromUtf8(J("{'x': 1, 'y': 1}"));
        const QByteArray photo = QString::fromUtf8(J("{'polygons': [{'polygon_id': 9, 'vertices': [%1]}, {'vertices': [{'x': 1, 'y': 2}]}]}"))
                                     .arg(corners.join(','))
                                     .toUtf8();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("zone 9 has more than 1024 corners"));
        // The zone left over is the one with a single corner.
        QCOMPARE(SceneData::from_json(photo, FILE_PATH).photo_zones().size(), 1);
    }

    void photo_zones_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("corners");
        // Without a polygon_id the id is 0, without a visibility_method the zone is active, and
        // the third corner, lacking y, still counts.
        QTest::newRow("defaults") << QByteArray(J("{'vertices': [{'x': 1, 'y': 2}, {'x': 3, 'y': 4}, {'x': 5}]}")) << 0 << true << 3;
        QTest::newRow("set active") << QByteArray(J("{'polygon_id': 4, 'visibility_method': '_set_active'}")) << 4 << true << 0;
        // Any visibility_method is not enough: _set_active leaves the zone active, while _hide
        // makes it inactive.
        QTest::newRow("another method never scores") << QByteArray(J("{'polygon_id': 5, 'visibility_method': '_hide'}")) << 5 << false << 0;
        // The id 6.9 is cut to 6, and a string in place of the corner list gives no corners
        // without losing the zone.
        QTest::newRow("wrong-typed corners") << QByteArray(J("{'polygon_id': 6.9, 'vertices': 'none'}")) << 6 << true << 0;
    }
    void photo_zones() {
        QFETCH(QByteArray, zone);
        QFETCH(int, id);
        QFETCH(bool, active);
        QFETCH(int, corners);
        const SceneZone z = SceneData::from_json(J("{'polygons': [") + zone + "]}", FILE_PATH).photo_zones().value(0);
        QCOMPARE(z.id, id);
        QCOMPARE(z.initially_active, active);
        QCOMPARE(z.vertex_count, corners);
        if (corners == 3) {
            // A photo corner is stored like a video vertex, with its position in the first
            // keyframe.
            QCOMPARE(z.vertices[1].keyframes.first().value, QPointF(3, 4));
            QCOMPARE(z.vertices[2].keyframes.first().value, QPointF(5, 0));
        }
    }

    // Choice 0 reads in, 1 reads normal and 2 reads out. Missing settings give zoom 1 with no
    // offset.
    void zoom_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("choice");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("offset");
        QTest::newRow("no settings") << QByteArray("null") << 0 << 1.0 << QPointF();
        QTest::newRow("in falls back to normal") << QByteArray(J("{'normal': {'zoom': 1.5}}")) << 0 << 1.5 << QPointF();
        QTest::newRow("out falls back to normal") << QByteArray(J("{'normal': {'zoom': 1.5, 'offset': {'x': 7}}}")) << 2 << 1.5 << QPointF(7, 0);
        // The fallback needs the key to be absent. Here in exists as a number, so the result is
        // the default 1.0 and not the 3 of normal.
        QTest::newRow("in of another type: no fallback") << QByteArray(J("{'in': 2, 'normal': {'zoom': 3}}")) << 0 << 1.0 << QPointF();
        // Zoom never drops below 0.01, which keeps 0 and negative values from reaching the caller.
        // The next row shows that the offset is kept when the zoom is raised to that floor.
        QTest::newRow("zoom 0 floors") << QByteArray(J("{'normal': {'zoom': 0}}")) << 1 << 0.01 << QPointF();
        QTest::newRow("negative zoom floors") << QByteArray(J("{'out': {'zoom': -4, 'offset': {'x': 1, 'y': 2}}}")) << 2 << 0.01 << QPointF(1, 2);
        QTest::newRow("in with offset") << QByteArray(J("{'in': {'zoom': 2, 'offset': {'x': -960, 'y': -540}}}")) << 0 << 2.0 << QPointF(-960, -540);
        QTest::newRow("unknown choice takes normal") << QByteArray(J("{'in': {'zoom': 2}, 'normal': {'zoom': 1.25}}")) << 7 << 1.25 << QPointF();
        // The fallback goes one way: normal does not borrow the zoom of 2 from in.
        QTest::newRow("missing normal") << QByteArray(J("{'in': {'zoom': 2}}")) << 1 << 1.0 << QPointF();
    }
    void zoom() {
        QFETCH(QByteArray, settings);
        QFETCH(int, choice);
        QFETCH(double, zoom);
        QFETCH(QPointF, offset);
        const SceneZoom z = SceneData::from_json(J("{'zoom_settings': ") + settings + "}", FILE_PATH).zoom_for(choice);
        QCOMPARE(z.zoom, zoom);
        QCOMPARE(z.offset, offset);
    }

    // The key is the text after the last slash, extension included, or the whole string if it has
    // no slash.
    void module_key_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("last component") << QByteArray(J("{'module': 'res://modules/abc'}")) << "abc";
        QTest::newRow("extension kept") << QByteArray(J("{'module': 'res://modules/abc.json'}")) << "abc.json";
        QTest::newRow("no slash") << QByteArray(J("{'module': 'abc'}")) << "abc";
        QTest::newRow("absent") << QByteArray("{}") << "";
        QTest::newRow("wrong type") << QByteArray(J("{'module': ['abc']}")) << "";
    }
    void module_key() {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QCOMPARE(SceneData::from_json(json, FILE_PATH).module_key(), key);
    }

    void credit_data() {
        QTest::addColumn<QByteArray>("credit");
        QTest::addColumn<bool>("logo_loads");
        QTest::addColumn<int>("shows");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QPointF>("scale");
        using S = SceneCredit::Shows;
        QTest::newRow("logo shown") << QByteArray(J("{'logo': 'res://modules/demo/logo.png', 'text': 'By us', 'logo_scale': [0.5, 2]}")) << true
                                    << int(S::Logo) << "modules/demo/logo.png" << QPointF(0.5, 2);
        // A logo that cannot be loaded does not bring up the text instead, and its path stays
        // readable.
        QTest::newRow("failing logo shows nothing") << QByteArray(J("{'logo': 'res://modules/demo/missing.png', 'text': 'By us'}")) << false
                                                    << int(S::Nothing) << "modules/demo/missing.png" << QPointF(1, 1);
        // The logo path is refused and reads empty, yet the text stays hidden even with logo_loads
        // true. A refused logo is therefore not the same as no logo, which would show the text.
        QTest::newRow("refused logo shows nothing") << QByteArray(J("{'logo': '/home/me/logo.png', 'text': 'By us'}")) << true << int(S::Nothing)
                                                    << "" << QPointF(1, 1);
        // A logo_scale with a single number is ignored and the scale stays (1, 1).
        QTest::newRow("text only") << QByteArray(J("{'text': 'Filmed by us', 'logo_scale': [3]}")) << false << int(S::Text) << "" << QPointF(1, 1);
        QTest::newRow("empty credit") << QByteArray(J("{'logo': '', 'text': ''}")) << false << int(S::Nothing) << "" << QPointF(1, 1);
        QTest::newRow("not an object") << QByteArray(J("'credit'")) << false << int(S::Nothing) << "" << QPointF(1, 1);
    }
    void credit() {
        QFETCH(QByteArray, credit);
        QFETCH(bool, logo_loads);
        QFETCH(int, shows);
        QFETCH(QString, logo);
        QFETCH(QPointF, scale);
        // Only the refused row contains /home, so the fixture itself tells when a warning is due.
        if (credit.contains("/home")) expect_refusal("logo");
        const SceneCredit c = SceneData::from_json(J("{'credit': ") + credit + "}", FILE_PATH).credit();
        QCOMPARE(int(c.shows(logo_loads)), shows);
        QCOMPARE(c.logo, logo);
        QCOMPARE(c.logo_scale, scale);
        // Handed over as a dictionary, the credit reads back the same.
        const SceneCredit back = SceneCredit::from_variant(c.to_variant());
        // The refused row makes this check matter: its logo is empty and its text is not, so the
        // dictionary has to carry more than those two, or the copy would show the text.
        QCOMPARE(int(back.shows(logo_loads)), shows);
        QCOMPARE(back.logo, logo);
    }

    void not_an_object_reads_empty_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("array") << QByteArray("[1, 2]");
        // The closing brace is missing, so the parse fails as a whole and the duration before the
        // break is not used.
        QTest::newRow("garbage") << QByteArray("{\"duration\": 3");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("number") << QByteArray("42");
    }
    // Such input still gives a scene whose accessors can be called: lists and paths are empty and
    // the frame rate is the default.
    void not_an_object_reads_empty() {
        QFETCH(QByteArray, bytes);
        const SceneData s = SceneData::from_json(bytes, FILE_PATH);
        QVERIFY(s.is_empty());
        QVERIFY(s.video_zones().isEmpty());
        QVERIFY(s.photo_zones().isEmpty());
        QCOMPARE(s.video_path(false), QString());
        QVERIFY(!s.has_photo());
        QCOMPARE(s.fps(), 30.0);
    }

    void module_root_of_scene_files() {
        // Under modules/ the root is modules/demo whether or not the file sits in a scenes folder.
        // In the third case, outside modules/, the scenes folder stays part of the root.
        QCOMPARE(SceneData::from_json("{}", "res://modules/demo/scenes/a.json").module_root(), QStringLiteral("modules/demo"));
        QCOMPARE(SceneData::from_json("{}", "modules/demo/a.json").module_root(), QStringLiteral("modules/demo"));
        QCOMPARE(SceneData::from_json("{}", "res://games/x/scenes/a.json").module_root(), QStringLiteral("games/x/scenes"));
        // Without a scene file only the form of a path is checked.
        QCOMPARE(SceneData::from_json(J("{'video': 'res://anything/v.ogv'}")).video_path(false), QStringLiteral("anything/v.ogv"));
    }
};

QTEST_GUILESS_MAIN(TestSceneData)
#include "tst_scene_data.moc"
