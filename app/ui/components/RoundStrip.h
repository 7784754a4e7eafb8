#pragma once
// The sideways strip of round columns in the header and the rows of the score
// page after each shot: a horizontal scroll container "Gradient/Scroll" (with
// a "scroll_step" of one column) whose content is the box "Strip". Each
// layout that holds one declares both paths.
#include <QString>

class Node;
class QQuickItem;
class Scroll_Container;

class RoundStrip {
public:
    static constexpr double SPACER_WIDTH = 672.0;

    static Scroll_Container* scroll_of(const Node* owner);
    static QQuickItem* strip_of(const Node* owner);
    // Removes every column and puts the spacer at the strip's start.
    static void reset(const Node* owner, double spacer_height);
    // Adds a column at the strip's end.
    static void append(const Node* owner, QQuickItem* column);
    // The offset that shows rounds 1 to 6, or from round 7 on the round five
    // before the one in play.
    static double offset_for_round(double scroll_step, int current_round);
    // Applies offset_for_round at the end of the frame.
    static void show_round(Node* owner, int current_round);
    // Clamped to the scroll range.
    static void set_scroll_x(const Node* owner, double x);
};
