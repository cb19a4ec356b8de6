import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The end of a live, as its audience sees it: how many came, and the way out.
Rectangle {
    id: panel

    required property LiveRoomScreen screen

    objectName: "liveEndPanel"
    color: "#d9000000"

    TapHandler {
    }

    Column {
        anchors.centerIn: parent
        spacing: 14

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            color: "white"
            font: Theme.title
            text: qsTr("直播已结束")
        }
        Text {
            objectName: "endViewers"
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#ccffffff"
            font: Theme.body
            text: qsTr("%1人看过").arg(panel.screen ? panel.screen.endViewers : 0)
        }
        Button {
            objectName: "endClose"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("返回")
            onClicked: panel.screen.close()
        }
    }
}
