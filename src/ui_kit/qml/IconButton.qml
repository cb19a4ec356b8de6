import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// A borderless button that shows one of the application's pictures.
AbstractButton {
    id: button

    property string iconName
    property real iconSize: 24

    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.NoFocus
    Accessible.name: text
    Accessible.role: Accessible.Button

    contentItem: Item {
        ArtImage {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            artName: button.iconName
            opacity: button.enabled ? (button.pressed ? 0.55 : 1) : 0.35
        }
    }
}
