pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Messages

// The chat page with one member: the conversation full screen, with voice, photos and gifts.
KitScreen {
    id: screen

    readonly property ZRLiveChatTestViewController page: controller as ZRLiveChatTestViewController

    objectName: "chatPage"

    ChatConversationView {
        anchors.fill: parent
        conversation: screen.page ? screen.page.conversation : null
    }

    CLImageMessagePopView {
        anchors.fill: parent
        conversation: screen.page ? screen.page.conversation : null
    }

    IconButton {
        objectName: "chatRightButton"
        parent: screen.navigationBar
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 44
        height: Theme.navigationBarHeight
        iconName: "ZRLiveChatViewMore"
        iconSize: 22
        text: qsTr("更多")
        onClicked: screen.page.rightBtnClick()
    }

    // The right button's menu: report the partner, or put him on the blacklist. A tap beside it closes it.
    MouseArea {
        objectName: "chatReportBackdrop"
        anchors.fill: parent
        visible: screen.page !== null && screen.page.reportMenuShown
        onClicked: screen.page.closeReportMenu()

        Rectangle {
            objectName: "chatReportMenu"
            x: parent.width - width - 8
            y: 4
            width: 120
            height: 88
            radius: 6
            color: Theme.surface
            border.width: 0.5
            border.color: Theme.separator

            Column {
                anchors.fill: parent

                Repeater {
                    model: [{
                            "name": "chatReportButton",
                            "title": qsTr("举报")
                        }, {
                            "name": "chatPullBlackButton",
                            "title": qsTr("拉黑")
                        }]

                    delegate: AbstractButton {
                        id: entry

                        required property var modelData
                        required property int index

                        objectName: modelData.name
                        width: 120
                        height: 44
                        Accessible.name: modelData.title
                        onClicked: index === 0 ? screen.page.reportBtnClick() : screen.page.pullBlackBtnClick()

                        contentItem: Text {
                            text: entry.modelData.title
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: Theme.font(15)
                            color: Theme.text
                        }
                        background: Rectangle {
                            color: entry.pressed ? Theme.separator : "transparent"
                        }
                    }
                }
            }
        }
    }

    // The gift panel and its banners draw here.
    Item {
        id: giftLayer

        objectName: "chatGiftLayer"
        anchors.fill: parent
        Component.onCompleted: if (screen.page)
            screen.page.conversation.setGiftOverlay(giftLayer)
    }
}
