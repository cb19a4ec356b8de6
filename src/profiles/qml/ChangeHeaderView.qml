import QtQuick
import Chengyutai.UiKit
import Chengyutai.Profiles

// 更换头像: the avatar large over the night backdrop, the hint and the change button; while the pictures go up, a
// dark veil with its spinner covers everything.
KitScreen {
    id: screen

    readonly property ZRChangeHeaderViewController change: controller as ZRChangeHeaderViewController

    objectName: "changeHeader"
    fromWindowTop: true

    ArtImage {
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        artName: "ZRChangeHeaderBackImage"
    }

    Rectangle {
        id: frame

        x: (parent.width - 260) / 2
        y: 105
        width: 260
        height: 260
        radius: 3
        clip: true
        color: Qt.rgba(1, 1, 1, 0.1)

        CachedImage {
            anchors.fill: parent
            url: screen.change ? screen.change.avatar : ""
            placeholder: "ZRUserDefaultBig"
            visible: !picked.visible
        }

        Image {
            id: picked

            objectName: "pickedAvatar"
            anchors.fill: parent
            source: screen.change ? screen.change.picked : ""
            visible: status === Image.Ready
            cache: false
        }
    }

    Text {
        id: hint

        y: frame.y + frame.height + 23
        width: parent.width
        height: 30
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: qsTr("换个高清头像可以提高人气哦")
        font: Theme.font(15)
        color: "#ffffff"
        opacity: 0.5
        style: Text.Raised
        styleColor: Qt.rgba(1, 1, 1, 0.5)
    }

    Rectangle {
        objectName: "changeButton"
        x: (parent.width - 260) / 2
        y: hint.y + hint.height + 62
        width: 260
        height: 50
        radius: 8
        color: "#ffffff"
        Accessible.role: Accessible.Button
        Accessible.name: label.text

        Text {
            id: label

            anchors.centerIn: parent
            text: qsTr("更换头像")
            font: Theme.font(15)
            color: Qt.rgba(249 / 255, 116 / 255, 58 / 255, changeTap.pressed ? 0.5 : 1)
        }

        TapHandler {
            id: changeTap

            onTapped: screen.change.changeBtnTag()
        }
    }

    IconButton {
        objectName: "closeButton"
        x: parent.width - 80
        y: 20
        width: 80
        height: 44
        text: qsTr("关闭")
        iconName: "ZRCloseWhite"
        onClicked: screen.change.closeBtnTag()
    }

    Rectangle {
        objectName: "uploading"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
        visible: screen.change ? screen.change.uploading : false

        // Takes every touch while the pictures go up.
        MouseArea {
            anchors.fill: parent
        }

        Rectangle {
            anchors.centerIn: parent
            width: 130
            height: 130
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.7)

            BaseRotateLoadingView {
                x: (130 - 50) / 2
                y: 30
                width: 50
                height: 50
                running: parent.parent.visible
            }

            Text {
                y: 30 + 58
                width: 130
                height: 30
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: qsTr("正在上传高清图片")
                font: Theme.font(15)
                color: "#ffffff"
            }
        }
    }
}
