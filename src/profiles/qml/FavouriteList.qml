pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Profiles

// The liked posts as feed cards.
CKBasePagedTableView {
    id: list

    required property ZRMyFavouriteViewController favourites

    objectName: "favouriteRows"
    pages: list.favourites.posts

    delegate: FeedCardView {
        id: entry

        width: list.width
        actions: list.favourites.feedActions
    }
}
