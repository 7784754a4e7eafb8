// What the simulator and a remote show of the settings, account, home and
// modules pages after both have settled: with the remote there from the start, joining
// after the simulator changed the page, reconnecting, and while its copy of
// the page is still fading in.
#include "app/ui/pages/AccountPage.h"
#include "FakeNmcli.h"
#include "PageState.h"
#include "TwoInstances.h"
#include "app/ScenePaths.h"
#include "app/globals/Flags.h"
#include "app/ui/components/WifiSetup.h"
#include "app/ui/pages/SettingsPage.h"
#include "app/ui/components/HomeModuleThumbnail.h"
#include "app/ui/pages/HomePage.h"
#include "app/ui/pages/ModulesPage.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QtTest>

namespace {

// The simulator's page made from `path`, other than `old` (a page of the
// same path that a change is replacing).
Node* sim_page(TwoInstances& two, const char* path, const Node* old = nullptr) {
    for (QQuickItem* c : two.sim().main()->childItems())
        if (auto* n = qobject_cast<Node*>(c); n && n != old && !n->is_queued_for_deletion() && n->is_node_ready() &&
                                               n->scene_file_path() == QLatin1String(path))
            return n;
    return nullptr;
}

// The page the test is about: where it starts and how the simulator changes it.
struct PageCase {
    const char* path;
    QStringList left_out;   // shown on one edition only
    std::function<void(TwoInstances&)> open;
    std::function<void(Node*)> change;
};

PageCase settings_case() {
    return {ScenePaths::SETTINGS, {"Remote/QRColumn"},
            [](TwoInstances& two) {
                engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::SETTINGS), false));
            },
            [](Node* n) {
                auto* page = qobject_cast<SettingsPage*>(n);
                page->_on_field_changed("calibrationGridRows", 6);
                page->_on_info_button_up();
                page->_on_server_name_text_changed("Lane 9", 6);
            }};
}

// The simulator offline on its Wi-Fi form; the change: it gets online and
// an e-mail is typed on it.
PageCase account_case(bool change) {
    return {ScenePaths::ACCOUNT, {"WifiSetup/"},
            [](TwoInstances& two) {
                Flags* f = two.sim().main()->Flags;
                f->internet_checked = true;
                f->internet_online = false;
                engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::ACCOUNT), false));
            },
            [change](Node* n) {
                if (!change) return;
                auto* page = qobject_cast<AccountPage*>(n);
                QMetaObject::invokeMethod(page->findChild<WifiSetup*>("WifiSetup"), "wifi_connected");
                page->_on_field_edited("sign_in_email", "ann@velmo.test", 3);
            }};
}

// The change: a card is tapped on the simulator, selecting its module.
PageCase home_case() {
    return {ScenePaths::HOME, {},
            [](TwoInstances& two) { engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::HOME), false)); },
            [](Node* n) {
                for (auto* card : n->findChildren<HomeModuleThumbnail*>())
                    if (card->module_key == QLatin1String("demo_still_targets")) return card->_on_button_up();
                QFAIL("no card of the still targets on the home page");
            }};
}

// The change: the simulator shows the Download tab.
PageCase modules_case() {
    return {ScenePaths::MODULES, {},
            [](TwoInstances& two) { engine::detach(two.sim().main()->change_scene(QLatin1String(ScenePaths::MODULES), false)); },
            [](Node* n) { qobject_cast<ModulesPage*>(n)->_on_download_button_up(); }};
}

}   // namespace

class TestPageStatePeers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestInstance::pass_account_page = false; }

    void alike_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("when");
        for (const char* when : {"present from the start", "joins after the change", "reconnects", "changed while fading in"}) {
            QTest::addRow("settings, %s", when) << "settings" << true << when;
            QTest::addRow("account, online, %s", when) << "account" << true << when;
            QTest::addRow("home, %s", when) << "home" << true << when;
            QTest::addRow("modules, %s", when) << "modules" << true << when;
        }
        QTest::newRow("account, Wi-Fi form, joins") << "account" << false << "joins after the change";
    }

    void alike() {
        QFETCH(QString, page);
        QFETCH(bool, change);
        QFETCH(QString, when);
        FakeNmcli nmcli;
        nmcli.answer_scan("Home:70:WPA2\n", 0);
        TwoInstances two;
        const PageCase c = page == "settings" ? settings_case()
                           : page == "home"   ? home_case()
                           : page == "modules" ? modules_case()
                                               : account_case(change);
        QVERIFY(two.run_until([&] { return two.sim().main()->get_current_scene_path() == ScenePaths::ACCOUNT; }, 10.0));
        two.run(1.0);
        if (when != "joins after the change") QVERIFY(two.connect_remote());
        if (when == "changed while fading in") {
            const Node* old = sim_page(two, c.path);
            engine::detach(two.sim().main()->change_scene(QLatin1String(c.path)));
            Node* p = nullptr;
            QVERIFY(two.run_until([&] { return (p = sim_page(two, c.path, old)) != nullptr; }));
            two.run(0.25);   // the remote's copy has arrived and fades in
            c.change(p);
        } else {
            c.open(two);
            Node* p = nullptr;
            QVERIFY(two.run_until([&] { return (p = sim_page(two, c.path)) != nullptr; }));
            two.run(0.5);
            if (when == "reconnects") {
                two.remote().tree()->multiplayer()->set_multiplayer_peer(nullptr);
                two.run(0.3);
            }
            c.change(p);
            two.run(0.5);
            if (when != "present from the start") QVERIFY(two.connect_remote());
        }
        QString diff;
        QVERIFY2(PageState::settled_alike(two, 0, c.left_out, &diff), qPrintable(diff));
    }
};

QTEST_MAIN(TestPageStatePeers)
#include "tst_page_state_peers.moc"
