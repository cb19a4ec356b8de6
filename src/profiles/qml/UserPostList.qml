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
    header: UserHeader {
        readonly property UserPostList owner: ListView.view as UserPostList

        page: owner.page
        nicknameOpacity: 1 - owner.titleOpacity
    }

    delegate: FeedCardView {
        id: entry

        readonly property UserPostList owner: ListView.view as UserPostList

        width: entry.owner.width
        actions: entry.owner.page.feedActions
    }
}
