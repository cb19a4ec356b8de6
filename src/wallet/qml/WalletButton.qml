import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// The wallet's wide orange button; grey while it may not be pressed.
AbstractButton {
    id: button

    property real cornerRadius: 21

    implicitWidth: 293
    implicitHeight: 43
    focusPolicy: Qt.NoFocus
    Accessible.name: text
    Accessible.role: Accessible.Button

    contentItem: Text {
        text: button.text
        font: Theme.font(17)
        color: button.enabled ? Theme.textOnAccent : Theme.walletGrey
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: button.cornerRadius
        color: button.enabled ? (button.pressed ? Qt.darker(Theme.walletAccent, 1.1) : Theme.walletAccent) : Theme.walletDisabled
        border.width: 0.5
        border.color: Theme.walletLine
    }
}
