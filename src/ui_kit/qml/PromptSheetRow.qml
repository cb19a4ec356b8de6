import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// One row of an action sheet, with its subtitle if it has one; the cancel row stands apart below the rest.
AbstractButton {
    id: row

    required property int index
    required property string modelData
    readonly property PromptButtons rows: parent as PromptButtons
    readonly property bool cancelling: index === rows.info.cancelIndex
    readonly property string subtitle: rows.info.subtitles[index] || ""
    readonly property bool lastBeforeCancel: index === rows.info.buttons.length - 1 || rows.info.cancelIndex === index + 1

    objectName: "promptButton" + index
    width: rows.width
    height: rows.info.rowHeight + (cancelling ? 8 : 0)
    text: modelData
    Accessible.name: modelData
    Accessible.role: Accessible.Button
    onClicked: rows.prompt.choose(index)

    background: Item {
        // The cancel button stands apart, below a strip of the window's ground.
        Rectangle {
            width: parent.width
            height: 8
            color: Theme.background
            visible: row.cancelling
        }

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: row.cancelling ? 8 : 0
            color: row.pressed ? Theme.surfacePressed : "transparent"
        }

        Rectangle {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: Theme.margin
            anchors.rightMargin: Theme.margin
            height: 1
            color: Theme.separator
            visible: !row.cancelling && !row.lastBeforeCancel
        }
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: row.cancelling ? 4 : 0
            width: parent.width - 2 * Theme.margin
            spacing: 2

            Text {
                width: parent.width
                text: row.modelData
                textFormat: Text.PlainText
                font: Theme.font(16)
                color: row.cancelling ? Theme.textSecondary : Theme.text
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }

            Text {
                width: parent.width
                visible: text.length > 0
                text: row.subtitle
                textFormat: Text.PlainText
                font: Theme.caption
                color: Theme.textTertiary
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
        }
    }
}
