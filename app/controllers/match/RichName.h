#pragma once
// Shooter names in rich text: typed brackets are escaped ("[lb]", "[rb]") so
// they show as typed, and a name with a tail after " | " shows the name in
// bold and the tail in the regular face. The markup is turned into the HTML
// subset that Qt Quick's rich text labels draw.
#include <QString>

class RichName {
public:
    static QString escape(const QString& text);
    // "[b]name[/b]" or "[b]name[/b]  |  tail".
    static QString markup(const QString& shooter_text);
    // Knows [b], [lb], [rb] and [sup ...]; other text is shown as is.
    static QString to_html(const QString& markup, int base_pixel_size = 36);
};
