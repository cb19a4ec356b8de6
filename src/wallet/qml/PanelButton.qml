import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// A button along the bottom of a wallet panel.
AbstractButton {
    id: button

    property bool accent: false

    height: 51
    focusPolicy: Qt.NoFocus
    Accessible.name: text
    Accessible.role: Accessible.Button

    contentItem: Text {
        text: button.text
        font: Theme.font(15)
        color: button.accent ? Theme.walletAccent : Theme.walletGrey
        opacity: button.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        color: button.pressed ? Theme.surfacePressed : "transparent"
    }
}
