import QtQuick
import QtMultimedia
import Chengyutai.Creation

// The kit's preview: the picture, the poster over it until the video shows, and a tap that plays or pauses.
Rectangle {
    id: view

    required property ZRVideoSuperPlayer player

    objectName: "videoPreview"
    color: "black"
    Accessible.name: qsTr("视频预览")
    Accessible.role: Accessible.Animation

    VideoOutput {
        id: output

        objectName: "videoPreviewPicture"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
        Component.onCompleted: view.player.setVideoSink(output.videoSink)
    }

    Image {
        objectName: "videoPreviewPoster"
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        visible: view.player.posterVisible
        source: view.player.posterSource
        Accessible.name: qsTr("封面")
    }

    MouseArea {
        objectName: "videoPreviewTap"
        anchors.fill: parent
        Accessible.name: qsTr("播放或暂停")
        Accessible.role: Accessible.Button
        onClicked: view.player.playerTapped()
    }
}
