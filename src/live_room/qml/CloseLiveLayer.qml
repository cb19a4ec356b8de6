import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The anchor's question before the live ends.
Rectangle {
    id: layer

    required property LiveRoomScreen screen

    objectName: "closeLiveLayer"
    color: "#b3000000"

    TapHandler {
    }

    component OutlineButton: Button {
        id: button

        property bool filled: false

        width: 243
        height: 42
        Accessible.name: text
        background: Rectangle {
            radius: height / 2
            border.width: 1
            border.color: "#ff6826"
            color: button.filled ? "white" : "transparent"
            opacity: button.pressed ? 0.7 : 1
        }
        contentItem: Text {
            text: button.text
            color: "#ff6826"
            font.family: Theme.fontFamily
            font.pixelSize: 17
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Text {
        anchors.bottom: endButton.top
        anchors.bottomMargin: 30
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 17
        text: qsTr("观众正在赶过来的路上哦")
    }
    OutlineButton {
        id: endButton

        objectName: "endLive"
        anchors.centerIn: parent
        text: qsTr("关闭直播")
        onClicked: layer.screen.endLive()
    }
    OutlineButton {
        objectName: "keepLive"
        anchors.top: endButton.bottom
        anchors.topMargin: 13
        anchors.horizontalCenter: parent.horizontalCenter
        filled: true
        text: qsTr("继续直播")
        onClicked: layer.screen.keepLive()
    }
}
