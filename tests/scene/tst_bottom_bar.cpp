/*
 * Runs the one-shooter and two-shooter bottom bars in a live scene tree and checks the lines,
 * panels and clock they show. Each test gets a new TestInstance with a page under its root, and
 * the bar under test is normally added to that page. Setters only take effect on screen at the end
 * of a frame, so tests set values, step frames or seconds through the instance, and then read the
 * nodes by path. The pure tally rule is tested without a bar, and inline QML layouts show what
 * remains when nodes are absent.
 */
#include "TestInstance.h"
#include "app/globals/Shooters.h"
#include "app/ui/components/BottomBar.h"
#include "app/ui/components/BottomBar2.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerPeer.h"
#include <QFontMetricsF>
#include <QQmlComponent>
#include <QTextDocumentFragment>
#include <QtTest>
#include <cmath>
#include <limits>

// A page that says whether it holds the bar's clock.
class HoldingPage : public Node {
    Q_OBJECT
public:
    // Either flag alone is enough to hold the clock. Tests set them before the bar is made, and
    // the methods below are invokable so that they can be reached by name through the meta-object.
    bool timer_paused = false;
    bool paused = false;
    Q_INVOKABLE bool is_timer_paused() const { return timer_paused; }
    Q_INVOKABLE bool is_paused() const { return paused; }
};

// A remote's peer: connected, and not the authority.
class RemotePeer : public MultiplayerPeer {
    Q_OBJECT
public:
    using MultiplayerPeer::MultiplayerPeer;
    // Reports id 7 with peer 1 as the other side, so the tree takes itself for a client. Frames to
    // be sent are dropped, as nobody is listening.
    int unique_id() const override { return 7; }
    QList<int> peers() const override { return {1}; }
    void send_frame(int, const QByteArray&, bool) override {}
};

class TestBottomBar : public QObject {
    Q_OBJECT
    std::unique_ptr<TestInstance> app;
    // Made anew by each init() and valid only as long as app, which cleanup() resets. Tests must
    // not keep it, or a bar below it, from one row to the next.
    HoldingPage* page = nullptr;

    // Loads a bar from its scene and puts it on the page. With add set to false it stays outside
    // the tree, which is how a test can set values before the bar has entered.
    template <typename T = BottomBar> T* bar(const char* scene = "app/ui/components/BottomBar", bool add = true) {
        auto* b = qobject_cast<T*>(app->tree()->instantiate(QLatin1String(scene)));
        Q_ASSERT(b);
        if (add) page->add_child(b);
        return b;
    }
    // Builds a bar from inline QML, for layouts that leave nodes out on purpose. Nodes are found
    // by objectName, so the snippet must name them as the paths expect. The URL is empty, so
    // warnings name the layout by its type.
    template <typename T = BottomBar> T* bar_from_qml(const QByteArray& qml) {
        QQmlComponent c(app->tree()->qml_engine());
        c.setData("import QtQuick\nimport Velmo\n" + qml, QUrl());
        auto* b = qobject_cast<T*>(c.create());
        Q_ASSERT(b);
        page->add_child(b);
        return b;
    }
    QString html(Node* b, const char* path) { return b->get_node_or_null(QLatin1String(path))->property("text").toString(); }
    // Strips the markup from what html() returns, so tests can compare wording without depending
    // on colours and spans. In both helpers the path must lead to an existing node, as the result
    // of the lookup is used directly.
    QString text(Node* b, const char* path) { return QTextDocumentFragment::fromHtml(html(b, path)).toPlainText(); }
    QString label(Node* b, const char* panel) { return b->get_node_or_null(QLatin1String(panel) + QStringLiteral("/Label"))->property("text").toString(); }
    double x(Node* b, const char* panel) { return b->get_node_or_null(QLatin1String(panel))->x(); }
    // Changes the Shooters global of the current instance, so the value is gone after cleanup()
    // and cannot leak into another test.
    void set_arrows(int n) { app->main()->Shooters->arrows_per_round = n; }

private slots:
    // QtTest calls this before each test row, and cleanup() after it even when the row failed, so
    // no row sees the state of another.
    void init() {
        app = std::make_unique<TestInstance>();
        page = new HoldingPage;
        page->set_name(QStringLiteral("Page"));
        app->tree()->root()->add_child(page);
    }
    void cleanup() { app.reset(); }

