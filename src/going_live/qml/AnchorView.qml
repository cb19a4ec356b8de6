import QtQuick
import Chengyutai.UiKit
import Chengyutai.GoingLive

// The anchor's screen: the camera as viewers see it, with the filter and camera buttons and their menus.
KitScreen {
    id: screen

    readonly property ZRLiveAnchorScreen anchor: controller as ZRLiveAnchorScreen

    objectName: "anchorScreen"
    backgroundColor: "black"

    BroadcastView {
        anchors.fill: parent
        broadcast: screen.anchor ? screen.anchor.broadcast : null
    }

    Rectangle {
        objectName: "onAirBadge"
        x: 12
        y: 28
        width: onAirText.implicitWidth + 20
        height: 24
        radius: 12
        color: screen.anchor && screen.anchor.onAir ? Theme.accent : "#80000000"

        Text {
            id: onAirText

            anchors.centerIn: parent
            text: screen.anchor && screen.anchor.onAir ? qsTr("直播中") : qsTr("连接中")
            color: "white"
            font: Theme.font(13)
        }
    }

    IconButton {
        objectName: "endLive"
        x: parent.width - 48
        y: parent.height - 38
        width: 36
        height: 36
        iconName: "ZRChHeClose"
        iconSize: 18
        Accessible.name: qsTr("结束直播")
        onClicked: screen.anchor.doPerformerClose()
    }
}
