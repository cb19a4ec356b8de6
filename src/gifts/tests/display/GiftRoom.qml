pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Chengyutai.Gifts

// A room's overlay and gift panel over a stand-in for the stream.
Window {
    id: root

    // Drawn here when given; a gift manager draws itself into the room's overlay instead.
    property GiftScheduler scheduler: null

    width: 375
    height: 667
    visible: true
    color: "#1b1d2a"

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#3a4a7a"
            }
            GradientStop {
                position: 0.6
                color: "#7a5a8a"
            }
            GradientStop {
                position: 1
                color: "#2a2a3a"
            }
        }
    }

    Repeater {
        model: root.scheduler !== null ? 1 : 0

        GiftOverlay {
            anchors.fill: parent
            scheduler: root.scheduler
        }
    }

    Item {
        objectName: "roomOverlay"
        anchors.fill: parent
    }
}
