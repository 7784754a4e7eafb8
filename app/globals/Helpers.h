#pragma once
#include "engine/Node.h"

// Fitting a text into a label's width.
class Helpers : public Node {
    Q_OBJECT
public:
    using Node::Node;
    // `label` is a QML Text/Label item: its font and width are used.
    Q_INVOKABLE static QString truncate_to_label(const QQuickItem* label, const QString& text, const QString& ellipsis = QStringLiteral("..."));
    // The same rule over a font and width.
    static QString truncate_to_width(const QFont& font, qreal width, const QString& text, const QString& ellipsis = QStringLiteral("..."));
};
