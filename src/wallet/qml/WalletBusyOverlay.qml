import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// Dims the whole screen and takes every touch while a purchase or an exchange runs.
Rectangle {
    id: overlay

    property string text

    anchors.fill: parent
    color: Qt.rgba(0, 0, 0, 0.6)
    z: 50

    TapHandler {
    }

    BusyIndicator {
        id: spinner

        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height / 2 - 50 - height / 2
        running: overlay.visible
        palette.dark: Theme.textOnAccent
    }

    Text {
        y: spinner.y + 30 + spinner.height / 2
        width: parent.width
        height: 30
        visible: overlay.text.length > 0
        text: overlay.text
        font: Theme.font(15)
        color: Theme.textOnAccent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
