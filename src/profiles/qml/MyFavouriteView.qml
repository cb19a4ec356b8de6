pragma ComponentBehavior: Bound
import QtQuick
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Profiles

// 我赞过的: the liked lives, replays and photos as feed cards.
KitScreen {
    id: screen

    readonly property ZRMyFavouriteViewController favourites: controller as ZRMyFavouriteViewController

    objectName: "myFavourites"
    backgroundColor: Theme.background

    CKBasePagedTableView {
        objectName: "favouriteRows"
        anchors.fill: parent
        pages: screen.favourites.posts

        delegate: FeedCardView {
            id: entry

            readonly property CKBasePagedTableView owner: ListView.view as CKBasePagedTableView

            width: entry.owner.width
            actions: screen.favourites.feedActions
        }
    }

    PhotoMoreLayer {
        anchors.fill: parent
        z: 2
        menu: screen.favourites ? screen.favourites.feedActions.moreMenu : null
    }
}
