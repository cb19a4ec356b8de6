import QtQuick
import Chengyutai.UiKit
import Chengyutai.Comments

// The comment bar: in the room with the bullet switch, whose price the placeholder shows while it is on.
Rectangle {
    id: root

    required property ZRLiveCommentInputView input

    objectName: "commentInputBar"
    height: 50
    color: "white"

    BulletSwitch {
        id: bulletSwitch

        x: 9
        anchors.verticalCenter: parent.verticalCenter
        input: root.input
        visible: root.input.hasBulletSwitch
    }

    Rectangle {
        x: 59
        y: 12
        width: 0.5
        height: 25
        color: Qt.rgba(200 / 255, 200 / 255, 200 / 255, 1)
        visible: root.input.hasBulletSwitch
    }

    TextInput {
        id: entry

        objectName: "commentEntry"
        x: root.input.hasBulletSwitch ? 68 : 9
        anchors.verticalCenter: parent.verticalCenter
        width: send.x - x - 9
        font: Theme.font(15)
        color: "black"
        clip: true
        Accessible.role: Accessible.EditableText
        Accessible.name: root.input.placeholder
        onTextEdited: {
            const kept = root.input.edited(text);
            if (kept !== text)
                text = kept;
        }
        onAccepted: root.input.sendComment()

        Connections {
            target: root.input

            function onTextChanged() {
                if (entry.text !== root.input.text)
                    entry.text = root.input.text;
            }
        }

        Text {
            anchors.fill: parent
            text: root.input.placeholder
            font: entry.font
            color: CommentsStyle.placeholder
            visible: entry.text.length === 0
        }
    }

    Rectangle {
        x: send.x
        y: 12
        width: 0.5
        height: 25
        color: Qt.rgba(200 / 255, 200 / 255, 200 / 255, 1)
        visible: root.input.hasBulletSwitch
    }

    Text {
        id: send

        objectName: "sendComment"
        x: root.width - 50
        width: 50
        height: root.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: qsTr("发送")
        font: Theme.headline
        color: root.input.hasBulletSwitch ? CommentsStyle.sendTitle : "black"
        opacity: root.input.canSend ? 1 : 0.4
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: root.input.sendComment()
        }
    }
}
