import QtQuick
import QtQuick.Window
import Chengyutai.UiKit

Window {
    width: Theme.screenWidth
    height: Theme.screenHeight
    color: Theme.background
    title: "Messages"
    visible: true

    KitRoot {
        anchors.fill: parent
    }
}
