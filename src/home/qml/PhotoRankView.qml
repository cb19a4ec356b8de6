import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// 热门图片: the most liked photos as feed cards.
KitScreen {
    id: screen

    readonly property ZRPhotoRankViewController rank: controller as ZRPhotoRankViewController

    objectName: "photoRank"
    backgroundColor: Theme.background

    ScreenBody {
        anchors.fill: parent
        controller: screen.rank
        view: Qt.resolvedUrl("PhotoRankList.qml")
    }

    PhotoMoreLayer {
        anchors.fill: parent
        z: 2
        menu: screen.rank ? screen.rank.feedActions.moreMenu : null
    }
}
