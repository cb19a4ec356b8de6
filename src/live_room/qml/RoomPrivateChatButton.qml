import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The room's private-chat button, with its red point while a private message is unread.
IconButton {
    id: button

    required property LiveRoomScreen screen

    objectName: "privateChatButton"
    text: qsTr("私信")
    width: 34
    height: 34
    iconName: "ZRLivePrivateChat"
    iconSize: 20
    onClicked: screen.liveChatListBtnDid()
    background: Rectangle {
        radius: width / 2
        color: "#4d000000"
    }

    ArtImage {
        objectName: "privateChatDot"
        x: button.width / 2 + 8 - width / 2
        y: button.height / 2 - 8 - height / 2
        width: 10
        height: 10
        artName: "ZRRedPoint"
        visible: button.screen !== null && button.screen.privateChat.redDot
    }
}
