pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// The followed feed on the home tab: the cards of those one follows.
CKBasePagedTableView {
    id: feed

    required property CKBaseViewController controller
    readonly property ZRHomePageController home: controller as ZRHomePageController

    objectName: "followedList"
    pages: home.followed

    delegate: FeedCardView {
        width: feed.width
        actions: feed.home.feedActions
    }

    KeepsPlace {
        view: feed
        pages: feed.home.followed
    }

    Connections {
        target: feed.home

        function onScrollToTop() {
            feed.positionViewAtBeginning();
        }
    }
}
