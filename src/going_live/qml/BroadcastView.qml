import QtQuick
import QtMultimedia
import Chengyutai.UiKit
import Chengyutai.MediaKit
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

    // Each button stands under the pointer of its menu.
    IconButton {
        objectName: "cameraButton"
        x: parent.width - 177 - width / 2
        y: parent.height - 38
        width: 36
        height: 36
        iconName: "ZRLiveCamera"
        iconSize: 20
        Accessible.name: qsTr("摄像头")
        onClicked: view.broadcast.showCameraChoice()
    }

    IconButton {
        objectName: "filterButton"
        x: parent.width - 130 - width / 2
        y: parent.height - 38
        width: 36
        height: 36
        iconName: view.broadcast ? view.broadcast.filterButtonImage : ""
        iconSize: 20
        Accessible.name: qsTr("美颜")
        onClicked: view.broadcast.showFilter()
    }

    FilterPopView {
        model: view.broadcast.filterMenu
    }

    FilterPopView {
        model: view.broadcast.cameraMenu
    }
}
