import QtQuick
import Velmo

MatchSetup {
    width: 1920
    height: 1080

    MultiplayerSpawner {
        objectName: "MultiplayerSpawner"
    }
}
