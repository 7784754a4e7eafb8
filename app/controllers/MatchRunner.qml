import QtQuick
import Velmo

MatchRunner {
    width: 1920
    height: 1080

    MultiplayerSpawner {
        objectName: "MultiplayerSpawner"
    }
}
