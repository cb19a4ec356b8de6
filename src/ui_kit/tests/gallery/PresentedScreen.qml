import QtQuick
import Chengyutai.UiKit

KitScreen {
    id: screen

    // The whole screen takes taps, as a list of rows does.
    Item {
        objectName: "presentedTaps"
        anchors.fill: parent

        property int taps: 0

        TapHandler {
            onTapped: parent.taps += 1
        }
    }

    Column {
        objectName: "presentedContent"
        anchors.centerIn: parent
        spacing: 18

        ZRLiveUserView {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            verifiedType: 1
            ring: true
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("点击更换头像")
            font: Theme.font(14)
            color: Theme.textSecondary
        }

        EmptyState {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("还没有填写个人简介")
        }
    }
}
