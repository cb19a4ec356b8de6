import QtQuick
import Chengyutai.UiKit

// An entry of the message centre: its icon and name, its unread badge, and the arrow to its page.
Rectangle {
    id: cell

    required property string title
    required property string icon
    required property string badgeText
    required property int badgeWidth
    required property bool lastInSection
    required property int index

    signal tapped(int row)

    objectName: "messageEntry." + index
    height: 60
    color: tap.pressed ? Theme.surfacePressed : "#ffffff"
    Accessible.role: Accessible.Button
    Accessible.name: badgeText.length > 0 ? title + " " + badgeText : title

    ArtImage {
        id: iconView

        x: 15
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        artName: cell.icon
    }

    Text {
        anchors.left: iconView.right
        anchors.leftMargin: 13
        anchors.verticalCenter: iconView.verticalCenter
        text: cell.title
        font: Theme.font(15)
        color: "#181716"
    }

    Rectangle {
        objectName: "messageBadge." + cell.index
        anchors.right: parent.right
        anchors.rightMargin: 40
        anchors.verticalCenter: parent.verticalCenter
        width: cell.badgeWidth
        height: 18
        radius: 9
        color: "#ff6826"
        visible: cell.badgeText.length > 0

        Text {
            anchors.centerIn: parent
            text: cell.badgeText
            font: Theme.font(12)
            color: "#ffffff"
        }
    }

    ArtImage {
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        artName: "ZRTableViewCellRightArrow"
    }

    Rectangle {
        objectName: "entryLine." + cell.index
        x: 15
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 0.5
        width: parent.width - 15
        height: 0.5
        color: "#dddddd"
        visible: !cell.lastInSection
    }

    TapHandler {
        id: tap

        onTapped: cell.tapped(cell.index)
    }
}
