/*
 * Turns a shooter's typed name into bracket markup and that markup into HTML, cut to a width on
 * request. Typed text is escaped in markup(), so its brackets can't be taken for tags later. The
 * functions that read markup walk it with the same pattern from markup_tag(), which keeps drawing,
 * counting and cutting in step on where a tag begins and ends. fit_html() joins them: it counts
 * the letters, tries shorter cuts and measures the HTML of each.
 */
#include "app/ui/components/RichName.h"
#include <QRegularExpression>
#include <QTextDocument>

// One pass over the typed characters, so the brackets of an inserted "[lb]" are not escaped again:
// "a[b]" becomes "a[lb]b[rb]".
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

// Only the first " | " splits the text: "Ann | x | y" keeps "x | y" as its tail.
QString RichName::markup(const QString& shooter_text) {
    static const QString SEP = QStringLiteral(" | ");
    const qsizetype at = shooter_text.indexOf(SEP);
    if (at < 0) return QStringLiteral("[b]%1[/b]").arg(escape(shooter_text));
    return QStringLiteral("[b]%1[/b]  |  %2").arg(escape(shooter_text.left(at)), escape(shooter_text.mid(at + SEP.size())));
}

// Qt's rich text can size a run and set it high, but not offset single
// characters, so of the tag's parameters only "scale" carries over.
static QString sup_open(const QString& params, int base_pixel_size) {
    // With a base of 36, "scale=0.5" gives 18 px; without a scale, 0.65 * 36 = 23.4 rounds to 23
    // px.
    static const QRegularExpression scale_re(QStringLiteral("scale=(-?[0-9.]+)"));
    const auto m = scale_re.match(params);
    const double scale = m.hasMatch() ? m.captured(1).toDouble() : 0.65;
    return QStringLiteral("<span style=\"font-size:%1px; vertical-align:super\">").arg(qRound(scale * base_pixel_size));
}

// Spaces are kept as typed: the labels show one line and never wrap.
static QString plain(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")); }

static const QRegularExpression& markup_tag() {
    // The groups are the slash, the name and the parameters with their leading space. After the
    // name only a space or "]" may follow, so "[bold]" is not read as "[b".
    static const QRegularExpression tag(QStringLiteral("\\[(/?)(b|lb|rb|sup)((?: [^\\]]*)?)\\]"));
    return tag;
}

QString RichName::to_html(const QString& markup, int base_pixel_size) {
    QString out;
    qsizetype pos = 0;
    for (auto it = markup_tag().globalMatch(markup); it.hasNext();) {
        const auto m = it.next();
        // Text between tags is HTML-escaped, so a typed "<" is drawn and can't open an element.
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

// The markup up to its `letters`-th shown letter; "[lb]" and "[rb]" show one.
static QString first_letters(const QString& markup, qsizetype letters) {
    QString out;
    qsizetype pos = 0;
    for (auto it = markup_tag().globalMatch(markup); it.hasNext();) {
        const auto m = it.next();
        const QString text = markup.mid(pos, m.capturedStart() - pos);
        // At an exact fit the cut falls before the next tag, which is left out: 4 letters of
        // "[b]Anna[/b] x" give "[b]Anna", and an ellipsis added after it is bold too.
        if (text.size() >= letters) return out + text.left(letters);
        out += text;
        letters -= text.size();
        pos = m.capturedEnd();
        const QString name = m.captured(2);
        const bool shows = m.captured(1).isEmpty() && (name == QLatin1String("lb") || name == QLatin1String("rb"));
        if (shows && letters == 0) return out;
        out += m.captured(0);
        if (shows) --letters;
    }
    return out + markup.mid(pos).left(letters);
}

// The upper bound for the search in fit_html(). Tags count nothing, except that an escaped bracket
// counts one: "[b]A[lb]c[/b]" has 3 letters.
static qsizetype letter_count(const QString& markup) {
    qsizetype n = 0, pos = 0;
    for (auto it = markup_tag().globalMatch(markup); it.hasNext();) {
        const auto m = it.next();
        n += m.capturedStart() - pos;
        pos = m.capturedEnd();
        const QString name = m.captured(2);
        if (m.captured(1).isEmpty() && (name == QLatin1String("lb") || name == QLatin1String("rb"))) ++n;
    }
    return n + markup.size() - pos;
}

QString RichName::fit_html(const QString& markup, const QFont& font, qreal width) {
    // A font sized in points reports a pixel size of -1, so 36 stands in as the base for "sup".
    const int px = font.pixelSize() > 0 ? font.pixelSize() : 36;
    const QString whole = to_html(markup, px);
    if (width <= 0) return whole;
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    auto fits = [&](const QString& html) {
        doc.setHtml(html);
        return doc.idealWidth() <= width;
    };
    if (fits(whole)) return whole;
    const QString ellipsis = QLatin1String(ELLIPSIS);
    qsizetype low = 0, high = letter_count(markup);
    while (low < high) {
        // Searches for the largest count that fits. The middle is rounded up so that `low = mid`
        // moves on: low 3 and high 4 give 4, where rounding down would give 3 again and never end.
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(to_html(first_letters(markup, mid) + ellipsis, px))) low = mid;
        else high = mid - 1;
    }
    // If not even one letter fits, low is 0 and the ellipsis is returned alone, even where it is
    // wider than `width`.
    return to_html(first_letters(markup, low) + ellipsis, px);
}
