import QtQuick
import QtQuick.Window
import Chengyutai.App

// The phone-shaped window: a 375 x 667 point screen scaled to fit whatever size the window has.
Window {
    id: window

    required property AppDelegate app

    readonly property size phone: Qt.size(375, 667)

    width: phone.width
    height: phone.height
    minimumWidth: phone.width / 2
    minimumHeight: phone.height / 2
    visible: true
    title: qsTr("澄屿台")
    color: "#121314"

    Item {
        id: screen

        objectName: "screen"
        width: window.phone.width
        height: window.phone.height
        anchors.centerIn: parent
        scale: Math.min(window.width / width, window.height / height)
        clip: true

        RootView {
            anchors.fill: parent
            app: window.app
        }
    }
}
