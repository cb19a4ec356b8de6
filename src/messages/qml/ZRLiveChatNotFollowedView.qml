import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// 未关注人私信: the conversations with members one does not follow, or a picture and "还没有消息哦".
KitScreen {
    id: screen

    readonly property ZRLiveChatNotFollowedViewController list: controller as ZRLiveChatNotFollowedViewController

    objectName: "notFollowedMessages"

    ListView {
        id: table

        objectName: "notFollowedList"
        anchors.fill: parent
        model: screen.list ? screen.list.rows : null
        boundsBehavior: Flickable.StopAtBounds

        delegate: ZRLiveChatTableViewCell {
        }
    }

    Rectangle {
        objectName: "noNewsMessage"
        anchors.fill: parent
        color: Theme.background
        visible: screen.list ? screen.list.showsEmpty : false

        EmptyState {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 249
            imageName: "ZRNOFriendImage"
            text: qsTr("还没有消息哦")
        }
    }
}
