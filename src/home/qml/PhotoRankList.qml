pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// The liked photos as feed cards.
CKBasePagedTableView {
    id: list

    required property CKBaseViewController controller
    readonly property ZRPhotoRankViewController rank: controller as ZRPhotoRankViewController

    objectName: "photoRankList"
    pages: list.rank.photos

    delegate: FeedCardView {
        id: entry

        width: list.width
        actions: list.rank.feedActions
    }

    EmptyState {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.margin
        visible: list.pages.empty
        text: list.pages.emptyText
        imageName: list.pages.emptyImage
    }
}
