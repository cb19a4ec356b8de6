import QtQuick
import Chengyutai.UiKit

// A tile of the hot grid: a live or replay with its mark, author and audience, or a topic with its participants.
Rectangle {
    id: tile

    required property var record
    required property int row

    readonly property bool isTopic: record.kind === "topic"

    signal opened(int row)

    objectName: "hotTile." + row
    color: Theme.surface
    Accessible.role: Accessible.Button
    Accessible.name: isTopic ? record.name : record.name + " " + record.title

    CachedImage {
        id: picture

        width: parent.width
        height: parent.width
        url: tile.record.cover

        ArtImage {
            anchors.right: parent.right
            anchors.rightMargin: 2
            y: 5
            width: tile.record.markWidth
            height: 22
            artName: tile.record.mark
            visible: tile.record.mark.length > 0
        }

        // The place lies in a 20-point strip over the picture's lower edge.
        Row {
            objectName: "hotTilePlace"
            anchors.right: parent.right
            anchors.rightMargin: 7
            y: parent.height - 20
            height: 20
            spacing: 3
            visible: tile.record.place.length > 0

            ArtImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 12
                artName: "ZRLiveHotLocation"
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: tile.record.place
                textFormat: Text.PlainText
                font: Theme.font(11, true)
                color: "white"
                style: Text.Raised
                styleColor: Qt.rgba(48 / 255, 18 / 255, 0, 0.6)
            }
        }
    }

    Text {
        id: name

        objectName: "hotTileName"
        x: 8
        anchors.top: picture.bottom
        anchors.topMargin: 6
        width: tile.isTopic ? parent.width - 16 : Math.min(implicitWidth, parent.width / 2 - 8)
        height: 20
        text: tile.record.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: tile.isTopic ? Text.AlignHCenter : Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        font: Theme.font(12, true)
        color: tile.isTopic ? "#f9743a" : "#181615"
    }

    ArtImage {
        anchors.left: name.right
        anchors.leftMargin: 5
        anchors.verticalCenter: name.verticalCenter
        width: 12
        height: 12
        artName: tile.record.badge
        visible: !tile.isTopic && tile.record.badge.length > 0
    }

    Text {
        objectName: "hotTileAudience"
        anchors.top: tile.isTopic ? name.bottom : picture.bottom
        anchors.topMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: tile.isTopic ? 10 : 7
        width: tile.isTopic ? parent.width - 20 : parent.width / 2
        height: 20
        text: tile.record.audience
        textFormat: Text.PlainText
        horizontalAlignment: tile.isTopic ? Text.AlignHCenter : Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        font: Theme.font(12, true)
        color: "#181615"
    }

    Text {
        objectName: "hotTileTitle"
        x: 7
        y: parent.height - height
        width: parent.width - 12
        height: 35
        verticalAlignment: Text.AlignVCenter
        text: tile.record.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.font(12)
        color: "#868686"
        visible: !tile.isTopic
    }

    TapHandler {
        onTapped: tile.opened(tile.row)
    }
}
