import QtQuick
import Chengyutai.UiKit

// An action sheet from the bottom: its rows, the cancel row set apart below them.
Item {
    id: root

    // What the prompt says, copied when it came up.
    required property var info
    required property Prompt prompt

    Rectangle {
        id: panel

        objectName: "actionSheet"
        anchors.bottom: parent.bottom
        width: parent.width
        height: sheetColumn.height
        color: Theme.surface
        radius: 14
        Accessible.role: Accessible.Dialog
        Accessible.name: root.info.title

        MouseArea {
            anchors.fill: parent
        }

        NumberAnimation on anchors.bottomMargin  {
            from: -panel.height
            to: 0
            duration: 240
            easing.type: Easing.OutCubic
        }

        // Square lower corners: the sheet stands on the window's edge.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        Column {
            id: sheetColumn

            width: parent.width

            Item {
                width: parent.width
                height: 44
                visible: root.info.title.length > 0

                Text {
                    anchors.centerIn: parent
                    text: root.info.title
                    textFormat: Text.PlainText
                    font: Theme.caption
                    color: Theme.textTertiary
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.separator
                }
            }

            PromptButtons {
                width: parent.width
                info: root.info
                prompt: root.prompt
                delegate: PromptSheetRow {
                }
            }

            Item {
                width: 1
                height: 6
            }
        }
    }
}
