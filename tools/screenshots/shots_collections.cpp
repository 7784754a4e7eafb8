// The collections editor on the demo modules: the Scenes panel with scenes
// ticked, the Preview row in ticking order, and the Info panel of a
// collection being edited, with its cover and thumbnail; a tablet that
// joined mid-edit beside the simulator it joined.
#include "ScreenshotWindow.h"
#include "TestInstance.h"
#include "TwoInstances.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Flags.h"
#include "app/globals/Modules.h"
#include "app/ui/components/SceneThumbnail.h"
#include "app/ui/pages/CollectionsPage.h"
#include "engine/SceneTree.h"
#include <QtTest>

class CollectionsShots : public QObject {
    Q_OBJECT

    static CollectionsPage* open(TestInstance& t) {
        auto task = t.main()->change_scene(QLatin1String(ScenePaths::COLLECTIONS), false);
        if (!t.run_until([&] { return task.is_done(); })) return nullptr;
        t.run(0.3);
        return qobject_cast<CollectionsPage*>(t.main()->_current_scene.data());
    }

    static void tick_some(TestInstance& t, CollectionsPage* page) {
        int n = 0;
        for (const QString& module : {"demo_moving_targets", "demo_still_targets"}) {
            const QVariantList scenes = t.main()->Modules->modules().value(module).value("scenes").toList();
            for (int i = 0; i < scenes.size(); i += 2) {
                const QList<SceneThumbnail*> cards = page->scene_cards(module + "|" + scenes[i].toMap().value("file").toString());
                if (!cards.isEmpty()) cards.first()->_on_select_button_up();
                ++n;
            }
        }
        QVERIFY(n > 0);
        t.run(0.3);
    }

private slots:
    void collections() {
        TestInstance t;
        ScreenshotWindow shots(t);
        t.run(4.0);
        CollectionsPage* page = open(t);
        QVERIFY(page);
        tick_some(t, page);
        shots.grab(QStringLiteral("collections_scenes"));
        page->_on_preview_button_up();
        t.run(0.6);
        shots.grab(QStringLiteral("collections_preview"));
        page->_on_info_button_up();
        t.run(0.6);
        page->_on_name_edited(QStringLiteral("Morning Round"), 13);
        page->_on_description_edited(QStringLiteral("Deer and boar first, then the still targets."), 10);
        page->_on_favorite_toggled(true);
        t.run(0.3);
        shots.grab(QStringLiteral("collections_info"));
        page->_on_done_button_up();
        t.run(1.0);
        shots.grab(QStringLiteral("collections_saved_home"));
    }

    void late_tablet() {
        TwoInstances two;
        ScreenshotWindow sim_shots(two.sim());
        two.run(4.0);
        CollectionsPage* page = open(two.sim());
        QVERIFY(page);
        tick_some(two.sim(), page);
        page->_on_name_edited(QStringLiteral("Morning Round"), 13);
        page->_on_description_edited(QStringLiteral("Deer and boar first, then the still targets."), 10);
        page->_on_favorite_toggled(true);
        page->_on_preview_button_up();
        two.run(0.6);
        ScreenshotWindow remote_shots(two.remote());
        QVERIFY(two.connect_remote());
        // The copy the simulator's spawn made on the tablet.
        QVERIFY(two.run_until([&] { return two.remote().main()->findChild<CollectionsPage*>(QString(), Qt::FindDirectChildrenOnly); }));
        two.run(1.5);
        sim_shots.grab(QStringLiteral("collections_late_tablet_simulator"));
        remote_shots.grab(QStringLiteral("collections_late_tablet_remote"));
        page->_on_info_button_up();
        two.run(1.0);
        sim_shots.grab(QStringLiteral("collections_late_tablet_info_simulator"));
        remote_shots.grab(QStringLiteral("collections_late_tablet_info_remote"));
    }
};

QTEST_MAIN(CollectionsShots)
#include "shots_collections.moc"
