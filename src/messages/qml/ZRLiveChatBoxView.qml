import QtQuick
import Chengyutai.UiKit
import Chengyutai.Messages

// The input bar: voice, the text (or, in voice mode, the talk button), face and more. The box holds the one
// composer text; the field only shows it and hands every edit over, backspaces and the return key included.
Rectangle {
    id: bar

    required property ZRLiveChatBox box
    readonly property bool voiceMode: box !== null && box.status === ZRLiveChatBox.Voice

    objectName: "chatBox"
    height: 49
    color: "#f4f4f6"

    Rectangle {
        width: parent.width
        height: 0.5
        color: "#a5a5a5"
    }

    IconButton {
        id: voiceButton

        objectName: "chatVoiceButton"
        x: 0
        y: 6
        width: 37
        height: 37
        iconSize: 26
        iconName: bar.box ? bar.box.voiceImage : ""
        text: bar.voiceMode ? qsTr("键盘") : qsTr("语音")
        opacity: bar.box && !bar.box.voiceAllowed ? 0.4 : 1
        onClicked: bar.box.voiceButtonDown()
    }

    Rectangle {
        id: fieldFrame

        x: voiceButton.width + 4
        y: 6.4
        width: faceButton.x - x - 4
        height: 36.26
        radius: 4
        border.width: 0.5
        border.color: "#a5a5a5"
        color: Theme.surface
        visible: !bar.voiceMode

        TextInput {
            id: field

            objectName: "chatTextField"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            font: Theme.font(16)
            color: Theme.text
            selectByMouse: true
            Accessible.role: Accessible.EditableText
            Accessible.name: qsTr("输入消息")
            onTextEdited: bar.box.edited(text, cursorPosition)
            onCursorPositionChanged: if (bar.box && text === bar.box.text)
                bar.box.cursor = cursorPosition
            onActiveFocusChanged: if (activeFocus && bar.box)
                bar.box.textViewDidBeginEditing()
            Keys.onReturnPressed: bar.box.sendCurrentMessage()
            Keys.onEnterPressed: bar.box.sendCurrentMessage()
            Keys.onPressed: event => {
                if (event.key !== Qt.Key_Backspace || selectedText.length > 0)
                    return;
                bar.box.cursor = cursorPosition;
                bar.box.deleteBackward();
                event.accepted = true;
            }
        }

        Connections {
            function onTextChanged() {
                if (field.text !== bar.box.text)
                    field.text = bar.box.text;
                field.cursorPosition = bar.box.cursor;
            }
            function onStatusChanged(from, to) {
                if (to === ZRLiveChatBox.Keyboard)
                    field.forceActiveFocus();
                else
                    field.focus = false;
            }

            target: bar.box
        }
    }

    // Hold to talk: lifting on the button sends, sliding off it and lifting cancels.
    Rectangle {
        objectName: "chatTalkButton"
        x: fieldFrame.x
        y: fieldFrame.y
        width: fieldFrame.width
        height: fieldFrame.height
        radius: 4
        border.width: 0.5
        border.color: "#a5a5a5"
        color: talk.pressed ? "#80b3b3b3" : "transparent"
        visible: bar.voiceMode
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("按住 说话")

        Text {
            anchors.centerIn: parent
            text: talk.pressed ? qsTr("松开 结束") : qsTr("按住 说话")
            font: Theme.font(16, true)
            color: "#4d4d4d"
        }

        MouseArea {
            id: talk

            readonly property bool inside: mouseX >= 0 && mouseX <= width && mouseY >= 0 && mouseY <= height

            anchors.fill: parent
            onPressed: bar.box.recordTouchBegan()
            onPositionChanged: bar.box.recordTouchMoved(inside)
            onReleased: bar.box.recordTouchEnded(inside)
            onCanceled: bar.box.recordTouchCancelled()
        }
    }

    IconButton {
        id: faceButton

        objectName: "chatFaceButton"
        x: moreButton.x - 37
        y: 6
        width: 37
        height: 37
        iconSize: 26
        iconName: bar.box ? bar.box.faceImage : ""
        text: qsTr("表情")
        onClicked: bar.box.faceButtonDown()
    }

    IconButton {
        id: moreButton

        objectName: "chatMoreButton"
        x: bar.width - 37
        y: 6
        width: 37
        height: 37
        iconSize: 26
        iconName: bar.box ? bar.box.moreImage : ""
        text: qsTr("更多")
        onClicked: bar.box.moreButtonDown()
    }
}
