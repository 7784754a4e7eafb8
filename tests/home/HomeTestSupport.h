#pragma once
// Shared by the home tests: bringing an instance to its home page, finding
// cards and rows.
#include "TestInstance.h"
#include "app/AppWindow.h"
#include "app/ui/components/HomeModuleRow.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ScenePaths.h"
#include "app/home/TabPreview.h"
#include "app/ui/pages/HomePage.h"
#include "engine/SceneTree.h"

namespace home_test {

// An instance shown in its own window (so layouts such as rows of cards are
// laid out), driven on the scene clock by the test, not the frame loop.
struct WindowedInstance {
    explicit WindowedInstance(bool remote = false, const QString& data_root = {})
        : instance(remote, false, data_root), window(instance.tree()) {
        window.resize(1920, 1080);
        window.start(true);
        instance.tree()->stop_frame_loop();
    }
    TestInstance instance;
    AppWindow window;
};

inline HomePage* home_of(TestInstance& t) {
    auto* h = qobject_cast<HomePage*>(t.main()->_current_scene.data());
    return h && !h->is_queued_for_deletion() && h->is_node_ready() ? h : nullptr;
}

// The simulator goes from its splash to its first page by itself; the test
// then changes to the home page, as the calibration page does when done.
inline HomePage* open_home(TestInstance& t) {
    Main* m = t.main();
    t.run_until([&] { return m->get_current_scene_path().contains(QLatin1String("Calibration")); }, 5.0);
    engine::detach(m->change_scene(QLatin1String(ScenePaths::HOME), false));
    t.run_until([&] { return home_of(t) != nullptr; }, 3.0);
    t.run(0.1);   // the rows fill over a frame or two
    return home_of(t);
}

inline HomeModuleRow* row(HomePage* home, const char* name) {
    return home ? home->get<HomeModuleRow>(QStringLiteral("Panel/Modules/Scroll/Rows/") + QLatin1String(name)) : nullptr;
}

inline HomeModuleThumbnail* card(HomePage* home, const char* row_name, const QString& key) {
    HomeModuleRow* r = row(home, row_name);
    if (!r) return nullptr;
    for (HomeModuleThumbnail* c : r->cards())
        if (c->module_key == key) return c;
    return nullptr;
}

}   // namespace home_test
