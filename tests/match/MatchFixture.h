#pragma once
// What the match tests share: a stand-in for the video and photo players
// (the same properties and signals, a shot reported on command), shooter
// records and scene files in a user data folder.
#include "engine/Node.h"
#include "engine/SceneRegistry.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPointF>

// Reports end_scene when told to; stands in for the video and photo players.
class FakePlayer : public Node {
    Q_OBJECT
    Q_PROPERTY(QString scene_file MEMBER scene_file)
    Q_PROPERTY(QString shooter_name MEMBER shooter_name)
    Q_PROPERTY(int shooter_vitals MEMBER shooter_vitals)
    Q_PROPERTY(int shooter_zoom MEMBER shooter_zoom)
    Q_PROPERTY(int score MEMBER score)
    Q_PROPERTY(int current_shot MEMBER current_shot)
    Q_PROPERTY(int total_shots MEMBER total_shots)
    Q_PROPERTY(bool pause_on_best MEMBER pause_on_best)
public:
    QString scene_file, shooter_name;
    int shooter_vitals = -1, shooter_zoom = -1, score = -1, current_shot = -1, total_shots = -1;
    bool pause_on_best = false;
    bool reported = false;
    void shoot(int best, int possible, double t = 1.5, const QVariant& pos = QPointF(100, 200)) {
        reported = true;
        emit end_scene(best, possible, t, pos);
    }
signals:
    void end_scene(int best, int possible, double shot_time, const QVariant& shot_pos);
    void redo_scene();
    void edit_pressed();
    void quit_pressed();
};
class FakePhotoPlayer : public FakePlayer {
    Q_OBJECT
};
VELMO_SCENE("tests/match/FakePlayer", FakePlayer);
VELMO_SCENE("tests/match/FakePhotoPlayer", FakePhotoPlayer);

inline QVariantMap shooter(const QString& name) {
    return {{"id", name.toLower()}, {"name", name}, {"vitals", 1}, {"zoom", 2}, {"pause_on_best", true}};
}

// Scene files "scenes/s<i>.json" in the user folder, each with a credit, and
// the module's scene list naming them.
inline QVariantList write_scene_files(const QString& user_dir, int n, const QVariantMap& extra = {}) {
    QVariantList entries;
    QDir().mkpath(user_dir + "/scenes");
    for (int i = 0; i < n; ++i) {
        const QString file = QStringLiteral("scenes/s%1.json").arg(i);
        QVariantMap scene = extra;
        scene.insert("credit", QVariantMap{{"text", QStringLiteral("Credit %1").arg(i)}});
        QFile f(user_dir + "/" + file);
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument::fromVariant(scene).toJson());
        entries.append(QVariantMap{{"file", file}, {"name", QStringLiteral("Scene %1").arg(i)}});
    }
    return entries;
}
