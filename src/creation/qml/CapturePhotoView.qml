import QtQuick
import QtQuick.Controls.Basic
import QtMultimedia
import Chengyutai.UiKit
import Chengyutai.Creation

// The camera for a square photo: the top bar (close, flash, camera switch), the square preview with the cover that
// hides a camera change, the shutter, and the last chosen picture beside it.
KitScreen {
    id: view

    readonly property ZRCapturePhotoViewController capture: controller as ZRCapturePhotoViewController
    readonly property real shutterY: height - 79 - (height - 44 - width - 79) / 2

    objectName: "capturePhoto"
    backgroundColor: "#212224"

    Rectangle {
        objectName: "captureTopBar"
        width: parent.width
        height: 44
        color: "#181615"

        IconButton {
            objectName: "captureClose"
            width: 44
            height: 44
            text: qsTr("关闭")
            iconName: "ZRCapturePhotoCloseBtn"
            iconSize: 24
            onClicked: view.capture.dismiss()
        }
        IconButton {
            objectName: "captureFlash"
            x: parent.width - 121
            width: 44
            height: 44
            text: view.capture && view.capture.flashSelected ? qsTr("闪光灯自动") : qsTr("闪光灯关闭")
            iconName: view.capture && view.capture.flashSelected ? "ZRCapturePhotoSwitchFlashBtnOn" : "ZRCapturePhotoSwitchFlashBtnOff"
            iconSize: 24
            enabled: view.capture !== null && view.capture.flashEnabled
            opacity: enabled ? 1 : 0.4
            onClicked: view.capture.switchFlash()
        }
        IconButton {
            objectName: "captureFlip"
            x: parent.width - 57
            width: 44
            height: 44
            text: view.capture && !view.capture.usingBackCamera ? qsTr("切换到后置摄像头") : qsTr("切换到前置摄像头")
            iconName: "ZRCapturePhotoSwitchCameraBtn"
            visible: view.capture !== null && view.capture.canSwitch
            iconSize: 24
            onClicked: view.capture.toggleCamera()
        }
    }

    VideoOutput {
        id: output

        objectName: "capturePreview"
        y: 44
        width: parent.width
        height: width
        fillMode: VideoOutput.PreserveAspectCrop
        Component.onCompleted: if (view.capture)
            view.capture.preview.videoSink = output.videoSink
    }

    // Covers the preview while the cameras change.
    Rectangle {
        objectName: "captureFlipCover"
        anchors.fill: output
        color: "#212224"
        opacity: view.capture && view.capture.flipping ? 1 : 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 500
            }
        }
    }

    Text {
        anchors.centerIn: output
        visible: view.capture !== null && !view.capture.ready
        text: qsTr("正在打开相机")
        font: Theme.body
        color: "#99ffffff"
    }

    BaseRotateLoadingView {
        objectName: "captureIndicator"
        x: (output.width - width) / 2
        y: output.y + (output.height - height) / 2
        width: 88
        height: 88
        rotateMode: 1
        indicatorColor: Theme.accent
        running: view.capture !== null && view.capture.shooting
    }

    AbstractButton {
        id: shutter

        objectName: "shutter"
        x: parent.width / 2 - 39.5
        y: view.shutterY
        width: 79
        height: 79
        enabled: view.capture !== null && view.capture.ready
        Accessible.name: qsTr("拍照")
        Accessible.role: Accessible.Button
        onClicked: view.capture.takePhoto()

        background: ArtImage {
            artName: shutter.pressed ? "ZRCapturePhotoBtnHighlight" : "ZRCapturePhotoBtnNormal"
            opacity: shutter.enabled ? 1 : 0.4
        }
    }

    Rectangle {
        objectName: "captureLastImage"
        x: (parent.width / 2 - 39.5) / 2 - width / 2
        y: view.shutterY + 39.5 - height / 2
        width: 50
        height: 50
        radius: 3
        clip: true
        color: "#181615"
        visible: view.capture !== null && view.capture.hasLastImage
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("返回")

        PictureItem {
            anchors.fill: parent
            picture: view.capture ? view.capture.lastPicture : undefined
        }
        TapHandler {
            onTapped: view.capture.dismiss()
        }
    }
}
