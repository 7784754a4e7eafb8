/*
 * Fills a strip with one title per round through the RoundStrip helpers. The setters may run
 * before the item is in the tree; they then just store the value, and _ready builds from what was
 * stored. A new round count rebuilds the strip, while a new current round only moves the view.
 */
#include "app/ui/components/ScoreMidRoundHeader.h"
#include "app/ui/components/RoundStrip.h"
#include "app/ui/components/ScoreMidRoundHeaderLabel.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"

VELMO_LAYOUT_PATHS(ScoreMidRoundHeader::SCENE_PATH, {"Gradient/Scroll", "Gradient/Scroll/Strip"});

ScoreMidRoundHeader::ScoreMidRoundHeader(QQuickItem* parent) : Node(parent) { add_to_group(QStringLiteral("RoundRows")); }

void ScoreMidRoundHeader::set_round_count(int v) {
    if (_round_count == v) return;
    _round_count = v;
    // Building needs tree() to instantiate the labels, so outside the tree it is left to _ready.
    if (is_inside_tree()) _build();
    emit round_count_changed();
}

void ScoreMidRoundHeader::set_current_round(int v) {
    if (_current_round == v) return;
    _current_round = v;
    if (is_inside_tree()) RoundStrip::show_round(this, _current_round);
    emit current_round_changed();
}

void ScoreMidRoundHeader::set_scroll_x(double x) { RoundStrip::set_scroll_x(this, x); }

void ScoreMidRoundHeader::_ready() { _build(); }

void ScoreMidRoundHeader::_build() {
    RoundStrip::reset(this, SPACER_HEIGHT);
    for (int i = 0; i < _round_count; ++i) {
        auto* label = qobject_cast<ScoreMidRoundHeaderLabel*>(tree()->instantiate(QLatin1String(ScoreMidRoundHeaderLabel::SCENE_PATH)));
        if (!label) return;
        label->set_name(QStringLiteral("Round%1").arg(i + 1));
        // The loop counts from 0 but rounds are numbered from 1: a count of 3 gives Round1, Round2
        // and Round3.
        label->set_round_num(i + 1);
        RoundStrip::append(this, label);
    }
    RoundStrip::show_round(this, _current_round);
}
