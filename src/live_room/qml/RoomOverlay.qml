pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments
import Chengyutai.LiveRoom
import Chengyutai.Messages

// What lies over the picture: the anchor's capsule with the counts, the audience strip, the close button, the
// hearts count, the entering banner, the comments, the bottom bar and the flying hearts.
Item {
    id: overlay

    required property LiveRoomScreen screen
    required property LiveVisit visit
    // The gift panel stands where the comments and the bottom bar are: they step away while it is up.
    readonly property bool giftPanelUp: screen !== null && screen.gifts !== null && screen.gifts.panelShown
    // The comment input is open: the lock button makes way for it.
    readonly property bool typing: bottomBar.typing

    // Over a landscape picture the letterbox is black: the panels turn light to stand out of it.
    readonly property bool landscape: visit !== null && visit.landscape
    readonly property color panelColor: landscape ? "#33ffffff" : "#4d000000"

    objectName: "roomOverlay"

    // A shade at the top and the bottom keeps white text readable over any picture.
    Rectangle {
        width: parent.width
        height: 120
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#66000000"
            }
            GradientStop {
                position: 1
                color: "#00000000"
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 260
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#00000000"
            }
            GradientStop {
                position: 1
                color: "#80000000"
            }
        }
    }

    AnchorCapsule {
        id: capsule

        x: 10
        y: Theme.statusBarHeight + 6
        visit: overlay.visit
        onTapped: overlay.visit.card.openMember(overlay.visit.anchorId, overlay.visit.anchorName, overlay.visit.anchorAvatar)
        showsCount: overlay.screen !== null && overlay.screen.kind !== LiveRoomScreen.Replay
        offersFollow: overlay.screen !== null && overlay.screen.kind !== LiveRoomScreen.Performer
        color: overlay.panelColor
        clockText: overlay.screen !== null && overlay.screen.kind === LiveRoomScreen.Performer ? overlay.screen.liveClock.text : ""
    }

    AudienceStrip {
        anchors.left: capsule.right
        anchors.leftMargin: 8
        anchors.right: closeButton.left
        anchors.rightMargin: 4
        anchors.verticalCenter: capsule.verticalCenter
        model: overlay.visit ? overlay.visit.audience : null
        onMemberTapped: (memberId, nickname, avatar) => overlay.visit.card.openMember(memberId, nickname, avatar)
    }

    IconButton {
        id: closeButton

        objectName: "closeRoom"
        text: qsTr("关闭")
        iconName: "ZRCloseWhite"
        iconSize: 22
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: capsule.verticalCenter
        // Nothing covering the room is closed away together with it.
        enabled: overlay.visit === null || !overlay.visit.overlays.held
        onClicked: overlay.screen.close()
    }

    // The anchor's coins in this live, under the capsule; a tap opens his guard list.
    ZRIncomeView {
        id: incomeBadge

        objectName: "incomeBadge"
        x: 10
        anchors.top: capsule.bottom
        anchors.topMargin: 6
        color: overlay.panelColor
        count: overlay.visit ? overlay.visit.incomeCount : "0"
        onTapped: overlay.screen.openGuardList()
    }

    // Hearts so far, beside the coins.
    Rectangle {
        id: heartCount

        objectName: "heartCount"
        visible: overlay.screen !== null && overlay.screen.kind !== LiveRoomScreen.Replay
        anchors.left: incomeBadge.right
        anchors.leftMargin: 6
        anchors.verticalCenter: incomeBadge.verticalCenter
        height: 30
        width: heartText.implicitWidth + 24
        radius: 8
        color: overlay.panelColor

        Text {
            id: heartText

            anchors.centerIn: parent
            color: "white"
            font: Theme.font(15)
            text: overlay.visit ? overlay.visit.heartsText : "♥ 0"
        }
    }

    Text {
        objectName: "anchorAway"
        anchors.centerIn: parent
        visible: overlay.visit !== null && (overlay.visit.anchorAway || overlay.visit.waitingForStream)
        color: "white"
        font: Theme.body
        style: Text.Outline
        styleColor: "#66000000"
        text: qsTr("主播暂时离开，精彩马上回来...")
    }

    ZRLiveAudienceInView {
        x: 10
        anchors.bottom: comments.top
        anchors.bottomMargin: 8
        entrances: overlay.visit ? overlay.visit.entrances : null
        visible: !overlay.giftPanelUp
    }

    // The room's comments, bullets and envelope cards, between the header and the bottom bar; the chat sits at
    // its lower left, where the entering banner stands on it.
    Item {
        id: comments

        x: 0
        width: parent.width * 0.75
        height: 173
        anchors.bottom: bottomBar.top
        anchors.bottomMargin: 8
    }

    Item {
        id: commentsLoader

        // Held, not bound: should the room go before the view, its comments stay until the layer has gone.
        property RoomComments held: null

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        anchors.bottomMargin: 8
        opacity: overlay.giftPanelUp ? 0 : 1
        Component.onCompleted: held = overlay.screen ? overlay.screen.comments : null

        // Made while the room has comments.
        Repeater {
            model: commentsLoader.held !== null ? 1 : 0

            CommentsLayer {
                anchors.fill: parent
                comments: commentsLoader.held
                Component.onCompleted: overlay.screen.setCommentsLayer(this)
            }
        }
    }
    Connections {
        target: overlay.screen
        function onCommentsChanged() {
            commentsLoader.held = overlay.screen.comments;
        }
    }

    FlyingHearts {
        id: hearts

        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        width: 90
        height: parent.height * 0.45
    }

    Connections {
        target: overlay.visit
        function onHeartArrived() {
            hearts.fly();
        }
    }
    Connections {
        target: overlay.visit ? overlay.visit.likes : null
        function onTapped() {
            hearts.fly();
        }
    }

    // In the bottom row, left of the share and gift buttons: the comments keep the space above it.
    ReplayControls {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 100
        anchors.verticalCenter: bottomBar.verticalCenter
        visible: playback !== null
        opacity: overlay.giftPanelUp ? 0 : 1
        playback: overlay.screen && overlay.screen.kind === LiveRoomScreen.Replay ? overlay.screen.media as ReplayPlayback : null
    }

    // Gifts draw above the controls and the chat, under the cards (z 10).
    ZRAnimationView {
        anchors.fill: parent
        z: 5
        screen: overlay.screen
    }

    FollowPromptSheet {
        anchors.fill: parent
        z: 9
        visit: overlay.visit
    }

    UserCardView {
        anchors.fill: parent
        z: 10
        card: overlay.visit ? overlay.visit.card : null
        onChatRequested: overlay.screen.chatWithMe()
    }

    // The private chat, over everything but the room's alerts.
    ZRLivePrivateChatView {
        anchors.fill: parent
        z: 11
        chat: overlay.screen ? overlay.screen.privateChat : null
    }

    RoomBottomBar {
        id: bottomBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        screen: overlay.screen
        opacity: overlay.giftPanelUp ? 0 : 1
    }
}
