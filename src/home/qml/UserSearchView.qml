import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// Finding members, the bar active from the start; its cancel closes the screen.
KitScreen {
    id: screen

    readonly property ZRUserSearchViewController screenController: controller as ZRUserSearchViewController

    objectName: "userSearch"
    backgroundColor: Theme.surface

    UserSearchPane {
        anchors.fill: parent
        search: screen.screenController.search
        barHeight: Theme.navigationBarHeight
        Component.onCompleted: field.forceActiveFocus()
    }
}
