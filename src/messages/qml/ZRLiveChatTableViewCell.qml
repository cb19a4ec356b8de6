import QtQuick
import Chengyutai.UiKit

// One conversation: the partner's avatar with its badge and unread dot, name, time and last line. A swipe to the
// left shows 删除; a tap opens the conversation.
Item {
    id: cell

    required property int index
    required property string nickname
    required property string avatar
    required property int verifiedType
    required property string timeText
    required property string lastLine
    required property bool unreadDot
    // The bottom line; a list may hide it on its last row.
    property bool lastRowHidesLine: false
    readonly property bool lineShown: !lastRowHidesLine || !ListView.view || index < ListView.view.count - 1
    readonly property real deleteWidth: 74

    objectName: "conversation." + index
    width: ListView.view ? ListView.view.width : Theme.screenWidth
    height: 60
    clip: true
    Accessible.role: Accessible.Button
    Accessible.name: cell.nickname

    Rectangle {
        objectName: "conversationDelete." + cell.index
        anchors.right: parent.right
        width: cell.deleteWidth
        height: parent.height
        color: Theme.danger
        visible: content.x < 0
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("删除")

        Text {
            anchors.centerIn: parent
            text: qsTr("删除")
            font: Theme.font(15)
            color: Theme.textOnAccent
        }

        TapHandler {
            onTapped: cell.ListView.view.model.deleteRow(cell.index)
        }
    }

    Rectangle {
        id: content

        width: parent.width
        height: parent.height
        color: tap.pressed ? Theme.surfacePressed : Theme.surface

        Behavior on x  {
            enabled: !drag.active

            NumberAnimation {
                duration: 150
            }
        }

        DragHandler {
            id: drag

            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onTranslationChanged: content.x = Math.max(-cell.deleteWidth, Math.min(0, drag.translation.x + (content.open ? -cell.deleteWidth : 0)))
            onActiveChanged: {
                if (!active) {
                    content.open = content.x < -cell.deleteWidth / 2;
                    content.x = content.open ? -cell.deleteWidth : 0;
                }
            }
        }

        property bool open: false

        TapHandler {
            id: tap

            onTapped: {
                if (content.open) {
                    content.open = false;
                    content.x = 0;
                } else {
                    cell.ListView.view.model.openRow(cell.index);
                }
            }
        }

        ZRLiveUserView {
            id: icon

            x: 15
            y: 12
            width: 36
            height: 36
            url: cell.avatar
            verifiedType: cell.verifiedType
            bigBadge: false
            whiteBorder: false
        }

        Rectangle {
            objectName: "unreadDot"
            x: icon.x + icon.width - 5 - 4.5
            y: icon.y + 5 - 4.5
            width: 9
            height: 9
            radius: 4.5
            color: Theme.danger
            visible: cell.unreadDot
        }

        Text {
            objectName: "conversationName"
            x: icon.x + icon.width + 10
            y: icon.y - 1
            width: Theme.screenWidth - 200
            height: 20
            text: cell.nickname
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font: Theme.font(15)
            color: Theme.text
        }

        Text {
            objectName: "conversationTime"
            x: cell.width - 15 - width
            y: icon.y
            width: 100
            height: 20
            text: cell.timeText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            font: Theme.font(12)
            color: Theme.textTertiary
        }

        Text {
            objectName: "conversationLastLine"
            x: icon.x + icon.width + 10
            y: icon.y + icon.height + 3 - height
            width: Theme.screenWidth - 100
            height: 20
            text: cell.lastLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font: Theme.font(12)
            color: Theme.textSecondary
        }

        Rectangle {
            x: icon.x
            y: parent.height - 0.5
            width: Theme.screenWidth
            height: 0.5
            color: Theme.separator
            visible: cell.lineShown
        }
    }
}
