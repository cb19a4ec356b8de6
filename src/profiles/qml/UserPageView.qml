pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Profiles

// A member's page: the blurred backdrop under his header, his posts below, and a bar of its own whose picture and
// title fade in as the page scrolls.
KitScreen {
    id: screen

    readonly property ZRLiveUserViewController page: controller as ZRLiveUserViewController
    // How far the list has scrolled, in points; below 0 while it is pulled down.
    readonly property real scrolled: posts.contentY - posts.originY
    readonly property real titleOpacity: page ? page.titleOpacityAt(scrolled) : 0

    objectName: "userPage"
    backgroundColor: Theme.background
    fromWindowTop: true

    // Behind the list: it moves with the header, and pulled down it stays at the top and grows.
    Item {
        id: backdrop

        objectName: "userBackdrop"
        width: parent.width
        y: -Math.max(0, screen.scrolled)
        height: (screen.page ? screen.page.headerHeight - 65 : 0) + Math.max(0, -screen.scrolled)
        clip: true

        Rectangle {
            anchors.fill: parent
            color: Theme.text
        }

        Image {
            objectName: "userBackdropPicture"
            anchors.fill: parent
            source: screen.page ? screen.page.backdrop.picture : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            cache: false
        }

        Rectangle {
            anchors.fill: parent
            color: "#000000"
            opacity: 0.5
        }
    }

    UserPostList {
        id: posts

        anchors.fill: parent
        page: screen.page
        titleOpacity: screen.titleOpacity
    }

    Item {
        id: bar

        objectName: "userBar"
        width: parent.width
        height: Theme.statusBarHeight + Theme.navigationBarHeight

        Image {
            objectName: "userBarPicture"
            anchors.fill: parent
            source: screen.page ? screen.page.backdrop.barStrip : ""
            fillMode: Image.PreserveAspectCrop
            opacity: screen.page ? screen.page.barOpacityAt(screen.scrolled) : 0
        }

        Item {
            anchors.fill: parent
            anchors.topMargin: Theme.statusBarHeight

            IconButton {
                objectName: "backButton"
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("返回")
                iconName: "ZRCommonBackWhite"
                onClicked: screen.page.back()
            }

            Text {
                objectName: "userTitle"
                anchors.centerIn: parent
                width: parent.width - 120
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: screen.page ? screen.page.navigationTitle : ""
                textFormat: Text.PlainText
                font: Theme.font(17, true)
                color: "#ffffff"
                opacity: screen.titleOpacity
                visible: opacity > 0
            }

            IconButton {
                objectName: "editProfile"
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("编辑资料")
                iconName: "ZRUserEdit"
                iconSize: 22
                visible: screen.page ? screen.page.isMySelf : false
                onClicked: screen.page.settingButtonClick()
            }
        }
    }

    PhotoMoreLayer {
        anchors.fill: parent
        z: 2
        menu: screen.page ? screen.page.feedActions.moreMenu : null
    }
}
