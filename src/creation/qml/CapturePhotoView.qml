import QtQuick
import QtQuick.Controls.Basic
import QtMultimedia
import Chengyutai.UiKit
import Chengyutai.Creation

// The camera for a square picture: the picture, the camera switch and the shutter.
KitScreen {
    id: view

    readonly property ZRCapturePhotoViewController capture: controller as ZRCapturePhotoViewController

    objectName: "capturePhoto"
    backgroundColor: "black"

    IconButton {
        objectName: "captureClose"
        text: qsTr("关闭")
        iconName: "ZRCommonBackWhite"
        iconSize: 20
        onClicked: view.capture.dismiss()
    }

    VideoOutput {
        id: output

        objectName: "capturePreview"
        y: 64
        width: parent.width
        height: width
        fillMode: VideoOutput.PreserveAspectCrop
        Component.onCompleted: if (view.capture)
            view.capture.preview.videoSink = output.videoSink
    }

    Text {
        anchors.centerIn: output
        visible: view.capture !== null && !view.capture.ready
        text: qsTr("正在打开相机")
        font: Theme.body
        color: "#99ffffff"
    }

    AbstractButton {
        id: shutter

        objectName: "shutter"
        anchors.horizontalCenter: parent.horizontalCenter
        y: output.y + output.height + (parent.height - output.y - output.height - height) / 2
        width: 72
        height: 72
        enabled: view.capture !== null && view.capture.ready
        Accessible.name: qsTr("拍照")
        Accessible.role: Accessible.Button
        onClicked: view.capture.takePhoto()

        background: Rectangle {
            radius: width / 2
            color: "white"
            opacity: shutter.enabled ? (shutter.pressed ? 0.6 : 1) : 0.4
            border.width: 5
            border.color: Theme.accent
        }
    }

    IconButton {
        objectName: "captureFlip"
        text: view.capture && !view.capture.usingBackCamera ? qsTr("切换到后置摄像头") : qsTr("切换到前置摄像头")
        anchors.right: parent.right
        anchors.rightMargin: 24
        y: output.y + output.height + 24
        iconName: "ZRCaptureFlip"
        visible: view.capture !== null && view.capture.canSwitch
        iconSize: 28
        onClicked: view.capture.toggleCamera()
    }
}
