import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// A text button with a small picture to the right of its title: the title takes 90 points from 42 left of the
// centre, the picture 12 points from 39 right of it.
AbstractButton {
    id: button

    property string iconName

    implicitWidth: 180
    implicitHeight: 36
    focusPolicy: Qt.NoFocus
    Accessible.name: text
    Accessible.role: Accessible.Button

    contentItem: Item {
        Text {
            x: button.width / 2 - 42
            width: 90
            height: parent.height
            text: button.text
            textFormat: Text.PlainText
            font: Theme.font(13)
            color: button.pressed ? Theme.textTertiary : Theme.textSecondary
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        ArtImage {
            x: button.width / 2 + 39
            width: 12
            height: 12
            anchors.verticalCenter: parent.verticalCenter
            artName: button.iconName
            visible: artName.length > 0
        }
    }
}
