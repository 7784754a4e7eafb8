#include "app/ui/components/ScoreFinalStats.h"
#include "app/controllers/match/RichLabel.h"
#include "app/controllers/match/RichName.h"
#include "engine/SceneTree.h"
#include "engine/Tween.h"
#include <QColor>
#include <algorithm>
#include <cstdlib>

ScoreFinalStats::ScoreFinalStats(QQuickItem* parent) : Node(parent) {}

void ScoreFinalStats::stats_changed() {
    if (is_inside_tree()) _write_stats();
    emit changed();
}

QString ScoreFinalStats::ordinal_suffix(int rank) {
    const int n = std::abs(rank);
    if (n % 100 >= 11 && n % 100 <= 13) return QStringLiteral("th");
    switch (n % 10) {
    case 1: return QStringLiteral("st");
    case 2: return QStringLiteral("nd");
    case 3: return QStringLiteral("rd");
    default: return QStringLiteral("th");
    }
}

QString ScoreFinalStats::place_markup(int rank) {
    return QStringLiteral("%1[sup raise=-15 scale=0.65 space=30]%2[/sup] Place").arg(rank).arg(ordinal_suffix(rank));
}

QColor ScoreFinalStats::place_color(int rank) {
    switch (rank) {
    case 1: return QColor("#FF6E23");
    case 2: return QColor("#EF6020");
    case 3: return QColor("#CC5019");
    default: return QColor::fromRgba(0xcc342c2c);   // the dark text colour at alpha 0.8
    }
}

QString ScoreFinalStats::stat_html(const QString& name, const QString& value) {
    return QStringLiteral("<span style=\"color:#0d0d0d; font-size:36px; font-weight:400\">%1&nbsp;&nbsp;|&nbsp;&nbsp;</span>"
                          "<span style=\"color:#0d0d0d; font-size:36px; font-weight:600\">%2</span>")
        .arg(name.toHtmlEscaped(), value.toHtmlEscaped());
}

void ScoreFinalStats::_ready() {
    _write_place();
    _write_name();
    _write_score();
    _write_stats();
    _slide_in();
}

void ScoreFinalStats::_write_place() {
    if (QQuickItem* label = get_node_or_null(QStringLiteral("StatsBoard/Place/RichLabel"))) {
        label->setProperty("color", QColor("#F9F6ED"));
        RichLabel::set_markup(label, place_markup(_rank));
    }
    if (QQuickItem* color = get_node_or_null(QStringLiteral("StatsBoard/Place/Color"))) color->setProperty("color", place_color(_rank));
}

void ScoreFinalStats::_write_name() {
    QQuickItem* box = get_node_or_null(QStringLiteral("StatsBoard/Name"));
    if (QQuickItem* rich = RichLabel::ensure(tree(), box, {QColor("#F9F6ED"), 36, 48, 8}))
        RichLabel::set_markup(rich, RichName::markup(_shooter_name));
}

void ScoreFinalStats::_write_score() {
    if (QQuickItem* label = get_node_or_null(QStringLiteral("StatsBoard/Score/Label"))) label->setProperty("text", QStringLiteral("%1 PTS").arg(_score));
}

void ScoreFinalStats::_write_stats() {
    const QString base = QStringLiteral("StatsBoard/StatsRow/Stats/");
    QQuickItem* hits = get_node_or_null(base + QStringLiteral("Hits"));
    QQuickItem* misses = get_node_or_null(base + QStringLiteral("Misses"));
    QQuickItem* criticals = get_node_or_null(base + QStringLiteral("Criticals"));
    QQuickItem* avg = get_node_or_null(base + QStringLiteral("AvgTime"));
    if (!hits || !misses || !criticals || !avg) return;
    hits->setProperty("text", stat_html(QStringLiteral("Hits"), QString::number(_hits)));
    misses->setProperty("text", stat_html(QStringLiteral("Misses"), QString::number(_misses)));
    criticals->setVisible(_show_criticals);
    if (_show_criticals) criticals->setProperty("text", stat_html(QStringLiteral("Criticals"), QString::number(_criticals)));
    avg->setProperty("text", stat_html(QStringLiteral("Avg. Shot Time"), QString::asprintf("%0.1fs", std::max(_avg_shot_time, 0.0))));
}

void ScoreFinalStats::_slide_in() {
    QQuickItem* board = get_node_or_null(QStringLiteral("StatsBoard"));
    QQuickItem* row = get_node_or_null(QStringLiteral("StatsBoard/StatsRow"));
    if (!board) return;
    double w = board->width();
    if (w <= 0) w = width();
    if (w <= 0) w = implicitWidth();
    if (w <= 0) w = DEFAULT_WIDTH;
    board->setX(-w);
    if (row) row->setHeight(0);
    Tween* tw = tree()->create_tween(this);
    tw->tween_interval(_rank * 0.5);
    tw->tween_property(board, "x", 0.0, 0.5).set_ease(QEasingCurve::InOutSine);
    if (!row) return;
    tw->tween_interval(0.5);
    tw->tween_property(row, "height", STATS_ROW_HEIGHT, 0.5).set_ease(QEasingCurve::InOutSine);
}
