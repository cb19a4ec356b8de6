pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit

// The guard strip: " 守护排行榜" on the left, the three guards and an arrow on the right. On the first list the
// avatars start stacked to the left and spring into their seats, the one nearest the arrow first. The whole strip is
// one button.
Rectangle {
    id: strip

    property var guards: []
    property bool filled: false
    property bool arrived: false

    signal tapped

    height: 50
    color: Qt.rgba(1, 1, 1, 0.1)
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("守护排行榜")
    onFilledChanged: if (filled)
        arrivedLater.start()

    // The seats move once their pictures are set.
    Timer {
        id: arrivedLater

        interval: 0
        onTriggered: strip.arrived = true
    }

    Row {
        x: 15
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        ArtImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            artName: "ZRGuardRank"
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("守护排行榜")
            font: Theme.font(15)
            color: "#ffffff"
        }
    }

    Repeater {
        model: strip.filled ? strip.guards : []

        delegate: Item {
            id: seat

            required property var modelData
            required property int index
            // Resting centres, left to right: W − 129, W − 89 and W − 49.
            readonly property real restX: strip.width - 129 + 40 * index - width / 2

            objectName: "guardSeat." + index
            width: 34
            height: 34
            y: (strip.height - height) / 2
            x: strip.arrived ? restX : strip.width - 200 - width / 2

            Behavior on x  {
                SequentialAnimation {
                    PauseAnimation {
                        duration: seat.modelData.delay
                    }
                    SpringAnimation {
                        spring: 3
                        damping: 0.25
                        epsilon: 0.25
                    }
                }
            }

            Rectangle {
                anchors.fill: parent
                anchors.margins: -1
                radius: width / 2
                color: "#ffffff"
                visible: seat.modelData.present
            }

            ZRLiveUserView {
                anchors.fill: parent
                url: seat.modelData.avatar
                placeholder: "ZRLiveUserSofa"
                verifiedType: seat.modelData.present ? seat.modelData.ytypevt : 0
                bigBadge: false
                whiteBorder: false
            }
        }
    }

    ArtImage {
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        artName: "ZRLiveNext"
    }

    TapHandler {
        onTapped: strip.tapped()
    }
}
