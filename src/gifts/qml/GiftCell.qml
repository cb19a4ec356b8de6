import QtQuick
import Chengyutai.UiKit
import Chengyutai.Gifts

// One gift of the panel's grid; the chosen one is framed in orange and its icon breathes.
Item {
    id: cell

    required property GiftPanel panel
    required property int index
    required property string name
    required property string price
    required property string cover
    required property string tag
    required property bool empty
    required property bool selected
    readonly property bool chat: panel.isPrivateChat

    objectName: "giftCell." + index
    Accessible.role: Accessible.Button
    Accessible.name: empty ? "" : name

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 4
        border.width: 2
        border.color: cell.selected ? "#f9743a" : "transparent"
    }

    ArtImage {
        x: parent.width - 21
        y: 4
        width: 16
        height: 16
        artName: cell.tag
        visible: !cell.empty && cell.tag.length > 0
    }

    CachedImage {
        id: icon

        x: (parent.width - 44) / 2
        y: 8
        width: 44
        height: 44
        visible: !cell.empty
        url: cell.cover
        placeholder: "gift_loading"
        fillMode: Image.PreserveAspectFit

        SequentialAnimation on scale  {
            running: cell.selected
            loops: Animation.Infinite
            onRunningChanged: if (!running)
                icon.scale = 1

            NumberAnimation {
                from: 1
                to: 1.2
                duration: 280
                easing.type: Easing.InOutQuad
            }
            NumberAnimation {
                from: 1.2
                to: 1
                duration: 620
                easing.type: Easing.InOutQuad
            }
            PauseAnimation {
                duration: 100
            }
        }
    }

    Text {
        y: 61
        width: parent.width
        visible: !cell.empty
        horizontalAlignment: Text.AlignHCenter
        text: cell.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: cell.chat ? "#181716" : "white"
        font.pixelSize: 12
    }

    Text {
        y: 81
        width: parent.width
        visible: !cell.empty
        horizontalAlignment: Text.AlignHCenter
        text: cell.price
        textFormat: Text.PlainText
        color: cell.chat ? "#A5A5A5" : Qt.rgba(1, 1, 1, 0.5)
        font.pixelSize: 10
    }

    MouseArea {
        anchors.fill: parent
        enabled: !cell.empty
        onClicked: cell.panel.choose(cell.index)
    }
}
