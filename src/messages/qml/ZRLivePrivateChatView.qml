pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// The room's private chat over the video: the contact list and the conversation slide up from the bottom; a
// conversation opened from a user card keeps the room behind it from taking touches.
Item {
    id: host

    required property ZRLivePrivateChat chat
    readonly property real panelHeight: 307

    objectName: "roomPrivateChat"
    visible: chat !== null && (chat.listOpen || chat.chatOpen)

    // The list's backdrop: a tap well above the panel closes it.
    MouseArea {
        objectName: "chatListBackdrop"
        anchors.fill: parent
        enabled: host.chat !== null && host.chat.listOpen && !host.chat.chatOpen
        onClicked: mouse => host.chat.liveChatListBackViewDid(mouse.y, height)
    }

    // Behind a conversation from a user card.
    MouseArea {
        objectName: "chatMask"
        anchors.fill: parent
        enabled: host.chat !== null && host.chat.chatOpen
        onClicked: host.chat.conversation.tapTable()
    }

    Rectangle {
        id: list

        objectName: "chatContactPanel"
        width: parent.width
        height: host.panelHeight
        y: host.chat && host.chat.listOpen ? parent.height - height : parent.height
        color: "#f7f7f7"

        Behavior on y  {
            NumberAnimation {
                duration: 300
            }
        }

        Row {
            width: parent.width
            height: 44

            Repeater {
                model: [qsTr("最近联系人"), qsTr("未关注的")]

                delegate: Text {
                    required property int index
                    required property string modelData

                    objectName: index === 0 ? "chatRecentTab" : "chatNotFollowedTab"
                    width: list.width / 2
                    height: 44
                    text: modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.font(15)
                    color: host.chat && host.chat.listMode === index ? "#ff6826" : "#a5a5a5"
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData

                    TapHandler {
                        onTapped: parent.index === 0 ? host.chat.newlyleftBtnDid() : host.chat.weiGuanZhuRightBtnDid()
                    }
                }
            }
        }
        Rectangle {
            y: 49
            width: parent.width
            height: 1
            color: "#dddddd"
        }
        ListView {
            id: contactList

            objectName: "chatContacts"
            y: 50
            width: parent.width
            height: parent.height - 50
            clip: true
            model: host.chat ? host.chat.contacts : null

            delegate: ZRLiveChatTableViewCell {
                lastRowHidesLine: true
            }
        }
        EmptyState {
            anchors.centerIn: parent
            visible: contactList.count === 0
            text: qsTr("还没有私信")
        }
    }

    Rectangle {
        id: chatPanel

        objectName: "chatPanel"
        width: parent.width
        height: host.panelHeight - 49 + conversation.footHeight
        y: host.chat && host.chat.chatOpen ? parent.height - height : parent.height
        color: "#ebebeb"

        Behavior on y  {
            NumberAnimation {
                duration: 200
            }
        }

        Rectangle {
            id: navigation

            width: parent.width
            height: 50
            color: Theme.surface

            IconButton {
                objectName: "chatBack"
                x: 6
                y: 7
                width: 36
                height: 36
                iconSize: 18
                iconName: "ZRLiveChatViewReturn"
                text: qsTr("返回")
                onClicked: host.chat.chatNavigationLeftBtnDid()
            }
            Text {
                objectName: "chatPartnerName"
                anchors.centerIn: parent
                width: 160
                text: host.chat ? host.chat.conversation.partnerName : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font: Theme.font(16)
                color: Theme.text
            }
            IconButton {
                objectName: "chatExit"
                x: parent.width - 42
                y: 7
                width: 36
                height: 36
                iconSize: 18
                iconName: "ZRLiveChatViewExit"
                text: qsTr("关闭")
                onClicked: host.chat.chatNavigationRightBtnDid()
            }
            Rectangle {
                y: 49
                width: parent.width
                height: 1
                color: "#dddddd"
            }
        }

        ChatConversationView {
            id: conversation

            y: 50
            width: parent.width
            height: parent.height - 50
            conversation: host.chat ? host.chat.conversation : null
        }
    }

    CLImageMessagePopView {
        anchors.fill: parent
        conversation: host.chat ? host.chat.conversation : null
    }

    Item {
        id: giftLayer

        objectName: "chatGiftLayer"
        anchors.fill: parent
        Component.onCompleted: if (host.chat)
            host.chat.conversation.setGiftOverlay(giftLayer)
    }
}
