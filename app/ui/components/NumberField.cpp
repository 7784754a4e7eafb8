#include "app/ui/components/NumberField.h"
#include <cmath>

NumberField::NumberField(QQuickItem* parent) : Node(parent) {}

double NumberField::fit_to(double v, double min, double max, double step) {
    if (step > 0) {
        v = std::round((v - min) / step) * step + min;
        // Steps such as 0.1 leave binary noise (0.30000000000000004).
        v = QString::number(v, 'g', 15).toDouble();
    }
    return qBound(min, v, qMax(min, max));
}

double NumberField::fit(double v) const { return fit_to(v, _min, _max, _step); }

bool NumberField::store(double v) {
    if (!std::isfinite(v)) return false;
    v = fit(v);
    if (v == _value) return false;
    _value = v;
    emit value_changed(_value);
    return true;
}

void NumberField::set_value(double v) {
    store(v);
    show_value();
}

static bool parse_number(const QString& text, double& out) {
    bool ok = false;
    out = text.trimmed().replace(',', '.').toDouble(&ok);
    return ok;
}

void NumberField::set_min_value(double v) {
    _min = v;
    set_value(_value);
    emit range_changed();
}

void NumberField::set_max_value(double v) {
    _max = v;
    set_value(_value);
    emit range_changed();
}

void NumberField::set_step(double s) {
    _step = s;
    set_value(_value);
    emit range_changed();
}

int NumberField::step_decimals(double step) {
    int decimals = 0;
    double scaled = step;
    while (decimals < 6 && std::abs(scaled - std::round(scaled)) > 0.000001) {
        ++decimals;
        scaled *= 10.0;
    }
    return decimals;
}

QString NumberField::format_value(double value, double step) {
    const int decimals = step_decimals(step);
    if (decimals == 0) return QString::number(std::llround(value));
    QString s = QString::number(value, 'f', decimals);
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

void NumberField::show_value() {
    if (QQuickItem* le = line_edit()) le->setProperty("text", format_value(_value, _step));
}

void NumberField::_ready() {
    if (QQuickItem* le = line_edit()) {
        connect(le, SIGNAL(editingFinished()), this, SLOT(_on_text_submitted()), Qt::UniqueConnection);
        connect(le, SIGNAL(textEdited()), this, SLOT(_on_text_edited()), Qt::UniqueConnection);
    }
    show_value();
}

QString NumberField::line_text() const {
    QQuickItem* le = line_edit();
    return le ? le->property("text").toString() : QString();
}

// A text that is no number gives the old value back.
void NumberField::_on_text_submitted() {
    double v = 0;
    if (parse_number(line_text(), v)) store(v);
    show_value();
}

// While typing the text stays as typed, so the caret does not jump.
void NumberField::_on_text_edited() {
    double v = 0;
    if (update_on_text_changed && parse_number(line_text(), v)) store(v);
}
