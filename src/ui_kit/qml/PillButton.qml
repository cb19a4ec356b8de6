import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// The main button of a screen: a rounded pill in the accent colour, or outlined when it is the second choice.
AbstractButton {
    id: button

    property bool outlined: false
    property bool compact: false
    readonly property Gradient accentGradient: Gradient {
        orientation: Gradient.Horizontal

        GradientStop {
            position: 0
            color: Theme.accentWarm
        }

        GradientStop {
            position: 1
            color: Theme.accent
        }
    }

    implicitWidth: Math.max(compact ? 64 : 120, button.contentItem.implicitWidth + (compact ? 24 : 40))
    implicitHeight: compact ? 28 : 44
    focusPolicy: Qt.NoFocus
    Accessible.name: text
    Accessible.role: Accessible.Button

    background: Rectangle {
        radius: height / 2
        opacity: button.enabled ? 1 : 0.4
        color: button.outlined ? (button.pressed ? Theme.accentSoft : Theme.surface) : (button.pressed ? Theme.accentPressed : Theme.accent)
        border.width: button.outlined ? 1 : 0
        border.color: Theme.accent

        gradient: button.outlined || button.pressed ? null : button.accentGradient
    }

    contentItem: Text {
        text: button.text
        font: Theme.font(button.compact ? 13 : 16, !button.compact)
        color: button.outlined ? Theme.accent : Theme.textOnAccent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        opacity: button.enabled ? 1 : 0.8
    }
}
