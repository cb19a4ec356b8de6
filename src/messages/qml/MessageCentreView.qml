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

    ZRMessageScrollView {
        objectName: "centrePages"
        anchors.fill: parent
        current: screen.centre.index
        swipeable: false

        first: Column {
            objectName: "messageEntries"
            width: parent ? parent.width : 0

            Repeater {
                model: screen.centre.entries

                delegate: Column {
                    id: entry

                    required property int index
                    required property string title
                    required property string icon
                    required property string badgeText
                    required property int badgeWidth
                    required property bool lastInSection
                    required property bool firstInSection

                    width: screen.width

                    // The groups stand apart.
                    Item {
                        width: parent.width
                        height: entry.firstInSection ? 15 : 0
                    }

                    ZRNewMessageCell {
                        width: parent.width
                        index: entry.index
                        title: entry.title
                        icon: entry.icon
                        badgeText: entry.badgeText
                        badgeWidth: entry.badgeWidth
                        lastInSection: entry.lastInSection
                        onTapped: row => screen.centre.selectRow(row)
                    }
                }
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
