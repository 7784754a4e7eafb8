#pragma once
// The tag "sup": raised, smaller text. Parameters: "raise" (pixels up,
// 10.0), "scale" (0.65) and "space" (pixels right, 0.0).
#include "app/ui/components/RichTextEffect.h"

class RichTextSup : public RichTextEffect {
    Q_OBJECT
    QML_ELEMENT
public:
    using RichTextEffect::RichTextEffect;
    static constexpr double DEFAULT_RAISE = 10.0;
    static constexpr double DEFAULT_SCALE = 0.65;
    static constexpr double DEFAULT_SPACE = 0.0;
    QString bbcode() const override { return QStringLiteral("sup"); }
    void process_char(CharFx& fx) const override;
};
