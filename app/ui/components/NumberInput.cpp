#include "app/ui/components/NumberInput.h"
#include "app/ui/components/NumberField.h"
#include "engine/LayoutPaths.h"
#include <QMouseEvent>

VELMO_LAYOUT_PATHS("app/ui/components/NumberInput", {"Text"});

NumberInput::NumberInput(QQuickItem* parent) : Node(parent) {}

// Pages reach the number field here too, as the child "Text".
NumberField* NumberInput::field() const { return required<NumberField>(QStringLiteral("Text")); }

// A Qt Quick popup is no item, so it is found among the objects.
QObject* NumberInput::popup() const { return findChild<QObject*>(QStringLiteral("StepperPopup")); }

bool NumberInput::is_popup_open() const {
    QObject* p = popup();
    return p && p->property("opened").toBool();
}

void NumberInput::set_allow_text_entry(bool on) {
    if (_allow_text_entry == on) return;
    _allow_text_entry = on;
    apply_input_mode();
    emit allow_text_entry_changed();
}

void NumberInput::_ready() {
    NumberField* f = field();
    if (f) {
        f->installEventFilter(this);
        if (QQuickItem* le = f->line_edit()) le->installEventFilter(this);
        connect(f, &NumberField::value_changed, this, &NumberInput::refresh_value_label, Qt::UniqueConnection);
    }
    apply_input_mode();
    refresh_value_label();
}

// The trigger and the text line follow allow_text_entry in the layout; a
// line that may no longer be typed into gives up the focus.
void NumberInput::apply_input_mode() {
    NumberField* f = field();
    QQuickItem* le = f ? f->line_edit() : nullptr;
    if (le && !_allow_text_entry && le->hasActiveFocus()) le->setFocus(false);
}

bool NumberInput::eventFilter(QObject* watched, QEvent* event) {
    if (_allow_text_entry) return false;
    const bool press = (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) || event->type() == QEvent::TouchBegin;
    if (!press) return Node::eventFilter(watched, event);
    open_popup();
    event->accept();
    return true;
}

void NumberInput::open_popup() {
    NumberField* f = field();
    QObject* p = popup();
    if (!f || !p || !isVisible() || !f->isVisible()) return;
    refresh_value_label();
    if (const QPointF at = f->mapToItem(this, QPointF(0, f->height() + POPUP_GAP)); at != _popup_position) {
        _popup_position = at;
        emit popup_position_changed();
    }
    emit popup_open_requested();
}

void NumberInput::_on_popup_trigger_up() { open_popup(); }

// Past the maximum comes the minimum, and the other way round.
void NumberInput::step_by(double sign) {
    NumberField* f = field();
    if (!f) return;
    double v = f->value() + sign * f->step();
    if (v > f->max_value()) v = f->min_value();
    else if (v < f->min_value()) v = f->max_value();
    f->set_value(v);
    refresh_value_label();
}

void NumberInput::_on_decrement_button_up() { step_by(-1.0); }
void NumberInput::_on_increment_button_up() { step_by(1.0); }

void NumberInput::_on_done_button_up() { emit popup_close_requested(); }

void NumberInput::refresh_value_label() {
    NumberField* f = field();
    const QString text = f ? NumberField::format_value(f->value(), f->step()) : QString();
    if (text == _value_text) return;
    _value_text = text;
    emit value_text_changed();
}
