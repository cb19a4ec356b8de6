import QtQuick
import Chengyutai.UiKit
import Chengyutai.App

// A root screen that is not built yet: its title in the bar, a picture and the common text.
KitScreen {
    id: view

    readonly property NotBuiltScreen screen: controller as NotBuiltScreen

    objectName: "notBuiltScreen"

    EmptyState {
        objectName: "notBuilt"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -40
        width: parent.width - 2 * Theme.margin
        text: view.screen ? view.screen.message : ""
    }
}
