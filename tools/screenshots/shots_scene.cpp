// Pictures of the in-scene elements over a range-like backdrop: zone fills,
// hit and miss marks, the bottom bars, the player's buttons.
#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/BottomBar.h"
#include "app/ui/components/BottomBar2.h"
#include "app/ui/components/HitMark.h"
#include "app/ui/components/PlayerButtons.h"
#include "app/ui/components/PolygonOverlay.h"
#include <QQmlComponent>
#include <QtMath>
#include <QtTest>

static const char* BACKDROP =
    "import QtQuick\n"
    "Rectangle {\n"
    "    width: 1920; height: 1080; z: 2000\n"
    "    gradient: Gradient {\n"
    "        GradientStop { position: 0.0; color: '#7FA7C9' }\n"
    "        GradientStop { position: 0.55; color: '#C9D6C3' }\n"
    "        GradientStop { position: 0.56; color: '#6B7F45' }\n"
    "        GradientStop { position: 1.0; color: '#3F4D2A' }\n"
    "    }\n"
    "    Rectangle { x: 700; y: 180; width: 520; height: 600; radius: 40; color: '#D9CBA7'; border.color: '#8C7A55'; border.width: 6 }\n"
    "}\n";

class SceneShots : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> app;
    std::unique_ptr<ScreenshotWindow> shots;
    QQuickItem* layer = nullptr;
    int made = 0;

    template <typename T> T* make(const char* scene) {
        auto* item = qobject_cast<T*>(app->tree()->instantiate(QLatin1String(scene)));
        Q_ASSERT(item);
        item->setObjectName(item->objectName() + QString::number(++made));
        return item;
    }
    void grab(const QString& name) { shots->grab(QStringLiteral("scene_") + name); }
    PolygonOverlay* ring(double radius, int rank, int score_index) {
        auto* z = make<PolygonOverlay>("app/ui/components/PolygonOverlay");
        z->set_is_active(true);
        z->set_score_index(score_index);
        z->set_z_index_value(rank);
        z->set_z_index_rank(rank);
        for (int i = 0; i < 10; ++i) {
            const double a = i * 2 * M_PI / 10;
            z->set_vertex(i, {960 + radius * std::cos(a), 470 + radius * 1.15 * std::sin(a)});
        }
        tree_add_child(layer, z);
        return z;
    }

private slots:
    void init() {
        app = std::make_unique<TestInstance>();
        shots = std::make_unique<ScreenshotWindow>(*app);
        QQmlComponent c(app->tree()->qml_engine());
        c.setData(BACKDROP, QUrl());
        layer = qobject_cast<QQuickItem*>(c.create());
        QVERIFY2(layer, qPrintable(c.errorString()));
        layer->setObjectName(QStringLiteral("Backdrop"));
        app->tree()->root()->add_child(layer);
        if (app->main() && app->main()->Shooters) app->main()->Shooters->arrows_per_round = 5;
    }
    void cleanup() {
        shots.reset();
        app.reset();
    }

    void zones_and_marks() {
        ring(230, 0, 3);
        ring(150, 1, 2);
        ring(70, 2, 1);
        app->frames(1);
        grab(QStringLiteral("zones"));

        auto* hit = make<HitMark>("app/ui/components/HitMark");
        hit->set_hit_text(QStringLiteral("Critical Hit"));
        hit->setPosition({985, 450});
        hit->setZ(1000);
        tree_add_child(layer, hit);
        auto* miss = make<HitMark>("app/ui/components/MissMark");
        miss->set_hit_text(QStringLiteral("No Shot"));
        miss->setPosition({1780, 300});   // no room on the right: its text goes left
        miss->setZ(1000);
        tree_add_child(layer, miss);
        app->frames(1);
        app->tree()->advance(0.12);
        grab(QStringLiteral("marks_impact"));
        app->run(1.5);
        grab(QStringLiteral("marks"));

        for (QQuickItem* z : layer->childItems())
            if (auto* zone = qobject_cast<PolygonOverlay*>(z)) zone->_update_fill_color_miss();
        hit->set_dimmed(true);
        app->frames(1);
        grab(QStringLiteral("miss_fills_dimmed"));
    }

    void bars() {
        auto* bar = make<BottomBar>("app/ui/components/BottomBar");
        bar->setY(960);
        bar->set_shooter_name(QStringLiteral("Alexandra Montgomery-Whitfield"));
        bar->set_score(37);
        bar->set_current_shot(2);
        bar->set_total_shots(10);
        bar->set_time(15);
        tree_add_child(layer, bar);
        app->frames(2);
        grab(QStringLiteral("bar"));
        bar->show_hit(12, 12);
        app->run(0.6);
        grab(QStringLiteral("bar_hit"));
        bar->reset_hit_miss(false);
        bar->show_hit(0, 0);
        app->run(0.6);
        grab(QStringLiteral("bar_miss"));
        bar->setVisible(false);

        auto* two = make<BottomBar2>("app/ui/components/BottomBar2");
        two->setY(960);
        two->set_shooter_1_name(QStringLiteral("Maximilian"));
        two->set_shooter_2_name(QStringLiteral("Maximilian Oberhauser"));
        two->set_shooter_1_score(0);
        two->set_shooter_2_score(41);
        two->set_current_shot(3);
        two->set_total_shots(10);
        two->set_time(9);
        tree_add_child(layer, two);
        app->frames(2);
        two->show_hit(10, 12, 1);
        two->show_hit(0, 12, 2);
        app->run(0.6);
        grab(QStringLiteral("bar2"));
    }

    void buttons() {
        auto* b = make<PlayerButtons>("app/ui/components/PlayerButtons");
        tree_add_child(layer, b);
        b->get_node_or_null(QStringLiteral("DuringShot/Close"))->setVisible(true);
        b->get_node_or_null(QStringLiteral("DuringShot/Pause"))->setProperty("icon_path", QLatin1String(PlayerButtons::PLAY_ICON));
        app->frames(1);
        grab(QStringLiteral("buttons_paused"));
        b->get_node_or_null(QStringLiteral("DuringShot"))->setVisible(false);
        b->get_node_or_null(QStringLiteral("AfterShot"))->setVisible(true);
        app->frames(1);
        grab(QStringLiteral("buttons_after_shot"));
    }
};

QTEST_MAIN(SceneShots)
#include "shots_scene.moc"
