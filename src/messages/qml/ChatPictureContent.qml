import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// A picture row's picture: one's own from its local copy, any other through the image cache.
Item {
    id: content

    required property ChatMessageCell cell

    clip: true

    Image {
        anchors.fill: parent
        source: content.cell.imageSource.startsWith("file:") ? content.cell.imageSource : ""
        sourceSize.width: Math.ceil(width * Display.renderScale)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: content.cell.imageSource.startsWith("file:")
    }
    CachedImage {
        anchors.fill: parent
        url: content.cell.imageSource.startsWith("file:") ? "" : content.cell.imageSource
        placeholder: "ZRPhotoImageDefault"
        visible: !content.cell.imageSource.startsWith("file:")
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 8
        border.width: 1
        border.color: "#1a000000"
    }
}
