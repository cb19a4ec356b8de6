import QtQuick
import Chengyutai.UiKit

// A picture from an address, decoded off the main thread at the size shown, over its placeholder until it comes.
Item {
    id: root

    property string url
    property string placeholder: "ZRLiveImageDefault"
    property int fillMode: Image.PreserveAspectCrop
    // Cut to a circle, as avatars are.
    property bool round: false
    readonly property bool loaded: remote.status === Image.Ready && remote.implicitWidth > 1

    ArtImage {
        anchors.fill: parent
        artName: root.placeholder
        fillMode: root.fillMode
        visible: !root.loaded && root.placeholder.length > 0
    }

    Image {
        id: remote

        objectName: "cachedImageRemote"
        anchors.fill: parent
        // Asked for once laid out: a size of nothing would decode the whole picture.
        source: root.width > 0 && root.height > 0 ? Art.cached(root.url, root.round) : ""
        sourceSize.width: Math.ceil(root.width * Display.renderScale)
        sourceSize.height: Math.ceil(root.height * Display.renderScale)
        fillMode: root.fillMode
        asynchronous: true
        cache: false
        smooth: true
        opacity: root.loaded ? 1 : 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 180
            }
        }
    }
}
