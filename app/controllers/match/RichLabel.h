#pragma once
// The rich-text label "RichLabel" that the ranked rows and the statistics
// cards put in a name container that has none: markup on, one clipped line,
// left aligned and vertically centred, filling the container within margins,
// mouse input passed through. It then takes over from the plain "Label".
#include <QColor>

class QQuickItem;
class SceneTree;

class RichLabel {
public:
    struct Style {
        QColor color;
        int pixel_size = 0;       // 0: the label's default size
        double left_margin = 0;
        double right_margin = 0;
    };
    static QQuickItem* ensure(SceneTree* tree, QQuickItem* container, const Style& style);
    // Sets the markup of RichName on the label.
    static void set_markup(QQuickItem* label, const QString& markup);
};
