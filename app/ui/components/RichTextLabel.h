#pragma once
// A one-line rich-text label for the program's markup: "[b]...[/b]", the
// escapes "[lb]" and "[rb]" for brackets, and the tags of installed
// effects (RichTextEffect) with their parameters. Any other bracketed text
// is shown as it is.
#include "app/ui/components/RichTextEffect.h"
#include <QColor>
#include <QFont>
#include <QQmlListProperty>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class RichTextLabel : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY changed)
    Q_PROPERTY(QFont font READ font WRITE set_font NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY changed)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE set_alignment NOTIFY changed)
    Q_PROPERTY(QQmlListProperty<RichTextEffect> effects READ effects)
public:
    explicit RichTextLabel(QQuickItem* parent = nullptr);

    struct Glyph {
        QString ch;
        bool bold = false;
        double x = 0;   // pen position of the laid-out line
        QList<QPair<const RichTextEffect*, QVariantMap>> fx;
    };

    QString text() const { return _text; }
    void set_text(const QString& t);
    QFont font() const { return _font; }
    void set_font(const QFont& f);
    QColor color() const { return _color; }
    void set_color(const QColor& c);
    Qt::Alignment alignment() const { return _alignment; }
    void set_alignment(Qt::Alignment a);
    QQmlListProperty<RichTextEffect> effects();
    void install_effect(RichTextEffect* effect);

    // The characters as laid out, and the plain text they show.
    const QList<Glyph>& glyphs() const { return _glyphs; }
    QString parsed_text() const;
    // Where a glyph is drawn: its offset from the pen position and its scale.
    CharFx char_fx(const Glyph& g) const;

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    void relayout();
    QFont face(bool bold) const;
    QString _text;
    QFont _font;
    QColor _color = QColor(0xF4, 0xF1, 0xEA);
    Qt::Alignment _alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QList<RichTextEffect*> _effects;
    QList<Glyph> _glyphs;
    double _width = 0;
};
