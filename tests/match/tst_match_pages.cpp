// The Loading page and the three score pages on their own, laid out in an
// offscreen window at the range display's size.
#include "MatchFixture.h"
#include "app/controllers/MatchRunner.h"
#include "app/ui/components/RichName.h"
#include <QTextDocument>
#include "app/globals/Settings.h"
#include "app/ui/Theme.h"
#include "app/ui/components/ScoreFinalStats.h"
#include "app/ui/components/ScoreMidRoundHeader.h"
#include "app/ui/components/ScoreMidRoundRow.h"
#include "app/ui/components/ScoreMidRoundRowLabel.h"
#include "app/ui/components/ScorePostRoundRow.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/pages/LoadingPage.h"
#include "app/ui/pages/ScoreFinalPage.h"
#include "app/ui/pages/ScoreMidRoundPage.h"
#include "app/ui/pages/ScorePostRoundPage.h"
#include "engine/Timer.h"
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QQuickWindow>
#include <QtTest>

static QString text_of(QQuickItem* page, const char* path) {
    QQuickItem* item = qobject_cast<Node*>(page)->get_node_or_null(QLatin1String(path));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// The page made from its layout with `props` set before it enters the tree, as the runner's spawn sets them.
template <typename T> static T* open_page(TestInstance* app, const char* path, const QVariantMap& props = {}) {
    auto* page = qobject_cast<T*>(app->tree()->instantiate(QLatin1String(path)));
    if (!page) return nullptr;
    MatchRunner::set_page_data(page, props);
    app->main()->add_child(page);
    return page;
}

class TestMatchPages : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstance> app;
    std::unique_ptr<QQuickWindow> window;

    Main* main() const { return app->main(); }

    void setting(const char* key, const QVariant& v) { main()->Settings->set_value(QLatin1String(key), v, false); }

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void init() {
        app = start_match_instance();
        window = std::make_unique<QQuickWindow>();
        window->resize(1920, 1080);
        app->tree()->root()->setParentItem(window->contentItem());
        window->show();
    }

    void cleanup() {
        app->tree()->root()->setParentItem(nullptr);
        window.reset();
        app.reset();
    }

    // ---- Loading page ----

    void loading_countdown_data() {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<double>("wait");
        QTest::newRow("missing") << QVariant() << 5.0;
        QTest::newRow("zero") << QVariant(0) << 0.1;
        QTest::newRow("negative") << QVariant(-2.0) << 0.1;
        QTest::newRow("set") << QVariant(2.5) << 2.5;
    }
    void loading_countdown() {
        QFETCH(QVariant, setting);
        QFETCH(double, wait);
        if (setting.isValid()) this->setting("shotLoadingTime", setting);
        auto* page = open_page<LoadingPage>(app.get(), "app/ui/pages/Loading", {{"shooter_name", "Ann"}});
        QVERIFY(page);
        QCOMPARE(page->timer()->wait_time, wait);
        QVERIFY(!page->timer()->is_stopped());
        QCOMPARE(text_of(page, "Name"), QStringLiteral("Ann"));
    }

    void loading_progress_pauses_and_resumes() {
        setting("shotLoadingTime", 2.0);
        auto* page = open_page<LoadingPage>(app.get(), "app/ui/pages/Loading", {{"shooter_name", "Alex Morgan"}, {"credit", QVariantMap{{"text", "Footage courtesy of Meadow Range Films"}}}});
        QSignalSpy done(page->timer(), &Timer::timeout);
        app->run(1.0);
        QVERIFY(qAbs(page->progress_value() - 50.0) < 2.0);
        QCOMPARE(qobject_cast<Node*>(page)->get_node_or_null("ProgressBar")->property("value").toDouble(), page->progress_value());
        page->_on_player_buttons_pause_pressed();
        QVERIFY(page->is_paused());
        app->frames(1);
        const double held = page->progress_value();
        app->run(3.0);
        QCOMPARE(page->progress_value(), held);
        QCOMPARE(done.count(), 0);
        page->_on_player_buttons_pause_pressed();
        QVERIFY(!page->is_paused());
        QVERIFY(app->run_until([&] { return done.count() == 1; }, 1.1));
        QVERIFY(page->progress_value() > 95.0);
    }

    void loading_credit_data() {
        QTest::addColumn<QVariantMap>("credit");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("text");
        QTest::newRow("none") << QVariantMap{} << false << false << false;
        QTest::newRow("text") << QVariantMap{{"text", "By Meadow Films"}} << true << false << true;
        QTest::newRow("logo and text") << QVariantMap{{"logo", "logo.png"}, {"text", "By Meadow Films"}, {"logo_scale", QVariantList{2.0, 0.5}}, {"logo_position", QVariantList{30, 40}}} << true << true << false;
        QTest::newRow("logo that does not load") << QVariantMap{{"logo", "missing.png"}, {"text", "By Meadow Films"}} << false << false << false;
    }
    void loading_credit() {
        QFETCH(QVariantMap, credit);
        QFETCH(bool, box);
        QFETCH(bool, logo);
        QFETCH(bool, text);
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(app->user_dir() + "/logo.png"));
        if (credit.value("logo") == QStringLiteral("missing.png"))
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Failed to load image: missing.png"));
        auto* page = open_page<LoadingPage>(app.get(), "app/ui/pages/Loading", {{"credit", credit}});
        auto* node = qobject_cast<Node*>(page);
        QCOMPARE(node->get_node_or_null("Credit")->isVisible(), box);
        QCOMPARE(node->get_node_or_null("Credit/Logo")->isVisible(), logo);
        QCOMPARE(node->get_node_or_null("Credit/Text")->isVisible(), text);
        if (logo) {
            QQuickItem* image = node->get_node_or_null("Credit/Logo");
            QCOMPARE(image->position(), QPointF(30, 40));
            app->frames(2);
            QCOMPARE(image->size(), QSizeF(80, 10));
        }
    }

    void loading_quit_changes_the_page_once() {
        auto* page = open_page<LoadingPage>(app.get(), "app/ui/pages/Loading");
        QSignalSpy changes(main(), &Main::scene_changed);
        page->_on_quit_pressed();
        page->_rpc_quit();   // the other peer's confirmation
        app->run(1.0);
        QCOMPARE(changes.count(), 1);
    }

    // ---- Score page after each shot ----

    void count_up_steps_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QStringList>("shown");   // at 0 s, then after each step
        QTest::newRow("12 points first of the round") << 0 << 12
                                                      << QStringList{"0", "+1", "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10", "+11", "+12"};
        QTest::newRow("no score") << 0 << -3 << QStringList{"0", "-1", "-2", "-3"};
        QTest::newRow("across zero") << -3 << 2 << QStringList{"-3", "-2", "-1", "0", "+1", "+2"};
        QTest::newRow("from a sum above zero") << 5 << 7 << QStringList{"+5", "+6", "+7"};
    }
    void count_up_steps() {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QStringList, shown);
        ScoreMidRoundRowLabel cell;
        cell.set_previous_row_value(before);
        cell.set_row_value(after);
        const int n = std::abs(after - before);
        const double delay = ScoreMidRoundRowLabel::step_delay(n);
        QCOMPARE(delay, std::max(0.5 / n, 0.03));
        QCOMPARE(cell.count_up_text(0.74), shown.first());
        for (int k = 1; k <= n; ++k) {
            const double t = ScoreMidRoundRowLabel::COUNT_UP_DELAY + k * delay;
            QCOMPARE(cell.count_up_text(t - 0.001), shown.at(k - 1));
            QCOMPARE(cell.count_up_text(t + 0.001), shown.at(k));
        }
        QCOMPARE(cell.count_up_text(60.0), shown.last());
    }

    void round_sums() {
        QVariantList seven;
        for (int s : {1, 2, 3, 4, 5, 6, 7}) seven.append(shot(s));
        QCOMPARE(ScoreMidRoundRow::shots_to_total(seven), 28);
        QCOMPARE(ScoreMidRoundRow::shots_to_round_totals(seven, 5), (QList<int>{15, 13}));
        QCOMPARE(ScoreMidRoundRow::shots_to_round_previous_totals(seven, 5), (QList<int>{10, 6}));
        QCOMPARE(ScoreMidRoundRow::shots_to_round_previous_totals(seven, 5, 3), (QList<int>{3, 0}));
    }

    void the_shot_counts_up_in_its_bold_cell() {
        setting("midRoundScoreTime", 30.0);
        const QVariantList shooters{shooter("Ann", {shot(10), shot(12)}), shooter("Bob", {shot(5)})};
        auto* page = open_page<ScoreMidRoundPage>(app.get(), "app/ui/pages/ScoreMidRound",
                                                  {{"shooters", shooters}, {"current_shooter", 0}, {"round_count", 3}, {"current_round", 0}, {"arrows_per_round", 2}, {"current_arrow", 1}, {"total_shots", 6}});
        auto* node = qobject_cast<Node*>(page);
        auto* cell = node->get<ScoreMidRoundRowLabel>("Scoreboard/List/Row1/Gradient/Scroll/Strip/Round1");
        QVERIFY(cell);
        QVERIFY(cell->is_current());
        QQuickItem* label = cell->get_node_or_null("Label");
        QVERIFY(label->property("font").value<QFont>().bold());
        QCOMPARE(label->property("text").toString(), QStringLiteral("+10"));
        app->run(0.75 + 12 * (0.5 / 12) + 0.05);
        QCOMPARE(label->property("text").toString(), QStringLiteral("+22"));
        auto* other = node->get<ScoreMidRoundRowLabel>("Scoreboard/List/Row2/Gradient/Scroll/Strip/Round1");
        QCOMPARE(other->get_node_or_null("Label")->property("text").toString(), QStringLiteral("5"));
        QVERIFY(!other->get_node_or_null("Label")->property("font").value<QFont>().bold());
        // Odd rounds: the selected shooter's cell is lit, the others keep the band.
        QVERIFY(cell->get_node_or_null("Color")->isVisible());
        QVERIFY(!other->get_node_or_null("Color")->isVisible());
        QVERIFY(other->get_node_or_null("Gradient")->isVisible());
        QVERIFY(node->get_node_or_null("Scoreboard/List/Row1/Gradient/Marker")->isVisible());
        QCOMPARE(node->get_node_or_null("Scoreboard/List/Row1/Gradient/Order/Color")->property("color").value<QColor>(), QColor("#EF6020"));
    }

    void one_shooter_is_selected_but_not_highlighted() {
        auto* page = open_page<ScoreMidRoundPage>(app.get(), "app/ui/pages/ScoreMidRound",
                                                  {{"shooters", QVariantList{shooter("Ann", {shot(12)})}}, {"round_count", 2}, {"arrows_per_round", 2}});
        auto* node = qobject_cast<Node*>(page);
        auto* row = node->get<ScoreMidRoundRow>("Scoreboard/List/Row1");
        QVERIFY(row->selected() && !row->highlight_enabled());
        QVERIFY(!row->get_node_or_null("Gradient/Marker")->isVisible());
        QCOMPARE(row->get_node_or_null("Gradient/Order/Label")->property("color").value<QColor>(), QColor("#342C2C"));
        auto* cell = row->get<ScoreMidRoundRowLabel>("Gradient/Scroll/Strip/Round1");
        QVERIFY(!cell->get_node_or_null("Color")->isVisible());
        QVERIFY(cell->get_node_or_null("Label")->property("font").value<QFont>().bold());
        QCOMPARE(cell->get_node_or_null("Label")->property("text").toString(), QStringLiteral("0"));   // waits 0.75 s
        app->run(1.5);
        QCOMPARE(cell->get_node_or_null("Label")->property("text").toString(), QStringLiteral("+12"));
    }

    // A board rebuilt once shown (new records, or the simulator's state taken
    // by a late tablet) grows to its rows once, not by their height again.
    void a_rebuilt_board_keeps_its_height() {
        auto* page = open_page<ScoreMidRoundPage>(app.get(), "app/ui/pages/ScoreMidRound",
                                                  {{"shooters", QVariantList{shooter("Ann", {shot(4)}), shooter("Bob", {})}}, {"round_count", 2}});
        QQuickItem* board = page->get_node_or_null("Scoreboard");
        app->run(1.0);
        const double shown = board->height();
        QVERIFY(shown > 48);
        page->model()->set_shooters({shooter("Ann", {shot(4)}), shooter("Bob", {shot(9)})});
        app->run(1.0);
        QCOMPARE(board->height(), shown);
    }

    // The footer's texts follow the model's rule (tested on the model):
    // hidden after the shot that closed the round, shown after any other.
    void footer_after_the_round() {
        auto* page = open_page<ScoreMidRoundPage>(app.get(), "app/ui/pages/ScoreMidRound",
                                                  {{"shooters", QVariantList{shooter("Ann", {}), shooter("Bob", {})}}, {"current_shooter", 1}, {"round_count", 3}, {"arrows_per_round", 2}, {"current_arrow", 1}, {"total_shots", 5}});
        auto* node = qobject_cast<Node*>(page);
        const auto footer_seen = [node](bool shown) {
            for (const char* path : {"Footer/NextShooter", "Footer/NameGetReady", "Footer/GT", "Footer/NextShotIn"})
                if (node->get_node_or_null(QLatin1String(path))->isVisible() != shown) return false;
            return node->get_node_or_null("Footer/Time")->isVisible();
        };
        QVERIFY(footer_seen(false));
        page->model()->set_current_arrow(0);
        QVERIFY(footer_seen(true));
    }

    void next_shooter_text_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits") << "Bob" << 700.0 << "Bob Get Ready";
        QTest::newRow("no name") << "" << 700.0 << "Name Get Ready";
        QTest::newRow("name alone") << "Bartholomew" << -1.0 << "Bartholomew";
        QTest::newRow("shortened") << "Bartholomew Fitzgerald" << 330.0 << "";
    }
    void next_shooter_text() {
        QFETCH(QString, name);
        QFETCH(double, width);
        QFETCH(QString, expected);
        auto* page = open_page<ScoreMidRoundPage>(app.get(), "app/ui/pages/ScoreMidRound",
                                                  {{"shooters", QVariantList{shooter("Ann", {}), QVariantMap{{"id", "b"}, {"name", name}}}}, {"current_shooter", 0}});
        QQuickItem* label = qobject_cast<Node*>(page)->get_node_or_null("Footer/NameGetReady");
        // -1: just wide enough for the name alone.
        label->setWidth(width > 0 ? width : QFontMetricsF(label->property("font").value<QFont>()).horizontalAdvance(name) + 4);
        app->frames(1);
        const QString got = label->property("text").toString();
        QCOMPARE(page->announcement(), got);
        if (expected.isEmpty()) {
            QVERIFY2(got.endsWith("...") && got.size() < name.size(), qPrintable(got));
            QVERIFY(ScoreMidRoundPage::text_fits(label, got));
        } else {
            QCOMPARE(got, expected);
        }
    }

    void rows_scroll_to_the_round_in_play_and_together() {
        QVariantList list;
        for (const char* n : {"Ann", "Bob", "Cy"}) {
            QVariantList scores;
            for (int i = 0; i < 17; ++i) scores.append(shot(i % 13));
            list.append(shooter(n, scores));
        }
        auto* page = open_page<ScoreMidRoundPage>(app.get(), "app/ui/pages/ScoreMidRound",
                                                  {{"shooters", list}, {"current_shooter", 2}, {"round_count", 12}, {"current_round", 8}, {"arrows_per_round", 2}});
        auto* node = qobject_cast<Node*>(page);
        app->frames(1);
        auto offset = [&](const char* path) { return node->get<Scroll_Container>(QLatin1String(path))->scroll_horizontal(); };
        const double expected = 672 + 3 * 188;
        QCOMPARE(offset("Scoreboard/Headers/Gradient/Scroll"), expected);
        QCOMPARE(offset("Scoreboard/List/Row1/Gradient/Scroll"), expected);
        QCOMPARE(offset("Scoreboard/List/Row3/Gradient/Scroll"), expected);
        node->get<Scroll_Container>("Scoreboard/List/Row2/Gradient/Scroll")->set_scroll_horizontal(700);
        QCOMPARE(offset("Scoreboard/Headers/Gradient/Scroll"), 700.0);
        QCOMPARE(offset("Scoreboard/List/Row1/Gradient/Scroll"), 700.0);
        QCOMPARE(offset("Scoreboard/List/Row3/Gradient/Scroll"), 700.0);
    }

    void mid_round_countdown_data() {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<int>("shown");
        QTest::newRow("zero") << QVariant(0) << 1;
        QTest::newRow("fraction") << QVariant(2.5) << 3;
        QTest::newRow("missing") << QVariant() << 10;
    }
    void mid_round_countdown() {
        QFETCH(QVariant, setting);
        QFETCH(int, shown);
        if (setting.isValid()) this->setting("midRoundScoreTime", setting);
        auto* page = open_page<ScoreMidRoundPage>(app.get(), "app/ui/pages/ScoreMidRound", {{"shooters", QVariantList{shooter("Ann", {shot(4)})}}});
        QCOMPARE(page->model()->remaining_seconds(), shown);
        QCOMPARE(text_of(page, "Footer/Time"), QString::number(shown));
        QSignalSpy completed(page->model(), &ScoreModel::completed);
        QPointer<ScoreMidRoundPage> guard(page);
        QVERIFY(app->run_until([&] { return !guard; }, shown + 1.0));
        QCOMPARE(completed.count(), 1);
    }

    void continue_and_redo_act_once() {
        setting("midRoundScoreTime", 30.0);
        auto* page = open_page<ScoreMidRoundPage>(app.get(), "app/ui/pages/ScoreMidRound", {{"shooters", QVariantList{shooter("Ann", {})}}});
        QSignalSpy completed(page->model(), &ScoreModel::completed);
        QSignalSpy redo(page->model(), &ScoreModel::redo_requested);
        page->model()->redo();
        page->model()->continue_match();
        page->model()->redo();
        QCOMPARE(redo.count(), 1);
        QCOMPARE(completed.count(), 0);
        QVERIFY(!page->is_queued_for_deletion());   // the runner frees it after a redo
    }

    // ---- Score page after the round ----

    void post_round_ranks_and_announcement() {
        setting("postRoundScoreTime", 30.0);
        const QVariantList list{shooter("Ann", {shot(10), shot(12)}), shooter("Bob", {shot(12), shot(10)}), shooter("Cy", {shot(5), shot(12)}),
                                shooter("Dee", {shot(-3, 0)})};
        auto* page = open_page<ScorePostRoundPage>(app.get(), "app/ui/pages/ScorePostRound", {{"shooters", list}});
        auto* node = qobject_cast<Node*>(page);
        QStringList ranks, totals, names;
        QList<QColor> cells, digits;
        for (int i = 1; i <= 4; ++i) {
            auto* row = node->get<ScorePostRoundRow>(QStringLiteral("Scoreboard/List/Row%1").arg(i));
            ranks.append(text_of(row, "Gradient/Rank/Label"));
            totals.append(text_of(row, "Gradient/Total/Label"));
            names.append(text_of(row, "Gradient/Shooter/RichLabel"));
            cells.append(row->get_node_or_null("Gradient/Rank/Color")->property("color").value<QColor>());
            digits.append(row->get_node_or_null("Gradient/Rank/Label")->property("color").value<QColor>());
        }
        QCOMPARE(ranks, (QStringList{"1", "1", "3", "4"}));
        QCOMPARE(totals, (QStringList{"22", "22", "17", "-3"}));
        QCOMPARE(names, (QStringList{"<b>Ann</b>", "<b>Bob</b>", "<b>Cy</b>", "<b>Dee</b>"}));
        const QColor dark = QColor::fromRgba(qRgba(0x34, 0x2c, 0x2c, 0x1a));
        QCOMPARE(cells, (QList<QColor>{QColor("#FF6E23"), QColor("#FF6E23"), QColor("#CC5019"), dark}));
        QCOMPARE(digits, (QList<QColor>{QColor("#F9F6ED"), QColor("#F9F6ED"), QColor("#F9F6ED"), QColor("#342C2C")}));
        // A rank set once the row is shown takes its colour and text at once.
        auto* last = node->get<ScorePostRoundRow>("Scoreboard/List/Row4");
        last->set_rank(2);
        QCOMPARE(last->get_node_or_null("Gradient/Rank/Color")->property("color").value<QColor>(), QColor("#EF6020"));
        QCOMPARE(text_of(last, "Gradient/Rank/Label"), QStringLiteral("2"));
        app->frames(1);
        QCOMPARE(text_of(page, "Name"), QStringLiteral("Ann Get Ready"));
        QCOMPARE(page->model()->remaining_seconds(), 30);
    }

    void post_round_without_auto_continue() {
        setting("autoContinuePostRoundScore", false);
        auto* page = open_page<ScorePostRoundPage>(app.get(), "app/ui/pages/ScorePostRound", {{"shooters", QVariantList{shooter("Ann", {shot(4)})}}});
        auto* node = qobject_cast<Node*>(page);
        QVERIFY(!node->get_node_or_null("Time")->isVisible());
        QCOMPARE(page->model()->remaining_seconds(), 0);
        const double left = node->get_node_or_null("RoundComplete")->x();
        QCOMPARE(node->get_node_or_null("NextShooter")->x(), left);
        QCOMPARE(node->get_node_or_null("Name")->x(), left);
        QSignalSpy completed(page->model(), &ScoreModel::completed);
        app->run(120.0);
        QCOMPARE(completed.count(), 0);
        page->_on_continue_button_up();
        QCOMPARE(completed.count(), 1);
    }

    void post_round_short_wait() {
        setting("postRoundScoreTime", 0.05);
        auto* page = open_page<ScorePostRoundPage>(app.get(), "app/ui/pages/ScorePostRound", {{"shooters", QVariantList{shooter("Ann", {})}}});
        QCOMPARE(page->countdown()->wait_time, 0.1);
        QCOMPARE(page->model()->remaining_seconds(), 1);
        QPointer<ScorePostRoundPage> guard(page);
        QVERIFY(app->run_until([&] { return !guard; }, 0.3));
    }

    void post_round_without_totals() {
        auto* page = open_page<ScorePostRoundPage>(app.get(), "app/ui/pages/ScorePostRound",
                                                   {{"shooters", QVariantList{shooter("Ann", {shot(4)})}}, {"show_totals", false}});
        auto* node = qobject_cast<Node*>(page);
        QVERIFY(!node->get_node_or_null("Scoreboard/Divider")->isVisible());
        auto* row = node->get<ScorePostRoundRow>("Scoreboard/List/Row1");
        QVERIFY(!row->get_node_or_null("Gradient/Total")->isVisible());
        QQuickItem* name = row->get_node_or_null("Gradient/Shooter");
        QCOMPARE(name->x() + name->width(), row->get_node_or_null("Gradient")->width() - 12);
        row->set_show_total(true);
        QCOMPARE(name->x() + name->width(), 128.0 + 820.0);
    }

    void names_in_rich_text_data() {
        QTest::addColumn<QString>("shooter");
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << "Ann"
                               << "[b]Ann[/b]"
                               << "<b>Ann</b>";
        QTest::newRow("tail") << "Ann | Club"
                              << "[b]Ann[/b]  |  Club"
                              << "<b>Ann</b>&nbsp;&nbsp;|&nbsp;&nbsp;Club";
        QTest::newRow("brackets as typed") << "[b]Al<"
                                           << "[b][lb]b[rb]Al<[/b]"
                                           << "<b>[b]Al&lt;</b>";
    }
    void names_in_rich_text() {
        QFETCH(QString, shooter);
        QFETCH(QString, markup);
        QFETCH(QString, html);
        QCOMPARE(RichName::markup(shooter), markup);
        QCOMPARE(RichName::to_html(markup), html);
    }

    // A name too long for its label ends in "..." at a whole letter and
    // fits; one that fits, or a label with no width, is left whole.
    void names_fit_their_label_data() {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("shown");   // the text the label shows
        const QString tail = RichName::markup("Maximilian Oberhauser-Wittgenstein | Archery Club Meadow");
        QTest::newRow("fits") << "[b]Ann[/b]" << 400.0 << "Ann";
        QTest::newRow("no width") << tail << 0.0 << "Maximilian Oberhauser-Wittgenstein  |  Archery Club Meadow";
        QTest::newRow("cut in the name") << tail << 300.0 << "";
        QTest::newRow("cut in the tail") << tail << 1100.0 << "";
        QTest::newRow("a bracket is one letter") << "[b][lb][lb][lb][lb][lb][lb][lb][lb][lb][lb][lb][lb][/b]" << 60.0 << "";
        QTest::newRow("not even the dots") << "[b]Ann[/b]" << 2.0 << "...";
    }
    void names_fit_their_label() {
        QFETCH(QString, markup);
        QFETCH(double, width);
        QFETCH(QString, shown);
        QFont font;
        font.setPixelSize(36);
        const QString html = RichName::fit_html(markup, font, width);
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(font);
        doc.setHtml(html);
        const QString text = doc.toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
        doc.setHtml(RichName::to_html(markup, 36));
        const QString whole = doc.toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
        if (!shown.isEmpty()) QCOMPARE(text, shown);
        if (text == whole) return;
        QVERIFY2(text.endsWith("..."), qPrintable(text));
        QVERIFY(whole.startsWith(text.chopped(3)));
        doc.setHtml(html);
        if (text != QLatin1String("...")) QVERIFY2(doc.idealWidth() <= width, qPrintable(text));
    }

    // ---- Final score page ----

    void ordinal_suffixes_data() {
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("suffix");
        for (auto [r, s] : std::initializer_list<std::pair<int, const char*>>{{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {111, "th"}})
            QTest::newRow(qPrintable(QString::number(r))) << r << QString::fromLatin1(s);
    }
    void ordinal_suffixes() {
        QFETCH(int, rank);
        QFETCH(QString, suffix);
        QCOMPARE(ScoreFinalStats::ordinal_suffix(rank), suffix);
    }

    void card_statistics_data() {
        QTest::addColumn<QVariantList>("shots");
        QTest::addColumn<bool>("criticals_on");
        QTest::addColumn<QList<int>>("hits_misses_criticals");
        QTest::addColumn<double>("avg");
        QTest::newRow("critical, zero, no score") << QVariantList{shot(12, 12, -1), shot(0, 12, -1), shot(-3, 0, -1)} << true << QList<int>{1, 2, 1} << 0.0;
        QTest::newRow("timed") << QVariantList{shot(5, 12, 2.34), shot(10, 12, 3.0), shot(0, 12, -1)} << true << QList<int>{2, 1, 0} << 2.67;
        QTest::newRow("criticals off") << QVariantList{shot(12, 12)} << false << QList<int>{1, 0, 0} << 2.0;
    }
    void card_statistics() {
        QFETCH(QVariantList, shots);
        QFETCH(bool, criticals_on);
        QFETCH(QList<int>, hits_misses_criticals);
        QFETCH(double, avg);
        const auto c = ScoreModel::count_card(shots, criticals_on);
        QCOMPARE((QList<int>{c.hits, c.misses, c.criticals}), hits_misses_criticals);
        QVERIFY(qAbs(c.avg_shot_time - avg) < 1e-9);
    }

    void final_page_leaderboard_and_cards() {
        const QVariantList list{shooter("Ann", {shot(40)}), shooter("Bob", {shot(30)}), shooter("Cy", {shot(40)}),
                                shooter("Dee", {shot(12, 12, 2.34), shot(0, 12, 3.0), shot(-3, 0, -1), shot(1, 12, -1)})};
        auto* page = open_page<ScoreFinalPage>(app.get(), "app/ui/pages/ScoreFinal", {{"shooters", list}, {"module_name", "Meadow Moving Targets"}});
        auto* node = qobject_cast<Node*>(page);
        QCOMPARE(text_of(page, "ModuleName"), QStringLiteral("Meadow Moving Targets"));
        QStringList ranks;
        for (int i = 1; i <= 4; ++i) ranks.append(text_of(node->get<Node>(QStringLiteral("Leaderboard/List/Row%1").arg(i)), "Gradient/Rank/Label"));
        QCOMPARE(ranks, (QStringList{"1", "1", "3", "4"}));
        QList<ScoreFinalStats*> cards;
        for (int i = 1; i <= 4; ++i) cards.append(node->get<ScoreFinalStats>(QStringLiteral("Stats/Scroll/List/Card%1").arg(i)));
        QCOMPARE(cards[0]->rank(), 1);
        QCOMPARE(cards[1]->rank(), 1);
        QCOMPARE(cards[3]->score(), 10);
        QCOMPARE(cards[3]->hits(), 2);
        QCOMPARE(cards[3]->misses(), 2);
        QCOMPARE(cards[3]->criticals(), 1);
        QCOMPARE(text_of(cards[3], "StatsBoard/Score/Label"), QStringLiteral("10 PTS"));
        QVERIFY(text_of(cards[3], "StatsBoard/StatsRow/Stats/AvgTime").contains(">2.7s<"));
        QVERIFY(text_of(cards[2], "StatsBoard/Place/RichLabel").startsWith("3<span"));
        QCOMPARE(ScoreFinalStats::place_markup(3), QStringLiteral("3[sup raise=-15 scale=0.65 space=30]rd[/sup] Place"));
        QCOMPARE(Theme::place_color(5), QColor::fromRgba(qRgba(0x34, 0x2c, 0x2c, 0xcc)));
        // Cards of equal rank slide in together, one place after another.
        auto arrived = [&](int i) { return cards[i]->get_node_or_null("StatsBoard")->x() == 0.0; };
        app->run(0.95);
        QVERIFY(!arrived(0));
        app->run(0.1);
        QVERIFY(arrived(0) && arrived(1) && !arrived(2));
        app->run(1.0);
        QVERIFY(arrived(2) && !arrived(3));
        QCOMPARE(node->get_node_or_null("Leaderboard")->height(), 72.0);   // opens after 2.5 s
        app->run(0.5);
        QVERIFY(arrived(3));
        app->run(0.6);
        QCOMPARE(node->get_node_or_null("Leaderboard")->height(), 576.0);
    }

    void final_page_scroll_bar_follows_the_cards() {
        QVariantList list;
        for (int i = 0; i < 8; ++i) list.append(shooter(QStringLiteral("Shooter %1").arg(i + 1), {shot(i)}));
        auto* page = open_page<ScoreFinalPage>(app.get(), "app/ui/pages/ScoreFinal", {{"shooters", list}});
        auto* node = qobject_cast<Node*>(page);
        app->run(6.0);
        auto* area = node->get<Scroll_Container>("Stats/Scroll");
        QQuickItem* bar = node->get_node_or_null("Stats/RightScrollBar");
        QVERIFY(area->max_vertical() > 0);
        QVERIFY(bar->isVisible());
        area->set_scroll_vertical(area->max_vertical());
        app->frames(1);
        QVERIFY(bar->property("position").toDouble() > 0.3);
        bar->setProperty("position", 0.0);
        QCOMPARE(area->scroll_vertical(), 0.0);
    }

    void final_page_cards_from_stats_shooters() {
        QVariantMap stats = shooter("Ann", {shot(1)});
        stats.insert("shots", QVariantList{shot(12, 12), shot(12, 12)});
        auto* page = open_page<ScoreFinalPage>(app.get(), "app/ui/pages/ScoreFinal",
                                               {{"shooters", QVariantList{shooter("Ann", {shot(1)})}}, {"stats_shooters", QVariantList{stats}}, {"show_criticals", false}});
        auto* card = qobject_cast<Node*>(page)->get<ScoreFinalStats>("Stats/Scroll/List/Card1");
        QCOMPARE(card->hits(), 2);
        QCOMPARE(card->criticals(), 0);
        QVERIFY(!card->get_node_or_null("StatsBoard/StatsRow/Stats/Criticals")->isVisible());
    }

    void final_page_continue_and_redo_free_it() {
        auto* page = open_page<ScoreFinalPage>(app.get(), "app/ui/pages/ScoreFinal", {{"shooters", QVariantList{shooter("Ann", {})}}});
        QSignalSpy completed(page->model(), &ScoreModel::completed);
        QSignalSpy redo(page->model(), &ScoreModel::redo_requested);
        page->_on_redo_button_up();
        page->_on_continue_button_up();
        QCOMPARE(redo.count(), 1);
        QCOMPARE(completed.count(), 0);
        QVERIFY(page->is_queued_for_deletion());
    }
};

QTEST_MAIN(TestMatchPages)
#include "tst_match_pages.moc"
#include "moc_MatchFixture.cpp"
