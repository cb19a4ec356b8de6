import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.GoingLive

// The form before a live: cover, title with topic, place, the microblog switch and "开始直播".
KitScreen {
    id: screen

    readonly property ZRPublishLiveViewController form: controller as ZRPublishLiveViewController

    objectName: "publishLive"
    fromWindowTop: true
    backgroundColor: "#1B1D2B"

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#3A2F4F"
            }

            GradientStop {
                position: 1
                color: "#12131C"
            }
        }
    }

    AbstractButton {
        objectName: "closeButton"
        x: parent.width - 80
        y: 20
        width: 80
        height: 44
        Accessible.name: qsTr("关闭")
        Accessible.role: Accessible.Button
        onClicked: screen.form.closeBtnTag()

        contentItem: ArtImage {
            artName: "ZRChHeClose"
            width: 20
            height: 20
            anchors.centerIn: parent
        }
    }

    Item {
        id: cover

        objectName: "cover"
        x: 15
        y: 90
        width: 90
        height: 90
        clip: true

        // The cover's tile, which a picture with clear corners (such as a round avatar) leaves showing.
        Rectangle {
            anchors.fill: parent
            radius: 3
            color: "#33ffffff"
        }

        CachedImage {
            anchors.fill: parent
            url: screen.form ? screen.form.coverUrl : ""
            placeholder: "ZRLiveImageDefault"
        }

        Image {
            objectName: "pickedCover"
            anchors.fill: parent
            source: screen.form ? screen.form.pickedCover : ""
            visible: screen.form !== null && screen.form.coverPicked
            sourceSize.width: 180
            fillMode: Image.PreserveAspectCrop
        }

        // A tap anywhere on the cover changes it.
        AbstractButton {
            objectName: "selectPhotoButton"
            anchors.fill: parent
            Accessible.name: qsTr("修改封面")
            Accessible.role: Accessible.Button
            onClicked: screen.form.pickPhotoBtnTag()
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 30
            color: "#80000000"
        }

        AbstractButton {
            objectName: "pickPhotoButton"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 30
            Accessible.name: qsTr("修改封面")
            Accessible.role: Accessible.Button
            onClicked: screen.form.pickPhotoBtnTag()

            contentItem: Row {
                spacing: 4
                anchors.centerIn: parent

                ArtImage {
                    artName: "ZRChHeBuImage"
                    width: 12
                    height: 12
                    anchors.verticalCenter: parent.verticalCenter
                }

                Text {
                    text: qsTr("修改封面")
                    color: "white"
                    font: Theme.font(13)
                }
            }
        }
    }

    TextArea {
        id: titleArea

        objectName: "titleText"
        x: 120
        y: 82
        width: parent.width - 135
        height: 100
        color: "white"
        font: Theme.font(13)
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        background: null
        focus: true
        Accessible.name: qsTr("标题")
        Keys.onReturnPressed: titleArea.focus = false
        onTextChanged: {
            if (screen.form && text !== screen.form.titleText)
                screen.form.textViewDidChange(text);
        }

        Connections {
            target: screen.form

            function onTitleTextChanged() {
                if (titleArea.text !== screen.form.titleText) {
                    titleArea.text = screen.form.titleText;
                    titleArea.cursorPosition = titleArea.length;
                }
            }
        }

        Component.onCompleted: {
            if (screen.form)
                text = screen.form.titleText;
        }

        Text {
            objectName: "titlePlaceholder"
            x: 5
            y: 2
            text: qsTr("请输入标题(可不填)...")
            color: "#80FFFFFF"
            font: Theme.font(15)
            visible: screen.form && screen.form.placeholderVisible && titleArea.preeditText.length === 0
        }
    }

    Rectangle {
        id: separator

        x: 15
        y: cover.y + cover.height + 10
        width: parent.width - 30
        height: 1
        color: "#66FFFFFF"
    }

    AbstractButton {
        id: topicButton

        objectName: "topicButton"
        x: cover.x + cover.width + 13
        y: cover.y + cover.height - 25 - 10
        width: 90
        height: 30
        Accessible.name: qsTr("添加话题")
        Accessible.role: Accessible.Button
        onClicked: screen.form.topicBtnTag()

        contentItem: Row {
            spacing: 4

            ArtImage {
                artName: "ZRLiveAddTopic"
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
            }

            Text {
                text: qsTr("添加话题")
                color: topicButton.pressed ? "#80FFFFFF" : "white"
                font: Theme.font(15)
            }
        }
    }

    AbstractButton {
        id: addressButton

        readonly property bool off: screen.form && screen.form.addressSelected

        objectName: "addressButton"
        x: parent.width - Theme.widthWith6Width(30) - width
        y: topicButton.y
        width: Theme.widthWith6Width(100)
        height: 30
        Accessible.name: off ? qsTr("开启定位") : (screen.form ? screen.form.addressTitle : "")
        Accessible.role: Accessible.Button
        onClicked: screen.form.addressBtnTag()

        contentItem: Row {
            spacing: 4
            layoutDirection: Qt.RightToLeft

            Text {
                text: addressButton.Accessible.name
                color: addressButton.off || addressButton.pressed ? "#80FFFFFF" : "white"
                font: Theme.font(15)
                elide: Text.ElideRight
                width: Math.min(implicitWidth, addressButton.width - 18)
            }

            ArtImage {
                artName: addressButton.off ? "ZRLiveLocationNormalImage" : "ZRLiveLocationSelectImage"
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Item {
        id: weiboRow

        x: (parent.width - 300) / 2
        y: separator.y + 70
        width: 300
        height: 40

        ArtImage {
            id: weiboIcon

            artName: screen.form && screen.form.weiboOn ? "ZRPublishLiveWeiBo" : "ZRPublishLiveGrayWeiBo"
            width: 24
            height: 24
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            anchors.left: weiboIcon.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("将直播同步到新浪微博")
            color: "white"
            font: Theme.font(15)
        }

        Switch {
            id: weiboSwitch

            objectName: "weiboSwitch"
            anchors.right: parent.right
            anchors.rightMargin: -5
            anchors.verticalCenter: parent.verticalCenter
            scale: 0.75
            checked: screen.form !== null && screen.form.weiboOn
            Accessible.name: qsTr("将直播同步到新浪微博")
            onToggled: screen.form.switchChange(checked)
        }

        // The switch follows the form, also when a binding turns it back off.
        Connections {
            target: screen.form

            function onWeiboChanged() {
                weiboSwitch.checked = screen.form.weiboOn;
            }
        }
    }

    AbstractButton {
        id: publishButton

        objectName: "publishButton"
        x: (parent.width - 300) / 2
        y: weiboRow.y + weiboRow.height + 20
        width: 300
        height: 41
        enabled: screen.form && screen.form.publishEnabled
        Accessible.name: qsTr("开始直播")
        Accessible.role: Accessible.Button
        onClicked: screen.form.publishBtnTag()

        background: Rectangle {
            radius: 10
            color: "white"
            opacity: publishButton.enabled ? 1 : 0.6
        }

        contentItem: Text {
            text: qsTr("开始直播")
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Qt.rgba(249 / 255, 116 / 255, 58 / 255, publishButton.pressed ? 0.5 : 1)
            font: Theme.font(15)
        }
    }

    MouseArea {
        objectName: "busyOverlay"
        y: 90
        width: parent.width
        height: 280
        visible: screen.form && screen.form.busy

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }
}
