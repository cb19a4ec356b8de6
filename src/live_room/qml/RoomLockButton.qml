import QtQuick
import Chengyutai.UiKit
import Chengyutai.LiveRoom

// The lock at the lower left: it slides the whole overlay off to the right, leaving the picture, and brings it back.
// While an overlay covers the room the button lies beneath it; an overlay that came while the room was locked
// lies off screen with the rest, so then the button still brings everything back.
IconButton {
    id: lock

    required property LiveRoomScreen screen
    readonly property bool locked: screen !== null && screen.cleared
    // The private chat's panels slide up over the lower left as the held overlays do.
    readonly property bool chatting: screen !== null && (screen.privateChat.listOpen || screen.privateChat.chatOpen)
    readonly property bool held: screen !== null && screen.visit !== null && (screen.visit.overlays.held || chatting) && !locked

    objectName: "lockButton"
    text: locked ? qsTr("解锁") : qsTr("锁屏")
    visible: screen !== null && screen.kind !== LiveRoomScreen.Replay
    enabled: !held
    width: screen !== null && screen.kind === LiveRoomScreen.Performer ? 30 : 35
    height: width
    iconName: locked ? "ZRLiveUnLock" : "ZRLiveLock"
    iconSize: width - 9
    onClicked: screen.toggleLock()

    background: Rectangle {
        radius: width / 2
        color: "#4d000000"
    }
}
