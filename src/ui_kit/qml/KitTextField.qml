import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// A one-line text field on a soft rounded ground; input methods (pinyin among them) compose in it as usual.
TextField {
    id: field

    property string leadingIcon

    implicitHeight: 44
    leftPadding: leadingIcon.length > 0 ? 38 : 14
    rightPadding: 14
    font: Theme.body
    color: Theme.text
    placeholderTextColor: Theme.textTertiary
    selectionColor: Theme.accentSoft
    selectedTextColor: Theme.text
    selectByMouse: true
    inputMethodHints: Qt.ImhNone
    Accessible.name: placeholderText
    Accessible.role: Accessible.EditableText

    background: Rectangle {
        radius: field.height / 2
        color: Theme.background
        border.width: field.activeFocus ? 1 : 0
        border.color: Theme.accent

        ArtImage {
            visible: field.leadingIcon.length > 0
            artName: field.leadingIcon
            width: 18
            height: 18
            anchors.left: parent.left
            anchors.leftMargin: 13
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
