#pragma once
// A number field ("Text", a NumberField) with a stepper popup: minus, plus
// and Done, wrapping around at the limits. Unless typing is allowed, a press
// on the field opens the popup instead of the keyboard.
#include "engine/Node.h"
#include <QPointF>
#include <QtQml/qqmlregistration.h>

class NumberField;

class NumberInput : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool allow_text_entry READ allow_text_entry WRITE set_allow_text_entry NOTIFY allow_text_entry_changed)
    // The value as the popup's "ValueLabel" shows it.
    Q_PROPERTY(QString value_text READ value_text NOTIFY value_text_changed)
    // Where the popup opens: below the number field's bottom-left corner.
    Q_PROPERTY(QPointF popup_position READ popup_position NOTIFY popup_position_changed)
public:
    explicit NumberInput(QQuickItem* parent = nullptr);
    static constexpr double POPUP_GAP = 5.0;

    bool allow_text_entry() const { return _allow_text_entry; }
    void set_allow_text_entry(bool on);

    QString value_text() const { return _value_text; }
    QPointF popup_position() const { return _popup_position; }
    NumberField* field() const;
    QObject* popup() const;
    bool is_popup_open() const;

    Q_INVOKABLE void _on_popup_trigger_up();
    Q_INVOKABLE void _on_decrement_button_up();
    Q_INVOKABLE void _on_increment_button_up();
    Q_INVOKABLE void _on_done_button_up();
    void open_popup();
    void refresh_value_label();

    void _ready() override;

signals:
    void allow_text_entry_changed();
    void value_text_changed();
    void popup_position_changed();
    // View glue: the layout opens and closes its popup.
    void popup_open_requested();
    void popup_close_requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply_input_mode();
    void step_by(double sign);
    bool _allow_text_entry = false;
    QString _value_text;
    QPointF _popup_position;
};
