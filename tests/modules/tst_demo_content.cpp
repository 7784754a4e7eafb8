// The demo modules in the program's own pack: registered with no packs
// installed, every scene complete for its player, and every zone on the
// target that the picture shows, at several times of each video in both
// resolutions. Pixels under a zone are compared with the empty backdrop:
// the video's first frame (the target is still out of view) or the photo's
// plate, which the generator writes beside the pack.
#include "TestInstance.h"
#include "app/globals/Files.h"
#include "app/globals/Modules.h"
#include "app/scene/SceneData.h"
#include "app/scene/SceneTimeline.h"
#include "app/scene/ZoneOutline.h"
#include "engine/Resources.h"
#include "engine/SceneTree.h"
#include <QProcess>
#include <QtTest>

// Checks the records of the two demo modules first and then the pictures themselves. The data
// functions take their rows from the scene lists in the registered records, so a scene added there
// becomes a row by itself. For the pictures, on_target takes points from samples() and has
// difference() compare each with the backdrop; corners stay in content space until difference()
// scales them. The TestInstance made in initTestCase serves all tests.
static const QString VIDEO_KEY = QStringLiteral("demo_moving_targets");
static const QString PHOTO_KEY = QStringLiteral("demo_still_targets");
static constexpr int W = 480, H = 270;        // the comparison size
// 480 / 1920 = 0.25, so content point (1000, 600) is pixel (250, 150). One factor does for both
// axes because 270 / 1080 is 0.25 too.
static constexpr double SCALE = W / 1920.0;   // content space to comparison size
static constexpr int SAMPLE_TIMES = 6;

// Decoded frames of an Ogg Theora video, scaled to W x H.
static QList<QImage> decode(const QByteArray& video) {
    // The decoder is a separate program that reads from a path, so the bytes need a real file,
    // which is removed when the function returns.
    QTemporaryFile file;
    if (!file.open()) return {};
    file.write(video);
    // Without the flush the other process could find a file that is still partly in this one's
    // buffer.
    file.flush();
    QProcess gst;
    // The frames come out raw on standard output, and -q keeps the program's own messages from
    // mixing with them.
    gst.start(QStringLiteral("gst-launch-1.0"),
              {"-q", "filesrc", "location=" + file.fileName(), "!", "oggdemux", "!", "theoradec", "!", "videoconvert", "!",
               "videoscale", "!", QStringLiteral("video/x-raw,format=RGB,width=%1,height=%2").arg(W).arg(H), "!", "fdsink", "fd=1"});
    // A missing program, a timeout and a failed pipeline all give an empty list, which the
    // caller's check of the frame count turns into a failure.
    if (!gst.waitForFinished(120000) || gst.exitCode() != 0) return {};
    const QByteArray raw = gst.readAllStandardOutput();
    QList<QImage> frames;
    // This counts on rows without padding. GStreamer pads RGB rows to a multiple of 4 bytes; 480 *
    // 3 = 1440 is one already, but another W might not be.
    const int size = W * H * 3;
    // An incomplete frame at the end is dropped. Each image is copied because QImage only refers
    // to the bytes in raw, which are gone after the return.
    for (qsizetype at = 0; at + size <= raw.size(); at += size)
        frames.append(QImage(reinterpret_cast<const uchar*>(raw.constData() + at), W, H, qsizetype(W) * 3, QImage::Format_RGB888).copy());
    return frames;
}

// Summed channel difference of two pictures around p, averaged over 3 x 3 pixels.
static int difference(const QImage& a, const QImage& b, const QPointF& p) {
    int sum = 0, n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // Points at or past the edge are held to the nearest pixel in the picture, so the sum
            // always has nine terms.
            const int x = qBound(0, int(p.x() * SCALE) + dx, W - 1), y = qBound(0, int(p.y() * SCALE) + dy, H - 1);
            const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
            sum += qAbs(ca.red() - cb.red()) + qAbs(ca.green() - cb.green()) + qAbs(ca.blue() - cb.blue());
            ++n;
        }
    return sum / n;
}

// The zone's centre and points 70% of the way from it to each corner: all
// inside the zone, spread over it.
static QList<QPointF> samples(const QList<QPointF>& corners) {
    // The centre is the mean of the corners, so there must be at least one corner.
    QPointF c;
    for (const QPointF& p : corners) c += p;
    c /= double(corners.size());
    QList<QPointF> out{c};
    // With corners (0, 0), (100, 0), (100, 100) and (0, 100) the centre is (50, 50), and the first
    // corner gives 50 - 35 = 15, the point (15, 15). Four corners make five samples.
    for (const QPointF& p : corners) out.append(c + 0.7 * (p - c));
    return out;
}

