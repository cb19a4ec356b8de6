import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// Shown over a form while its request runs.
Rectangle {
    objectName: "busy"
    anchors.centerIn: parent
    width: 70
    height: 70
    radius: 12
    color: Theme.toast

    BusyIndicator {
        anchors.centerIn: parent
        running: parent.visible
    }
}
