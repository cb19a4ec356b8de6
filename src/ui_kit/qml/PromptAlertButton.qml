import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// One of an alert's buttons: two or fewer stand side by side, more one above the other; the last of several is
// the one to press.
AbstractButton {
    id: alertButton

    required property int index
    required property string modelData
    readonly property PromptButtons buttons: parent as PromptButtons
    readonly property bool sideBySide: buttons.count <= 2
    readonly property bool emphasised: index === buttons.count - 1 && buttons.count > 1

    objectName: "promptButton" + index
    width: sideBySide ? buttons.width / buttons.count : buttons.width
    height: 50
    text: modelData
    Accessible.name: modelData
    Accessible.role: Accessible.Button
    onClicked: buttons.prompt.choose(index)

    background: Rectangle {
        color: alertButton.pressed ? Theme.surfacePressed : "transparent"
        radius: 14

        Rectangle {
            anchors.left: parent.left
            width: 1
            height: parent.height
            color: Theme.separator
            visible: alertButton.sideBySide && alertButton.index > 0
        }

        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 1
            color: Theme.separator
            visible: !alertButton.sideBySide && alertButton.index > 0
        }
    }

    contentItem: Text {
        text: alertButton.modelData
        textFormat: Text.PlainText
        font: Theme.font(16, alertButton.emphasised)
        color: alertButton.emphasised ? Theme.accent : Theme.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
