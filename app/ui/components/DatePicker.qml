import QtQuick
import QtQuick.Controls
import Velmo

// Caption, field and calendar button in a row; the month grid pops up under
// the field.
DatePicker {
    id: root
    width: 520
    height: 118

    Label {
        id: caption
        text: root.label_text
        color: Theme.text_soft
        font.pixelSize: Theme.font_small
    }

    TextField {
        id: field
        objectName: "DateInput"
        y: 36
        width: root.width - 96
        height: 72
        text: root.field_text
        color: Theme.text
        font.pixelSize: Theme.font_hint
        leftPadding: 24
        verticalAlignment: TextInput.AlignVCenter
        background: Rectangle {
            radius: 14
            color: Theme.surface
            border.width: 2
            border.color: field.activeFocus ? Theme.accent : Theme.border
        }
        onAccepted: root._on_date_input_done(text)
        onActiveFocusChanged: activeFocus ? root.open_popup() : root._on_date_input_done(text)

        // Over the field up to the calendar button: a press opens the month
        // and gives the field the focus instead of placing the caret.
        BaseButton {
            objectName: "FieldButton"
            anchors.fill: parent
            onButton_up: { field.forceActiveFocus(); root.open_popup() }
        }
    }

    BaseButton {
        id: calendarButton
        objectName: "CalendarButton"
        x: field.width + 16
        y: field.y
        width: 80
        height: 72
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: calendarButton.down ? Theme.button_pressed : Theme.button
            Label { anchors.centerIn: parent; text: "\u25A6"; color: Theme.accent; font.pixelSize: Theme.font_button }
        }
        onButton_up: root.open_popup()
    }

    Popup {
        id: popup
        objectName: "DatePickerPopup"
        x: field.x
        y: field.y + field.height + 5
        width: 560
        height: root.popup_height
        padding: 24
        visible: root.popup_open
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onClosed: root.close_popup()
        background: Rectangle { radius: 18; color: Theme.surface; border.color: Theme.border; border.width: 2 }

        Column {
            spacing: 20
            Item {
                width: popup.availableWidth
                height: 50
                BaseButton {
                    id: prev
                    objectName: "PrevButton"
                    width: 60
                    height: 50
                    Label { anchors.centerIn: parent; text: "\u25C0"; color: prev.down ? Theme.accent_pressed : Theme.accent; font.pixelSize: Theme.font_hint }
                    onButton_up: root._on_prev_button_up()
                }
                Label {
                    objectName: "MonthYearLabel"
                    anchors.centerIn: parent
                    text: root.month_year_text
                    color: Theme.text
                    font.pixelSize: Theme.font_caption
                    font.bold: true
                }
                BaseButton {
                    id: next
                    objectName: "NextButton"
                    anchors.right: parent.right
                    width: 60
                    height: 50
                    Label { anchors.centerIn: parent; text: "\u25B6"; color: next.down ? Theme.accent_pressed : Theme.accent; font.pixelSize: Theme.font_hint }
                    onButton_up: root._on_next_button_up()
                }
            }
            Grid {
                objectName: "DayGrid"
                columns: 7
                columnSpacing: 6
                rowSpacing: 6
                Repeater {
                    model: root.weekday_headers
                    Label {
                        required property string modelData
                        width: 68
                        height: 45
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: modelData
                        color: Theme.text_muted
                        font.pixelSize: Theme.font_small
                    }
                }
                // Qt 6.4's qmllint cannot see ids from inside a delegate; the
                // lines that use one are marked for it. The cells are made
                // when the month opens: a page with a closed picker pays for none.
                Repeater {
                    model: root.popup_open ? root.day_cells : []
                    BaseButton {
                        id: cell
                        required property var modelData
                        required property int index
                        readonly property bool swapped: modelData.marked !== down
                        width: 68
                        height: 65
                        disabled: !modelData.enabled
                        Rectangle {
                            anchors.fill: parent
                            radius: 10
                            color: cell.swapped ? root.selected_text_color : root.selected_bg_color // qmllint disable unqualified
                            visible: cell.modelData.enabled
                            Label {
                                anchors.centerIn: parent
                                text: cell.modelData.day
                                color: cell.swapped ? root.selected_bg_color : root.selected_text_color // qmllint disable unqualified
                                font.pixelSize: Theme.font_label
                            }
                        }
                        onButton_up: root._on_day_cell_up(index) // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