// Every sample of the zone shows something other than the empty backdrop.
static bool on_target(const QImage& picture, const QImage& backdrop, const QList<QPointF>& corners, QString* why) {
    // The smoothed outline can cut inside the corners, so each sample is tested against it before
    // its colour is looked at.
    const QList<QPointF> outline = ZoneOutline::smoothed(corners);
    for (const QPointF& s : samples(corners)) {
        if (!ZoneOutline::contains(outline, s)) {
            *why = "sample outside the zone";
            return false;
        }
        const int d = difference(picture, backdrop, s);
        // The difference is summed over red, green and blue, so 36 is an average of 12 in each
        // channel; anything less counts as backdrop.
        if (d < 36) {
            *why = QStringLiteral("backdrop at (%1, %2), difference %3").arg(s.x()).arg(s.y()).arg(d);
            return false;
        }
    }
    return true;
}

class TestDemoContent : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> _t;
    Modules* mods() const { return _t->main()->Modules; }
    Resources* res() const { return _t->tree()->resources(); }

    SceneData scene(const QString& file) const { return SceneData::from_json(res()->read(file), file); }
    // Adds a row for each scene in the record, named after the last part of the path, so
    // "a/b/x.json" appears as "x.json".
    void scene_rows(const QString& key) {
        QTest::addColumn<QString>("file");
        for (const QVariant& e : mods()->modules().value(key).value("scenes").toList()) {
            const QString file = e.toMap().value("file").toString();
            QTest::newRow(qPrintable(file.section('/', -1))) << file;
        }
    }