    void tally_rule_data() {
        QTest::addColumn<int>("arrows");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("used");
        // Columns are arrows per round, total shots, current shot, remaining, used. A full round
        // stays shown as used up: shot 5 gives 0 and 5, shot 6 gives 4 and 1. The last round is
        // cut to the shots left: with 12 shots, shot 11 gives 1 and 1. Zero arrows makes the total
        // one round, zero total means no cap, and a negative shot counts as 0.
        const int rows[][5] = {{5, 10, 0, 5, 0}, {5, 10, 1, 4, 1}, {5, 10, 4, 1, 4}, {5, 10, 5, 0, 5}, {5, 10, 6, 4, 1}, {5, 10, 9, 1, 4}, {5, 12, 10, 0, 5}, {5, 12, 11, 1, 1}, {0, 3, 0, 3, 0}, {0, 3, 2, 1, 2}, {4, 0, 6, 2, 2}, {4, 0, -3, 4, 0}};
        for (const auto& r : rows)
            QTest::addRow("%d a round, %d shots, shot %d", r[0], r[1], r[2]) << r[0] << r[1] << r[2] << r[3] << r[4];
    }
    void tally_rule() {
        QFETCH(int, arrows);
        QFETCH(int, total);
        QFETCH(int, current);
        QFETCH(int, remaining);
        QFETCH(int, used);
        // The current shot comes before the total here, the reverse of the order of the columns
        // above. All three are ints, so the compiler would not notice a swap.
        const BottomBarBase::Tally t = BottomBarBase::tally(arrows, current, total);
        QCOMPARE(t.remaining, remaining);
        QCOMPARE(t.used, used);
    }

    void tally_line_marks_used_arrows_grey() {
        set_arrows(5);
        BottomBar* b = bar();
        b->set_remaining_text(QStringLiteral("Arrows"));
        b->set_total_shots(10);
        // Shot 6 with 5 arrows a round is the first of the second round: one arrow used, four
        // left.
        b->set_current_shot(6);
        app->frames(1);
        QCOMPARE(text(b, "BlackBar/TargetsRemaining"), QStringLiteral("Arrows  IIIII"));
        // Plain text shows five equal strokes, so only the markup can tell them apart: one grey
        // stroke for the used arrow and one span of four for the rest.
        QVERIFY(html(b, "BlackBar/TargetsRemaining").contains(QStringLiteral("color:#444444;\">I</span>")));
        QVERIFY(html(b, "BlackBar/TargetsRemaining").contains(QStringLiteral(">IIII</span>")));
    }

