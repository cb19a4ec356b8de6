import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// A voice row's speaker, and while it plays, how far it got.
Item {
    id: content

    required property ChatMessageCell cell

    Rectangle {
        objectName: "chatVoiceProgress." + content.cell.index
        x: 4
        y: parent.height - 6
        height: 2
        radius: 1
        width: content.cell.playing ? (parent.width - 8) * content.cell.conversation.player.progress : 0
        color: content.cell.own ? Theme.textOnAccent : Theme.accent
        visible: content.cell.playing
    }
    ArtImage {
        x: content.cell.own ? parent.width - 34 : 14
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        mirror: !content.cell.own
        artName: {
            const prefix = content.cell.own ? "ZRLiveChatMessageViewOright" : "ZRLiveChatMessageViewWhite";
            return content.cell.playing ? prefix + "-" + (1 + speakerFrame.frame) : prefix + "Normal";
        }

        Timer {
            id: speakerFrame

            property int frame: 0

            interval: 500
            repeat: true
            running: content.cell.playing
            onTriggered: frame = (frame + 1) % 3
        }
    }
}
