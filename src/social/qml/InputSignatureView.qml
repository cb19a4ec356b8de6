import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social

// 简介: a short text with the characters left; 完成 hands it back or saves it.
KitScreen {
    id: screen

    readonly property ZRInputSignatureViewController editor: controller as ZRInputSignatureViewController

    objectName: "signatureEditor"
    backgroundColor: Theme.background

    barItems: Text {
        objectName: "signatureDone"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: qsTr("完成")
        font: Theme.font(15, true)
        color: screen.editor && screen.editor.saving ? Theme.textTertiary : Theme.accent
        rightPadding: 12
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: screen.editor.btnDoneClick()
        }
    }

    Rectangle {
        y: 15
        width: parent.width
        height: 96
        color: Theme.surface

        TextEdit {
            id: field

            objectName: "signatureField"
            x: 10
            y: 2
            width: parent.width - 20
            height: 69
            text: screen.editor ? screen.editor.text : ""
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font: Theme.font(15)
            color: Theme.text
            focus: true
            Accessible.role: Accessible.EditableText
            Accessible.name: qsTr("简介")
            onTextChanged: {
                if (screen.editor)
                    screen.editor.text = text;
            }
            // The return key closes the keyboard and adds no line break.
            Keys.onReturnPressed: event => {
                event.accepted = true;
                field.focus = false;
            }
        }

        Text {
            objectName: "signatureRemaining"
            y: 71
            width: parent.width - 15
            height: 15
            horizontalAlignment: Text.AlignRight
            text: screen.editor ? screen.editor.remaining : ""
            font: Theme.font(15)
            color: screen.editor && screen.editor.remaining < 0 ? Theme.danger : Theme.textTertiary
        }
    }
}
