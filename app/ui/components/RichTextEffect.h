#pragma once
// A custom rich-text effect: a tag ("[name k=v ...]text[/name]") whose
// characters it may move and scale as they are drawn. Layout is not changed.
#include <QObject>
#include <QPointF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

struct CharFx {
    QPointF offset;       // drawing offset in pixels; y grows downward
    double scale = 1.0;   // both axes, about the character's origin
    QVariantMap env;      // the tag's parameters, numbers as reals
};

class RichTextEffect : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an abstract effect")
public:
    using QObject::QObject;
    virtual QString bbcode() const = 0;
    virtual void process_char(CharFx& fx) const = 0;
};
