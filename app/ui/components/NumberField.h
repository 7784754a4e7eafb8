#pragma once
// A number field with real values (Qt Quick's SpinBox holds integers only):
// value, limits and step, rounded to the step and kept within the limits.
// Its text line is the child "LineEdit" (a TextField), which shows the value
// and, when typing is allowed, takes it.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class NumberField : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE set_value NOTIFY value_changed)
    Q_PROPERTY(double min_value READ min_value WRITE set_min_value NOTIFY range_changed)
    Q_PROPERTY(double max_value READ max_value WRITE set_max_value NOTIFY range_changed)
    Q_PROPERTY(double step READ step WRITE set_step NOTIFY range_changed)
    // Whether every text change is taken as the value, not only the end of editing.
    Q_PROPERTY(bool update_on_text_changed MEMBER update_on_text_changed)
public:
    explicit NumberField(QQuickItem* parent = nullptr);

    double value() const { return _value; }
    void set_value(double v);
    double min_value() const { return _min; }
    void set_min_value(double v);
    double max_value() const { return _max; }
    void set_max_value(double v);
    double step() const { return _step; }
    void set_step(double s);
    bool update_on_text_changed = false;

    QQuickItem* line_edit() const { return get_node_or_null(QStringLiteral("LineEdit")); }

    // v rounded to the step from min and kept within the limits.
    static double fit_to(double v, double min, double max, double step);
    // Decimals a step needs, at most 6; 0 for a whole step.
    static int step_decimals(double step);
    // The value with the step's decimals, trailing zeros dropped.
    static QString format_value(double value, double step);

    void _ready() override;

signals:
    void value_changed(double value);
    void range_changed();

private slots:
    void _on_text_submitted();
    void _on_text_edited();

private:
    double fit(double v) const;
    bool store(double v);
    QString line_text() const;
    void show_value();
    double _value = 0.0, _min = 0.0, _max = 100.0, _step = 1.0;
};
