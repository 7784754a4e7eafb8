#include "app/ui/components/IconButton.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/globals/Flags.h"
#include "app/globals/Helpers.h"

IconButton::IconButton(QQuickItem* parent) : BaseButton(parent) {
    connect(this, &BaseButton::state_changed, this, &IconButton::look_changed);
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
    _seen_disabled = disabled();
    set_process(true);
    emit look_changed();
}

void IconButton::set_fit_width(qreal w) {
    if (_fit_width == w) return;
    _fit_width = w;
    if (is_node_ready()) refresh_text();
}

void IconButton::set_fit_font(const QFont& f) {
    if (_fit_font == f) return;
    _fit_font = f;
    if (is_node_ready()) refresh_text();
}

void IconButton::refresh_initial() {
    const QString source = _label_text.isEmpty() ? _text : _label_text;
    const QString first = source.isEmpty() ? QString() : source.left(source.at(0).isHighSurrogate() ? 2 : 1);
    if (first != _initial) {
        _initial = first;
        emit look_changed();
    }
    refresh_initial_color();
}

void IconButton::refresh_initial_color() {
    if (_initial_dimmed == disabled()) return;
    _initial_dimmed = disabled();
    emit look_changed();
}

void IconButton::refresh_text() {
    Main* m = main_of(this);
    if (!m || !m->Helpers || _fit_width <= 0) {
        set_text(_label_text);
        return;
    }
    QString fitted = Helpers::truncate_to_width(_fit_font, _fit_width, _label_text);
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
