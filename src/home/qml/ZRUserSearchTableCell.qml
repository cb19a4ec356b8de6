import QtQuick
import Chengyutai.UiKit

// A member found: avatar with its badge and the name, the searched text coloured where it first stands in it.
Rectangle {
    id: cell

    required property var record
    required property int row
    property string searchString
    property ZRBaseSearchView box

    signal opened(int row)

    objectName: "memberRow." + row
    height: 50
    color: tap.pressed ? Theme.surfacePressed : Theme.surface
    Accessible.role: Accessible.Button
    Accessible.name: record.nickname

    ZRLiveUserView {
        id: avatar

        x: 15
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        url: cell.record.avatar
        verifiedType: cell.record.ytypevt
    }

    Row {
        objectName: "memberName"
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter

        Repeater {
            model: cell.box ? cell.box.markedRuns(cell.record.nickname, cell.searchString) : []

            delegate: Text {
                required property var modelData

                text: modelData.text
                textFormat: Text.PlainText
                font: Theme.font(15)
                color: modelData.marked ? Theme.accentWarm : Theme.text
            }
        }
    }

    Rectangle {
        anchors.left: avatar.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.separator
    }

    TapHandler {
        id: tap

        onTapped: cell.opened(cell.row)
    }
}
