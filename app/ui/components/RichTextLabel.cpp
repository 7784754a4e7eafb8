/*
 * Parses one line of markup into a list of glyphs, each with its face, pen position and the
 * effects open around it, and paints them one by one. relayout() rebuilds that list when the text,
 * font or effects change, while colour and alignment are read in paint() and need only a repaint.
 * Effects run at paint time through char_fx(), after the pen positions are fixed, so they move a
 * character without moving its neighbours. The label and its glyphs hold plain pointers to the
 * effects, and nothing here deletes them.
 */
#include "app/ui/components/RichTextLabel.h"
#include <QFontMetricsF>
#include <QPainter>

// No layout happens here, so the implicit size is not set until a text, font or effect arrives.
RichTextLabel::RichTextLabel(QQuickItem* parent) : QQuickPaintedItem(parent) {
    _font.setPixelSize(36);
    setAntialiasing(true);
}

void RichTextLabel::set_text(const QString& t) {
    if (_text == t) return;
    _text = t;
    relayout();
}

void RichTextLabel::set_font(const QFont& f) {
    _font = f;
    relayout();
}

void RichTextLabel::set_color(const QColor& c) {
    _color = c;
    update();
    emit changed();
}

void RichTextLabel::set_alignment(Qt::Alignment a) {
    _alignment = a;
    update();
    emit changed();
}

// A new effect needs a full parse, because its tags were shown as plain text until now. Null and
// an effect already in the list change nothing.
void RichTextLabel::install_effect(RichTextEffect* effect) {
    if (!effect || _effects.contains(effect)) return;
    _effects.append(effect);
    relayout();
}

QQmlListProperty<RichTextEffect> RichTextLabel::effects() {
    // Appending goes through install_effect(), so effects declared in QML get the same duplicate
    // check and layout as those added from C++.
    return QQmlListProperty<RichTextEffect>(
        this, &_effects,
        [](QQmlListProperty<RichTextEffect>* p, RichTextEffect* e) { static_cast<RichTextLabel*>(p->object)->install_effect(e); },
        [](QQmlListProperty<RichTextEffect>* p) { return static_cast<QList<RichTextEffect*>*>(p->data)->size(); },
        [](QQmlListProperty<RichTextEffect>* p, qsizetype i) { return static_cast<QList<RichTextEffect*>*>(p->data)->at(i); },
        [](QQmlListProperty<RichTextEffect>* p) {
            static_cast<QList<RichTextEffect*>*>(p->data)->clear();
            // The glyphs still point at the removed effects, so they must be rebuilt along with
            // the list.
            static_cast<RichTextLabel*>(p->object)->relayout();
        });
}

QFont RichTextLabel::face(bool bold) const {
    QFont f = _font;
    if (bold) f.setBold(true);
    return f;
}

// "raise=-15 scale=0.65" → {"raise": -15.0, "scale": 0.65}
static QVariantMap tag_params(const QString& text) {
    QVariantMap out;
    for (const QString& part : text.split(' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf('=');
        // A part with no "=" or with nothing before it is dropped. The split is at the first "=",
        // and a repeated key keeps its last value.
        if (eq <= 0) continue;
        const QString value = part.mid(eq + 1);
        bool ok = false;
        const double n = value.toDouble(&ok);
        out.insert(part.left(eq), ok ? QVariant(n) : QVariant(value));
    }
    return out;
}

void RichTextLabel::relayout() {
    _glyphs.clear();
    // A depth and not a flag, so in "[b][b]A[/b]B[/b]" the B is still bold. A stray "[/b]" leaves
    // it at 0.
    int bold = 0;
    QList<QPair<const RichTextEffect*, QVariantMap>> open;
    auto add = [&](const QString& s) {
        for (qsizetype i = 0; i < s.size(); ++i) {
            const qsizetype n = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
            _glyphs.append({s.mid(i, n), bold > 0, 0.0, open});
            i += n - 1;
        }
    };
    auto effect_named = [&](const QString& name) -> const RichTextEffect* {
        for (const RichTextEffect* e : std::as_const(_effects))
            if (e->bbcode() == name) return e;
        return nullptr;
    };
    qsizetype i = 0;
    while (i < _text.size()) {
        const qsizetype close = _text.at(i) == '[' ? _text.indexOf(']', i + 1) : -1;
        if (close < 0) {
            add(_text.at(i));
            ++i;
            continue;
        }
        const QString tag = _text.mid(i + 1, close - i - 1);
        // The first word names an effect and the rest are its parameters. "b", "lb" and "rb" are
        // compared with the whole tag, so they take none. A closing tag ends only the innermost
        // open effect; out of order it is shown as text.
        const QString name = tag.section(' ', 0, 0);
        bool known = true;
        if (tag == QLatin1String("lb")) add(QStringLiteral("["));
        else if (tag == QLatin1String("rb")) add(QStringLiteral("]"));
        else if (tag == QLatin1String("b")) ++bold;
        else if (tag == QLatin1String("/b")) bold = qMax(0, bold - 1);
        else if (const RichTextEffect* e = effect_named(name)) open.append({e, tag_params(tag.section(' ', 1))});
        else if (name.startsWith('/') && !open.isEmpty() && open.last().first->bbcode() == name.mid(1)) open.removeLast();
        else known = false;
        if (known) {
            i = close + 1;
        } else {
            // Only the "[" becomes text and the scan resumes right after it, so a real tag further
            // on is still found: "[x [b]A" shows "[x " and then a bold A.
            add(_text.at(i));
            ++i;
        }
    }
    double x = 0;
    for (Glyph& g : _glyphs) {
        g.x = x;
        // Each glyph is measured alone in its own face, so a bold one takes its bold advance and
        // no kerning between neighbours is counted.
        x += QFontMetricsF(face(g.bold)).horizontalAdvance(g.ch);
    }
    _width = x;
    setImplicitWidth(x);
    setImplicitHeight(QFontMetricsF(_font).height());
    update();
    emit changed();
}

QString RichTextLabel::parsed_text() const {
    QString s;
    for (const Glyph& g : _glyphs) s += g.ch;
    return s;
}

CharFx RichTextLabel::char_fx(const Glyph& g) const {
    CharFx fx;
    for (const auto& [effect, env] : g.fx) {
        fx.env = env;
        effect->process_char(fx);
    }
    return fx;
}

void RichTextLabel::paint(QPainter* painter) {
    const QFontMetricsF fm(_font);
    double left = 0;
    // An item 200 wide centres a line of 120 at 40. A line wider than the item gets a negative
    // start and runs over on both sides.
    if (_alignment & Qt::AlignHCenter) left = (width() - _width) / 2.0;
    else if (_alignment & Qt::AlignRight) left = width() - _width;
    double top = 0;
    if (_alignment & Qt::AlignVCenter) top = (height() - fm.height()) / 2.0;
    else if (_alignment & Qt::AlignBottom) top = height() - fm.height();
    const double baseline = top + fm.ascent();
    painter->setPen(_color);
    for (const Glyph& g : std::as_const(_glyphs)) {
        const CharFx fx = char_fx(g);
        painter->save();
        painter->setFont(face(g.bold));
        // Moving comes before scaling, so the offset stays in unscaled pixels and the glyph
        // shrinks about its origin on the baseline.
        painter->translate(left + g.x + fx.offset.x(), baseline + fx.offset.y());
        painter->scale(fx.scale, fx.scale);
        painter->drawText(QPointF(0, 0), g.ch);
        painter->restore();
    }
}
