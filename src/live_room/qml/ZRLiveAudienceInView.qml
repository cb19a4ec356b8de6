import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// Who just came in: level badge and line, sliding in from the left over a tint that fades out to the right.
Item {
    id: banner

    required property Entrances entrances
    readonly property bool showing: entrances !== null && entrances.showing

    objectName: "entranceBanner"
    height: 30
    width: Math.min(label.implicitWidth + 60, 295)
    opacity: showing ? 1 : 0
    transform: Translate {
        x: banner.showing ? 0 : -40

        Behavior on x  {
            NumberAnimation {
                duration: 220
                easing.type: Easing.OutCubic
            }
        }
    }

    Behavior on opacity  {
        NumberAnimation {
            duration: 220
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0.7
                color: banner.entrances ? banner.entrances.tint : "transparent"
            }
            GradientStop {
                position: 1
                color: "transparent"
            }
        }
    }

    ArtImage {
        id: badge

        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 14
        artName: banner.entrances ? "v" + Math.min(banner.entrances.level, 100) : ""
    }

    Text {
        id: label

        anchors.left: badge.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        textFormat: Text.PlainText
        text: banner.entrances ? banner.entrances.text : ""
    }
}
