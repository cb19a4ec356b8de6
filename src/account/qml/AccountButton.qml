import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// The confirm buttons of the account screens: the accent colour, or grey while they may not be pressed.
Button {
    id: button

    property bool light: false

    implicitHeight: 43
    focusPolicy: Qt.NoFocus
    Accessible.name: text

    contentItem: Text {
        // From the font's own glyphs, as the sign-in screen's texts (LoginView.qml).
        renderType: Text.NativeRendering
        text: button.text
        font: Theme.body
        color: button.light ? (button.enabled ? Theme.accent : Theme.textTertiary) : (button.enabled ? Theme.textOnAccent : Theme.textTertiary)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: height / 2
        color: button.light ? Theme.surface : (button.enabled ? (button.pressed ? Theme.accentPressed : Theme.accent) : Theme.separator)
        border.width: button.light ? 1 : 0
        border.color: button.enabled ? Theme.accent : Theme.separator
    }
}
