import QtQuick
import QtQuick.Window
import Chengyutai.UiKit
import Chengyutai.Messages

// The room's private chat over a stand-in for the picture.
Window {
    width: Theme.screenWidth
    height: Theme.screenHeight
    color: "#303848"
    title: "Room chat"
    visible: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#5a6b8c"
            }
            GradientStop {
                position: 1
                color: "#1c2230"
            }
        }
    }

    ZRLivePrivateChatView {
        anchors.fill: parent
        chat: roomChat
    }

    KitRoot {
        anchors.fill: parent
    }
}
