#pragma once
// Shooter names in rich text: typed brackets are escaped ("[lb]", "[rb]") so
// they show as typed, and a name with a tail after " | " shows the name in
// bold and the tail in the regular face. The markup is turned into the HTML
// subset that Qt Quick's rich text labels draw (the component RichLabel).
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class RichName : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    static QString escape(const QString& text);
    // "[b]name[/b]" or "[b]name[/b]  |  tail".
    Q_INVOKABLE static QString markup(const QString& shooter_text);
    // Knows [b], [lb], [rb] and [sup ...]; other text is shown as is.
    Q_INVOKABLE static QString to_html(const QString& markup, int base_pixel_size = 36);
    // The HTML of the markup in `font`, cut at a whole letter and ended with
    // "..." where it would pass `width` (0 or less: never cut).
    Q_INVOKABLE static QString fit_html(const QString& markup, const QFont& font, qreal width);
    static constexpr const char* ELLIPSIS = "...";
};
