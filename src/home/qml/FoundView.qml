import QtQuick
import Chengyutai.UiKit
import Chengyutai.Home

// The found tab: the member search's bar, then the header of topics and talents over the newest lives, three to a row.
KitScreen {
    id: screen

    readonly property ZRLiveFoundViewController found: controller as ZRLiveFoundViewController

    objectName: "foundPage"
    backgroundColor: Theme.surface

    UserSearchPane {
        anchors.fill: parent
        search: screen.found.userSearch
        barHeight: Theme.navigationBarHeight
        barName: "foundSearch"

        origin: Item {
            anchors.fill: parent

            Rectangle {
                anchors.fill: parent
                color: Theme.background
            }

            FoundGrid {
                id: grid

                anchors.fill: parent
                found: screen.found
            }

            PullToRefresh {
                view: grid
                model: screen.found.lives
                onRefreshRequested: screen.found.refresh()
            }
        }
    }
}
