import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Comments
import Chengyutai.LiveRoom

// The bottom bar: the comment input behind its button, and the heart. Features the room hosts add their buttons
// between them.
Item {
    id: bar

    required property LiveRoomScreen screen
    readonly property bool audience: screen !== null && screen.kind === LiveRoomScreen.Audience
    readonly property bool performer: screen !== null && screen.kind === LiveRoomScreen.Performer
    readonly property bool landscape: screen !== null && screen.visit !== null && screen.visit.landscape
    // A viewer the anchor blacklisted sees the comment entry faded and the share button greyed; both still answer.
    readonly property bool blacklisted: screen !== null && screen.visit !== null && screen.visit.standing.blacklisted
    // The comment input is open over the bar's left end, where the lock button stands otherwise.
    readonly property bool typing: input.visible
    // The comment bar's rules: its limit, and the bullet switch with its price.
    readonly property ZRLiveCommentInputView rules: screen !== null && screen.comments !== null ? screen.comments.input : null

    objectName: "roomBottomBar"
    height: 40

    Rectangle {
        id: commentButton

        objectName: "commentButton"
        // Right of the lock button, up to the share button.
        x: 55
        width: (privateChatButton.visible ? privateChatButton.x : shareButton.x) - x - 4
        height: 35
        radius: 8
        // Over a landscape picture's black letterbox the button is outlined instead of shaded.
        color: bar.landscape ? "transparent" : bar.blacklisted ? "#1a000000" : "#4d000000"
        border.width: bar.landscape ? 1 : 0
        border.color: "#33ffffff"
        visible: !input.visible && bar.audience
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("说点什么吧..")

        Text {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            color: "white"
            font: Theme.font(15)
            text: qsTr("说点什么吧..")
        }
        TapHandler {
            onTapped: {
                if (!bar.screen.mayComment())
                    return;
                input.visible = true;
                field.forceActiveFocus();
            }
        }
    }

    Rectangle {
        id: input

        objectName: "commentInput"
        visible: false
        // Whoever has used the comment input is not invited to follow in this visit.
        onVisibleChanged: if (bar.screen && bar.screen.visit)
            bar.screen.visit.followPrompt.commentInputUsed()
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        height: 40
        radius: 20
        color: "#e6ffffff"

        // Made while the room has the bar's rules.
        Row {
            id: bulletSwitch

            x: 9
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.rules !== null

            Repeater {
                model: bar.rules !== null ? [bar.rules] : []

                BulletSwitch {
                    required property ZRLiveCommentInputView modelData

                    input: modelData
                }
            }
        }

        TextField {
            id: field

            objectName: "commentField"
            anchors.left: bulletSwitch.visible ? bulletSwitch.right : parent.left
            anchors.right: send.left
            anchors.leftMargin: bulletSwitch.visible ? 6 : 14
            anchors.verticalCenter: parent.verticalCenter
            background: null
            color: Theme.text
            font: Theme.body
            placeholderText: bar.rules !== null && bar.rules.bulletOn ? bar.rules.placeholder : qsTr("说点什么...")
            maximumLength: 100
            Accessible.name: qsTr("评论")
            onAccepted: send.clicked()
            // Every edit passes the bar's rules, which keep a text within its limit.
            onTextEdited: if (bar.rules !== null) {
                const kept = bar.rules.edited(text);
                if (kept !== text)
                    text = kept;
            }
            onActiveFocusChanged: {
                if (bar.rules !== null)
                    bar.rules.isActived = activeFocus;
                if (!activeFocus && text.length === 0)
                    input.visible = false;
            }
        }

        Button {
            id: send

            objectName: "sendComment"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            height: 32
            text: qsTr("发送")
            enabled: field.text.trim().length > 0
            onClicked: {
                if (bar.screen.sendComment(field.text)) {
                    field.text = "";
                    input.visible = false;
                }
            }
            background: Rectangle {
                radius: 16
                color: send.enabled ? Theme.accent : Theme.textTertiary
            }
            contentItem: Text {
                text: send.text
                color: "white"
                font: Theme.caption
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    // The anchor's capture button, at the right end of his bar.
    IconButton {
        objectName: "captureButton"
        text: qsTr("截屏")
        anchors.right: parent.right
        anchors.rightMargin: 17
        anchors.bottom: parent.bottom
        width: 30
        height: 30
        visible: bar.screen !== null && bar.screen.kind === LiveRoomScreen.Performer
        iconName: "ZRLiveCaptureScreen"
        iconSize: 26
        onClicked: bar.screen.captureScreen(bar)
        background: Rectangle {
            radius: width / 2
            color: "#4d000000"
        }
    }

    // The anchor's red-envelope button, when the catalogue prices an envelope for anchors.
    IconButton {
        objectName: "envelopeButton"
        text: qsTr("红包")
        x: 57
        anchors.bottom: parent.bottom
        width: 30
        height: 30
        visible: bar.screen !== null && bar.screen.kind === LiveRoomScreen.Performer && bar.screen.comments !== null && bar.screen.comments.envelopes.canHandOut
        iconName: "ZRLiveRedEnvelopPerformerBtn"
        iconSize: 30
        onClicked: bar.screen.comments.envelopes.handOutRedEnvelop()
    }

    RoomPrivateChatButton {
        id: privateChatButton

        // A viewer's stands left of the share button; the anchor's row holds his camera and beauty buttons there,
        // so his comes next after the camera button, at the row's pitch of 47 points and its size.
        anchors.right: bar.performer ? undefined : shareButton.left
        anchors.rightMargin: 6
        // The anchor's buttons stand on the bar's bottom edge, as his camera and beauty buttons do.
        anchors.verticalCenter: bar.performer ? undefined : parent.verticalCenter
        anchors.bottom: bar.performer ? parent.bottom : undefined
        x: bar.performer ? bar.width - 239 : 0
        width: bar.performer ? 30 : 34
        height: width
        visible: !input.visible && bar.screen !== null
        screen: bar.screen
    }

    IconButton {
        id: shareButton

        objectName: "shareButton"
        text: qsTr("分享")
        // The anchor's stands between his camera buttons and the capture button.
        anchors.right: bar.performer ? parent.right : giftButton.visible ? giftButton.left : likeButton.left
        anchors.rightMargin: bar.performer ? 65 : 6
        anchors.verticalCenter: bar.performer ? undefined : parent.verticalCenter
        anchors.bottom: bar.performer ? parent.bottom : undefined
        visible: !input.visible && bar.screen !== null
        iconName: bar.blacklisted ? "ZRLiveShare_disable" : "ZRLiveShare"
        width: bar.performer ? 30 : implicitWidth
        height: width
        iconSize: bar.performer ? 22 : 28
        onClicked: bar.screen.share()
        background: Rectangle {
            radius: width / 2
            color: bar.performer ? "#4d000000" : "transparent"
        }
    }

    IconButton {
        id: giftButton

        objectName: "giftButton"
        text: qsTr("礼物")
        // At the bar's right end where there is no heart (replays).
        anchors.right: bar.audience ? likeButton.left : parent.right
        anchors.rightMargin: bar.audience ? 6 : 4
        anchors.verticalCenter: parent.verticalCenter
        visible: !input.visible && bar.screen !== null && bar.screen.gifts !== null && bar.screen.gifts.hasPanel
        iconName: "ZRLiveGift"
        iconSize: 30
        onClicked: bar.screen.gifts.giftButtonTapped()
    }

    IconButton {
        id: likeButton

        objectName: "likeButton"
        text: qsTr("点赞")
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: !input.visible && bar.audience
        iconName: "ZRLike_red"
        iconSize: 30
        onClicked: bar.screen.like()
    }
}
