pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// One row of a conversation: a time line, or a message beside its sender's avatar (one's own on the right) in a
// bubble for text with faces, a picture, a voice clip or a gift card. A failed message shows its mark left of the
// bubble; a long press offers 复制 (texts) and 删除.
Item {
    id: cell

    required property int index
    required property int kind
    required property bool own
    required property string styledText
    required property string plainText
    required property string timeText
    required property bool failed
    required property string avatar
    required property string imageSource
    required property real pictureWidth
    required property real pictureHeight
    required property int voiceSeconds
    required property real voiceWidth
    required property string giftName
    required property string giftUrl
    required property real rowHeight
    required property int rowId
    required property int uploadPercent
    required property ChatConversation conversation
    // The row whose menu is open in the table, or -1.
    property int menuRow: -1

    signal menuRequested(int row)

    readonly property bool message: kind !== ChatMessageList.Time
    readonly property bool playing: conversation !== null && conversation.player.playing === String(rowId)
    readonly property real bubbleWidth: {
        switch (kind) {
        case ChatMessageList.Text:
            return Math.ceil(textLabel.implicitWidth) + 28;
        case ChatMessageList.Image:
            return pictureWidth;
        case ChatMessageList.Voice:
            return voiceWidth + 40;
        default:
            return 186;
        }
    }
    readonly property real bubbleHeight: {
        switch (kind) {
        case ChatMessageList.Text:
            return Math.max(Math.ceil(textLabel.implicitHeight) + 22, 44);
        case ChatMessageList.Image:
            return pictureHeight;
        case ChatMessageList.Voice:
            return 44;
        default:
            return 70;
        }
    }

    objectName: "chatRow." + index
    width: ListView.view ? ListView.view.width : Theme.screenWidth
    height: rowHeight

    // The time line, drawn once between messages more than a minute apart.
    Rectangle {
        objectName: "chatTime." + cell.index
        anchors.centerIn: parent
        width: timeLabel.implicitWidth + 16
        height: 20
        radius: 10
        color: "#14000000"
        visible: !cell.message

        Text {
            id: timeLabel

            anchors.centerIn: parent
            text: cell.timeText
            textFormat: Text.PlainText
            font: Theme.font(12)
            color: Theme.textTertiary
        }
    }

    ZRLiveUserView {
        id: avatarView

        x: cell.own ? cell.width - 10 - width : 10
        y: 10
        width: 40
        height: 40
        url: cell.avatar
        visible: cell.message
    }

    Item {
        id: bubble

        objectName: "chatBubble." + cell.index
        x: cell.own ? avatarView.x - 8 - width : avatarView.x + avatarView.width + 8
        y: 10
        width: cell.bubbleWidth
        height: cell.bubbleHeight
        visible: cell.message
        Accessible.role: Accessible.StaticText
        Accessible.name: cell.kind === ChatMessageList.Text ? cell.plainText : cell.kind === ChatMessageList.Image ? qsTr("图片") : cell.kind === ChatMessageList.Voice ? qsTr("语音 %1秒").arg(cell.voiceSeconds) : cell.giftName

        // Text and voice bubbles: the accent for one's own, white for the partner's, with a small tail.
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: cell.own ? Theme.accent : Theme.surface
            visible: cell.kind === ChatMessageList.Text || cell.kind === ChatMessageList.Voice

            Rectangle {
                x: cell.own ? parent.width - 7 : -3
                y: 14
                width: 10
                height: 10
                rotation: 45
                color: parent.color
            }
        }

        Text {
            id: textLabel

            objectName: "chatText." + cell.index
            x: 14
            y: 11
            width: Math.min(implicitWidth, Theme.screenWidth * 0.58)
            visible: cell.kind === ChatMessageList.Text
            text: cell.kind === ChatMessageList.Text ? cell.styledText : ""
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            font: Theme.font(16)
            color: cell.own ? Theme.textOnAccent : Theme.text
            linkColor: color
        }

        // Pictures, clips and gift cards are made only for the rows that show them, so a text row stays light.
        Loader {
            readonly property bool wanted: cell.kind === ChatMessageList.Image

            function load() {
                if (wanted)
                    setSource("CLImageMessageCell.qml", {
                            "cell": cell
                        });
                else
                    source = "";
            }

            anchors.fill: parent
            onWantedChanged: load()
            Component.onCompleted: load()
        }
        Loader {
            readonly property bool wanted: cell.kind === ChatMessageList.Voice

            function load() {
                if (wanted)
                    setSource("CLVoiceMessageCell.qml", {
                            "cell": cell
                        });
                else
                    source = "";
            }

            anchors.fill: parent
            onWantedChanged: load()
            Component.onCompleted: load()
        }
        Loader {
            readonly property bool wanted: cell.kind === ChatMessageList.GiftSent || cell.kind === ChatMessageList.GiftReceived

            function load() {
                if (wanted)
                    setSource("CLCustomMessageCell.qml", {
                            "cell": cell
                        });
                else
                    source = "";
            }

            anchors.fill: parent
            onWantedChanged: load()
            Component.onCompleted: load()
        }

        TapHandler {
            onTapped: {
                if (cell.menuRow >= 0)
                    cell.menuRequested(-1);
                else if (cell.kind === ChatMessageList.Image)
                    cell.conversation.openViewer(cell.index);
                else if (cell.kind === ChatMessageList.Voice)
                    cell.conversation.playVoice(cell.index);
            }
            onLongPressed: {
                if (cell.kind !== ChatMessageList.GiftSent && cell.kind !== ChatMessageList.GiftReceived)
                    cell.menuRequested(cell.index);
            }
        }
    }

    Text {
        x: cell.own ? bubble.x - width - 6 : bubble.x + bubble.width + 6
        anchors.verticalCenter: bubble.verticalCenter
        visible: cell.kind === ChatMessageList.Voice
        text: cell.voiceSeconds + "''"
        font: Theme.font(14)
        color: Theme.textTertiary
    }

    ArtImage {
        objectName: "chatFail." + cell.index
        x: bubble.x - 27 - (cell.kind === ChatMessageList.Voice ? 30 : 0)
        y: bubble.y + (bubble.height - height) / 2
        width: 22
        height: 22
        artName: "ZRLiveChatMessageViewFail"
        visible: cell.message && cell.own && cell.failed
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("发送失败")

        TapHandler {
            onTapped: cell.conversation.tapFailed(cell.index)
        }
    }

    // A photo or clip on its way up: how much of it the server has.
    Row {
        objectName: "chatUpload." + cell.index
        x: bubble.x - width - 5 - (cell.kind === ChatMessageList.Voice ? 30 : 0)
        y: bubble.y + (bubble.height - height) / 2
        height: 22
        spacing: 2
        visible: cell.message && cell.uploadPercent >= 0
        Accessible.role: Accessible.ProgressBar
        Accessible.name: qsTr("正在上传")

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: cell.uploadPercent + "%"
            font: Theme.font(11)
            color: Theme.textTertiary
        }
        BaseRotateLoadingView {
            width: 22
            height: 22
            rotateMode: 1
            rotateImageName: ""
            running: parent.visible
        }
    }

    Text {
        x: cell.width - 12 - width
        y: bubble.y + bubble.height + 4
        visible: cell.kind === ChatMessageList.GiftSent
        text: qsTr("你的经验值+10")
        font: Theme.font(12)
        color: Theme.accentWarm
    }

    // The menu of a long press, over the bubble.
    Rectangle {
        objectName: "chatMenu." + cell.index
        x: Math.max(4, Math.min(cell.width - width - 4, bubble.x + (bubble.width - width) / 2))
        y: Math.max(0, bubble.y - 2)
        z: 2
        width: menuItems.implicitWidth
        height: 36
        radius: 6
        color: "#e6202028"
        visible: cell.menuRow === cell.index

        Row {
            id: menuItems

            Repeater {
                model: cell.kind === ChatMessageList.Text ? [qsTr("复制"), qsTr("删除")] : [qsTr("删除")]

                delegate: Text {
                    required property string modelData

                    objectName: modelData === qsTr("复制") ? "chatCopy" : "chatDelete"
                    width: 60
                    height: 36
                    text: modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.font(14)
                    color: Theme.textOnAccent
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData

                    TapHandler {
                        onTapped: {
                            const row = cell.index;
                            cell.menuRequested(-1);
                            if (parent.modelData === qsTr("复制"))
                                cell.conversation.copyRow(row);
                            else
                                cell.conversation.deleteRow(row);
                        }
                    }
                }
            }
        }
    }
}
