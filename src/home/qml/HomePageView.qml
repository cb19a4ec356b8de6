import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit
import Chengyutai.Social
import Chengyutai.Home

// The home tab: 关注 and 热门 over a pager of the followed feed and the hot page.
KitScreen {
    id: screen

    readonly property ZRHomePageController home: controller as ZRHomePageController

    objectName: "homePage"
    backgroundColor: Theme.surface

    Rectangle {
        id: titleBar

        objectName: "homeTitleBar"
        width: parent.width
        height: Theme.navigationBarHeight
        color: Theme.surface
        z: 1

        HomeTabButtons {
            id: buttons

            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            height: Theme.navigationBarHeight
            home: screen.home
        }

        IconButton {
            objectName: "homeSearch"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: buttons.verticalCenter
            text: qsTr("搜索")
            iconName: "ZRSearchIcon"
            onClicked: screen.home.userSearchBtn()
        }

        // Runs under the button of the page in front, and follows a swipe.
        Rectangle {
            x: buttons.x + pager.position * 90
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            width: 50
            height: 2
            radius: 1
            color: Theme.accent
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.separator
        }
    }

    HomePager {
        id: pager

        objectName: "homePager"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        home: screen.home
        onMovementEnded: screen.home.selectIndex(currentIndex)

        Connections {
            target: screen.home

            function onSelectedIndexChanged() {
                pager.currentIndex = screen.home.selectedIndex;
            }

            function onScrollToTop() {
                pager.positionViewAtIndex(screen.home.selectedIndex, ListView.Beginning);
            }
        }
    }

    // The controller arrives after the view is made: start on its page without sliding to it.
    onHomeChanged: {
        if (home) {
            pager.currentIndex = home.selectedIndex;
            pager.positionViewAtIndex(home.selectedIndex, ListView.Beginning);
        }
    }

    PhotoMoreLayer {
        anchors.fill: parent
        z: 2
        menu: screen.home ? screen.home.feedActions.moreMenu : null
    }
}