    void clock_text_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("shown");
        // Fractions are cut and not rounded, so 59.9 does not show as a minute.
        QTest::newRow("59.9") << 59.9 << "0:59";
        QTest::newRow("600") << 600.0 << "10:00";
        QTest::newRow("0") << 0.0 << "0:00";
        QTest::newRow("125") << 125.0 << "2:05";
        QTest::newRow("negative") << -5.0 << "0:00";
        // NaN fails ordinary comparisons, so it needs its own row: a simple "less than 0" test
        // would let it through to the conversion.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0:00";
        // The seconds stop at the largest int, 2147483647. That is 35791394 minutes and 7 seconds.
        QTest::newRow("beyond int") << 1e12 << "35791394:07";
    }
    void clock_text() {
        QFETCH(double, seconds);
        QFETCH(QString, shown);
        BottomBar* b = bar();
        b->set_time(seconds);
        app->frames(1);
        QCOMPARE(text(b, "BlackBar/Time"), QStringLiteral("Time  |  %1 Seconds").arg(shown));
    }

    void name_and_score_line_data() {
        QTest::addColumn<QString>("score_text");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("tail");
        // An empty score text means the number is shown with its suffix. A text such as "DNF"
        // replaces both, and an empty suffix must leave no blank behind the number.
        QTest::newRow("defaults") << ""
                                  << "Pts."
                                  << "  |  37 Pts.";
        QTest::newRow("no suffix") << ""
                                   << ""
                                   << "  |  37";
        QTest::newRow("score text") << "DNF"
                                    << "Pts."
                                    << "  |  DNF";
    }
    void name_and_score_line() {
        QFETCH(QString, score_text);
        QFETCH(QString, suffix);
        QFETCH(QString, tail);
        BottomBar* b = bar();
        b->set_shooter_name(QStringLiteral("Sam"));
        b->set_score(37);
        b->set_score_text(score_text);
        b->set_score_suffix(suffix);
        app->frames(1);
        QCOMPARE(text(b, "GrayGradient/WhiteGradient/NameAndScore"), QStringLiteral("Sam") + tail);
    }

    // A name is cut only where its line has no room for it beside the score.
    void names_are_fitted_to_their_line_data() {
        QTest::addColumn<bool>("two");
        QTest::addColumn<QString>("name");
        // True where the name must appear uncut, false where it must end in dots. The rows pair a
        // long name that still fits with one that does not, for one shooter and for two, as two
        // shooters leave less room each.
        QTest::addColumn<bool>("whole");
        const QString very_long = QStringLiteral("Bartholomew Featherstonehaugh-Smythe of Lower Wallop and Upper Wallop");
        QTest::newRow("one shooter, a long name") << false << very_long << false;
        QTest::newRow("one shooter, a name wider than a quarter bar") << false << QStringLiteral("Bartholomew Featherstone") << true;
        QTest::newRow("two shooters, a name that fits beside its score") << true << QStringLiteral("Maximilian") << true;
        QTest::newRow("two shooters, a long name") << true << QStringLiteral("Bartholomew Featherstonehaugh") << false;
    }
    void names_are_fitted_to_their_line() {
        QFETCH(bool, two);
        QFETCH(QString, name);
        QFETCH(bool, whole);
        Node* b = nullptr;
        if (two) {
            auto* b2 = bar<BottomBar2>("app/ui/components/BottomBar2");
            b2->set_shooter_1_name(name);
            b2->set_shooter_1_score(0);
            b = b2;
        } else {
            BottomBar* b1 = bar();
            b1->set_shooter_name(name);
            b = b1;
        }
        app->frames(1);
        const char* path = "GrayGradient/WhiteGradient/NameAndScore";
        // Takes the part before the first separator, which is the name as shown, whether cut or
        // not.
        const QString shown = text(b, path).section(QStringLiteral("  |  "), 0, 0);
        if (whole) {
            QCOMPARE(shown, name);
        } else {
            QVERIFY(shown.endsWith(QStringLiteral("...")));
            // Without its three dots a cut name must still be the beginning of the real one, so
            // nothing is dropped from the middle or replaced.
            QVERIFY(name.startsWith(shown.chopped(3)));
        }
        auto* line = qobject_cast<QQuickItem*>(b->get_node_or_null(QLatin1String(path)));
        // The room is the parent's width less the line's left offset on both sides, with one pixel
        // allowed for rounding. implicitWidth is the width the text asks for, so text running over
        // its edge is noticed. Uncut names are held to this too.
        QVERIFY(line->implicitWidth() <= line->parentItem()->width() - 2 * line->x() + 1);
    }

    void values_wait_for_the_tree_and_the_end_of_the_frame() {
        BottomBar* b = bar("app/ui/components/BottomBar", false);
        // Set while the bar is outside the tree. The value must be kept without being drawn, even
        // though a frame goes by, and then appear in the first frame after the bar is added.
        b->set_shooter_name(QStringLiteral("Early"));
        app->frames(1);
        QVERIFY(html(b, "GrayGradient/WhiteGradient/NameAndScore").isEmpty());
        page->add_child(b);
        app->frames(1);
        QVERIFY(text(b, "GrayGradient/WhiteGradient/NameAndScore").startsWith(QStringLiteral("Early")));
        b->set_shooter_name(QStringLiteral("Later"));
        // Read before a frame has passed, so the old name must still stand. This is why the other
        // tests step a frame between setting and checking.
        QVERIFY(text(b, "GrayGradient/WhiteGradient/NameAndScore").startsWith(QStringLiteral("Early")));
        app->frames(1);
        QVERIFY(text(b, "GrayGradient/WhiteGradient/NameAndScore").startsWith(QStringLiteral("Later")));
    }

    void missing_name_line_leaves_the_tally_unbuilt() {
        // The layout lacks these nodes: each is reported once, with the
        // type of the nameless inline layout.
        for (const char* node : {"Hit", "Miss", "ClockTimer", "GrayGradient/WhiteGradient/NameAndScore"})
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Layout BottomBar has no node %1").arg(QLatin1String(node))));
        // The expected warnings are registered before the bar exists because the nodes are looked
        // up while it is being set up. QtTest also fails the test if a registered message never
        // arrives.
        BottomBar* b = bar_from_qml("BottomBar { id: bar; Item { objectName: 'BlackBar';"
                                    " Text { objectName: 'TargetsRemaining'; text: bar.tally_line } Text { objectName: 'Time'; text: bar.clock_line } } }");
        // Four shots would give the tally something to show, so an empty line below comes from the
        // absent name line and not from a lack of arrows. The clock line is still built.
        b->set_total_shots(4);
        app->frames(1);
        QVERIFY(html(b, "BlackBar/TargetsRemaining").isEmpty());
        QVERIFY(b->tally_line().isEmpty());
        QCOMPARE(text(b, "BlackBar/Time"), QStringLiteral("Time  |  0:00 Seconds"));
    }

    void result_panel_data() {
        QTest::addColumn<int>("best");
        QTest::addColumn<int>("possible");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("text");
        // With nothing possible the miss panel gets "N.S. -3". A score writes "Hit +10" on the hit
        // panel. A plain miss writes no text at all, so the label from the scene remains.
        QTest::newRow("nothing possible") << 0 << 0 << "Miss"
                                          << "N.S. -3";
        QTest::newRow("hit") << 10 << 12 << "Hit"
                             << "Hit +10";
        QTest::newRow("miss with points possible keeps the scene's text") << 0 << 12 << "Miss"
                                                                          << "Miss";
    }
    void result_panel() {
        QFETCH(int, best);
        QFETCH(int, possible);
        QFETCH(QString, panel);
        QFETCH(QString, text);
        BottomBar* b = bar();
        app->frames(1);
        // Measured after one frame, once the bar has placed its panels. It serves as the start of
        // the slide in and the end of the slide out.
        const double base = x(b, qPrintable(panel));
        QVERIFY(base < -100);   // waits out of sight
        // Each slide runs 0.434 s on a sine curve easing in and out: the
        // panel stands where that curve puts it at each frame.
        const auto slides = [&](double from, double to) {
            // 27 is the first frame at which the slide is over: 26/60 is 0.4333 s, still short of
            // 0.434, and 27/60 is 0.45 s. The min() then holds the expected place at the end of
            // the curve.
            for (int frame = 1; frame <= 27; ++frame) {
                app->frames(1);
                const double t = std::min(frame / 60.0, 0.434);
                // Half a cosine wave turned into a share from 0 to 1. At half time, 0.217 s, it is
                // 0.5, and it is slow near both ends.
                const double along = (1.0 - std::cos(M_PI * t / 0.434)) / 2.0;
                const double want = from + (to - from) * along;
                QVERIFY2(std::abs(x(b, qPrintable(panel)) - want) < 0.5,
                         qPrintable(QStringLiteral("frame %1: x %2, want %3").arg(frame).arg(x(b, qPrintable(panel))).arg(want)));
            }
            QCOMPARE(x(b, qPrintable(panel)), to);
        };
        b->show_hit(best, possible);
        QCOMPARE(label(b, qPrintable(panel)), text);
        slides(base, 0.0);
        // A failed check inside the lambda only leaves the lambda. Without this line the test
        // would go on and report the slide out as well.
        if (QTest::currentTestFailed()) return;
        b->reset_hit_miss(true);
        slides(0.0, base);
    }

    void no_shot_text_stays_for_a_later_miss() {
        BottomBar* b = bar();
        app->frames(1);
        b->show_hit(0, 0);
        // With false the panel jumps back at once instead of sliding, so no frames are needed
        // before the next line compares it with the hit panel, which never moved.
        b->reset_hit_miss(false);
        QCOMPARE(x(b, "Miss"), x(b, "Hit"));
        // A plain miss writes no label, so the text from the earlier call is still there.
        // Resetting moves the panel but does not restore the scene's wording.
        b->show_hit(0, 12);
        QCOMPARE(label(b, "Miss"), QStringLiteral("N.S. -3"));
    }

    void clock_ticks_unless_held_data() {
        QTest::addColumn<bool>("count_down");
        QTest::addColumn<bool>("timer_paused");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<double>("after");
        // The clock starts at 15 and runs for a little over three seconds, so three ticks give 12
        // counting down and 18 counting up. A held clock stays at 15.
        QTest::newRow("counts down") << true << false << false << false << 12.0;
        QTest::newRow("counts up") << false << false << false << false << 18.0;
        QTest::newRow("held by the page's timer") << true << true << false << false << 15.0;
        QTest::newRow("held while paused") << true << false << true << false << 15.0;
        QTest::newRow("never on a remote") << true << false << false << true << 15.0;
    }
    void clock_ticks_unless_held() {
        QFETCH(bool, count_down);
        QFETCH(bool, timer_paused);
        QFETCH(bool, paused);
        QFETCH(bool, remote);
        QFETCH(double, after);
        // Attached before the bar is made, so the bar is on a remote from its first frame and
        // never ticks by itself.
        if (remote) app->tree()->multiplayer()->set_multiplayer_peer(new RemotePeer);
        page->timer_paused = timer_paused;
        page->paused = paused;
        BottomBar* b = bar();
        b->set_count_down(count_down);
        b->set_time(15.0);
        // The extra 0.05 s puts the third tick well inside the run while staying far from a
        // fourth.
        app->run(3.05);
        QCOMPARE(b->time(), after);
        QCOMPARE(text(b, "BlackBar/Time"), QStringLiteral("Time  |  0:%1 Seconds").arg(int(after)));
        if (remote) app->tree()->multiplayer()->set_multiplayer_peer(nullptr);
    }

    void two_shooter_lines() {
        auto* b = bar<BottomBar2>("app/ui/components/BottomBar2");
        b->set_shooter_1_name(QStringLiteral("Ann"));
        b->set_shooter_2_name(QStringLiteral("Bo"));
        b->set_shooter_1_score(22);
        b->set_shooter_2_score(41);
        app->frames(1);
        QCOMPARE(text(b, "GrayGradient/WhiteGradient/NameAndScore"), QStringLiteral("Ann  |  22 Pts."));
        // The second shooter's line is mirrored, with the score first and the name last. Hiding
        // the scores must remove the separator too, on both sides.
        QCOMPARE(text(b, "GrayGradient2/WhiteGradient/NameAndScore"), QStringLiteral("41 Pts.  |  Bo"));
        b->set_show_scores(false);
        app->frames(1);
        QCOMPARE(text(b, "GrayGradient/WhiteGradient/NameAndScore"), QStringLiteral("Ann"));
        QCOMPARE(text(b, "GrayGradient2/WhiteGradient/NameAndScore"), QStringLiteral("Bo"));
    }

    void two_shooter_panels() {
        auto* b = bar<BottomBar2>("app/ui/components/BottomBar2");
        app->frames(1);
        // The two shooters' panels wait at different places, so each needs its own base for the
        // checks after a reset.
        const double base1 = x(b, "Hit"), base2 = x(b, "Hit2");
        b->show_hit(5, 12, 7);   // any index but 2 is shooter 1
        QCOMPARE(label(b, "Hit"), QStringLiteral("Hit +5"));
        // Stops partway through shooter 1's slide of 0.434 s, so the call for shooter 2 comes
        // while that slide is still running.
        app->run(0.2);
        b->show_hit(12, 12, 2);   // does not stop shooter 1's slide
        QCOMPARE(label(b, "Hit2"), QStringLiteral("Hit +12"));
        // Long enough for both slides to finish. Shooter 1's panel rests at 0, shooter 2's at the
        // bar's full width.
        app->run(0.5);
        QCOMPARE(x(b, "Hit"), 0.0);
        QCOMPARE(x(b, "Hit2"), b->width());
        // Index 2 resets shooter 2 alone, at once. Shooter 1's panel must stay in view.
        b->reset_hit_miss(false, 2);
        QCOMPARE(x(b, "Hit2"), base2);
        QCOMPARE(x(b, "Hit"), 0.0);
        b->show_hit(0, 0, 2);
        QCOMPARE(label(b, "Miss2"), QStringLiteral("N.S. -3"));
        app->run(0.5);
        // An index of 5 resets both shooters, unlike show_hit(), where an index other than 2 means
        // shooter 1.
        b->reset_hit_miss(true, 5);
        app->run(0.2);
        // After 0.2 s both panels are on their way out, shooter 1's to the left and shooter 2's to
        // the right. Another 0.3 s makes 0.5 s, past the end of the slide, so both must be exactly
        // at their bases.
        QVERIFY(x(b, "Hit") < 0 && x(b, "Miss2") > b->width());
        app->run(0.3);
        QCOMPARE(x(b, "Hit"), base1);
        QCOMPARE(x(b, "Miss2"), base2);
    }

    void missing_shooter_2_line_keeps_the_rest() {
        // The layout lacks these nodes: each is reported once.
        for (const char* node : {"Hit", "Miss", "Hit2", "Miss2", "ClockTimer", "NameMeasure", "GrayGradient2/WhiteGradient/NameAndScore"})
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Layout BottomBar2 has no node %1").arg(QLatin1String(node))));
        // Only the second name line, the panels, the clock timer and the measuring node are left
        // out. Shooter 1's line, the tally and the clock text must still be built, unlike in
        // BottomBar, where an absent name line leaves the tally empty.
        auto* b = bar_from_qml<BottomBar2>("BottomBar2 { id: bar;"
                                           " Item { objectName: 'GrayGradient'; Item { objectName: 'WhiteGradient';"
                                           " Text { objectName: 'NameAndScore'; text: bar.name_line } } }"
                                           " Item { objectName: 'BlackBar'; Text { objectName: 'TargetsRemaining'; text: bar.tally_line }"
                                           " Text { objectName: 'Time'; text: bar.clock_line } } }");
        b->set_shooter_1_name(QStringLiteral("Ann"));
        b->set_total_shots(2);
        app->frames(1);
        QCOMPARE(text(b, "GrayGradient/WhiteGradient/NameAndScore"), QStringLiteral("Ann  |  0 Pts."));
        QVERIFY(text(b, "BlackBar/TargetsRemaining").contains(QStringLiteral("II")));
        QVERIFY(text(b, "BlackBar/Time").startsWith(QStringLiteral("Time")));
        QVERIFY(b->name_line_2().isEmpty());
    }
};

// Needs a GUI application, as the bars are Qt Quick items and their text is measured with real
// fonts.
QTEST_MAIN(TestBottomBar)
#include "tst_bottom_bar.moc"