private slots:
    void initTestCase() {
        _t = std::make_unique<TestInstance>();
        QVERIFY(mods());
        // A failure here makes Qt Test skip the test functions, so they can take both records for
        // granted.
        QVERIFY2(mods()->modules().contains(VIDEO_KEY) && mods()->modules().contains(PHOTO_KEY),
                 "demo modules missing from the program's pack");
    }
    void cleanupTestCase() { _t.reset(); }

    void modules_registered_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("type");
        QTest::newRow("video") << VIDEO_KEY << "video";
        QTest::newRow("photo") << PHOTO_KEY << "photo";
    }
    void modules_registered() {
        QFETCH(QString, key);
        QFETCH(QString, type);
        const QVariantMap rec = mods()->modules().value(key);
        QCOMPARE(rec.value("type").toString(), type);
        QVERIFY(!rec.value("name").toString().isEmpty());
        QVERIFY(!rec.value("description").toString().isEmpty());
        QVERIFY(rec.value("quick_start").toBool());
        const QVariantList entries = rec.value("scenes").toList();
        QVERIFY(entries.size() >= 3);
        Files* files = _t->main()->Files;
        QVERIFY(!files->load_image_as_texture(rec.value("thumbnail").toString()).isNull());
        QVERIFY(!files->load_image_as_texture(rec.value("cover").toString()).isNull());
        for (const QVariant& e : entries) {
            const QVariantMap entry = e.toMap();
            // The map gives its keys in sorted order, hence the alphabetical list. A key too many
            // fails as well as one missing.
            QCOMPARE(QStringList(entry.keys()), QStringList({"cover", "file", "name", "thumbnail"}));
            QVERIFY(res()->exists(entry.value("file").toString()));
            QVERIFY(!files->load_image_as_texture(entry.value("thumbnail").toString()).isNull());
            QVERIFY(!files->load_image_as_texture(entry.value("cover").toString()).isNull());
        }
    }

    void video_scenes_complete_data() { scene_rows(VIDEO_KEY); }
    void video_scenes_complete() {
        QFETCH(QString, file);
        const SceneData s = scene(file);
        QVERIFY(!s.is_empty());
        QCOMPARE(s.module_key(), VIDEO_KEY);
        QVERIFY(!s.has_photo());
        for (bool remote : {false, true}) QVERIFY(res()->exists(s.video_path(remote)));
        QVERIFY(s.video_path(true).contains("720p") && s.video_path(false).contains("1080p"));
        QVERIFY(s.end_time() > 0 && s.end_time() <= s.duration());
        QVERIFY(s.fps() > 0 && s.fps() <= 30);
        QSet<int> scores;
        for (const SceneZone& z : s.video_zones()) {
            // A zone without a score index puts 0 into the set, and the comparison after the loop
            // then fails.
            scores.insert(z.score_index.value_or(0));
            QVERIFY(!z.initially_active);
            // A zone that starts inactive can only go live through such an event.
            QVERIFY(std::any_of(z.methods.cbegin(), z.methods.cend(), [](const SceneEvent& e) { return e.method == "_set_active"; }));
            // A corner with a single keyframe could not follow a moving target.
            for (const SceneVertex& v : z.vertices) QVERIFY(v.keyframes.size() >= 2);
        }
        // Each of the three scores has to occur; several zones may share one.
        QCOMPARE(scores, QSet<int>({1, 2, 3}));
        QVERIFY(s.zoom_for(0).zoom > 1.0 && s.zoom_for(2).zoom < 1.0);
        QCOMPARE(s.zoom_for(1).zoom, 1.0);
        QCOMPARE(s.credit().shows(false), SceneCredit::Shows::Text);
    }

    void zones_follow_the_video_target_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("remote");
        for (const QVariant& e : mods()->modules().value(VIDEO_KEY).value("scenes").toList()) {
            const QString file = e.toMap().value("file").toString();
            for (bool remote : {false, true})
                QTest::newRow(qPrintable(file.section('/', -1) + (remote ? " 720p" : " 1080p"))) << file << remote;
        }
    }
    void zones_follow_the_video_target() {
        QFETCH(QString, file);
        QFETCH(bool, remote);
        const SceneData s = scene(file);
        const QList<QImage> frames = decode(res()->read(s.video_path(remote)));
        // The decoder may come out one frame short: 10 s at 30 frames a second needs at least 299.
        QVERIFY(frames.size() >= int(s.duration() * s.fps()) - 1);
        const QList<SceneZone> zones = s.video_zones();
        // The zones go live together, once the whole target is in view.
        double on = 1e9, off = 0;
        // Only the first zone's events are read for the time span; the others are held to it by
        // active_at in the loop below. A switch-off at time 0 is just the starting state and is
        // passed over.
        for (const SceneEvent& e : zones.first().methods) {
            if (e.method != "_set_active") continue;
            if (e.args.value(0).toBool()) on = std::min(on, e.time);
            else if (e.time > 0) off = std::max(off, e.time);
        }
        // If either event is missing, on stays at 1e9 or off at 0, and this fails.
        QVERIFY(on < off);
        for (const SceneZone& z : zones) QVERIFY(!z.active_at(0.0));
        for (int k = 0; k < SAMPLE_TIMES; ++k) {
            // Takes the middle of each of six equal slices, away from the moments of switching.
            // With on = 2, off = 8 and 30 frames a second, the first is 2.5 s, frame 75, and the
            // last 7.5 s, frame 225.
            const int frame = int(std::round((on + (off - on) * (k + 0.5) / SAMPLE_TIMES) * s.fps()));
            // The time is worked out again from the rounded frame, so that the zones are placed
            // for exactly the picture they are compared with.
            const double t = frame / s.fps();
            QVERIFY(frame < frames.size());
            for (const SceneZone& z : zones) {
                QVERIFY(z.active_at(t));
                SceneTimeline line;
                QList<QPointF> corners;
                for (const SceneVertex& v : z.vertices) {
                    // The callback is empty because the track is never played; only value_at is
                    // asked for the corner's position.
                    const int track = line.add_point_track([](const QPointF&) {});
                    for (const SceneKeyframe& key : v.keyframes) line.add_point_key(track, key.time, key.value);
                    corners.append(line.value_at(track, t));
                }
                QString why;
                QVERIFY2(on_target(frames[frame], frames[0], corners, &why),
                         qPrintable(QStringLiteral("zone %1 at %2 s: %3").arg(z.id).arg(t).arg(why)));
            }
        }
    }

    void photo_zones_on_the_target_data() { scene_rows(PHOTO_KEY); }
    void photo_zones_on_the_target() {
        QFETCH(QString, file);
        const SceneData s = scene(file);
        QCOMPARE(s.module_key(), PHOTO_KEY);
        QVERIFY(s.has_photo());
        const QImage photo = res()->load_image(s.photo_path());
        QCOMPARE(photo.size(), QSize(1920, 1080));
        const QImage picture = photo.convertToFormat(QImage::Format_RGB888).scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // From "a/b/range.json" this takes "range.json" and then "range", the name under which the
        // plate is looked up.
        const QString key = file.section('/', -1).section('.', 0, 0);
        const QImage plate(QStringLiteral(VELMO_TEST_BUILD_DIR "/demo_content/plates/%1.png").arg(key));
        // A plate that could not be loaded has no size, so it stops the test here, before any
        // pixel is compared.
        QCOMPARE(plate.size(), QSize(W, H));
        QSet<int> scores;
        for (const SceneZone& z : s.photo_zones()) {
            scores.insert(z.score_index.value_or(0));
            // A photo has no course of time, so its zones must be active from the start, and the
            // first keyframe gives each corner's place.
            QVERIFY(z.initially_active);
            QList<QPointF> corners;
            for (const SceneVertex& v : z.vertices) corners.append(v.keyframes.first().value);
            QString why;
            QVERIFY2(on_target(picture, plate.convertToFormat(QImage::Format_RGB888), corners, &why),
                     qPrintable(QStringLiteral("zone %1: %2").arg(z.id).arg(why)));
        }
        QCOMPARE(scores, QSet<int>({1, 2, 3}));
        QCOMPARE(s.credit().shows(false), SceneCredit::Shows::Text);
    }
};

QTEST_MAIN(TestDemoContent)
#include "tst_demo_content.moc"
