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

        readonly property FavouriteList owner: ListView.view as FavouriteList

        width: entry.owner.width
        actions: entry.owner.favourites.feedActions
    }
}
