pragma ComponentBehavior: Bound
import QtQuick
import QtMultimedia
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

    Repeater {
        model: view.broadcast !== null ? 1 : 0

        BroadcastButtons {
            anchors.fill: parent
            broadcast: view.broadcast
        }
    }
}
