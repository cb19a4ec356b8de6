import QtQuick
import Chengyutai.UiKit

// An alert in the middle of the window: a title, a message and its buttons, side by side when two or fewer.
Item {
    id: root

    // What the prompt says, copied when it came up.
    required property var info
    required property Prompt prompt

    Rectangle {
        objectName: "alert"
        anchors.centerIn: parent
        width: 280
        height: alertColumn.height
        radius: 14
        color: Theme.surface
        scale: 1
        Accessible.role: Accessible.Dialog
        Accessible.name: root.info.title.length > 0 ? root.info.title : root.info.message

        // Taps inside do not reach the backdrop.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: alertColumn

            width: parent.width

            Item {
                width: 1
                height: 22
            }

            Text {
                width: parent.width - 40
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text.length > 0
                text: root.info.title
                textFormat: Text.PlainText
                font: Theme.font(17, true)
                color: Theme.text
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                bottomPadding: 8
            }

            Text {
                width: parent.width - 40
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text.length > 0
                text: root.info.message
                textFormat: Text.PlainText
                font: Theme.font(root.info.title.length > 0 ? 14 : 16)
                color: root.info.title.length > 0 ? Theme.textSecondary : Theme.text
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeight: 1.2
            }

            Item {
                width: 1
                height: 22
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.separator
            }

            PromptButtons {
                width: parent.width
                info: root.info
                prompt: root.prompt
                delegate: PromptAlertButton {
                }
            }
        }
    }
}
