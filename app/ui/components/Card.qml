import QtQuick
import Velmo

// A raised panel that groups a page's content.
Rectangle {
    radius: 24
    color: Theme.card
    border.color: Theme.surface_raised
    border.width: 2
}
