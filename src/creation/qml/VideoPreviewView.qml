import QtQuick
import QtMultimedia
import Chengyutai.VideoEngine
import Chengyutai.Creation

// The kit's preview: the picture (the engine's for the effect preview, else the composition player's), the
// effect preview's overlay, the poster over them until the video shows, and a tap that plays or pauses.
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
        visible: view.player.playerType === 1
        fillMode: VideoOutput.PreserveAspectFit
        Component.onCompleted: view.player.setVideoSink(output.videoSink)
    }

    QNTVBDisplayView {
        id: display

        objectName: "videoPreviewEffectPicture"
        anchors.fill: parent
        visible: view.player.playerType === 0
        Component.onCompleted: view.player.setDisplayView(display)
    }

    KitOverlayView {
        objectName: "videoPreviewOverlay"
        anchors.fill: parent
        visible: view.player.playerType === 0
        player: view.player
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
