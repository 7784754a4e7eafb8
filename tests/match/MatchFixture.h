#pragma once
// What the match tests share: a simulator of their own, a stand-in for the
// video and photo players (the same properties and signals, a shot reported
// on command), shot and shooter records and scene files in a user data folder.
#include "TestInstance.h"
#include "TwoInstances.h"
#include "engine/Node.h"
#include "engine/SceneRegistry.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPointF>
#include <memory>

// A started simulator on free ports of its own (so it is the authority),
// without the start-up page, which would change pages on its own timers.
inline std::unique_ptr<TestInstance> start_match_instance() {
    auto app = std::make_unique<TestInstance>(false, false);
    TwoInstances::write_test_settings(app->data_root() + "/VelmoArcherySimulator", TestInstance::free_tcp_port(),
                                      TestInstance::free_tcp_port(), TestInstance::free_udp_port());
    app->start();
    if (auto* splash = app->main()->get<Node>("Splash")) splash->queue_free();
    app->frames(1);
    return app;
}

// The child page of type T that is not on its way out.
template <typename T> T* live_child(QQuickItem* parent) {
    if (!parent) return nullptr;
    for (QQuickItem* c : parent->childItems())
        if (auto* t = qobject_cast<T*>(c); t && !t->is_queued_for_deletion()) return t;
    return nullptr;
}

inline QVariantMap shot(int score, int possible = 12, double time = 2.0, bool redo = false, bool edit = false) {
    return {{"score", score}, {"highest_possible", possible}, {"shot_time", time}, {"redo_used", redo}, {"edit_used", edit}};
}

// A shooter as the score pages read it.
inline QVariantMap shooter(const QString& name, const QVariantList& scores) {
    return {{"id", name.toLower()}, {"name", name}, {"scores", scores}};
}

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

// A shooter as the roster hands it to a match.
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
