import QtQuick
import Velmo

ScoreFinalStats {
    id: card
    width: 1200
    height: 96 + statsRow.height + 20
    clip: true

    Item {
        objectName: "StatsBoard"
        width: 1200
        height: 96 + statsRow.height

        Rectangle {
            width: parent.width
            height: 96
            radius: 16
            color: Theme.final_stats_back
        }
        Item {
            objectName: "Place"
            width: 250
            height: 96
            Rectangle {
                objectName: "Color"
                anchors { fill: parent; margins: 10 }
                radius: 12
                color: Theme.place_color(card.rank)
            }
            RichLabel {
                anchors.centerIn: parent
                markup: card.place_text
                color: Theme.text_light
                font.pixelSize: 40
                font.bold: true
            }
        }
        Item {
            objectName: "Name"
            x: 250
            width: 620
            height: 96
            Text {
                objectName: "Label"
                anchors { fill: parent; leftMargin: 48; rightMargin: 8 }
                visible: false
                text: card.shooter_name
                verticalAlignment: Text.AlignVCenter
                color: Theme.text_light
                font.pixelSize: 36
            }
            RichLabel {
                anchors { fill: parent; leftMargin: 48; rightMargin: 8 }
                markup: card.name_markup
                fit_width: width
                color: Theme.text_light
                font.pixelSize: 36
            }
        }
        Item {
            objectName: "Score"
            x: 870
            width: 306
            height: 96
            Text {
                objectName: "Label"
                anchors.fill: parent
                text: card.score_text
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                color: Theme.accent
                font.pixelSize: 44
                font.bold: true
            }
        }
        Rectangle {
            id: statsRow
            objectName: "StatsRow"
            x: 24
            y: 88
            width: parent.width - 48
            height: 96
            clip: true
            color: Theme.text_light
            radius: 12

            Row {
                objectName: "Stats"
                anchors { left: parent.left; leftMargin: 28; verticalCenter: parent.verticalCenter }
                spacing: 30
                Text { objectName: "Hits"; textFormat: Text.RichText; font.pixelSize: 36; text: card.hits_text }
                Text { objectName: "Misses"; textFormat: Text.RichText; font.pixelSize: 36; text: card.misses_text }
                Text {
                    objectName: "Criticals"
                    visible: card.show_criticals
                    textFormat: Text.RichText
                    font.pixelSize: 36
                    text: card.criticals_text
                }
                Text { objectName: "AvgTime"; textFormat: Text.RichText; font.pixelSize: 36; text: card.avg_shot_time_text }
            }
        }
    }
}
