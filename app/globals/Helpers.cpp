#include "app/globals/Helpers.h"
#include "engine/SceneRegistry.h"
#include <QFont>
#include <QFontMetricsF>

VELMO_SCENE("app/globals/Helpers", Helpers);

QString Helpers::truncate_to_label(const QQuickItem* label, const QString& text, const QString& ellipsis) {
    if (!label) return text;
    const QVariant f = label->property("font");
    if (!f.isValid() || !f.canConvert<QFont>()) return text;
    return truncate_to_width(f.value<QFont>(), label->width(), text, ellipsis);
}

QString Helpers::truncate_to_width(const QFont& font, qreal width, const QString& text, const QString& ellipsis) {
    if (width <= 0) return text;
    const QFontMetricsF fm(font);
    auto w = [&](const QString& s) { return fm.horizontalAdvance(s); };
    if (w(text) <= width) return text;
    if (w(ellipsis) > width) return QString();
    qsizetype low = 0, high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (w(text.left(mid) + ellipsis) <= width) low = mid;
        else high = mid - 1;
    }
    return text.left(low) + ellipsis;
}
