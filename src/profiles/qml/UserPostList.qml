pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Profiles

// A member's posts under his header, as feed cards.
CKBasePagedTableView {
    id: list

    required property ZRLiveUserViewController page
    property real titleOpacity: 0

    objectName: "userPosts"
    pages: list.page.posts
    boundHeader: UserHeader {
        page: list.page
        nicknameOpacity: 1 - list.titleOpacity
    }

    delegate: FeedCardView {
        width: list.width
        actions: list.page.feedActions
    }
}
