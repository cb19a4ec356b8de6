import QtQuick
import Chengyutai.UiKit

// A picture from an address, cut to a circle by a ring in the colour behind it, over a drawn stand-in.
Item {
    id: picture

    property string source
    property string placeholder: "ZRUserDefault"
    property color backdrop: Theme.surface

    clip: true

    ArtPicture {
        anchors.fill: parent
        artName: picture.placeholder
        visible: photo.status !== Image.Ready
    }

    Image {
        id: photo

        anchors.fill: parent
        source: picture.source.length > 0 ? "image://cache/" + picture.source : ""
        sourceSize: Qt.size(Math.ceil(width * Display.renderScale), Math.ceil(height * Display.renderScale))
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }

    // The ring covers exactly the corners outside the inscribed circle.
    Rectangle {
        anchors.centerIn: parent
        width: parent.width * 1.42
        height: width
        radius: width / 2
        color: "transparent"
        border.width: parent.width * 0.21
        border.color: picture.backdrop
    }
}
