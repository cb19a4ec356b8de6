import QtQuick
import Chengyutai.UiKit
import Chengyutai.Wallet

// A panel of the exchange over the dimmed screen; only its buttons close it, and it fades out as it closes. One that
// is up lies over one still fading out, whose dim would take its taps: a quick answer brings the result up while the
// confirm still fades.
Rectangle {
    id: dim

    required property WalletPanel panel
    property real boxWidth: 250
    property real boxHeight: 120
    default property alias content: box.data

    anchors.fill: parent
    z: panel && panel.shown ? 91 : 90
    color: Qt.rgba(0, 0, 0, 0.7)
    opacity: panel && panel.shown ? 1 : 0
    visible: opacity > 0

    Behavior on opacity  {
        NumberAnimation {
            duration: 300
        }
    }

    TapHandler {
    }

    Rectangle {
        id: box

        anchors.centerIn: parent
        width: dim.boxWidth
        height: dim.boxHeight
        radius: 8
        clip: true
        color: Theme.background
        opacity: 0.95
    }
}
