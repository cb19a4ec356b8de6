import QtQuick
import Chengyutai.UiKit

// A system message: the sender's icon and name, when, the whole text and its picture when it has one.
Rectangle {
    id: cell

    required property var record
    required property int row

    signal tapped(int row)

    objectName: "systemRow." + row
    height: record.height > 0 ? record.height : 67
    color: tap.pressed ? Theme.surfacePressed : "#ffffff"
    Accessible.role: Accessible.Button
    Accessible.name: record.title

    CachedImage {
        x: 12
        y: 16
        width: 40
        height: 40
        round: true
        url: cell.record.icon
        placeholder: "ZRMessageIconDefault"
    }

    Text {
        id: name

        objectName: "systemName"
        x: 68
        y: 20
        width: time.x - x - 8
        text: cell.record.nickname
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.font(15)
        color: "#767676"
    }

    Text {
        id: time

        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: name.verticalCenter
        text: cell.record.time
        textFormat: Text.PlainText
        font: Theme.font(12)
        color: "#9f9f9f"
    }

    Text {
        id: title

        objectName: "systemText"
        x: 68
        y: 40
        width: cell.width - x - 12
        text: cell.record.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font(15)
        color: "#181716"
    }

    CachedImage {
        objectName: "systemPicture"
        x: 68
        y: title.y + cell.record.textHeight + 8
        width: cell.record.cover.length > 0 ? cell.record.textWidth : 0
        height: cell.record.coverHeight
        visible: cell.record.cover.length > 0
        url: cell.record.cover
        placeholder: "ZRLiveImageDefault"
    }

    Rectangle {
        x: 12
        anchors.bottom: parent.bottom
        width: parent.width - x
        height: 0.5
        color: "#dddddd"
    }

    TapHandler {
        id: tap

        onTapped: cell.tapped(cell.row)
    }
}
