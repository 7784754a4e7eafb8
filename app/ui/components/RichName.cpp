#include "app/ui/components/RichName.h"
#include <QRegularExpression>

QString RichName::escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('[')) out += QStringLiteral("[lb]");
        else if (c == QLatin1Char(']')) out += QStringLiteral("[rb]");
        else out += c;
    }
    return out;
}

QString RichName::markup(const QString& shooter_text) {
    static const QString SEP = QStringLiteral(" | ");
    const qsizetype at = shooter_text.indexOf(SEP);
    if (at < 0) return QStringLiteral("[b]%1[/b]").arg(escape(shooter_text));
    return QStringLiteral("[b]%1[/b]  |  %2").arg(escape(shooter_text.left(at)), escape(shooter_text.mid(at + SEP.size())));
}

// Qt's rich text can size a run and set it high, but not offset single
// characters, so of the tag's parameters only "scale" carries over.
static QString sup_open(const QString& params, int base_pixel_size) {
    static const QRegularExpression scale_re(QStringLiteral("scale=(-?[0-9.]+)"));
    const auto m = scale_re.match(params);
    const double scale = m.hasMatch() ? m.captured(1).toDouble() : 0.65;
    return QStringLiteral("<span style=\"font-size:%1px; vertical-align:super\">").arg(qRound(scale * base_pixel_size));
}

// Spaces are kept as typed: the labels show one line and never wrap.
static QString plain(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")); }

QString RichName::to_html(const QString& markup, int base_pixel_size) {
    static const QRegularExpression tag(QStringLiteral("\\[(/?)(b|lb|rb|sup)((?: [^\\]]*)?)\\]"));
    QString out;
    qsizetype pos = 0;
    for (auto it = tag.globalMatch(markup); it.hasNext();) {
        const auto m = it.next();
        out += plain(markup.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();
        const bool close = !m.captured(1).isEmpty();
        const QString name = m.captured(2);
        if (name == QLatin1String("lb") && !close) out += QStringLiteral("[");
        else if (name == QLatin1String("rb") && !close) out += QStringLiteral("]");
        else if (name == QLatin1String("b")) out += close ? QStringLiteral("</b>") : QStringLiteral("<b>");
        else if (name == QLatin1String("sup")) out += close ? QStringLiteral("</span>") : sup_open(m.captured(3), base_pixel_size);
        else out += plain(m.captured(0));
    }
    out += plain(markup.mid(pos));
    return out;
}
