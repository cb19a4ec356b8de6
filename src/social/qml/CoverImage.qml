import QtQuick
import Chengyutai.UiKit

// A cover picture from an address, cropped to fill, over a quiet stand-in while it loads or when it has none.
Rectangle {
    id: cover

    property string source

    color: "#e0e0e0"
    clip: true

    ArtPicture {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) * 0.4
        height: width
        artName: "ZRLiveImageDefault"
        visible: photo.status !== Image.Ready
        opacity: 0.6
    }

    Image {
        id: photo

        anchors.fill: parent
        source: cover.source.length > 0 ? "image://cache/" + cover.source : ""
        sourceSize: Qt.size(Math.ceil(width * Display.renderScale), Math.ceil(height * Display.renderScale))
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        opacity: status === Image.Ready ? 1 : 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
    }
}
