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

    FavouriteList {
        anchors.fill: parent
        favourites: screen.favourites
    }

    PhotoMoreLayer {
        anchors.fill: parent
        z: 2
        menu: screen.favourites ? screen.favourites.feedActions.moreMenu : null
    }
}
