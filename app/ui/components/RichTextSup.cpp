/*
 * Adds to what outer effects have set; the raise is negated because y grows downward, so raise 10
 * moves y by -10.
 */
#include "app/ui/components/RichTextSup.h"

void RichTextSup::process_char(CharFx& fx) const {
    const double raise = fx.env.value(QStringLiteral("raise"), DEFAULT_RAISE).toDouble();
    const double scale = fx.env.value(QStringLiteral("scale"), DEFAULT_SCALE).toDouble();
    const double space = fx.env.value(QStringLiteral("space"), DEFAULT_SPACE).toDouble();
    fx.offset += QPointF(space, -raise);
    fx.scale *= scale;
}
