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

    Loader {
        anchors.fill: parent
        active: screen.rank !== null

        sourceComponent: CKBasePagedTableView {
            id: list

            objectName: "photoRankList"
            pages: screen.rank.photos

            delegate: FeedCardView {
                width: list.width
                actions: screen.rank.feedActions
            }

            EmptyState {
                anchors.centerIn: parent
                width: parent.width - 2 * Theme.margin
                visible: list.pages.empty
                text: list.pages.emptyText
                imageName: list.pages.emptyImage
            }
        }
    }

    PhotoMoreLayer {
        anchors.fill: parent
        z: 2
        menu: screen.rank ? screen.rank.feedActions.moreMenu : null
    }
}
