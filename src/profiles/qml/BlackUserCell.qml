import QtQuick
import Chengyutai.UiKit

// A blocked member: avatar with its badge and name. Dragged to the left, by finger or mouse, it uncovers the
// delete button; dragged back, or another row touched, it covers it again.
Item {
    id: cell

    required property var record
    required property int row
    property bool open: false

    signal removed(int row)

    objectName: "blackRow." + row
    height: 60
    clip: true
    Accessible.role: Accessible.ListItem
    Accessible.name: record.nickname

    Rectangle {
        objectName: "blackRowDelete"
        anchors.right: parent.right
        width: 80
        height: parent.height
        color: Theme.danger
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("删除")

        Text {
            anchors.centerIn: parent
            text: qsTr("删除")
            font: Theme.font(15)
            color: Theme.textOnAccent
        }

        TapHandler {
            enabled: cell.open
            onTapped: {
                cell.open = false;
                cell.removed(cell.row);
            }
        }
    }

    Rectangle {
        id: content

        objectName: "blackRowContent"
        x: swipe.dragging ? Math.max(-120, Math.min(0, swipe.shift + (cell.open ? -80 : 0))) : (cell.open ? -80 : 0)
        width: parent.width
        height: parent.height
        color: "#ffffff"

        Behavior on x  {
            enabled: !swipe.dragging

            NumberAnimation {
                duration: 180
            }
        }

        ZRLiveUserView {
            id: avatar

            x: 15
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            url: cell.record.avatar
            verifiedType: cell.record.ytypevt
            bigBadge: true
            whiteBorder: true
        }

        Text {
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: avatar.verticalCenter
            elide: Text.ElideRight
            text: cell.record.nickname
            textFormat: Text.PlainText
            font: Theme.font(15)
            color: "#3a3a3f"
        }

        Rectangle {
            x: 15
            anchors.bottom: parent.bottom
            width: parent.width - x
            height: 0.5
            color: "#dddddd"
        }

        // A finger or the mouse: a sideways drag moves the row and, let go past half the button, leaves it open;
        // a tap closes it. A vertical drag is the list's.
        MouseArea {
            id: swipe

            property real startX: 0
            property real startY: 0
            property real shift: 0
            property bool dragging: false

            anchors.fill: parent
            preventStealing: dragging
            // Measured in the cell, which stays put: the row itself moves under the pointer. A sideways move is
            // taken before the list's own threshold is passed, so that the list does not take it first.
            onPressed: mouse => {
                const at = mapToItem(cell, mouse.x, mouse.y);
                startX = at.x;
                startY = at.y;
                shift = 0;
            }
            onPositionChanged: mouse => {
                const at = mapToItem(cell, mouse.x, mouse.y);
                shift = at.x - startX;
                if (!dragging && Math.abs(shift) > 5 && Math.abs(shift) > Math.abs(at.y - startY))
                    dragging = true;
            }
            onReleased: {
                if (dragging)
                    cell.open = shift + (cell.open ? -80 : 0) < -40;
                else
                    cell.open = false;
                dragging = false;
            }
            onCanceled: dragging = false
        }
    }
}
