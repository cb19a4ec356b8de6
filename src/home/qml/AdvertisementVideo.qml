import QtQuick
import QtMultimedia
import Chengyutai.Home

// The launch advertisement's video, on black until its first picture; it gives the controller its sink.
VideoOutput {
    required property ZRAdvertisementViewController ad

    objectName: "advertisementVideo"
    fillMode: VideoOutput.PreserveAspectCrop
    Component.onCompleted: ad.setVideoSink(videoSink)

    Rectangle {
        anchors.fill: parent
        z: -1
        color: "black"
    }
}
