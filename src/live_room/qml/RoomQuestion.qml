import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// A question with "取消" and "确定", shown while its text is not empty.
Rectangle {
    id: question

    property string text
    signal answered(bool confirmed)

    objectName: "roomQuestion"
    visible: text.length > 0
    color: Theme.scrim

    TapHandler {
    }

    Rectangle {
        anchors.centerIn: parent
        width: 270
        height: label.implicitHeight + 96
        radius: 12
        color: Theme.surface

        Text {
            id: label

            x: 20
            y: 24
            width: parent.width - 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.text
            font: Theme.body
            text: question.text
        }
        Row {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 48

            Button {
                objectName: "questionCancel"
                width: parent.width / 2
                height: parent.height
                flat: true
                text: qsTr("取消")
                onClicked: question.answered(false)
            }
            Button {
                objectName: "questionConfirm"
                width: parent.width / 2
                height: parent.height
                flat: true
                text: qsTr("确定")
                onClicked: question.answered(true)
            }
        }
    }
}
