pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// A topic's lives as feed cards.
CKBasePagedTableView {
    id: list

    required property CKBaseViewController controller
    readonly property ZRLiveTopicFeedViewController topicLives: controller as ZRLiveTopicFeedViewController

    objectName: "topicLivesList"
    pages: list.topicLives.lives

    delegate: FeedCardView {
        id: entry

        width: list.width
        actions: list.topicLives.feedActions
    }

    EmptyState {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.margin
        visible: list.pages.empty
        text: list.pages.emptyText
        imageName: list.pages.emptyImage
    }
}
