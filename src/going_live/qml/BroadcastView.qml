pragma ComponentBehavior: Bound
import QtQuick
import QtMultimedia
import Chengyutai.UiKit
import Chengyutai.GoingLive

// What the anchor's room shows of its broadcast: the camera's picture filling the screen at 368 : 640, the filter
// and camera buttons, and their menus.
Item {
    id: view

    property Broadcast broadcast

    VideoOutput {
        id: output

        objectName: "anchorPreview"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        Component.onCompleted: {
            if (view.broadcast)
                view.broadcast.preview.videoSink = output.videoSink;
        }
    }

    // A quiet word that the pictures are drawn, for a while after going live without a camera.
    Text {
        objectName: "cameraNote"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.3
        width: Math.min(implicitWidth, parent.width - 60)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: view.broadcast ? view.broadcast.cameraNote : ""
        textFormat: Text.PlainText
        font: Theme.font(13)
        color: Qt.rgba(1, 1, 1, 0.85)
        style: Text.Raised
        styleColor: Qt.rgba(0, 0, 0, 0.35)
        opacity: text.length > 0 ? 1 : 0
        visible: opacity > 0
        Accessible.role: Accessible.StaticText
        Accessible.name: text

        Behavior on opacity  {
            NumberAnimation {
                duration: 400
            }
        }
    }

    Repeater {
        model: view.broadcast !== null ? 1 : 0

        BroadcastButtons {
            anchors.fill: parent
            broadcast: view.broadcast
        }
    }
}
