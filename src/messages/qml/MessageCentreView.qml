pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// 动态, the message tab: its entries in three groups with their unread badges, and the private-message
// conversations on the second page under 私信.
KitScreen {
    id: screen

    readonly property ZRMessageViewController centre: controller as ZRMessageViewController

    objectName: "messageCentre"
    backgroundColor: Theme.background
    navigationBar.title: ""

    TitleTabs {
        parent: screen.navigationBar
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        height: Theme.navigationBarHeight
        titles: [qsTr("动态"), qsTr("私信")]
        tags: [ZRMessageViewController.MessageButton, ZRMessageViewController.ChatButton]
        names: ["messageButton", "chatButton"]
        dots: [screen.centre.messageDot, screen.centre.chatDot]
        current: screen.centre.index
        onChosen: tag => screen.centre.selectIndex(tag)
    }

    TwoPages {
        objectName: "centrePages"
        anchors.fill: parent
        current: screen.centre.index
        swipeable: false

        first: ListView {
            objectName: "messageEntries"
            anchors.fill: parent
            model: screen.centre.entries
            boundsBehavior: Flickable.StopAtBounds
            section.property: "section"
            section.delegate: Item {
                required property string section

                width: ListView.view ? ListView.view.width : 0
                height: 15
            }

            delegate: ZRNewMessageCell {
                width: ListView.view ? ListView.view.width : 0
                onTapped: row => screen.centre.selectRow(row)
            }
        }

        second: Loader {
            objectName: "conversations"
            anchors.fill: parent
            Component.onCompleted: setSource(screen.centre.chat.view, {
                    "controller": screen.centre.chat
                })
        }
    }
}
