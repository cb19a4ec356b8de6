import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The invitation to follow the anchor: a white sheet over a dim mask, sliding up from the bottom. "确定" follows; a
// tap on the mask only closes it.
Item {
    id: view

    required property LiveVisit visit
    readonly property bool shown: visit !== null && visit.followPrompt.shown

    // How far the sheet is out, from 0 (below the room) to 1. The slide follows this alone, so the room's first
    // layout, which gives the view its height, moves no hidden sheet across it.
    property real reveal: shown ? 1 : 0

    objectName: "followPrompt"
    visible: reveal > 0 || mask.opacity > 0

    Behavior on reveal  {
        NumberAnimation {
            duration: 300
            easing.type: Easing.OutCubic
        }
    }

    Rectangle {
        id: mask

        objectName: "followPromptMask"
        anchors.fill: parent
        color: "#4d000000"
        opacity: view.shown ? 1 : 0
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("关闭")

        Behavior on opacity  {
            NumberAnimation {
                duration: 300
            }
        }
        TapHandler {
            enabled: view.shown
            onTapped: view.visit.followPrompt.dismiss()
        }
    }

    Item {
        id: sheet

        width: parent.width
        height: 175
        y: parent.height - view.reveal * height

        // The white ground starts under the avatar's middle, so that the ring stands out of it.
        Rectangle {
            y: 35
            width: parent.width
            height: parent.height - 35 + 8
            color: "white"

            TapHandler {
            }
        }

        Rectangle {
            id: ring

            width: 68
            height: 68
            radius: height / 2
            anchors.horizontalCenter: parent.horizontalCenter
            color: "white"

            ZRLiveUserView {
                anchors.centerIn: parent
                width: 61
                height: 61
                url: view.visit ? view.visit.anchorAvatar : ""
            }
        }

        Text {
            id: name

            objectName: "followPromptName"
            anchors.top: ring.bottom
            anchors.topMargin: 7
            width: parent.width
            height: 22
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: "#181615"
            font: Theme.font(15)
            textFormat: Text.PlainText
            text: view.visit ? view.visit.anchorName : ""
        }

        Text {
            anchors.top: name.bottom
            anchors.topMargin: 10
            width: parent.width
            height: 12
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: "#898989"
            font: Theme.font(12)
            text: qsTr("关注主播，不错过任何一次直播")
        }

        Rectangle {
            id: button

            objectName: "followPromptButton"
            width: 196
            height: 35
            radius: 17.5
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            color: tap.pressed ? "#fff1ea" : "white"
            border.width: 1
            border.color: "#f8743c"
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("确定")

            Text {
                anchors.centerIn: parent
                color: "#f8743c"
                font: Theme.font(15)
                text: qsTr("确定")
            }
            TapHandler {
                id: tap

                onTapped: view.visit.followPrompt.follow()
            }
        }
    }
}
