/*
 * Holds one shooter's final figures, formats them as markup or HTML, and slides the board into
 * view. Setters store a value and signal only when it differs, and the text methods build their
 * string from the current fields on each call. _ready() starts the slide, which reads the rank at
 * that moment, so a rank set later changes the text but not the delay.
 */
#include "app/ui/components/ScoreFinalStats.h"
#include "app/ui/Theme.h"
#include "app/ui/components/RichName.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/Tween.h"
#include <algorithm>
#include <cstdlib>

VELMO_LAYOUT_PATHS(ScoreFinalStats::SCENE_PATH, {"StatsBoard", "StatsBoard/StatsRow"});

ScoreFinalStats::ScoreFinalStats(QQuickItem* parent) : Node(parent) {}

// True only if the field changed. The value is stored before the caller emits, so a slot that
// reads the property back gets the new one.
template <typename T> static bool assign(T& field, const T& v) {
    if (field == v) return false;
    field = v;
    return true;
}

void ScoreFinalStats::set_rank(int v) {
    if (assign(_rank, v)) emit rank_changed();
}
void ScoreFinalStats::set_shooter_name(const QString& v) {
    if (assign(_shooter_name, v)) emit shooter_name_changed();
}
void ScoreFinalStats::set_score(int v) {
    if (assign(_score, v)) emit score_changed();
}
void ScoreFinalStats::set_hits(int v) {
    if (assign(_hits, v)) emit hits_changed();
}
void ScoreFinalStats::set_misses(int v) {
    if (assign(_misses, v)) emit misses_changed();
}
void ScoreFinalStats::set_criticals(int v) {
    if (assign(_criticals, v)) emit criticals_changed();
}
void ScoreFinalStats::set_show_criticals(bool v) {
    if (assign(_show_criticals, v)) emit show_criticals_changed();
}
void ScoreFinalStats::set_avg_shot_time(double v) {
    if (assign(_avg_shot_time, v)) emit avg_shot_time_changed();
}

QString ScoreFinalStats::ordinal_suffix(int rank) {
    const int n = std::abs(rank);
    // 11, 12 and 13 must be caught before the last digit is looked at: 111 gives "th", while 21
    // gives "st".
    if (n % 100 >= 11 && n % 100 <= 13) return QStringLiteral("th");
    switch (n % 10) {
    case 1: return QStringLiteral("st");
    case 2: return QStringLiteral("nd");
    case 3: return QStringLiteral("rd");
    default: return QStringLiteral("th");
    }
}

QString ScoreFinalStats::place_markup(int rank) {
    // Rank 2 gives "2", then "nd" inside the tag, then " Place". RichTextSup subtracts the raise
    // from y, so -15 moves the suffix 15 pixels down, and space moves it 30 to the right.
    return QStringLiteral("%1[sup raise=-15 scale=0.65 space=30]%2[/sup] Place").arg(rank).arg(ordinal_suffix(rank));
}

QString ScoreFinalStats::name_markup() const { return RichName::markup(_shooter_name); }

QString ScoreFinalStats::stat_html(const QString& name, const QString& value) {
    const QString ink = Theme::ink().name();
    // All three values go in with one arg() call, so a "%1" inside a name or value is not replaced
    // in turn.
    return QStringLiteral("<span style=\"color:%1; font-size:36px; font-weight:400\">%2&nbsp;&nbsp;|&nbsp;&nbsp;</span>"
                          "<span style=\"color:%1; font-size:36px; font-weight:600\">%3</span>")
        .arg(ink, name.toHtmlEscaped(), value.toHtmlEscaped());
}

QString ScoreFinalStats::hits_text() const { return stat_html(QStringLiteral("Hits"), QString::number(_hits)); }
QString ScoreFinalStats::misses_text() const { return stat_html(QStringLiteral("Misses"), QString::number(_misses)); }
QString ScoreFinalStats::criticals_text() const { return stat_html(QStringLiteral("Criticals"), QString::number(_criticals)); }

QString ScoreFinalStats::avg_shot_time_text() const {
    // A negative average is shown as "0.0s"; 4.27 is shown as "4.3s".
    return stat_html(QStringLiteral("Avg. Shot Time"), QString::asprintf("%0.1fs", std::max(_avg_shot_time, 0.0)));
}

void ScoreFinalStats::_ready() { _slide_in(); }

void ScoreFinalStats::_slide_in() {
    QQuickItem* board = required_node(QStringLiteral("StatsBoard"));
    QQuickItem* row = required_node(QStringLiteral("StatsBoard/StatsRow"));
    if (!board) return;
    // The first width above zero wins, since the board may have no size yet; with a width of 0 it
    // would start in its final place and not slide.
    double w = board->width();
    if (w <= 0) w = width();
    if (w <= 0) w = implicitWidth();
    if (w <= 0) w = DEFAULT_WIDTH;
    // One full width to the left of its resting place at x = 0, set before the tween so the board
    // does not show there first.
    board->setX(-w);
    if (row) row->setHeight(0);
    Tween* tw = tree()->create_tween(this);
    // Half a second for each rank staggers the boards: rank 1 waits 0.5 s, rank 3 waits 1.5 s.
    tw->tween_interval(_rank * 0.5);
    tw->tween_property(board, "x", 0.0, 0.5).set_ease(QEasingCurve::InOutSine);
    // Without the row the board still slides in; only the opening of the row, from height 0, is
    // left out.
    if (!row) return;
    tw->tween_interval(0.5);
    tw->tween_property(row, "height", STATS_ROW_HEIGHT, 0.5).set_ease(QEasingCurve::InOutSine);
}
