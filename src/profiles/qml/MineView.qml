import QtQuick
import Chengyutai.UiKit
import Chengyutai.Profiles

// 我: the member's header over the rows of the menu, with a gap between sections.
KitScreen {
    id: screen

    readonly property ZRLiveMyViewController mine: controller as ZRLiveMyViewController

    objectName: "mineScreen"
    backgroundColor: Theme.background

    MineMenu {
        anchors.fill: parent
        mine: screen.mine
    }
}
