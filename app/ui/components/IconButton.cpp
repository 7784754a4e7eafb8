#include "app/ui/components/IconButton.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/globals/Flags.h"
#include "app/globals/Helpers.h"

namespace {
// The theme: colours of the plain button type and of the two variations.
struct Look { QColor bg, bg_down, bg_disabled, font, font_disabled; };
const QColor PLAIN_FONT("#F4F1EA");
const QColor PLAIN_FONT_DISABLED("#14171B");
const Look BUTTON_ICON{QColor("#F2A33A"), QColor("#D98A22"), QColor("#F2A33A"), QColor("#14171B"), QColor("#14171B")};
const Look BUTTON_ICON_REVERSE{QColor("#262B32"), QColor("#343A43"), QColor("#F2A33A"), QColor("#F4F1EA"), QColor("#14171B")};
const Look& look_of(const QString& variation) {
    return variation == QLatin1String("ButtonIconReverse") ? BUTTON_ICON_REVERSE : BUTTON_ICON;
}
}

IconButton::IconButton(QQuickItem* parent) : BaseButton(parent) {
    connect(this, &BaseButton::state_changed, this, &IconButton::look_changed);
}

QColor IconButton::background_color() const {
    const Look& l = look_of(_variation);
    return disabled() ? l.bg_disabled : down() ? l.bg_down : l.bg;
}

QColor IconButton::font_color() const {
    const Look& l = look_of(_variation);
    return disabled() ? l.font_disabled : l.font;
}

void IconButton::set_show_initial(bool on) {
    if (_show_initial == on) return;
    _show_initial = on;
    refresh_initial();
    emit look_changed();
}

void IconButton::set_radio_button(bool on) {
    _radio_button = on;
    set_theme_type_variation(QLatin1String(on ? "ButtonIconReverse" : "ButtonIcon"));
    emit look_changed();
}

void IconButton::set_label_text(const QString& t) {
    _label_text = t;
    refresh_initial();
    refresh_text();
    emit look_changed();
}

void IconButton::set_text(const QString& t) {
    if (_text == t) return;
    _text = t;
    emit look_changed();
}

void IconButton::set_theme_type_variation(const QString& v) {
    if (_variation == v) return;
    _variation = v;
    emit look_changed();
}

void IconButton::set_icon_path(const QString& p) {
    _icon_path = p;
    resolve_icon();
    emit look_changed();
}

void IconButton::resolve_icon() { _icon_url = resource_url(_icon_path); }

void IconButton::_enter_tree() { resolve_icon(); }

void IconButton::_ready() {
    if (_label_text.isEmpty()) _label_text = _text;
    set_theme_type_variation(QLatin1String(_radio_button ? "ButtonIconReverse" : "ButtonIcon"));
    refresh_initial();
    refresh_text();
    if (QQuickItem* label = get_node_or_null(QStringLiteral("Label")))
        connect(label, &QQuickItem::widthChanged, this, &IconButton::refresh_text, Qt::UniqueConnection);
    _seen_disabled = disabled();
    set_process(true);
    emit look_changed();
}

void IconButton::refresh_initial() {
    QQuickItem* badge = get_node_or_null(QStringLiteral("Initial"));
    if (!badge) return;
    const QString source = _label_text.isEmpty() ? _text : _label_text;
    const QString first = source.isEmpty() ? QString() : source.left(source.at(0).isHighSurrogate() ? 2 : 1);
    badge->setProperty("text", first);
    badge->setVisible(_show_initial && !first.isEmpty());
    refresh_initial_color();
}

void IconButton::refresh_initial_color() {
    if (QQuickItem* badge = get_node_or_null(QStringLiteral("Initial")))
        badge->setProperty("color", disabled() ? PLAIN_FONT_DISABLED : PLAIN_FONT);
}

void IconButton::refresh_text() {
    Main* m = main_of(this);
    QQuickItem* label = get_node_or_null(QStringLiteral("Label"));
    if (!m || !m->Helpers || !label) {
        set_text(_label_text);
        return;
    }
    QString fitted = Helpers::truncate_to_label(label, _label_text);
    if (fitted.isEmpty() && !_label_text.isEmpty()) fitted = QStringLiteral("...");
    if (fitted != _text) set_text(fitted);
}

// Read at each press and release rather than once a frame: a drag and its
// release can both fall between two frames.
bool IconButton::scrolling_now() const {
    Main* m = main_of(this);
    return m && m->Flags && m->Flags->scrolling;
}

void IconButton::_process(double) {
    if (disabled() == _seen_disabled) return;
    _seen_disabled = disabled();
    refresh_initial_color();
}
