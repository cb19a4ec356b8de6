import QtQuick
import Chengyutai.UiKit
import Chengyutai.Account

// The camera for one photo: the square it will take, and below it cancel, the shutter and the camera switch.
KitScreen {
    id: view

    readonly property CameraPickerViewController screen: controller as CameraPickerViewController

    objectName: "cameraPickerScreen"
    backgroundColor: "#000000"

    CameraPreview {
        id: preview

        objectName: "cameraPreview"
        anchors.left: parent.left
        anchors.right: parent.right
        y: Math.max(0, (parent.height - height - bar.height) / 2)
        height: width
        camera: view.screen
    }

    Text {
        anchors.centerIn: preview
        visible: view.screen !== null && !view.screen.ready
        text: qsTr("正在打开相机")
        font: Theme.body
        color: "#99ffffff"
    }

    Item {
        id: bar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 120

        Text {
            objectName: "cameraCancel"
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("取消")
            font: Theme.font(17)
            color: Theme.textOnAccent
            Accessible.role: Accessible.Button
            Accessible.name: text

            TapHandler {
                margin: 12
                onTapped: view.screen.cancel()
            }
        }

        Rectangle {
            objectName: "cameraShutter"
            anchors.centerIn: parent
            width: 70
            height: 70
            radius: 35
            color: "transparent"
            border.color: Theme.textOnAccent
            border.width: 4
            opacity: view.screen && view.screen.ready ? 1 : 0.4
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("拍照")

            Rectangle {
                anchors.centerIn: parent
                width: 54
                height: 54
                radius: 27
                color: shutterTap.pressed ? "#ccffffff" : Theme.textOnAccent
            }

            TapHandler {
                id: shutterTap

                onTapped: view.screen.takePicture()
            }
        }

        ArtImage {
            objectName: "cameraSwitch"
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            visible: view.screen !== null && view.screen.canSwitch
            artName: "ZRCameraSwitch"
            Accessible.role: Accessible.Button
            Accessible.name: view.screen && view.screen.front ? qsTr("切换到后置摄像头") : qsTr("切换到前置摄像头")

            TapHandler {
                margin: 12
                onTapped: view.screen.switchCamera()
            }
        }
    }
}
