import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// 达人排行榜: medals and thumbnails for the first three, the place as a number after them, a follow button on each.
KitScreen {
    id: screen

    readonly property ZRPeopleRankViewController rank: controller as ZRPeopleRankViewController

    objectName: "peopleRank"
    backgroundColor: Theme.surface

    ScreenBody {
        anchors.fill: parent
        controller: screen.rank
        view: Qt.resolvedUrl("PeopleRankList.qml")
    }
}
