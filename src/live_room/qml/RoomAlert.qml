import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The room's one question at a time: the live ended, the room cannot be entered.
Rectangle {
    id: alert

    required property LiveRoomScreen screen

    objectName: "roomAlert"
    color: Theme.scrim

    TapHandler {
    }

    Rectangle {
        anchors.centerIn: parent
        width: 270
        height: message.implicitHeight + 96
        radius: 12
        color: Theme.surface

        Text {
            id: message

            objectName: "roomAlertText"
            x: 20
            y: 24
            width: parent.width - 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.text
            font: Theme.body
            text: alert.screen ? alert.screen.alertText : ""
        }

        Row {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 48

            Button {
                objectName: "alertQuit"
                visible: alert.screen !== null && alert.screen.alertOffersNext
                width: parent.width / 2
                height: parent.height
                flat: true
                text: qsTr("退出")
                onClicked: alert.screen.answerAlert(false)
            }
            Button {
                objectName: "alertConfirm"
                width: alert.screen !== null && alert.screen.alertOffersNext ? parent.width / 2 : parent.width
                height: parent.height
                flat: true
                text: qsTr("确定")
                onClicked: alert.screen.answerAlert(true)
            }
        }
    }
}
